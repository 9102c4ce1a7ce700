// Screenshots of both views at a phone's width and a desktop's, in light and
// dark, for a look and for the README.
// Usage: node web/tools/screenshots.mjs PAGE.html OUT_DIR
import { mkdirSync } from "node:fs";
import { join } from "node:path";
import { launch, openPage } from "../tests/browser.mjs";

const [pagePath, outDir] = process.argv.slice(2);
if (!outDir) {
  console.error("usage: node web/tools/screenshots.mjs PAGE.html OUT_DIR");
  process.exit(2);
}
mkdirSync(outDir, { recursive: true });
const views = [
  ["converter", "#dec=-98%2C7654321e-7&sep=."],
  ["converter-hex", "#hex=800FFFFFFFFFFFFF&sep=,"],
  ["inspector", "#view=inspect&text=3DCCCCCD&format=binary32"],
  ["inspector-x87", "#view=inspect&text=0.1&format=x87"],
  ["inspector-binary128", "#view=inspect&text=1e-4960&format=binary128"],
  ["inspector-all-formats", "#view=inspect&text=1E308"],
];
const sizes = [["phone", 360, 780], ["desktop", 1100, 800]];
const browser = await launch();
for (const [view, fragment] of views) {
  for (const [size, width, height] of sizes) {
    for (const scheme of ["light", "dark"]) {
      const page = await openPage(browser, pagePath, { fragment, width, height, scheme });
      const path = join(outDir, `${view}-${size}-${scheme}.png`);
      await page.screenshot({ path, fullPage: true });
      console.log(path);
      await page.context().close();
    }
  }
}
await browser.close();
