// The converter view, driven by real keystrokes: the desktop window's cases.
import { after, before, describe, it } from "node:test";
import assert from "node:assert/strict";
import { readFileSync } from "node:fs";
import { createServer } from "node:http";
import { addressMatching, converterState, kPagePath, launch, liveRegions, openPage } from "./browser.mjs";

const kInfinity = "nieskoñczonoœæ";
const dataLine = (hex, comment) =>
  "  .db, " + hex.match(/../g).map((b) => "0x" + b).join(",  ") + " ;" + comment;

let browser;
before(async () => { browser = await launch(); });
after(async () => { await browser.close(); });

const open = (options = {}) => openPage(browser, kPagePath, options);
async function typeInto(page, id, text) {
  await page.click("#" + id);
  await page.keyboard.type(text);
}

describe("converter", () => {
  it("starts with only the data line showing", async () => {
    const page = await open();
    const state = await converterState(page);
    assert.deepEqual(
      [state.opisIEEEhex, state.opisIEEEdec, state.value, state.swapped, state.opisDEC, state.digits],
      [null, null, null, null, null, null]);
    assert.equal(state.line, ";");
    assert.equal(await page.title(), "Tavolix v1.0");  // a title's trailing blank is not kept
    assert.deepEqual(page.errors, []);
  });

  it("decodes sixteen digits typed one by one, and refuses a seventeenth", async () => {
    const page = await open();
    await typeInto(page, "Edit_IEEE", "3FF000000000000");
    let state = await converterState(page);
    assert.equal(state.hex.rejected, true);
    assert.equal(state.value, null);
    await page.keyboard.type("01");
    state = await converterState(page);
    assert.equal(state.hex.text, "3FF0000000000000");
    assert.equal(state.hex.rejected, false);
    assert.equal(state.opisIEEEhex, "+ 0x1.0000000000000   * 2 ^ ( 0x3FF )");
    assert.equal(state.opisIEEEdec, "+ 1 * 2 ^ (0)  [BIAS=1023]");
    assert.equal(state.value, "1");
    assert.equal(state.swapped, null);
  });

  const hexCases = [
    ["lower case, both separators", "3ff8000000000000", "+ 1.5 * 2 ^ (0)  [BIAS=1023]", "1.5", "1,5"],
    ["smallest negative subnormal", "8000000000000001", "- 2.22044604925031E-16 * 2 ^ (-1022)  [BIAS=1023]",
     "-4.94065645841247E-324", "-4,94065645841247E-324"],
    ["negative infinity", "FFF0000000000000", "-" + kInfinity, "-" + kInfinity, null],
    ["NaN", "7FF8000000000000", "+error/NaN", "+error/NaN", null],
  ];
  for (const [name, hex, decimal, value, swapped] of hexCases) {
    it(`hex: ${name}`, async () => {
      const page = await open();
      await typeInto(page, "Edit_IEEE", hex);
      const state = await converterState(page);
      assert.deepEqual([state.opisIEEEdec, state.value, state.swapped], [decimal, value, swapped]);
    });
  }

  it("deleting a digit hides the results, retyping it shows them again", async () => {
    const page = await open();
    await typeInto(page, "Edit_IEEE", "3FF8000000000000");
    await page.keyboard.press("Backspace");
    assert.equal((await converterState(page)).value, null);
    await page.keyboard.type("0");
    const state = await converterState(page);
    assert.deepEqual([state.value, state.swapped], ["1.5", "1,5"]);
  });

  const decimalCases = [
    ["1 with the default pieces", "1", "1", "3FF0000000000000", "1"],
    ["lower-case exponent", "1e3", "1000", "408F400000000000", "1000"],
    ["beyond the range, negative", "-1E999", "-" + kInfinity, "FFF0000000000000", "-INF"],
    ["beyond the range", "1E999", "+" + kInfinity, "7FF0000000000000", "INF"],
    ["negative zero keeps its sign", "-0", "0", "8000000000000000", "0"],
    ["comma separator", "-2,5", "-2.5", "C004000000000000", "-2.5"],
    ["0.1", "0.1", "0.1", "3FB999999999999A", "0.1"],
  ];
  for (const [name, typed, shown, hex, comment] of decimalCases) {
    it(`decimal: ${name}`, async () => {
      const page = await open();
      await typeInto(page, "Edit_DEC", typed);
      const state = await converterState(page);
      assert.equal(state.dec.rejected, false);
      assert.deepEqual([state.opisDEC, state.digits, state.line], [shown, hex, dataLine(hex, comment)]);
    });
  }

  it("passes through an exponent sign on the way to 1E+5", async () => {
    const page = await open();
    await typeInto(page, "Edit_DEC", "1E+");
    let state = await converterState(page);
    assert.deepEqual([state.opisDEC, state.digits], ["+" + kInfinity, "7FF0000000000000"]);
    await page.keyboard.type("5");
    state = await converterState(page);
    assert.deepEqual([state.opisDEC, state.digits], ["100000", "40F86A0000000000"]);
  });

  it("a rejected or emptied text keeps the last line; pieces show at the next accepted text", async () => {
    const page = await open();
    await typeInto(page, "Edit_DEC", "1");
    const kept = (await converterState(page)).line;
    await page.keyboard.type("a");
    let state = await converterState(page);
    assert.deepEqual([state.dec.rejected, state.opisDEC, state.digits, state.line], [true, null, null, kept]);
    await page.fill("#Edit_coma", ",");
    await page.fill("#Edit_0x", "$");
    assert.equal((await converterState(page)).line, kept);
    await page.click("#Edit_DEC");
    await page.keyboard.press("End");
    await page.keyboard.press("Backspace");
    assert.equal((await converterState(page)).line, "  .db,$3F, $F0, $00, $00, $00, $00, $00, $00 ;1");
    await page.keyboard.press("Backspace");
    state = await converterState(page);
    assert.deepEqual([state.dec.text, state.dec.rejected, state.opisDEC], ["", true, null]);
  });

  it("typing into one field empties the other and converts what was typed", async () => {
    const page = await open();
    await typeInto(page, "Edit_IEEE", "3FF0000000000000");
    await typeInto(page, "Edit_DEC", "5");
    let state = await converterState(page);
    assert.deepEqual([state.hex.text, state.value, state.dec.text, state.digits], ["", null, "5", "4014000000000000"]);
    await typeInto(page, "Edit_IEEE", "3");
    state = await converterState(page);
    assert.deepEqual([state.hex.text, state.dec.text, state.opisDEC], ["3", "", null]);
    assert.equal(state.line, dataLine("4014000000000000", "5"));
  });

  it("takes the separator from the browser's language, and the chooser overrides it", async () => {
    const page = await open({ locale: "pl-PL" });
    await typeInto(page, "Edit_DEC", "0.15");
    let state = await converterState(page);
    assert.deepEqual([state.opisDEC, state.line.endsWith(";0,15")], ["0,15", true]);
    await page.selectOption("#separator", ".");
    state = await converterState(page);
    assert.equal(state.opisDEC, "0.15");
    await typeInto(page, "Edit_IEEE", "3FF8000000000000");
    state = await converterState(page);
    assert.deepEqual([state.value, state.swapped], ["1.5", "1,5"]);
  });

  it("keeps the input in the address and restores it from a shared link", async () => {
    const page = await open();
    await typeInto(page, "Edit_DEC", "-98,7654321e-7");
    await addressMatching(page, /#dec=-98%2C7654321e-7$/);
    const shared = await open({ fragment: "#dec=-98%2C7654321e-7" });
    assert.equal((await converterState(shared)).digits, "BEE4B66DC340877A");
    const hex = await open({ fragment: "#hex=800FFFFFFFFFFFFF&sep=," });
    const state = await converterState(hex);
    assert.deepEqual([state.value, state.swapped], ["-2,2250738585072E-308", "-2.2250738585072E-308"]);
  });

  it("converts a link's text as it is: a line break or a seventeenth digit is refused, never dropped", async () => {
    const dec = await open({ fragment: "#dec=1%0A5" });
    let state = await converterState(dec);
    assert.deepEqual([state.dec, state.digits, state.opisDEC], [{ text: "1\u21B55", rejected: true }, null, null]);
    const hex = await open({ fragment: "#hex=3FF00000000000001" });
    state = await converterState(hex);
    assert.deepEqual([state.hex, state.value], [{ text: "3FF00000000000001", rejected: true }, null]);
    // The inspector is handed the text as it is.
    await dec.click("#inspect-this");
    assert.equal(await dec.textContent("#inspect-error"), "not a number: it holds a line break");
  });

  it("leaves out of the address a text too long for a link, and keeps the choices", async () => {
    const page = await open();
    await page.selectOption("#separator", ",");
    await page.focus("#Edit_DEC");
    await page.keyboard.insertText("1".repeat(20000));
    await addressMatching(page, /#sep=%2C$/);
    assert.equal((await converterState(page)).digits, "7FF0000000000000");
    // Said by the link to copy.
    assert.equal(await page.textContent("#link-note"), "The link leaves out the number: a link carries at most 8,192 characters.");
    assert.equal(await page.isVisible("#link-note"), true);
  });

  it("works from the keyboard alone: Tab order, typing, the inspector button", async () => {
    const page = await open();
    await page.focus("#tab-main");
    const order = [];
    for (let i = 0; i < 12; ++i) {
      await page.keyboard.press("Tab");
      order.push(await page.evaluate(() => document.activeElement.id || document.activeElement.className));
    }
    const at = (id) => order.indexOf(id);
    assert.ok(at("Edit_IEEE") >= 0 && at("Edit_IEEE") < at("Edit_DEC") && at("Edit_DEC") < at("Edit_db"), order.join(" "));
    assert.ok(at("Edit_db") < at("Edit_coma") && at("Edit_coma") < at("Edit_0x") && at("Edit_0x") < at("Edit_comment"));
    await page.focus("#Edit_DEC");
    await page.keyboard.type("0.1");
    await page.focus("#inspect-this");
    await page.keyboard.press("Enter");
    assert.equal(await page.inputValue("#inspect-text"), "0.1");  // the text typed, read as a decimal
    assert.equal(await page.isVisible("#view-inspect"), true);
  });

  it("says each result in one live region, and calls no field invalid before something is in it", async () => {
    const page = await open();
    const invalid = () => page.evaluate(() => [...document.querySelectorAll("[aria-invalid]")]
      .map((e) => `${e.id}=${e.getAttribute("aria-invalid")}`));
    assert.deepEqual(await invalid(), []);
    assert.equal(await liveRegions(page), 1);
    await typeInto(page, "Edit_DEC", "1.5");
    assert.deepEqual([await page.textContent("#live"), await invalid()], ["3FF8000000000000", ["Edit_DEC=false"]]);
    await page.keyboard.type("x");
    assert.deepEqual([await page.textContent("#live"), await invalid()], ["", ["Edit_DEC=true"]]);
    // The other field, emptied, is not invalid either.
    await typeInto(page, "Edit_IEEE", "3FF0000000000000");
    assert.deepEqual([await page.textContent("#live"), await invalid()], ["1", ["Edit_IEEE=false"]]);
    assert.equal(await liveRegions(page), 1);
  });

  it("links name their addresses and every field has a name for screen readers", async () => {
    const page = await open();
    const links = await page.evaluate(() => ["Label3", "Label4", "Label9"].map((id) => document.getElementById(id).href));
    assert.deepEqual(links, ["https://tavolix.example.org/", "https://en.wikipedia.org/wiki/IEEE_floating_point",
                             "mailto:tavolix@tavolix.example.org"]);
    // A text in a table is named by its row's header.
    const unnamed = await page.evaluate(() => [...document.querySelectorAll("input, select, output, button")]
      .filter((e) => !e.closest("table"))
      .filter((e) => !(e.labels && e.labels.length) && !e.getAttribute("aria-label") && !e.textContent.trim())
      .map((e) => e.id));
    assert.deepEqual(unnamed, []);
  });

  it("works from a static web host as from the disk", async () => {
    const html = readFileSync(kPagePath);
    const server = createServer((request, response) => {
      response.writeHead(200, { "content-type": "text/html; charset=utf-8" }).end(html);
    });
    await new Promise((resolve) => server.listen(0, "127.0.0.1", resolve));
    try {
      const context = await browser.newContext();
      const page = await context.newPage();
      await page.goto(`http://127.0.0.1:${server.address().port}/tavolix.html#dec=0.1`);
      await page.waitForSelector("body[data-ready=true]");
      assert.equal((await converterState(page)).digits, "3FB999999999999A");
      await context.close();
    } finally {
      server.close();
    }
  });
});
