// Screenshots of the Many numbers view on real files, for a look and for the
// README: each file opened through the file input, as a person opens it,
// with the choices of a link.
// Usage: node web/tools/numbers_screenshots.mjs PAGE.html OUT_DIR FILE FRAGMENT NAME [FILE FRAGMENT NAME]...
//   e.g. ... model.safetensors "#view=numbers&tensor=5" many-numbers
// Each NAME gives NAME-desktop-light.png (the page whole), NAME-phone-dark.png,
// NAME-window.png (what a 1100 by 900 window shows first) and, where the
// link chooses a target, NAME-quantize.png (the report and its picture).
//    or: node web/tools/numbers_screenshots.mjs PAGE.html --readme MODEL.safetensors SAMPLE.gguf [DOCS_DIR]
// makes the README's pictures (in docs/ unless told): the model's rows
// (page-many-numbers.png), the report of one of its tensors quantised
// (page-quantize.png), and the GGUF file of scripts/many-numbers-gguf.py,
// its listing, metadata and a q8_0 tensor's block rows (page-many-numbers-gguf.png).
import { mkdirSync } from "node:fs";
import { join } from "node:path";
import { launch, openPage } from "../../tests/web/browser.mjs";

const usage = "usage: node web/tools/numbers_screenshots.mjs PAGE.html OUT_DIR FILE FRAGMENT NAME [FILE FRAGMENT NAME]...\n" +
              "   or: node web/tools/numbers_screenshots.mjs PAGE.html --readme MODEL.safetensors SAMPLE.gguf [DOCS_DIR]";
const [pagePath, outDir, ...shots] = process.argv.slice(2);
const readme = outDir === "--readme";
if (!outDir || (readme ? shots.length < 2 : shots.length === 0 || shots.length % 3 !== 0)) {
  console.error(usage);
  process.exit(2);
}

// The page on FILE with the link's choices, once the file's numbers, the
// summary and any report are worked out and a frame is drawn after.
async function opened(browser, file, fragment, { width, height, scheme }) {
  const page = await openPage(browser, pagePath, { fragment, width, height, scheme });
  await page.setInputFiles("#numbers-file", file);
  await page.waitForFunction(() => !document.getElementById("numbers-scroller").hidden ||
                                   !document.getElementById("numbers-error").hidden, null, { timeout: 60_000 });
  await page.waitForFunction(() => !/filtering|Going through|Quantising|Reading/.test(
    ["numbers-status", "numbers-summary-progress", "numbers-quantize-progress", "numbers-source"]
      .map((id) => document.getElementById(id).textContent).join(" ")), null, { timeout: 120_000 });
  await page.evaluate(() => new Promise((resolve) => requestAnimationFrame(() => requestAnimationFrame(resolve))));
  return page;
}

async function closed(page, path) {
  console.log(path, page.errors.length ? page.errors : "");
  await page.context().close();
}

const browser = await launch();
if (readme) {
  const [model, gguf, docs = "docs"] = shots;
  mkdirSync(docs, { recursive: true });
  const desktop = { width: 1100, height: 900, scheme: "light" };
  // An attention layer's output weights of all-MiniLM-L6-v2 (tensor 9 of its
  // file), a row a number, and quantised into e4m3fn.
  let page = await opened(browser, model, "#view=numbers&tensor=9", desktop);
  await page.screenshot({ path: join(docs, "page-many-numbers.png") });
  await closed(page, join(docs, "page-many-numbers.png"));
  page = await opened(browser, model, "#view=numbers&tensor=9&target=e4m3fn", desktop);
  await page.locator("#numbers-quantize-box").screenshot({ path: join(docs, "page-quantize.png") });
  await closed(page, join(docs, "page-quantize.png"));
  // The GGUF file's first tensor, q8_0 word embeddings, with its metadata
  // opened: from the file's listing down to the first block's rows.
  page = await opened(browser, gguf, "#view=numbers&tensor=0", { ...desktop, height: 1400 });
  await page.evaluate(() => { document.getElementById("numbers-metadata-box").open = true; });
  // Down to the last row wholly in sight in the table, at most the second block's first.
  const bottom = await page.evaluate(() => {
    const end = Math.min(innerHeight, document.getElementById("numbers-scroller").getBoundingClientRect().bottom) - 4;
    const rows = [...document.getElementById("numbers-rows").children].slice(0, 33)
      .filter((row) => row.getBoundingClientRect().bottom <= end);
    return rows[rows.length - 1].getBoundingClientRect().bottom + 1;
  });
  const path = join(docs, "page-many-numbers-gguf.png");
  await page.screenshot({ path, clip: { x: 0, y: 0, width: desktop.width, height: Math.ceil(bottom) } });
  await closed(page, path);
} else {
  mkdirSync(outDir, { recursive: true });
  const sizes = [["desktop", 1100, 900, "light", true], ["phone", 360, 780, "dark", true], ["window", 1100, 900, "light", false]];
  for (let i = 0; i < shots.length; i += 3) {
    const [file, fragment, name] = shots.slice(i, i + 3);
    for (const [size, width, height, scheme, fullPage] of sizes) {
      const page = await opened(browser, file, fragment, { width, height, scheme });
      const path = join(outDir, `${name}-${size}${size === "window" ? "" : "-" + scheme}.png`);
      await page.screenshot({ path, fullPage });
      if (size === "window" && await page.evaluate(() => document.querySelector("#numbers-histogram svg") !== null)) {
        const report = join(outDir, `${name}-quantize.png`);
        await page.locator("#numbers-quantize-box").screenshot({ path: report });
        console.log(report);
      }
      await closed(page, path);
    }
  }
}
await browser.close();
