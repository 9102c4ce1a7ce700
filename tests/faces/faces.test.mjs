// One inspection, three faces: for a table of inputs, the command line, the
// inspector window (offscreen, real keys) and the page (headless Chromium,
// real keys) show the same items, under the same labels, with the same texts,
// in the same order; the same data lines and notes; the same table of every
// format; and the same refusal.
import { after, before, test } from "node:test";
import assert from "node:assert/strict";
import { execFileSync, spawnSync } from "node:child_process";
import { formatsInSight, kPagePath, launch, openPage } from "../web/browser.mjs";

const kCli = process.env.TAVOLIX_CLI || "tavolix-cli";
const kWindowFace = process.env.TAVOLIX_WINDOW_FACE || "window_face";

// What a person types: in `format` (a preset, or a description typed into
// each face's field for one) under the `overflow` policy, the text; `then`,
// another format chosen.
const kCases = [
  { format: "binary64", text: "0.1f" },
  { format: "binary64", text: "0.1L" },
  { format: "binary32", text: "0.1f16" },
  { format: "binary64", text: "-0" },
  { format: "binary64", text: "0x1.8p+3" },
  { format: "binary16", text: "65520" },
  { format: "binary16", text: "1e-10" },
  { format: "binary32", text: "7FC00123" },
  { format: "binary64", text: "FFF8000000000002" },
  { format: "x87", text: "DDB23ED1C2FAD14E29D6" },
  { format: "binary128", text: "1e-4960" },
  { format: "binary64", text: "zz" },
  { format: "binary64", text: "1e" },
  { format: "tf32", text: "3DCCCCCD" },
  { format: "x87,container=96", text: "-1.5" },
  { format: "E4M3FN", text: "0x7E" },
  { format: "binary64", text: "3FB999999999999A", then: "binary32" },
  { format: "binary64", text: "1E308" },
  // The narrow formats, the overflow policy, a format described.
  { format: "e4m3fn", text: "465" },
  { format: "e4m3fn", overflow: "saturate", text: "465" },
  { format: "e2m1", text: "5" },
  { format: "e8m0fnu", text: "3" },
  { format: "e4m3,bias=8,nan=negzero", text: "0x80" },
  { format: "e5m2", text: "0x7B", then: "e4m3fn" },
];

// The labels of the input's own items: each face shows them in its controls.
const kInputLabels = new Set(["Input", "Read as", "Format", "Rounding", "Overflow policy"]);

// "Label:   text" lines, the text at one column; a line that starts with
// blanks goes on with the item above (the data lines).
function labelled(out) {
  const lines = out.split("\n").filter((line) => line !== "");
  const column = lines[0].match(/^[^:]+: +/)[0].length;
  const items = [];
  for (const line of lines) {
    if (line.startsWith(" ")) {
      items.at(-1).texts.push(line.slice(column));
    } else {
      items.push({ label: line.slice(0, line.indexOf(":")), texts: [line.slice(column)] });
    }
  }
  return items;
}

function cliFace({ format, overflow, text, then }) {
  const args = then ? ["--format", then, "--pattern-format", format] : ["--format", format];
  if (overflow) args.push("--overflow", overflow);
  const run = spawnSync(kCli, ["inspect", ...args, "--", text], { encoding: "utf8" });
  if (run.status !== 0) return { accepted: false, message: run.stderr };
  const items = labelled(run.stdout);
  // Past the input's lines to the titles; the groups' titles are lines of
  // one cell, which the window and the page show as headings, not rows.
  const lines = execFileSync(kCli, ["inspect", "--all-formats", ...args, "--", text], { encoding: "utf8" }).split("\n");
  const table = lines.slice(lines.findIndex((line) => line.startsWith("Format ")))
    .map((line) => line.split(/ {2,}/)).filter((cells) => cells.length > 1);
  return {
    accepted: true,
    reading: items.find((item) => item.label === "Read as").texts[0],
    rows: items.filter((item) => !kInputLabels.has(item.label) && item.label !== "Data lines" && item.label !== "Note")
      .map((item) => [item.label, item.texts[0]]),
    lines: items.find((item) => item.label === "Data lines").texts,
    notes: items.filter((item) => item.label === "Note").map((item) => item.texts[0]),
    table: table.slice(1),  // past the column titles
  };
}

function windowFace({ format, overflow, text, then }) {
  const steps = [`overflow=${overflow ?? "format"}`, `format=${format}`, `type=${text}`];
  if (then) steps.push(`format=${then}`);
  const out = execFileSync(kWindowFace, steps, {
    encoding: "utf8", env: { ...process.env, QT_QPA_PLATFORM: "offscreen" }, stdio: ["ignore", "pipe", "ignore"],
  });
  const shown = JSON.parse(out);
  if (!shown.accepted) return shown;
  return {
    ...shown,
    reading: shown.reading.replace(/^Read as: /, ""),
    rows: shown.rows.map(([label, text]) => [label, text]),
  };
}

