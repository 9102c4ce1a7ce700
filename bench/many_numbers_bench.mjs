// The Many numbers view's speed in headless Chromium: every row's texts of
// 10^5 values made once (the module's answer and its parsing), the frames
// of a programmatic scroll through a million rows, and a 100 MB file
// dropped: the time to its first rows and the longest task while the
// summary is worked out behind them.
// Usage: node bench/many_numbers_bench.mjs PAGE.html   (from the repository)
import { launch, openPage } from "../tests/web/browser.mjs";

const pagePath = process.argv[2] || "build/web/tavolix.html";
const median = (values) => { const s = [...values].sort((a, b) => a - b); return s[Math.floor(s.length / 2)]; };
const quantile = (values, q) => { const s = [...values].sort((a, b) => a - b); return s[Math.floor(q * (s.length - 1))]; };
const browser = await launch();

// A file of `count` random patterns of `bytes` bytes each, dropped on the
// view as a person drops one (made in the page: the bytes never cross the
// DevTools connection), and the time until its first rows are drawn.
async function drop(page, count, bytes, format) {
  return page.evaluate(async ({ count, bytes, format }) => {
    const data = new Uint8Array(count * bytes);
    let x = 12345;
    for (let i = 0; i < data.length; i += 4) {
      x = (Math.imul(x, 1103515245) + 12345) >>> 0;
      data[i] = x; data[i + 1] = x >> 8; data[i + 2] = x >> 16; data[i + 3] = x >> 24;
    }
    // Mostly numbers of ordinary size rather than NaNs: the top byte of each binary32 tamed.
    if (bytes === 4) for (let i = 3; i < data.length; i += 4) data[i] = 0x3C + (data[i] & 3) | (data[i] & 0x80);
    const format_ = document.getElementById("numbers-format");
    const transfer = new DataTransfer();
    transfer.items.add(new File([data], "values.bin"));
    const start = performance.now();
    document.getElementById("numbers-drop").dispatchEvent(new DragEvent("drop", { dataTransfer: transfer, bubbles: true }));
    await new Promise((resolve) => {
      const wait = () => (document.querySelector("#numbers-rows .numbers-row") ? resolve() : setTimeout(wait, 1));
      wait();
    });
    if (format_.value !== format) {
      format_.value = format;
      format_.dispatchEvent(new Event("change"));
    }
    return performance.now() - start;
  }, { count, bytes, format });
}

// ---- Every row's texts of 10^5 values, once --------------------------------------------
for (const [format, bytes] of [["binary32", 4], ["binary64", 8], ["bfloat16", 2], ["e4m3fn", 1]]) {
  const page = await openPage(browser, pagePath, { fragment: "#view=numbers", width: 1100, height: 900 });
  await drop(page, 100_000, bytes, format);
  const times = await page.evaluate(() => {
    const times = [];
    for (let i = 0; i < 7; ++i) {
      const start = performance.now();
      const rows = Engine.bufferRows(0, 100_000);
      times.push(performance.now() - start);
      if (rows.length !== 100_000) throw new Error("rows missing");
    }
    return times;
  });
  console.log(`10^5 ${format} rows' texts: median ${median(times).toFixed(0)} ms, max ${Math.max(...times).toFixed(0)} ms (7 runs)`);
  await page.context().close();
}

// ---- A programmatic scroll through a million rows -----------------------------------------
{
  const page = await openPage(browser, pagePath, { fragment: "#view=numbers", width: 1100, height: 900 });
  await drop(page, 1_000_000, 4, "binary32");
  for (const [name, step] of [["a row a frame", 24], ["a screenful a frame", 480], ["2% of the table a frame", 20_000]]) {
    const frames = await page.evaluate((step) => new Promise((resolve) => {
      const scroller = document.getElementById("numbers-scroller");
      scroller.scrollTop = 0;
      const times = [];
      let last = 0;
      const tick = (now) => {
        if (last) times.push(now - last);
        last = now;
        scroller.scrollTop += step;
        if (times.length < 240) requestAnimationFrame(tick);
        else resolve(times);
      };
      requestAnimationFrame(tick);
    }), step);
    console.log(`scrolling ${name}: frame median ${median(frames).toFixed(1)} ms, 95th percentile ` +
                `${quantile(frames, 0.95).toFixed(1)} ms, max ${Math.max(...frames).toFixed(1)} ms, ` +
                `${frames.filter((t) => t > 1000 / 60 * 1.5).length} of ${frames.length} over 25 ms`);
  }
  const made = await page.evaluate(() => document.querySelectorAll("#numbers-rows .numbers-row").length);
  console.log(`rows made for a million: ${made}`);
  await page.context().close();
}

// ---- A 100 MB file dropped ------------------------------------------------------------------
{
  const page = await openPage(browser, pagePath, { fragment: "#view=numbers", width: 1100, height: 900 });
  await page.evaluate(() => {
    window.longTasks = [];
    new PerformanceObserver((list) => window.longTasks.push(...list.getEntries().map((e) => e.duration)))
      .observe({ type: "longtask", buffered: false });
  });
  const first = await drop(page, 25_000_000, 4, "binary32");
  const start = Date.now();
  await page.waitForFunction(() => document.getElementById("numbers-summary-progress").textContent === "",
                             null, { timeout: 120_000 });
  const summary = Date.now() - start;
  const tasks = await page.evaluate(() => window.longTasks);
  console.log(`100 MB dropped: first rows after ${first.toFixed(0)} ms (the file read and copied in), summary of ` +
              `25,000,000 binary32 after ${(summary / 1000).toFixed(1)} s more; longest task ${Math.max(0, ...tasks).toFixed(0)} ms, ` +
              `${tasks.length} tasks over 50 ms`);
  await page.context().close();
}
await browser.close();
