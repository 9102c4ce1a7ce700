// Screenshots of the Many numbers view on real files, for a look and for the
// README: each file opened through the file input, as a person opens it,
// with the choices of a link.
// Usage: node web/tools/numbers_screenshots.mjs PAGE.html OUT_DIR FILE FRAGMENT NAME [FILE FRAGMENT NAME]...
//   e.g. ... model.safetensors "#view=numbers&tensor=5" many-numbers
// Each NAME gives NAME-desktop-light.png (the page whole), NAME-phone-dark.png,
// NAME-window.png (what a 1100 by 900 window shows first) and, where the
// link chooses a target, NAME-quantize.png (the report and its picture).
import { mkdirSync } from "node:fs";
import { join } from "node:path";
import { launch, openPage } from "../../tests/web/browser.mjs";

const [pagePath, outDir, ...shots] = process.argv.slice(2);
if (!outDir || shots.length === 0 || shots.length % 3 !== 0) {
  console.error("usage: node web/tools/numbers_screenshots.mjs PAGE.html OUT_DIR FILE FRAGMENT NAME [FILE FRAGMENT NAME]...");
  process.exit(2);
}
mkdirSync(outDir, { recursive: true });

const sizes = [["desktop", 1100, 900, "light", true], ["phone", 360, 780, "dark", true], ["window", 1100, 900, "light", false]];
const browser = await launch();
for (let i = 0; i < shots.length; i += 3) {
  const [file, fragment, name] = shots.slice(i, i + 3);
  for (const [size, width, height, scheme, fullPage] of sizes) {
    const page = await openPage(browser, pagePath, { fragment, width, height, scheme });
    await page.setInputFiles("#numbers-file", file);
    await page.waitForFunction(() => !document.getElementById("numbers-scroller").hidden ||
                                     !document.getElementById("numbers-error").hidden, null, { timeout: 60_000 });
    // The summary and the report worked out, and a frame drawn after.
    await page.waitForFunction(() => !/filtering|Going through|Quantising|Reading/.test(
      ["numbers-status", "numbers-summary-progress", "numbers-quantize-progress", "numbers-source"]
        .map((id) => document.getElementById(id).textContent).join(" ")), null, { timeout: 120_000 });
    await page.evaluate(() => new Promise((resolve) => requestAnimationFrame(() => requestAnimationFrame(resolve))));
    const path = join(outDir, `${name}-${size}${size === "window" ? "" : "-" + scheme}.png`);
    await page.screenshot({ path, fullPage });
    console.log(path, page.errors.length ? page.errors : "");
    if (size === "window" && await page.evaluate(() => document.querySelector("#numbers-histogram svg") !== null)) {
      const report = join(outDir, `${name}-quantize.png`);
      await page.locator("#numbers-quantize-box").screenshot({ path: report });
      console.log(report);
    }
    await page.context().close();
  }
}
await browser.close();
