// Hostile input: a megabyte pasted into each field of the page. The page
// must stay responsive (the paste answered, then a follow-up keystroke
// answered, each within a generous bound), show what the native command line
// says for the same text, and show markup as text: no element made from it,
// no script or dialog run. The command line gets each text on its standard
// input, as Linux passes no argument of more than 128 KiB to a program.
import { after, before, describe, it } from "node:test";
import assert from "node:assert/strict";
import { spawnSync } from "node:child_process";
import { converterState, inspectorShown, kCli, kPagePath, launch, openPage } from "./browser.mjs";

const kMegabyte = 1 << 20;
const megabyte = (piece) => piece.repeat(Math.ceil(kMegabyte / piece.length)).slice(0, kMegabyte);
const kMarkup = megabyte(`<img src=x onerror="document.body.dataset.owned='img'"><script>document.body.dataset.owned=` +
                         `'script'</script><svg onload=alert('svg')></svg><b>&amp;</b>`);
// A generous bound on a reaction: a stuck page, not a slow one, fails it.
const kGenerousMs = 5000;

// The command line's answer for one text, read from its standard input.
function cli(args, text) {
  const run = spawnSync(kCli, ["--json", ...args], { input: text + "\n", encoding: "utf8", maxBuffer: 1 << 28 });
  assert.ok(run.status === 0 || run.status === 1, `tavolix-cli ${args.join(" ")}: ${run.stderr.slice(0, 300)}`);
  const result = JSON.parse(run.stdout);
  // Beyond 1,024 bytes the command line names the input by its ends and length.
  const bytes = Buffer.byteLength(text, "utf8");
  assert.equal(result.input, bytes <= 1024 ? text : result.input, "the command line read the whole text as one line");
  if (bytes > 1024) assert.ok(result.input.endsWith(` (${bytes} bytes)`), "the command line read the whole text as one line");
  result.message = run.stderr.replace(/^tavolix-cli: /, "").trim();
  return result;
}

// The page as the paste left it, with what every check needs.
async function openWatched(fragment) {
  const page = await openPage(browser, kPagePath, { fragment });
  await page.context().grantPermissions(["clipboard-read", "clipboard-write"]);
  page.dialogs = [];
  page.on("dialog", (dialog) => { page.dialogs.push(dialog.message()); dialog.dismiss(); });
  await page.evaluate(() => {
    window.addedElements = [];
    new MutationObserver((records) => {
      for (const record of records) {
        for (const node of record.addedNodes) if (node.nodeType === 1) window.addedElements.push(node.tagName.toLowerCase());
      }
    }).observe(document, { childList: true, subtree: true });
  });
  return page;
}

// Until the page has drawn a frame after the action: its reaction time.
async function timed(page, action) {
  const start = performance.now();
  await action();
  await page.evaluate(() => new Promise((resolve) => requestAnimationFrame(() => resolve())));
  return Math.round(performance.now() - start);
}

// A paste over all the field holds: a real Ctrl+V from the clipboard, or
// the text inserted as a paste inserts it (one input event).
async function paste(page, selector, text, how) {
  await page.focus(selector);
  await page.keyboard.press("ControlOrMeta+A");
  if (how === "Ctrl+V") {
    await page.evaluate((text) => navigator.clipboard.writeText(text), text);
    return timed(page, () => page.keyboard.press("ControlOrMeta+V"));
  }
  return timed(page, () => page.keyboard.insertText(text));
}

// No markup became an element (`allowed`: those the view makes of its own),
// nothing ran.
async function assertInert(page, allowed) {
  const added = await page.evaluate(() => window.addedElements);
  assert.deepEqual(added.filter((tag) => !allowed.includes(tag)), [], "elements made");
  assert.equal(await page.evaluate(() => document.body.dataset.owned), undefined, "a script ran");
  assert.deepEqual(page.dialogs, [], "a dialog opened");
  assert.deepEqual(page.errors, []);
}

