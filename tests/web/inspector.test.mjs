// The inspector view: formats (presets and described), roundings, overflow
// policies, readings, clickable bits, dialects, byte order, every format,
// every code and the address, by real keys and clicks, against the command
// line's texts.
import { after, before, describe, it } from "node:test";
import assert from "node:assert/strict";
import { spawnSync } from "node:child_process";
import { addressMatching, cliFormatTables, cliJson, cliReports, expectedShown, focusedName, formatsInSight, inspectorShown,
         kCli, kPagePath, launch, liveRegions,
         openPage } from "./browser.mjs";

let browser;
before(async () => { browser = await launch(); });
after(async () => { await browser.close(); });

const kViewport = 900;
const open = (fragment, options = {}) => openPage(browser, kPagePath, { fragment, height: kViewport, ...options });
const row = (shown, key) => shown.rows.find((r) => r.key === key);

// Every text the page shows, whole and shortened, is the command line's.
function assertCommandLines(shown, options, text) {
  const base = ["--decimal-point", ".", ...options];
  const expected = expectedShown({
    json: cliJson([...base, "inspect"], text),
    short: cliReports(base, [text])[0],
    whole: cliReports([...base, "--exact"], [text])[0],
    formats: cliFormatTables(base, [text])[0],
    formatsWhole: cliFormatTables([...base, "--exact"], [text])[0],
  });
  assert.equal(shown.shown, true);
  assert.deepEqual(Object.fromEntries(Object.keys(expected).map((key) => [key, shown[key]])), expected);
}

// A link opened on the page already open: the page reads the new address.
async function follow(page, fragment) {
  await page.evaluate((fragment) => new Promise((resolve) => {
    window.addEventListener("hashchange", () => setTimeout(resolve), { once: true });
    location.hash = fragment;
  }), fragment);
}

