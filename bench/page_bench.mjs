// The browser page's weight and speed in headless Chromium: its size (and
// gzip-compressed), the time from navigation to the first result, and one
// keystroke's reaction in each view (the page's own input handling, from
// the event's arrival to the end of its handler).
// Usage: node bench/page_bench.mjs PAGE.html   (from the repository; needs
// web/node_modules, as scripts/install-deps.sh installs it)
import { readFileSync } from "node:fs";
import { createServer } from "node:http";
import { gzipSync } from "node:zlib";
import { launch, openPage } from "../tests/web/browser.mjs";

const pagePath = process.argv[2] || "build/web/tavolix.html";
const median = (values) => { const s = [...values].sort((a, b) => a - b); return s[Math.floor(s.length / 2)]; };
const quantile = (values, q) => { const s = [...values].sort((a, b) => a - b); return s[Math.floor(q * (s.length - 1))]; };

const bytes = readFileSync(pagePath);
console.log(`page: ${(bytes.length / 1024).toFixed(1)} KiB, gzip -9: ${(gzipSync(bytes, { level: 9 }).length / 1024).toFixed(1)} KiB`);

// Served from localhost isolated from other origins: only there does the
// browser's clock step by 5 µs rather than 100, fine enough for a keystroke.
const server = createServer((request, response) => {
  response.writeHead(200, { "content-type": "text/html; charset=utf-8", "cross-origin-opener-policy": "same-origin",
                            "cross-origin-embedder-policy": "require-corp" }).end(bytes);
});
await new Promise((done) => server.listen(0, "127.0.0.1", done));
const base = `http://127.0.0.1:${server.address().port}/`;

const browser = await launch();

// From navigation to the first result: a link with a number in it, opened afresh.
const firsts = [];
for (let i = 0; i < 15; ++i) {
  const page = await openPage(browser, pagePath, { fragment: "#dec=0.1" });
  firsts.push(await page.evaluate(() => performance.getEntriesByName("tavolix-first-result")[0].startTime));
  await page.context().close();
}
console.log(`navigation to first result: median ${median(firsts).toFixed(1)} ms, max ${Math.max(...firsts).toFixed(1)} ms (15 loads)`);

// Real keystrokes; the handler's time measured by listeners around it.
// The window 1000 by 900 pixels, where the table of every format lies below
// the number (filled once the page is idle), or tall enough to show it all
// (filled with every keystroke).
async function keystrokes(fragment, field, texts, height = 900) {
  const page = await openPage(browser, pagePath, { fragment, height, base });
  if (!(await page.evaluate(() => crossOriginIsolated))) throw new Error("the page is not isolated: its clock is coarse");
  await page.evaluate(() => {
    window.reactions = [];
    let start = 0;
    window.addEventListener("input", () => { start = performance.now(); }, true);
    window.addEventListener("input", () => { window.reactions.push(performance.now() - start); }, false);
  });
  await page.focus(field);
  for (const text of texts) {
    await page.keyboard.press("ControlOrMeta+a");
    await page.keyboard.press("Backspace");
    await page.keyboard.type(text);
  }
  const times = await page.evaluate(() => window.reactions);
  await page.context().close();
  return times;
}

const decimals = ["-98,7654321e-7", "0.1", "1.7976931348623157E308", "4.9406564584124654e-324", "123456.789"];
const hexes = ["3FB999999999999A", "800FFFFFFFFFFFFF", "7FF8000000000000", "0000000000000001"];
const runs = [
  ["converter, decimal field", "#sep=.", "#Edit_DEC", decimals],
  ["converter, hex field", "#sep=.", "#Edit_IEEE", hexes],
  ["inspector, binary64", "#view=inspect&format=binary64", "#inspect-text", decimals],
  ["inspector, binary128", "#view=inspect&format=binary128", "#inspect-text", decimals],
  ...["binary16", "tf32", "e4m3fn", "e5m2", "e3m4", "e2m3", "e2m1", "e8m0fnu"].map((format) =>
    [`inspector, ${format}`, `#view=inspect&format=${format}`, "#inspect-text", decimals]),
  ...["e4m3fn", "e2m1", "binary64"].map((format) =>
    [`codes, ${format}`, `#view=codes&format=${format}`, "#inspect-text", decimals]),
  ...["binary64", "binary128", "e4m3fn"].map((format) =>
    [`inspector, ${format}, every format in sight`, `#view=inspect&format=${format}`, "#inspect-text", decimals, 3200]),
];
for (const [name, fragment, field, texts, height] of runs) {
  const times = await keystrokes(fragment, field, [...texts, ...texts, ...texts], height);
  console.log(`${name}: ${times.length} keystrokes, median ${(median(times) * 1000).toFixed(0)} µs, ` +
              `p95 ${(quantile(times, 0.95) * 1000).toFixed(0)} µs, max ${(Math.max(...times) * 1000).toFixed(0)} µs`);
}
// A megabyte of digits pasted into a field (inserted as a paste inserts
// it), from the insertion's start to the first frame drawn after the
// page's answer; and the same into a page with nothing but one field, the
// browser's own share.
async function pasted(fragment, field, bare) {
  const page = bare ? await (await browser.newContext()).newPage() : await openPage(browser, pagePath, { fragment, base });
  if (bare) await page.setContent(`<input id="field" autocomplete="off" spellcheck="false">`);
  await page.focus(field);
  await page.evaluate(() => {
    window.answered = new Promise((resolve) => {
      let start = 0;
      window.addEventListener("beforeinput", () => { start = performance.now(); }, true);
      window.addEventListener("input", () => requestAnimationFrame(() => setTimeout(() => resolve(performance.now() - start))));
    });
  });
  const cdp = await page.context().newCDPSession(page);
  await cdp.send("Input.insertText", { text: "1." + "2".repeat(1 << 20) });
  const time = await page.evaluate(() => window.answered);
  await page.context().close();
  return time;
}
for (const [name, bare] of [["page", false], ["bare page with one field", true]]) {
  const times = [];
  for (let i = 0; i < 3; ++i) times.push(await pasted("#sep=.", bare ? "#field" : "#Edit_DEC", bare));
  console.log(`a megabyte pasted, ${name}: median ${median(times).toFixed(0)} ms (${times.map((t) => t.toFixed(0)).join(", ")})`);
}

await browser.close();
server.close();