// What the converter must show for `text` in the field, by the command line.
function converterExpected(field, text) {
  if (field === "Edit_IEEE") {
    const r = cli(["--decimal-point", ".", "hex"], text);
    return { hex: { text, rejected: !r.accepted }, opisIEEEhex: r.accepted ? r.hex_description : null,
             opisIEEEdec: r.accepted ? r.decimal_description : null, value: r.accepted ? r.value_text : null,
             swapped: r.accepted ? r.swapped_text : null };
  }
  const r = cli(["--decimal-point", ".", "dec"], text);
  return { dec: { text, rejected: !r.accepted }, opisDEC: r.accepted ? r.value_text : null,
           digits: r.accepted ? r.bytes : null, line: r.accepted ? r.line : ";" };
}

function pick(state, expected) {
  return Object.fromEntries(Object.keys(expected).map((key) => [key, state[key]]));
}

// What the inspector shows: its error, or some of its items and its lines.
async function inspectorState(page) {
  const shown = await inspectorShown(page);
  const row = (key) => shown.rows.find((r) => r.key === key)?.whole ?? null;
  return { rejected: shown.rejected, error: shown.error, shown: shown.shown, hex: row("hex"), shortest: row("shortest"),
           exact: row("exact"), lines: shown.lines };
}

function inspectorExpected(text) {
  const r = cli(["--decimal-point", ".", "--format", "binary64", "--rounding", "nearest-even", "inspect"], text);
  // Refused: the command line's message names the text after the page's.
  if (!r.accepted) return { rejected: true, error: r.message.slice(0, r.message.indexOf(': "')), shown: false };
  return { rejected: false, error: null, shown: true, hex: r.hex, shortest: r.shortest, exact: r.exact, lines: r.lines };
}

let browser;
before(async () => { browser = await launch(); });
after(async () => { await browser.close(); });

const kConverterCases = [
  // The field keeps its first sixteen characters of any paste.
  ["Edit_IEEE", "digits", megabyte("1"), "insert"],
  ["Edit_IEEE", "markup", kMarkup, "Ctrl+V"],
  ["Edit_DEC", "digits", megabyte("1"), "Ctrl+V"],
  ["Edit_DEC", "digits with an exponent that undoes their count", megabyte("7") + "e-1048575", "insert"],
  ["Edit_DEC", "a long fraction", "0," + megabyte("3"), "insert"],
  ["Edit_DEC", "markup", kMarkup, "insert"],
];

describe("a megabyte pasted into the converter", () => {
  for (const [field, what, text, how] of kConverterCases) {
    it(`${field}: ${what} (${how}) answers as the command line, then answers a keystroke`, async (t) => {
      const page = await openWatched("#sep=.");
      const held = field === "Edit_IEEE" ? text.slice(0, 16) : text;
      const pasteMs = await paste(page, "#" + field, text, how);
      let expected = converterExpected(field, held);
      assert.deepEqual(pick(await converterState(page), expected), expected);

      const keyMs = await timed(page, () => page.keyboard.press("Backspace"));
      expected = converterExpected(field, held.slice(0, -1));
      assert.deepEqual(pick(await converterState(page), expected), expected);
      t.diagnostic(`paste ${pasteMs} ms, then a keystroke ${keyMs} ms`);
      assert.ok(pasteMs < kGenerousMs && keyMs < kGenerousMs, `paste ${pasteMs} ms, keystroke ${keyMs} ms`);
      await assertInert(page, []);
      await page.context().close();
    });
  }

  it("the four pieces: a megabyte of markup in each keeps its first characters, then a decimal typed", async (t) => {
    const page = await openWatched("#sep=.");
    const pasted = {
      Edit_db: kMarkup,
      Edit_coma: megabyte("<script>alert('separator')</script>, "),
      Edit_0x: megabyte("<b onmouseover=alert('prefix')>0x</b>"),
      Edit_comment: megabyte("; <iframe src=javascript:alert('comment')></iframe>"),
    };
    const pasteMs = [];
    const pieces = {};
    for (const [id, text] of Object.entries(pasted)) {
      pasteMs.push(await paste(page, "#" + id, text, "insert"));
      // A piece is a few characters; the field keeps as many as it takes.
      const limit = await page.evaluate((id) => document.getElementById(id).maxLength, id);
      assert.ok(limit > 0 && limit < 1000, `${id} takes ${limit} characters`);
      pieces[id] = text.slice(0, limit);
      assert.equal(await page.inputValue("#" + id), pieces[id]);
    }
    const line = (decimal) => {
      const r = cli(["--decimal-point", ".", "--directive", pieces.Edit_db, "--separator", pieces.Edit_coma,
                     "--prefix", pieces.Edit_0x, "--comment", pieces.Edit_comment, "dec"], decimal);
      return { value_text: r.value_text, bytes: r.bytes, line: r.line };
    };
    const shown = async () => {
      const state = await converterState(page);
      return { value_text: state.opisDEC, bytes: state.digits, line: state.line };
    };
    await page.focus("#Edit_DEC");
    const typedMs = await timed(page, () => page.keyboard.type("2"));
    assert.deepEqual(await shown(), line("2"));
    const keyMs = await timed(page, () => page.keyboard.type("5"));
    assert.deepEqual(await shown(), line("25"));
    t.diagnostic(`pastes ${pasteMs.join(", ")} ms; a digit typed ${typedMs} ms, another ${keyMs} ms`);
    assert.ok(Math.max(...pasteMs, typedMs, keyMs) < kGenerousMs);
    await assertInert(page, []);
    await page.context().close();
  });
});

