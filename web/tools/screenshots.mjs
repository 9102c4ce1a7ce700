// Screenshots of the views at a phone's width and a desktop's, in light and
// dark, for a look and for the README.
// Usage: node web/tools/screenshots.mjs PAGE.html OUT_DIR [NAME_PATTERN]
// (NAME_PATTERN: a regular expression; only the views whose names match).
import { mkdirSync } from "node:fs";
import { join } from "node:path";
import { launch, openPage } from "../../tests/web/browser.mjs";

const [pagePath, outDir, pattern = ""] = process.argv.slice(2);
if (!outDir) {
  console.error("usage: node web/tools/screenshots.mjs PAGE.html OUT_DIR [NAME_PATTERN]");
  process.exit(2);
}
mkdirSync(outDir, { recursive: true });

// A chooser drawn open: the browser draws a real one's list outside the
// page, where no screenshot reaches.
const openChooser = (id) => (page) => page.evaluate((id) => {
  const select = document.getElementById(id);
  select.size = select.querySelectorAll("option, optgroup").length;
}, id);

// name, fragment, and { window: only what the window shows (a long list,
// the code inspected in it), before: what is done first }
const views = [
  ["converter", "#dec=-98%2C7654321e-7&sep=."],
  ["converter-hex", "#hex=800FFFFFFFFFFFFF&sep=,"],
  ["inspector", "#view=inspect&text=3DCCCCCD&format=binary32"],
  ["inspector-x87", "#view=inspect&text=0.1&format=x87"],
  ["inspector-binary128", "#view=inspect&text=1e-4960&format=binary128"],
  ["inspector-all-formats", "#view=inspect&text=1E308"],
  ["inspector-format-chooser", "#view=inspect&text=465&format=e4m3fn", { window: true, before: openChooser("inspect-format") }],
  ["inspector-custom", "#view=inspect&text=0x80&format=e4m3%2Cbias%3D8%2Cnan%3Dnegzero", { window: true }],
  ["inspector-custom-refused", "#view=inspect&text=1&format=e4m3%2Cbias%3Dx", { window: true }],
  ["inspector-e4m3fn-own", "#view=inspect&text=465&format=e4m3fn", { window: true }],
  ["inspector-e4m3fn-saturate", "#view=inspect&text=465&format=e4m3fn&overflow=saturate", { window: true }],
  ["codes-e4m3fn", "#view=codes&text=465&format=e4m3fn&overflow=saturate", { window: true }],
  ["codes-e2m1", "#view=codes&text=5&format=e2m1"],
  ["codes-e8m0fnu", "#view=codes&text=3&format=e8m0fnu", { window: true }],
  ["codes-binary16", "#view=codes&text=1&format=binary16"],
];
const sizes = [["phone", 360, 780], ["desktop", 1100, 800]];
const browser = await launch();
for (const [view, fragment, { window = false, before = null } = {}] of views) {
  if (!new RegExp(pattern).test(view)) continue;
  for (const [size, width, height] of sizes) {
    for (const scheme of ["light", "dark"]) {
      const page = await openPage(browser, pagePath, { fragment, width, height, scheme });
      if (before) await before(page);
      // The table of every format, below the fold, is filled once the page is idle.
      await page.waitForFunction(() => document.getElementById("all-formats").getAttribute("aria-busy") !== "true");
      const path = join(outDir, `${view}-${size}-${scheme}.png`);
      await page.screenshot({ path, fullPage: !window });
      console.log(path);
      await page.context().close();
    }
  }
}
await browser.close();
