// Debian's Chromium, headless, driven over the DevTools protocol by
// playwright-core; the flags keep it off the network this machine does not have.
import { chromium } from "playwright-core";
import { pathToFileURL } from "node:url";
import { resolve } from "node:path";

export const kChromium = process.env.TAVOLIX_CHROMIUM || "/usr/bin/chromium";

export async function launch() {
  return chromium.launch({
    executablePath: kChromium,
    headless: true,
    args: ["--no-sandbox", "--disable-gpu", "--disable-quic", "--no-first-run", "--disable-background-networking",
           "--disable-component-update", "--disable-sync"],
  });
}

export function pageUrl(path, fragment = "") {
  return pathToFileURL(resolve(path)).href + fragment;
}

// A new page on the file, ready for typing: the module loaded and started.
export async function openPage(browser, path, { fragment = "", width = 1000, height = 900, scheme = "light", locale = "en-US" } = {}) {
  const context = await browser.newContext({ viewport: { width, height }, colorScheme: scheme, locale });
  const page = await context.newPage();
  const errors = [];
  page.on("pageerror", (error) => errors.push(error.message));
  page.on("console", (message) => { if (message.type() === "error") errors.push(message.text()); });
  await page.goto(pageUrl(path, fragment));
  await page.waitForSelector("body[data-ready=true]");
  page.errors = errors;
  return page;
}