const kInspectorCases = [
  ["digits", megabyte("1"), "insert"],
  ["markup", kMarkup, "Ctrl+V"],
  ["a hex-float with a megabyte of digits", "0x1." + megabyte("8") + "p-3", "insert"],
];

describe("a megabyte pasted into the inspector", () => {
  for (const [what, text, how] of kInspectorCases) {
    it(`inspect-text: ${what} (${how}) answers as the command line, then answers a keystroke`, async (t) => {
      const page = await openWatched("#sep=.&view=inspect");
      const pasteMs = await paste(page, "#inspect-text", text, how);
      assert.equal(await page.inputValue("#inspect-text"), text);
      let expected = inspectorExpected(text);
      assert.deepEqual(pick(await inspectorState(page), expected), expected);

      const keyMs = await timed(page, () => page.keyboard.press("Backspace"));
      expected = inspectorExpected(text.slice(0, -1));
      assert.deepEqual(pick(await inspectorState(page), expected), expected);
      t.diagnostic(`paste ${pasteMs} ms, then a keystroke ${keyMs} ms`);
      assert.ok(pasteMs < kGenerousMs && keyMs < kGenerousMs, `paste ${pasteMs} ms, keystroke ${keyMs} ms`);
      // The view makes its rows and bits of its own; the text stays text.
      await assertInert(page, ["tbody", "tr", "th", "td", "samp", "button", "span", "details", "summary", "li"]);
      await page.context().close();
    });
  }

  // A description is a few characters ("e4m3,bias=8,nan=negzero"): the field
  // keeps as many as it takes, and the engine's refusal shows them as text.
  it("inspect-custom: markup (Ctrl+V) keeps its first characters, refused in the engine's words", async (t) => {
    const page = await openWatched("#sep=.&view=inspect&text=1");
    await page.selectOption("#inspect-format", "custom");
    const pasteMs = await paste(page, "#inspect-custom", kMarkup, "Ctrl+V");
    const limit = await page.evaluate(() => document.getElementById("inspect-custom").maxLength);
    assert.ok(limit > 0 && limit < 1000, `the description takes ${limit} characters`);
    const refusal = (name) => spawnSync(kCli, ["--format", name, "inspect", "1"], { encoding: "utf8" }).stderr
      .replace(/^tavolix-cli: --format: /, "").replace(/ \(try 'tavolix-cli --help'\)\n$/, "");
    const held = kMarkup.slice(0, limit);
    assert.equal(await page.inputValue("#inspect-custom"), held);
    assert.equal(await page.textContent("#inspect-format-error"), refusal(held));
    const keyMs = await timed(page, () => page.keyboard.press("Backspace"));
    assert.equal(await page.textContent("#inspect-format-error"), refusal(held.slice(0, -1)));
    t.diagnostic(`paste ${pasteMs} ms, then a keystroke ${keyMs} ms`);
    assert.ok(pasteMs < kGenerousMs && keyMs < kGenerousMs, `paste ${pasteMs} ms, keystroke ${keyMs} ms`);
    await assertInert(page, []);
    await page.context().close();
  });
});