describe("inspector", () => {
  const cases = [
    // fragment, command line options, text, some rows' texts
    ["#hex=3DCCCCCD&format=binary32", ["--format", "binary32"], "3DCCCCCD", {}],
    ["#dec=0.1&format=x87", ["--format", "x87"], "0.1", {}],
    ["#text=7FFF0000000000000000&format=x87", ["--format", "x87"], "7FFF0000000000000000", {}],
    ["#dec=1e9&format=binary16&rounding=up", ["--format", "binary16", "--rounding", "up"], "1e9", {}],
    // A link that says its text is a decimal keeps it one, whatever it looks like.
    ["#view=inspect&dec=1234567890123456", ["--dec"], "1234567890123456", { hex: "43118B54F22AEB00" }],
    ["#text=0x1.8p-3&format=binary128&dialect=gas&order=big",
     ["--format", "binary128", "--dialect", "gas", "--byte-order", "big"], "0x1.8p-3", {}],
    // A C literal is its type's value; an overflow is a row of its own.
    ["#view=inspect&text=0.1f", [], "0.1f", { hex: "3FB99999A0000000" }],
    ["#view=inspect&text=65520&format=binary16", ["--format", "binary16"], "65520",
     { hex: "7C00", overflow: "beyond the largest finite 65504" }],
    // A pattern shown in another format is converted.
    ["#view=inspect&text=3FB999999999999A&format=binary32&pattern=binary64",
     ["--format", "binary32", "--pattern-format", "binary64"], "3FB999999999999A", { hex: "3DCCCCCD" }],
    // The narrow formats, a format described, the overflow policy; TF32's padding among its bits.
    ["#view=inspect&text=465&format=e4m3fn&overflow=saturate", ["--format", "e4m3fn", "--overflow", "saturate"],
     "465", { hex: "7E", format_policy: "NAN (7F)" }],
    ["#view=inspect&text=5&format=e2m1", ["--format", "e2m1"], "5", { hex: "6" }],
    ["#view=inspect&text=3&format=e8m0fnu&rounding=up", ["--format", "e8m0fnu", "--rounding", "up"], "3", { hex: "81" }],
    ["#view=inspect&text=0x80&format=e4m3%2Cbias%3D8%2Cnan%3Dnegzero", ["--format", "e4m3,bias=8,nan=negzero"], "0x80",
     { class: "NaN" }],
    ["#view=inspect&text=0.1&format=tf32", ["--format", "tf32"], "0.1", {}],
  ];
  it("shows the command line's texts, whole and short, for links of every kind", async () => {
    const page = await open("");
    for (const [fragment, options, text, rows] of cases) {
      await follow(page, fragment);
      const shown = await inspectorShown(page);
      try {
        assertCommandLines(shown, options, text);
      } catch (error) {
        error.message = `${fragment}: ${error.message}`;
        throw error;
      }
      for (const [key, expected] of Object.entries(rows)) assert.equal(row(shown, key)?.text, expected, fragment);
    }
    assert.deepEqual(page.errors, []);
  });

  it("flips a bit by a click and by the keyboard, reads the text by its look, and keeps it in the address", async () => {
    const page = await open("#hex=3DCCCCCD&format=binary32");
    await page.click('#bits .bit[data-index="0"]');
    let shown = await inspectorShown(page);
    assert.deepEqual([row(shown, "hex").text, row(shown, "shortest").text, shown.read], ["BDCCCCCD", "-0.1", "any"]);
    await addressMatching(page, /#view=inspect&text=BDCCCCCD&format=binary32$/);
    // The focus stays on the bit; arrows move along the row, Space flips.
    assert.equal(await page.evaluate(() => document.activeElement.dataset.index), "0");
    await page.keyboard.press("ArrowRight");
    await page.keyboard.press("Space");
    assert.equal(row(await inspectorShown(page), "hex").text, "FDCCCCCD");
    await page.keyboard.press("End");
    await page.keyboard.press("Enter");
    assert.equal(row(await inspectorShown(page), "hex").text, "FDCCCCCC");
    // A decimal typed next is read as one.
    await page.fill("#inspect-text", "");
    await page.type("#inspect-text", "2.5");
    shown = await inspectorShown(page);
    assert.deepEqual([shown.error, row(shown, "hex").text], [null, "40200000"]);
    const restored = await inspectorShown(await open("#view=inspect&text=FDCCCCCC&format=binary32"));
    assert.equal(row(restored, "hex").text, "FDCCCCCC");
  });

  it("converts a pattern to the format chosen, and reads a new text in it", async () => {
    const page = await open("#view=inspect&text=3FB999999999999A");
    await page.selectOption("#inspect-format", "binary32");
    let shown = await inspectorShown(page);
    assert.equal(row(shown, "hex").text, "3DCCCCCD");
    assert.equal(shown.reading, "Read as: a binary64 pattern, converted to binary32 nearest-even");
    await addressMatching(page, /text=3FB999999999999A&format=binary32&pattern=binary64$/);
    const link = await inspectorShown(await open("#view=inspect&text=3FB999999999999A&format=binary32&pattern=binary64"));
    assert.equal(row(link, "hex").text, "3DCCCCCD");
    // Its own digits typed now are binary32's.
    await page.fill("#inspect-text", "3F800000");
    shown = await inspectorShown(page);
    assert.deepEqual([row(shown, "hex").text, row(shown, "shortest").text], ["3F800000", "1"]);
  });

  it("the bits are one stop in the tab order, in the desktop inspector's colours", async () => {
    const page = await open("#hex=3FF0000000000000&format=binary64");
    const stops = await page.evaluate(() => [...document.querySelectorAll("#bits .bit")].filter((b) => b.tabIndex === 0).length);
    assert.equal(stops, 1);
    assert.deepEqual(await page.evaluate(() => [0, 2].map((index) => {
      const bit = document.querySelector(`#bits .bit[data-index="${index}"]`);
      return [bit.getAttribute("aria-label"), bit.getAttribute("aria-pressed")];
    })), [["bit 63, sign", "false"], ["bit 61, exponent", "true"]]);
    const hues = await page.evaluate(() => ["sign", "exponent", "fraction"].map((field) =>
      getComputedStyle(document.querySelector(".field-" + field)).getPropertyValue("--hue").trim()));
    assert.deepEqual(hues, ["#d93f3f", "#3a7bd5", "#2e9e5b"]);
  });

  it("a refused text shows the engine's message and hides the results; a pinned reading says so", async () => {
    const page = await open("#view=inspect");
    await page.click("#inspect-text");
    await page.keyboard.type("abc");
    let shown = await inspectorShown(page);
    assert.deepEqual([shown.shown, shown.rejected, shown.error],
                     [false, true, "a binary64 pattern is 16 hexadecimal digits, not 3 (a hex-float needs a '.' or a 'p')"]);
    await page.selectOption("#inspect-read", "hex");
    await page.fill("#inspect-text", "0.1");
    shown = await inspectorShown(page);
    assert.deepEqual([shown.read, shown.error], ["hex", "not 16 hexadecimal digits (read as hex digits only)"]);
    await addressMatching(page, /text=0.1&format=binary64&read=hex$/);
  });

  it("inspects a link's text as it is: a line break is refused as one and shown, never dropped", async () => {
    const page = await open("#view=inspect&text=1%0A5");
    let shown = await inspectorShown(page);
    assert.deepEqual([shown.shown, shown.rejected, shown.error], [false, true, "not a number: it holds a line break"]);
    assert.equal(await page.inputValue("#inspect-text"), "1\u21B55");
    // Kept in the address as it came, a choice made meanwhile.
    await page.selectOption("#inspect-rounding", "up");
    await addressMatching(page, /text=1%0A5&format=binary64&rounding=up$/);
    // Typed, the field's text is the one inspected.
    await page.click("#inspect-text");
    await page.keyboard.press("End");
    await page.keyboard.press("Backspace");
    shown = await inspectorShown(page);
    assert.equal(shown.error, "'\u21B5' at character 2 is not part of a number");
  });

  it("keeps the address as long as a link can be, whatever runs long, and says what it leaves out by Copy link", async () => {
    const kLimit = 8192;
    const fragmentLength = (page) => page.evaluate(() => location.hash.length - 1);
    const note = (page) => page.evaluate(() => { const n = document.getElementById("link-note"); return n.hidden ? null : n.textContent; });
    // A format of the pattern a megabyte long, from a link, kept while a choice is made.
    const page = await open("#view=inspect&text=1&format=binary32&pattern=" + "e".repeat(1 << 20));
    await page.selectOption("#inspect-rounding", "up");
    await addressMatching(page, /#view=inspect&text=1&format=binary32&rounding=up$/);
    assert.equal(await note(page), "The link leaves out the format of the pattern: a link carries at most 8,192 characters.");
    // A format described at length, and a text too long, both left out.
    await page.selectOption("#inspect-format", "custom");
    await page.evaluate(() => {
      const custom = document.getElementById("inspect-custom");
      custom.value = "e4m3" + ",bias=8".repeat(150000);
      custom.dispatchEvent(new Event("input", { bubbles: true }));
    });
    await page.fill("#inspect-text", "1".repeat(9000));
    await addressMatching(page, /#view=inspect&rounding=up$/);
    assert.ok(await fragmentLength(page) <= kLimit);
    assert.equal(await note(page), "The link leaves out the format described and the number: a link carries at most " +
                                    "8,192 characters.");
    // Short again: all of it in the link, no note; Copy link copies the address.
    await page.selectOption("#inspect-format", "binary16");
    await page.fill("#inspect-text", "0.5");
    await addressMatching(page, /text=0.5&format=binary16&rounding=up$/);
    assert.equal(await note(page), null);
    await page.context().grantPermissions(["clipboard-read", "clipboard-write"]);
    await page.click("#copy-link");
    assert.equal(await page.evaluate(() => navigator.clipboard.readText()), await page.evaluate(() => location.href));
  });

  it("is quick by keyboard and screen reader: a stop for each table, arrows inside, one live region", async () => {
    const page = await open("#view=inspect");
    assert.deepEqual(await page.evaluate(() => [...document.querySelectorAll("[aria-invalid]")].map((e) => e.id)), []);
    await page.click("#inspect-text");
    await page.keyboard.type("0.1");
    await formatsInSight(page);
    assert.equal(await liveRegions(page), 1);
    assert.equal(await page.textContent("#live"), "Hex: 3FB999999999999A");
    // From the bits to the footer: the items, the two choosers, the data lines, every format.
    await page.focus("#bits .bit[tabindex='0']");
    const stops = [];
    for (let name = ""; name !== "footer" && stops.length < 20;) {
      await page.keyboard.press("Tab");
      stops.push(name = await focusedName(page));
    }
    assert.deepEqual(stops, ["Copy Hex", "inspect-dialect", "inspect-order", "Copy dq 0x3FB999999999999A ; 0.1",
                             "Copy binary16 Hex", "footer"]);
    // Inside the table of every format: the arrows, and Enter copies.
    await page.keyboard.press("Shift+Tab");
    const moves = [];
    for (const key of ["ArrowDown", "ArrowRight", "ArrowRight", "ArrowUp", "End", "Home", "ArrowDown", "ArrowDown"]) {
      await page.keyboard.press(key);
      moves.push(await focusedName(page));
    }
    assert.deepEqual(moves, ["Copy bfloat16 Hex", "Copy bfloat16 Shortest", "Copy bfloat16 Error in ulps",
                             "Copy binary16 Error in ulps", "Copy e8m0fnu Relative error", "Copy binary16 Hex",
                             "Copy bfloat16 Hex", "Copy tf32 Hex"]);
    await page.context().grantPermissions(["clipboard-read", "clipboard-write"]);
    await page.keyboard.press("Enter");
    assert.equal(await page.evaluate(() => navigator.clipboard.readText()),
                 cliFormatTables([], ["0.1"])[0].find((cells) => cells[0] === "tf32")[1]);
    // Left and back, the stop is where the focus was.
    await page.keyboard.press("Shift+Tab");
    await page.keyboard.press("Tab");
    assert.equal(await focusedName(page), "Copy tf32 Hex");
    // A refusal is said in the same region.
    await page.fill("#inspect-text", "0.1x");
    assert.equal(await page.textContent("#live"), "'x' at character 4 is not part of a number");
    assert.equal(await liveRegions(page), 1);
  });

  it("changes format, rounding, dialect and byte order from their choosers", async () => {
    const page = await open("#view=inspect&text=0.1");
    // The engine's default dialect, in the byte order of its target.
    assert.deepEqual(await page.evaluate(() => [document.getElementById("inspect-dialect").value,
                                                document.getElementById("inspect-order").value]), ["nasm", ""]);
    await page.selectOption("#inspect-format", "binary32");
    assert.equal(row(await inspectorShown(page), "hex").text, "3DCCCCCD");
    await page.selectOption("#inspect-rounding", "down");
    assert.equal(row(await inspectorShown(page), "hex").text, "3DCCCCCC");
    await page.selectOption("#inspect-dialect", "gas");
    await page.selectOption("#inspect-order", "big");
    let shown = await inspectorShown(page);
    assert.deepEqual(shown.lines, cliJson(["--format", "binary32", "--rounding", "down", "--dialect", "gas",
                                           "--byte-order", "big", "inspect"], "0.1").lines);
    await addressMatching(page, /format=binary32&rounding=down&dialect=gas&order=big/);
    // The main window's line is binary64's: the engine's note says what is shown instead.
    await page.selectOption("#inspect-dialect", "window");
    shown = await inspectorShown(page);
    assert.match(shown.notes[0], /^Note: The main window's line holds doubles only/);
    assert.ok(shown.lines.length > 0);
  });

  // The table of every format is as long as the presets are many: its rows
  // are held short each, and the rest of the page within a few screens.
  const heights = (page) => page.evaluate(() => ({
    formats: document.getElementById("all-formats").getBoundingClientRect().height,
    rows: [...document.querySelectorAll("#all-formats tr")].map((row) => row.getBoundingClientRect().height),
  }));
  it("keeps a number far from one within a few screens, its whole digits on demand", async () => {
    const page = await open("#view=inspector&dec=1e-4960&format=binary128");
    const shown = await inspectorShown(page);
    const table = await heights(page);
    assert.ok(shown.height - table.formats <= 3 * kViewport, `${shown.height} px, ${table.formats} of them the table`);
    assert.ok(Math.max(...table.rows) <= 0.12 * kViewport, `rows of ${table.rows.join(", ")} px`);
    const exact = cliJson(["--format", "binary128", "inspect"], "1e-4960").exact;
    assert.equal(row(shown, "exact").whole, exact);
    assert.ok(row(shown, "exact").text.length <= 60, row(shown, "exact").text);
    const details = page.locator('#inspect-items tr[data-key="exact"] details');
    await details.locator("summary").click();
    // The box is filled once it opens: wait for its text rather than race it.
    await page.waitForFunction(
      () => document.querySelector('#inspect-items tr[data-key="exact"] details output')?.textContent !== "",
    );
    assert.equal(await details.locator("samp").textContent(), exact);
    assert.ok((await inspectorShown(page)).height - table.formats <= 3 * kViewport,
              "the whole text opens in a box of its own");
  });

  it("shows every format in short cells, whole on demand", async () => {
    const page = await open("#view=inspect&text=1E308");
    const shown = await inspectorShown(page);
    const long = shown.formats.flat().filter((cell) => cell.length > 40);
    assert.deepEqual(long, []);
    const ulps = cliJson(["--all-formats", "inspect"], "1E308").formats.find((f) => f.format === "binary64").error_ulps;
    assert.equal(shown.formatsWhole.find(([format]) => format === "binary64")[3], ulps);
  });

  it("copies the whole of a shortened text with its button", async () => {
    const page = await open("#view=inspect&text=1E308");
    await page.context().grantPermissions(["clipboard-read", "clipboard-write"]);
    const button = page.locator('#inspect-items tr[data-key="exact"] button.copy');
    await button.click();
    // Its own label changes (other buttons, as Copy link, say other words).
    await page.waitForFunction(
      () => document.querySelector('#inspect-items tr[data-key="exact"] button.copy').textContent !== "Copy");
    const label = await button.textContent();
    if (label === "Copied") {
      assert.equal(await page.evaluate(() => navigator.clipboard.readText()), cliJson(["inspect"], "1E308").exact);
    } else {
      assert.equal(label, "Copy failed");  // a browser that keeps the clipboard from a file page says so
    }
  });
});

// What the Codes view and the format's choosers show.
async function codesShown(page) {
  return page.evaluate(() => {
    const $ = (id) => document.getElementById(id);
    return {
      view: document.querySelector('[role="tab"][aria-selected="true"]').id,
      none: $("codes-none").hidden ? null : $("codes-none").textContent,
      rows: $("codes").hidden ? [] : [...$("codes").tBodies[0].rows].map((row) => [...row.cells].map((c) => c.textContent)),
      chosen: [...document.querySelectorAll("#codes tr.chosen")].map((row) => row.cells[0].textContent),
      tabStop: document.querySelector("#codes tbody tr[tabindex='0']")?.cells[0].textContent,
      format: $("inspect-format").value,
      custom: $("custom-choice").hidden ? null : $("inspect-custom").value,
      formatError: $("inspect-format-error").hidden ? null : $("inspect-format-error").textContent,
      overflow: $("inspect-overflow").value,
    };
  });
}

// The command line's refusal of a usage, without its program name and hint.
function cliUsageError(args) {
  const run = spawnSync(kCli, args, { encoding: "utf8" });
  assert.equal(run.status, 2, run.stderr);
  return run.stderr.replace(/^tavolix-cli: /, "").replace(/ \(try 'tavolix-cli --help'\)\n$/, "");
}

describe("formats of every width, the overflow policy and the codes", () => {
  it("offers the presets under the titles of the command line's table of every format, then a format described", async () => {
    const page = await open("#view=inspect&text=1");
    const groups = await page.evaluate(() => [...document.querySelectorAll("#inspect-format optgroup")]
      .map((group) => [group.label, [...group.children].map((option) => option.value)]));
    const expected = [];
    for (const cells of cliFormatTables([], ["1"])[0]) {
      if (cells.length === 1) expected.push([cells[0], []]);
      else expected.at(-1)[1].push(cells[0]);
    }
    assert.deepEqual(groups, [...expected, ["Custom", ["custom"]]]);
    assert.deepEqual(expected.map(([title]) => title), ["IEEE", "8-bit", "6- and 4-bit", "Scales"]);
  });

  it("takes a description typed, says why one is refused, and keeps it in the link", async () => {
    const page = await open("#view=inspect&text=1");
    await page.selectOption("#inspect-format", "custom");
    // The description starts from the format shown, selected for typing over.
    let shown = await codesShown(page);
    assert.equal(shown.custom, "binary64");
    assert.equal(await page.evaluate(() => document.activeElement.id), "inspect-custom");
    await page.keyboard.type("e5m10");
    assert.equal(row(await inspectorShown(page), "hex").text, "3C00");
    await addressMatching(page, /format=e5m10$/);
    // A description the engine refuses: its words under the choosers, the
    // field marked, the number not.
    await page.keyboard.press("ControlOrMeta+A");
    await page.keyboard.type("e4m3,bias=x");
    shown = await codesShown(page);
    assert.equal(shown.formatError, cliUsageError(["--format", "e4m3,bias=x", "inspect", "1"]).replace(/^--format: /, ""));
    assert.equal(await page.getAttribute("#inspect-custom", "aria-invalid"), "true");
    const number = await inspectorShown(page);
    assert.deepEqual([number.shown, number.rejected, number.error], [false, false, null]);
    // Mended, with a pattern typed in it.
    await page.keyboard.press("ControlOrMeta+A");
    await page.keyboard.type("e4m3,bias=8,nan=negzero");
    await page.click("#inspect-text");
    await page.keyboard.press("ControlOrMeta+A");
    await page.keyboard.type("0x80");
    assertCommandLines(await inspectorShown(page), ["--format", "e4m3,bias=8,nan=negzero"], "0x80");
    assert.equal((await codesShown(page)).formatError, null);
    const link = await addressMatching(page, /text=0x80&format=e4m3%2Cbias%3D8%2Cnan%3Dnegzero$/);
    const again = await open(new URL(link).hash);
    assert.deepEqual([(await codesShown(again)).custom, row(await inspectorShown(again), "class").text],
                     ["e4m3,bias=8,nan=negzero", "NaN"]);
  });

  it("keeps a description emptied or refused as typed, its error shown, until it is a format", async () => {
    const page = await open("#view=inspect&text=1&format=e4m3fn");
    await page.selectOption("#inspect-format", "custom");
    assert.equal((await codesShown(page)).custom, "e4m3fn");
    await page.keyboard.press("End");
    for (let i = 0; i < "e4m3fn".length; ++i) await page.keyboard.press("Backspace");
    let shown = await codesShown(page);
    assert.deepEqual([shown.custom, shown.formatError],
                     ["", cliUsageError(["--format", "", "inspect", "1"]).replace(/^--format: /, "")]);
    assert.equal(await page.getAttribute("#inspect-custom", "aria-invalid"), "true");
    // Typed letter by letter: refused while it is no format yet, nothing added to it.
    await page.keyboard.type("e3m");
    shown = await codesShown(page);
    assert.equal(shown.custom, "e3m");
    assert.notEqual(shown.formatError, null);
    await page.keyboard.type("2fnuz");
    shown = await codesShown(page);
    assert.deepEqual([shown.custom, shown.formatError], ["e3m2fnuz", null]);
    assert.equal(row(await inspectorShown(page), "hex").text, "10");
    // An emptied description stays emptied through its link.
    await page.keyboard.press("ControlOrMeta+A");
    await page.keyboard.press("Backspace");
    const link = await addressMatching(page, /text=1&format=$/);
    shown = await codesShown(await open(new URL(link).hash));
    assert.deepEqual([shown.custom, shown.formatError !== null], ["", true]);
  });

  it("turns 465 in e4m3fn from NaN to the largest finite value when the policy saturates", async () => {
    const page = await open("#view=inspect&text=465&format=e4m3fn");
    let shown = await inspectorShown(page);
    assert.deepEqual([row(shown, "hex").text, row(shown, "shortest").text], ["7F", "NAN"]);
    await page.focus("#inspect-overflow");
    await page.keyboard.press("ArrowDown");
    shown = await inspectorShown(page);
    assert.deepEqual([row(shown, "hex").text, row(shown, "shortest").text], ["7E", "448"]);
    assertCommandLines(shown, ["--format", "e4m3fn", "--overflow", "saturate"], "465");
    await addressMatching(page, /text=465&format=e4m3fn&overflow=saturate$/);
    await page.keyboard.press("ArrowUp");
    assert.equal(row(await inspectorShown(page), "hex").text, "7F");
  });

  it("lists every code as the command line does, and inspects the one clicked or entered", async () => {
    const page = await open("#view=inspect&text=465&format=e4m3fn&overflow=saturate");
    await page.click("#tab-codes");
    let shown = await codesShown(page);
    const table = JSON.parse(spawnSync(kCli, ["--format", "e4m3fn", "--json", "table"], { encoding: "utf8" }).stdout);
    assert.deepEqual(shown.rows, table.codes.map((code) => [code.code, code.bits, code.value, code.class]));
    assert.deepEqual([shown.chosen, shown.tabStop], [["7E"], "7E"]);
    await addressMatching(page, /#view=codes&text=465&format=e4m3fn&overflow=saturate$/);
    // A click: the code in the number field, its inspection shown.
    await page.click('#codes tbody tr:nth-child(57)');  // 0x38, one
    let inspected = await inspectorShown(page);
    assert.deepEqual([await page.inputValue("#inspect-text"), (await codesShown(page)).view, inspected.shown,
                      row(inspected, "hex").text, row(inspected, "shortest").text], ["0x38", "tab-inspect", true, "38", "1"]);
    // Back in the codes, the keys: the code inspected holds the tab stop.
    await page.click("#tab-codes");
    assert.equal((await codesShown(page)).tabStop, "38");
    await page.focus('#codes tbody tr[tabindex="0"]');
    await page.keyboard.press("ArrowDown");
    await page.keyboard.press("Enter");
    inspected = await inspectorShown(page);
    assert.deepEqual([await page.inputValue("#inspect-text"), row(inspected, "exact").text], ["0x39", "1.125"]);
    // A bit flipped in a narrow format reads back as its pattern, not as a number.
    await page.click('#bits .bit[data-index="0"]');
    assert.deepEqual([await page.inputValue("#inspect-text"), row(await inspectorShown(page), "hex").text], ["0xB9", "B9"]);
  });

  it("shows the codes of the format chosen, or why a wide one has none, and restores the view from its link", async () => {
    const page = await open("#view=codes&format=e2m1&text=5");
    let shown = await codesShown(page);
    assert.deepEqual([shown.view, shown.rows.length, shown.chosen, shown.rows[5]], ["tab-codes", 16, ["6"],
                     ["5", "0 10 1", "3", "normal"]]);
    await page.selectOption("#inspect-format", "binary16");
    shown = await codesShown(page);
    assert.deepEqual([shown.rows, shown.none], [[], cliUsageError(["--format", "binary16", "table"])]);
    // The codes stay while the number is emptied or refused.
    await page.selectOption("#inspect-format", "e3m2");
    await page.fill("#inspect-text", "");
    await page.click("#inspect-text");
    await page.keyboard.type("abc");
    shown = await codesShown(page);
    assert.deepEqual([shown.rows.length, shown.chosen], [64, []]);
    await addressMatching(page, /#view=codes&text=abc&format=e3m2$/);
    // Back to the last format, whose rows are made: the mark moves as typed.
    await page.selectOption("#inspect-format", "e2m1");
    await page.fill("#inspect-text", "-2");
    assert.deepEqual((await codesShown(page)).chosen, ["C"]);
    assert.deepEqual(page.errors, []);
  });

  it("brings a row moved to fully into sight, below the head that stays over the list", async () => {
    const page = await open("#view=codes&text=465&format=e4m3fn");
    await page.focus("#codes tbody tr[tabindex='0']");
    const hidden = [];
    for (const key of [...Array(40).fill("ArrowUp"), ...Array(40).fill("ArrowDown"), "PageUp", "PageDown"]) {
      await page.keyboard.press(key);
      const [code, top, bottom] = await page.evaluate(() => {
        const row = document.activeElement.getBoundingClientRect();
        const head = document.querySelector("#codes thead").getBoundingClientRect();
        const box = document.getElementById("codes-scroll").getBoundingClientRect();
        return [document.activeElement.cells[0].textContent, row.top - head.bottom, box.bottom - row.bottom];
      });
      // (a pixel's rounding allowed)
      if (top < -1 || bottom < -1) hidden.push(`${key} to ${code}: ${Math.round(-Math.min(top, bottom))} px hidden`);
    }
    assert.deepEqual(hidden, []);
  });

  it("a NaN in a format without one: no code, no bits, no data line, and no mark in the codes", async () => {
    const page = await open("#view=inspect&text=7FF8000000000000&format=e2m1&pattern=binary64");
    const shown = await inspectorShown(page);
    assert.deepEqual([shown.rows.map((r) => [r.key, r.text]), shown.bits, shown.lines],
                     [[["no_code", "e2m1 has no NaN"]], "", []]);
    assert.equal(await page.isVisible("#bits-heading"), false);
    await page.click("#tab-codes");
    assert.deepEqual((await codesShown(page)).chosen, []);
    await page.click("#tab-inspect");
    await page.selectOption("#inspect-format", "binary32");
    assert.equal(row(await inspectorShown(page), "hex").text, "7FC00000");
    assert.equal(await page.isVisible("#bits-heading"), true);
    assert.deepEqual(page.errors, []);
  });
});

describe("inspecting the converter's double", () => {
  const carry = async (field, text) => {
    const page = await open("#sep=.");
    await page.fill(field, text);
    await page.click("#inspect-this");
    return page;
  };

  it("carries the hex digits as typed, read by their look, and a decimal typed next is read", async () => {
    const page = await carry("#Edit_IEEE", "3FB999999999999A");
    let shown = await inspectorShown(page);
    assert.deepEqual([await page.inputValue("#inspect-text"), shown.read, row(shown, "shortest").text],
                     ["3FB999999999999A", "any", "0.1"]);
    await page.fill("#inspect-text", "0.5");
    shown = await inspectorShown(page);
    assert.deepEqual([shown.error, row(shown, "hex").text], [null, "3FE0000000000000"]);
  });

  it("carries a decimal as typed, kept a decimal where it looks like hex digits until the user types", async () => {
    let page = await carry("#Edit_DEC", "1,5");
    assert.equal(row(await inspectorShown(page), "hex").text, "3FF8000000000000");
    page = await carry("#Edit_DEC", "4000000000000000");
    let shown = await inspectorShown(page);
    assert.deepEqual([shown.read, row(shown, "hex").text], ["dec", "432C6BF526340000"]);
    await page.fill("#inspect-text", "4000000000000000");
    shown = await inspectorShown(page);
    assert.deepEqual([shown.read, row(shown, "hex").text], ["any", "4000000000000000"]);
  });

  it("carries no older number across a text the converter refused", async () => {
    const page = await open("#sep=.");
    await page.fill("#Edit_DEC", "0.1");
    await page.fill("#Edit_DEC", "2.5xyz");
    await page.click("#inspect-this");
    const shown = await inspectorShown(page);
    assert.equal(await page.inputValue("#inspect-text"), "2.5xyz");
    assert.deepEqual([shown.shown, shown.rejected], [false, true]);
    assert.equal(await page.isVisible("#view-inspect"), true);
  });
});
