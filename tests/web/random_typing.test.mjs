// Types, deletes, pastes and selects at random in both fields and the four
// pieces of the data line, and checks after every step what must always
// hold: the field typed into holds what was typed, the other field is empty,
// each field's results are the command line's for its text (or hidden when
// it rejects it), and the data line is that of the last accepted decimal
// text with the pieces as they stood then. TAVOLIX_WEB_STEPS sets the number
// of steps; the generator starts the same way every run, so a failure repeats.
import { after, before, it } from "node:test";
import assert from "node:assert/strict";
import { cliJson, converterState, kPagePath, launch, openPage } from "./browser.mjs";

const kSteps = Number(process.env.TAVOLIX_WEB_STEPS || 300);

// xorshift32 from a fixed starting value.
let state = 0x9e3779b9;
function next() {
  state ^= state << 13; state >>>= 0;
  state ^= state >>> 17;
  state ^= state << 5; state >>>= 0;
  return state;
}
const pick = (items) => items[next() % items.length];

const kHexKeys = "0123456789ABCDEFabcdef0000FFF7g";
const kDecKeys = "0123456789.,eE+- 9x";
const kPieceKeys = ".db$,; 0x#";
const kFields = ["Edit_IEEE", "Edit_DEC", "Edit_DEC", "Edit_IEEE", "Edit_db", "Edit_coma", "Edit_0x", "Edit_comment"];
const kPastes = ["3FF0000000000000", "7FF8000000000001", "-1,5E-300", "1E999", "0.1", "  12", "8000000000000001ABC"];

let browser;
before(async () => { browser = await launch(); });
after(async () => { await browser.close(); });

it(`keeps the converter's invariants over ${kSteps} random edits`, async () => {
  const page = await openPage(browser, kPagePath, { fragment: "#sep=." });
  const pieces = { Edit_db: ".db", Edit_coma: ", ", Edit_0x: "0x", Edit_comment: ";" };
  let line = ";";
  for (let step = 0; step < kSteps; ++step) {
    const id = pick(kFields);
    const input = id === "Edit_IEEE" || id === "Edit_DEC";
    const before = await page.inputValue("#" + id);
    await page.focus("#" + id);
    await page.keyboard.press("End");
    const action = next() % 10;
    let what;
    if (action < 6) {
      const key = pick(id === "Edit_IEEE" ? kHexKeys : id === "Edit_DEC" ? kDecKeys : kPieceKeys);
      await page.keyboard.type(key);
      what = `type ${JSON.stringify(key)}`;
    } else if (action < 8) {
      await page.keyboard.press("Backspace");
      what = "backspace";
    } else if (action < 9) {
      await page.keyboard.press("ControlOrMeta+a");
      await page.keyboard.press("Backspace");
      what = "select all, delete";
    } else {
      const text = pick(kPastes);
      await page.keyboard.insertText(text);
      what = `paste ${JSON.stringify(text)}`;
    }
    const now = await converterState(page);
    const typed = await page.inputValue("#" + id);
    const where = `step ${step}: ${what} into ${id} (${JSON.stringify(before)} -> ${JSON.stringify(typed)})`;
    if (!input) {
      pieces[id] = typed;
      assert.equal(now.line, line, where);  // the pieces show only with the next accepted text
      continue;
    }
    if (typed === before) continue;  // nothing changed, nothing ran (a seventeenth digit, a Backspace at 0)
    if (id === "Edit_IEEE") {
      assert.equal(now.dec.text, "", where);
      assert.deepEqual([now.opisDEC, now.digits], [null, null], where);
      const expected = cliJson(["--decimal-point", ".", "hex"], typed);
      assert.equal(now.hex.rejected, !expected.accepted, where);
      if (expected.accepted) {
        assert.deepEqual([now.opisIEEEhex, now.opisIEEEdec, now.value, now.swapped],
                         [expected.hex_description, expected.decimal_description, expected.value_text,
                          expected.swapped_text], where);
      } else {
        assert.deepEqual([now.opisIEEEhex, now.opisIEEEdec, now.value, now.swapped], [null, null, null, null], where);
      }
    } else {
      assert.equal(now.hex.text, "", where);
      assert.deepEqual([now.opisIEEEhex, now.value, now.swapped], [null, null, null], where);
      const expected = typed === "" ? { accepted: false } : cliJson(
        ["--decimal-point", ".", "--directive", pieces.Edit_db, "--separator", pieces.Edit_coma,
         "--prefix", pieces.Edit_0x, "--comment", pieces.Edit_comment, "dec"], typed);
      assert.equal(now.dec.rejected, !expected.accepted, where);
      if (expected.accepted) {
        line = expected.line;
        assert.deepEqual([now.opisDEC, now.digits], [expected.value_text, expected.bytes], where);
      } else {
        assert.deepEqual([now.opisDEC, now.digits], [null, null], where);
      }
      assert.equal(now.line, line, where);
    }
  }
  assert.deepEqual(page.errors, []);
});
