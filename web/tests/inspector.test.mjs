// The inspector view: formats, roundings, clickable bits, dialects, byte
// order, all formats and the address, by real keys and clicks.
import { after, before, describe, it } from "node:test";
import assert from "node:assert/strict";
import { addressMatching, cliJson, kPagePath, launch, openPage } from "./browser.mjs";

let browser;
before(async () => { browser = await launch(); });
after(async () => { await browser.close(); });

const open = (fragment, options = {}) => openPage(browser, kPagePath, { fragment, ...options });

// The shown items by label, the data lines, the bits and the error.
async function inspection(page) {
  return page.evaluate(() => {
    const rows = (id) => [...document.querySelectorAll(`#${id} tbody tr`)].filter((r) => !r.hidden);
    const items = Object.fromEntries(rows("inspect-items").map((r) => [r.cells[0].textContent, r.cells[1].textContent]));
    return {
      shown: !document.getElementById("inspect-results").hidden,
      rejected: document.getElementById("inspect-text").classList.contains("rejected"),
      error: document.getElementById("inspect-error").hidden ? null : document.getElementById("inspect-error").textContent,
      dialectError: document.getElementById("dialect-error").hidden ? null : document.getElementById("dialect-error").textContent,
      items,
      lines: rows("inspect-lines").map((r) => r.cells[1].textContent),
      bits: [...document.querySelectorAll("#bits .bit")].map((b) => b.textContent).join(""),
      formats: rows("all-formats").map((r) => [...r.cells].map((c) => (c.querySelector("output") || c).textContent)),
    };
  });
}

describe("inspector", () => {
  const cases = [
    // fragment, CLI options, text
    ["#hex=3DCCCCCD&format=binary32", ["--format", "binary32", "--hex"], "3DCCCCCD"],
    ["#dec=0.1&format=x87", ["--format", "x87", "--dec"], "0.1"],
    ["#text=7FFF0000000000000000&format=x87", ["--format", "x87"], "7FFF0000000000000000"],
    ["#dec=1e9&format=binary16&rounding=up", ["--format", "binary16", "--rounding", "up", "--dec"], "1e9"],
    ["#text=0x1.8p-3&format=binary128", ["--format", "binary128"], "0x1.8p-3"],
    ["#view=inspect&dec=0.1", ["--dec"], "0.1"],
  ];
  for (const [fragment, options, text] of cases) {
    it(`shows what the command line gives for ${fragment}`, async () => {
      const page = await open(fragment);
      const shown = await inspection(page);
      const expected = cliJson(["--decimal-point", ".", ...options, "inspect"], text);
      assert.equal(shown.shown, true);
      assert.equal(shown.items["Hex digits"], expected.hex);
      assert.equal(shown.items["Class"], expected.class);
      for (const [label, key] of [["Exact", "exact"], ["Shortest", "shortest"], ["Next up", "next_up"],
                                  ["Next down", "next_down"], ["Hex-float", "hex_float"]]) {
        assert.equal(shown.items[label], expected[key] ?? undefined, label);
      }
      assert.deepEqual(shown.lines, expected.lines);
      assert.equal(shown.bits.length, expected.hex.length * 4);
      assert.equal(shown.formats.length, 6);
      assert.deepEqual(page.errors, []);
    });
  }

  it("flips a bit by a click and by the keyboard, and keeps the result in the address", async () => {
    const page = await open("#hex=3DCCCCCD&format=binary32");
    await page.click('#bits .bit[data-index="0"]');
    let shown = await inspection(page);
    assert.equal(shown.items["Hex digits"], "BDCCCCCD");
    assert.equal(shown.items["Shortest"], "-0.1");
    await addressMatching(page, /#view=inspect&hex=BDCCCCCD&format=binary32$/);
    // The focus stays on the bit; arrows move along the row, Space flips.
    assert.equal(await page.evaluate(() => document.activeElement.dataset.index), "0");
    await page.keyboard.press("ArrowRight");
    await page.keyboard.press("Space");
    shown = await inspection(page);
    assert.equal(shown.items["Hex digits"], "FDCCCCCD");
    await page.keyboard.press("End");
    await page.keyboard.press("Enter");
    assert.equal((await inspection(page)).items["Hex digits"], "FDCCCCCC");
    const restored = await open("#view=inspect&hex=FDCCCCCC&format=binary32");
    assert.equal((await inspection(restored)).items["Hex digits"], "FDCCCCCC");
  });

  it("the bits are one stop in the tab order", async () => {
    const page = await open("#hex=3FF0000000000000&format=binary64");
    const stops = await page.evaluate(() => [...document.querySelectorAll("#bits .bit")].filter((b) => b.tabIndex === 0).length);
    assert.equal(stops, 1);
    const labelled = await page.getAttribute('#bits .bit[data-index="0"]', "aria-label");
    assert.equal(labelled, "bit 63, sign, 0");
  });

  it("a rejected text says why and hides the results", async () => {
    const page = await open("#view=inspect");
    await page.click("#inspect-text");
    await page.keyboard.type("abc");
    const shown = await inspection(page);
    assert.deepEqual([shown.shown, shown.rejected], [false, true]);
    assert.match(shown.error, /neither 16 hexadecimal digits, a hex-float nor a decimal number: "abc"/);
  });

  it("changes format, rounding, dialect and byte order from their choosers", async () => {
    const page = await open("#view=inspect&dec=0.1");
    await page.selectOption("#inspect-format", "binary32");
    assert.equal((await inspection(page)).items["Hex digits"], "3DCCCCCD");
    await page.selectOption("#inspect-rounding", "down");
    assert.equal((await inspection(page)).items["Hex digits"], "3DCCCCCC");
    await page.selectOption("#inspect-dialect", "gas");
    await page.selectOption("#inspect-order", "little");
    let shown = await inspection(page);
    assert.deepEqual(shown.lines, cliJson(["--format", "binary32", "--rounding", "down", "--dialect", "gas",
                                           "--byte-order", "little", "--dec", "inspect"], "0.1").lines);
    await addressMatching(page, /format=binary32&rounding=down&dialect=gas&order=little/);
    // The window's dialect is binary64's: the page says so and shows the format's own lines.
    await page.selectOption("#inspect-dialect", "window");
    shown = await inspection(page);
    assert.match(shown.dialectError, /window dialect is binary64's/);
    assert.equal(shown.shown, true);
    assert.ok(shown.lines.length > 0);
  });

  it("copies a text with its button", async () => {
    const page = await open("#hex=3DCCCCCD&format=binary32");
    await page.context().grantPermissions(["clipboard-read", "clipboard-write"]);
    const row = page.locator("#inspect-items tr", { hasText: "Exact" });
    await row.locator("button.copy").click();
    await page.waitForFunction(() => [...document.querySelectorAll("button.copy")].some((b) => b.textContent !== "Copy"));
    const label = await row.locator("button.copy").textContent();
    if (label === "Copied") {
      assert.equal(await page.evaluate(() => navigator.clipboard.readText()), "0.100000001490116119384765625");
    } else {
      assert.equal(label, "Copy failed");  // a browser that keeps the clipboard from a file page says so
    }
  });
});