let browser;
let page;
before(async () => {
  browser = await launch();
  page = await openPage(browser, kPagePath, { fragment: "#view=inspect" });
});
after(async () => { await browser.close(); });

// A preset from the chooser; any other format described in the field that
// "Custom…" shows, typed over.
async function chooseFormat(format) {
  const presets = await page.evaluate(() => [...document.getElementById("inspect-format").options].map((o) => o.value));
  if (presets.includes(format)) {
    await page.selectOption("#inspect-format", format);
    return;
  }
  await page.selectOption("#inspect-format", "custom");
  await page.click("#inspect-custom");
  await page.keyboard.press("ControlOrMeta+A");
  await page.keyboard.type(format);
}

// The page's inspector, typed into with the keys; its choosers chosen.
async function pageFace({ format, overflow, text, then }) {
  await page.selectOption("#inspect-overflow", overflow ?? "format");
  await chooseFormat(format);
  await page.fill("#inspect-text", "");
  await page.focus("#inspect-text");
  await page.keyboard.type(text);
  if (then) await chooseFormat(then);
  await formatsInSight(page);
  return page.evaluate(() => {
    const $ = (id) => document.getElementById(id);
    const shown = (node) => node.querySelector("samp").textContent;
    if ($("inspect-results").hidden) return { accepted: false, message: $("inspect-error").textContent };
    return {
      accepted: true,
      reading: $("inspect-reading").textContent.replace(/^Read as: /, ""),
      rows: [...$("inspect-items").querySelectorAll("tr[data-key]:not([hidden])")]
        .map((row) => [row.querySelector("th").textContent, shown(row.querySelector("td"))]),
      lines: [...$("inspect-lines").tBodies[0].rows].map((row) => shown(row.cells[0])),
      notes: [...$("inspect-notes").querySelectorAll("li")]
        .map((note) => note.textContent.replace(/^Note: /, "")),
      // The rows of formats, under their groups' headings.
      table: [...$("all-formats").querySelectorAll("tbody tr:not(.group)")]
        .map((row) => [row.cells[0].textContent, ...[...row.cells].slice(1).map(shown)]),
    };
  });
}

// What the page's choosers of the conversion offer: each entry's value and words.
async function pageChoosers() {
  return page.evaluate(() => {
    const entries = (id) => [...document.getElementById(id).options].map((o) => [o.value, o.textContent]);
    return { rounding: entries("inspect-rounding"), overflow: entries("inspect-overflow") };
  });
}

// The choosers of the conversion in the engine's words, the default first.
const kRoundingChoices = [["nearest-even", "To nearest, ties to even"],
                          ["nearest-away", "To nearest, ties away from zero"], ["toward-zero", "Toward zero"],
                          ["up", "Up, toward +\u221E"], ["down", "Down, toward \u2212\u221E"]];
const kOverflowChoices = [["format", "Format's own: infinity or NaN"], ["saturate", "Saturate: largest finite"]];

test("the window and the page offer the engine's rounding directions and overflow policies", async () => {
  const faces = [["window", windowFace({ format: "binary64", text: "1" }).choosers], ["page", await pageChoosers()]];
  for (const [face, choosers] of faces) {
    assert.deepEqual(choosers.rounding, kRoundingChoices, face);
    assert.deepEqual(choosers.overflow, kOverflowChoices, face);
  }
  // The command line takes the same names.
  const refusal = spawnSync(kCli, ["--rounding", "sideways", "inspect", "1"], { encoding: "utf8" }).stderr;
  assert.ok(refusal.includes("nearest-even, nearest-away, toward-zero, up or down"), refusal);
});

for (const c of kCases) {
  const name = `${c.text} in ${c.format}${c.overflow ? ` (overflow ${c.overflow})` : ""}${c.then ? `, then ${c.then}` : ""}`;
  test(`the window and the page show what the command line shows: ${name}`, async () => {
    const cli = cliFace(c);
    for (const [face, shown] of [["window", windowFace(c)], ["page", await pageFace(c)]]) {
      assert.equal(shown.accepted, cli.accepted, face);
      if (!cli.accepted) {
        // The same words: the engine's refusal.
        const message = cli.message.replace(/^tavolix-cli: /, "").replace(/: ".*"\n$/, "");
        assert.ok(shown.message.includes(message), `${face}: ${shown.message} / ${message}`);
        continue;
      }
      assert.equal(shown.reading, cli.reading, face);
      assert.deepEqual(shown.rows, cli.rows, face);
      assert.deepEqual(shown.lines, cli.lines, face);
      assert.deepEqual(shown.notes, cli.notes, face);
      assert.deepEqual(shown.table, cli.table, face);
    }
  });
}
