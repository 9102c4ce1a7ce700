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

// The native command line's JSON for one text: what the page must show.
import { execFileSync } from "node:child_process";
export const kCli = process.env.TAVOLIX_CLI || "tavolix-cli";
export function cliJson(args, text) {
  let out;
  try {
    out = execFileSync(kCli, ["--json", ...args, "--", text],
                        { encoding: "utf8", maxBuffer: 64 << 20, stdio: ["ignore", "pipe", "ignore"] });
  } catch (error) {
    out = error.stdout;  // exit status 1: rejected, still one JSON line
  }
  return JSON.parse(out.split("\n")[0]);
}

export const kPagePath = process.env.TAVOLIX_PAGE || "build/web/tavolix.html";

// What the converter shows: each result's text, or null while hidden, and
// whether each field's text is taken.
export async function converterState(page) {
  return page.evaluate(() => {
    const shown = (id) => { const e = document.getElementById(id); return e.hidden ? null : e.textContent; };
    const field = (id) => ({ text: document.getElementById(id).value,
                             rejected: document.getElementById(id).classList.contains("rejected") });
    return {
      hex: field("Edit_IEEE"), dec: field("Edit_DEC"),
      opisIEEEhex: shown("opisIEEEhex"), opisIEEEdec: shown("opisIEEEdec"),
      value: shown("Edit_wynikIEEEtoDEC"), swapped: shown("Edit_wynikIEEEtoDECkropa"),
      opisDEC: shown("opisDEC"), digits: shown("Edit_decTOieee"), line: shown("EditforPROGS"),
    };
  });
}

// The address once the page has written its fragment (it waits for a pause in typing).
export async function addressMatching(page, pattern) {
  await page.waitForFunction((source) => new RegExp(source).test(location.href), pattern.source);
  return page.url();
}
