// The page against the native command line, text for text: 5,000 random hex
// patterns and 5,000 random decimal texts through the converter's two fields,
// and 1,000 of the kind through the inspector with random choices. The
// module reads every decimal by the exact path where the native build reads
// binary64 and binary32 to nearest-even by the standard library, so the
// decimal texts lean on what tells readers apart: exact halfway points and
// their near neighbours, the subnormal and overflow edges, long texts, and
// the window's odd grammar. The generator starts the same way every run.
import { after, before, describe, it } from "node:test";
import assert from "node:assert/strict";
import { spawnSync } from "node:child_process";
import { cliFormatTables, cliReports, expectedShown, inspectorStates, kCli, kPagePath, launch, openPage }
  from "./browser.mjs";

// ---- A fixed-start generator (mulberry32) ----------------------------------
let state = 0x2545f491;
function next() {
  state = (state + 0x6d2b79f5) >>> 0;
  let z = state;
  z = Math.imul(z ^ (z >>> 15), z | 1);
  z ^= z + Math.imul(z ^ (z >>> 7), z | 61);
  return (z ^ (z >>> 14)) >>> 0;
}
const below = (n) => next() % n;
const between = (low, high) => low + below(high - low + 1);
const chance = (p) => next() < p * 2 ** 32;
const pick = (items) => items[below(items.length)];
function randomBits(count) {
  let bits = 0n;
  for (let i = 0; i < count; i += 32) bits = (bits << 32n) | BigInt(next());
  return bits & ((1n << BigInt(count)) - 1n);
}
const digitText = (count) => Array.from({ length: count }, () => String(below(10))).join("");
const mixedCase = (text) => [...text].map((c) => (chance(0.5) ? c.toUpperCase() : c.toLowerCase())).join("");

// ---- Hex patterns of any binary format, every class well represented --------
const kFields = { binary16: [5, 10], bfloat16: [8, 7], binary32: [8, 23], binary64: [11, 52], x87: [15, 64], binary128: [15, 112] };

function randomPattern(format) {
  const [exponentBits, fractionBits] = kFields[format];
  const top = (1n << BigInt(exponentBits)) - 1n;
  const nonzero = () => { let f = 0n; while (f === 0n) f = fraction(); return f; };
  const fraction = () => pick([() => randomBits(fractionBits), () => BigInt(between(1, 3)),
                               () => (1n << BigInt(fractionBits)) - 1n, () => 1n << BigInt(fractionBits - 1)])();
  let exponent, bits;
  switch (pick(["zero", "subnormal", "normal", "normal", "normal", "infinity", "nan", "any"])) {
    case "zero": [exponent, bits] = [0n, 0n]; break;
    case "subnormal": [exponent, bits] = [0n, nonzero()]; break;
    case "normal": [exponent, bits] = [pick([1n, top - 1n, randomBits(exponentBits) % (top - 1n) + 1n]), fraction()]; break;
    case "infinity": [exponent, bits] = [top, format === "x87" ? 1n << 63n : 0n]; break;
    case "nan": [exponent, bits] = [top, nonzero()]; break;
    default: [exponent, bits] = [randomBits(exponentBits), randomBits(fractionBits)];
  }
  const pattern = (BigInt(below(2)) << BigInt(exponentBits + fractionBits)) | (exponent << BigInt(fractionBits)) | bits;
  return mixedCase(pattern.toString(16).padStart((1 + exponentBits + fractionBits) / 4, "0"));
}

// Sixteen digits, now and then spoilt: a stray character, one short, empty.
function randomHexInput() {
  const text = randomPattern("binary64");
  if (!chance(0.04)) return text;
  const at = below(16);
  return pick([() => text.slice(0, at) + pick(["g", "G", " ", "x", "-", ".", "é"]) + text.slice(at + 1),
               () => text.slice(0, 15), () => ""])();
}

// ---- Decimal texts -----------------------------------------------------------
// The digits D·10^-scale as a plain decimal or in scientific notation.
function decimalText(digits, scale) {
  let text = digits.toString();
  if (chance(0.4)) {
    const exponent = text.length - 1 - scale;
    return text[0] + pick([".", ","]) + (text.slice(1) || "0") + pick(["e", "E"]) + exponent;
  }
  if (scale === 0) return text;
  text = text.padStart(scale + 1, "0");
  return text.slice(0, -scale) + pick([".", ","]) + text.slice(-scale);
}

// The exact point halfway between a double and its upper neighbour, or one
// a hair above or below it; now and then cut to 15-25 digits.
function halfwayText() {
  const subnormal = chance(0.15);
  const significand = subnormal ? randomBits(52) : (1n << 52n) | randomBits(52);
  const exponent = subnormal ? -1074 : between(-1074, 971);
  let digits = 2n * significand + 1n;  // times 2^(exponent - 1)
  let scale = 0;
  if (exponent - 1 >= 0) digits <<= BigInt(exponent - 1);
  else [digits, scale] = [digits * 5n ** BigInt(1 - exponent), 1 - exponent];
  const nudge = pick([0n, 0n, 1n, -1n]);
  if (nudge !== 0n) [digits, scale] = [digits * 1000n + nudge, scale + 3];
  if (chance(0.3)) {
    const cut = digits.toString().length - between(15, 25);
    if (cut > 0) [digits, scale] = [digits / 10n ** BigInt(cut), scale - cut];
  }
  if (scale < 0) [digits, scale] = [digits * 10n ** BigInt(-scale), 0];
  return pick(["", "", "-"]) + decimalText(digits, scale);
}

function randomNumberText() {
  const sign = pick(["", "", "", "-", "+"]);
  const lengths = [0, 1, 1, 1, 2, 3, 5, 8, 15, 16, 17, 18, 20, 25, 40, 120];
  let mantissa = (chance(0.2) ? "0".repeat(between(1, 5)) : "") + digitText(pick(lengths));
  if (chance(0.6)) mantissa += pick([".", ","]) + digitText(pick(lengths));
  if (mantissa === "") mantissa = digitText(1);
  let exponent = "";
  if (chance(0.5)) {
    const size = pick([between(0, 30), between(280, 330), between(300, 340), between(400, 99999), 99999999]);
    exponent = pick(["e", "E"]) + pick(["", "", "+", "-", "-"]) + (chance(0.1) ? "000" : "") + String(size);
  }
  return sign + mantissa + exponent;
}

const kEdges = ["1.7976931348623157e308", "1.7976931348623158e308", "1.797693134862316e308", "1.8e308",
  "2.2250738585072014e-308", "2.2250738585072011e-308", "4.9406564584124654e-324", "2.4703282292062328e-324",
  "2.4703282292062327e-324", "1e-400", "0e99999999", "9007199254740993", "0.1", "1e23", "-0", "+0,0"];

// Pieces of the window's grammar strung together: most are no number at all.
const kTokens = ["", "+", "-", ".", ",", "e", "E", "1", "0", "9", "12a", " ", "x", "e+", "e-", "00", "5", "inf", "NaN", "_"];
const grammarText = () => Array.from({ length: between(1, 6) }, () => pick(kTokens)).join("");

function randomDecimalInput(windowTexts) {
  const roll = below(100);
  if (roll < 30) return randomNumberText();
  if (roll < 60) return halfwayText();
  if (roll < 70) return pick(windowTexts);
  if (roll < 75) return pick(kEdges);
  if (roll < 90) return grammarText();
  const text = randomNumberText();
  const at = below(text.length + 1);
  return text.slice(0, at) + pick(["a", " ", "#", ".", ",", "e", "-", "12a"]) + text.slice(at);
}

// ---- The command line: one process for many inputs ---------------------------
const strip = (message) => message.replace(/^tavolix-cli: /, "").replace(/ \(try 'tavolix-cli --help'\)/, "").trim();

// One JSON object per input line, paired with its input; for a rejected input
// also the message the command line wrote for it.
function cliRun(args, inputs) {
  const run = spawnSync(kCli, ["--json", ...args], { input: inputs.join("\n") + "\n", encoding: "utf8", maxBuffer: 1 << 28 });
  if (run.status === 2) return { refused: strip(run.stderr) };
  assert.ok(run.status === 0 || run.status === 1, `tavolix-cli ${args.join(" ")}: status ${run.status} ${run.stderr}`);
  const results = run.stdout.split("\n").filter((line) => line !== "").map((line) => JSON.parse(line));
  assert.equal(results.length, inputs.length, `tavolix-cli ${args.join(" ")}: one JSON line per input`);
  const messages = run.stderr.split("\n").filter((line) => line !== "");
  assert.equal(messages.length, results.filter((r) => !r.accepted).length, "one message per rejected input");
  results.forEach((result, i) => {
    // Beyond 1,024 bytes the command line names an input by its ends and length.
    const bytes = Buffer.byteLength(inputs[i], "utf8");
    if (bytes <= 1024) assert.equal(result.input, inputs[i], "the command line's answers pair with the inputs in order");
    else assert.ok(result.input.endsWith(` (${bytes} bytes)`), "the command line's answers pair with the inputs in order");
    if (!result.accepted) result.message = strip(messages.shift());
  });
  return { results };
}

const show = (text) => JSON.stringify(text.length > 90 ? text.slice(0, 90) + "…" : text);
function compare(mismatches, input, what, page, cli) {
  if (page !== cli) mismatches.push(`${show(input)}: ${what}: page ${JSON.stringify(page)}, command line ${JSON.stringify(cli)}`);
}
const report = (mismatches) => assert.deepEqual(mismatches.slice(0, 20), [], `${mismatches.length} texts differ`);

// ---- The inputs, the same every run -----------------------------------------
const kHexInputs = Array.from({ length: 5000 }, randomHexInput);
const hexRun = cliRun(["--decimal-point", ".", "hex"], kHexInputs).results;
const windowTexts = hexRun.filter((r) => r.accepted).flatMap((r) => [r.value_text, r.swapped_text].filter(Boolean));
const kDecInputs = Array.from({ length: 5000 }, () => randomDecimalInput(windowTexts));
const decRun = cliRun(["--decimal-point", ".", "dec"], kDecInputs).results;

let browser;
before(async () => { browser = await launch(); });
after(async () => { await browser.close(); });

describe("the converter's texts are the command line's, bit for bit", () => {
  it("covers every class and both verdicts", () => {
    assert.deepEqual(new Set(hexRun.map((r) => r.class ?? "rejected")),
                     new Set(["zero", "subnormal", "normal", "infinity", "nan", "rejected"]));
    assert.ok(decRun.some((r) => r.overflow) && decRun.some((r) => !r.accepted) && decRun.some((r) => r.accepted && !r.overflow));
  });

  it("gives the command line's texts for 5,000 hex patterns and 5,000 decimal texts", async () => {
    const page = await openPage(browser, kPagePath, { fragment: "#sep=." });
    assert.equal(await page.inputValue("#separator"), ".");
    const mismatches = [];
    let line = await page.textContent("#EditforPROGS");
    // Batches of each field in turn, so that each batch's first text also
    // empties the other field.
    for (let start = 0; start < 5000; start += 500) {
      for (const [field, inputs, answers] of [["Edit_IEEE", kHexInputs, hexRun], ["Edit_DEC", kDecInputs, decRun]]) {
        const batch = inputs.slice(start, start + 500);
        const shown = await page.evaluate(({ field, batch }) => {
          const $ = (id) => document.getElementById(id);
          const ids = ["opisIEEEhex", "opisIEEEdec", "Edit_wynikIEEEtoDEC", "Edit_wynikIEEEtoDECkropa",
                       "opisDEC", "Edit_decTOieee", "EditforPROGS"];
          return batch.map((text) => {
            $(field).value = text;
            $(field).dispatchEvent(new Event("input", { bubbles: true }));
            const state = { rejected: $(field).classList.contains("rejected"),
                            other: $(field === "Edit_IEEE" ? "Edit_DEC" : "Edit_IEEE").value };
            for (const id of ids) state[id] = $(id).hidden ? null : $(id).textContent;
            return state;
          });
        }, { field, batch });
        shown.forEach((state, i) => {
          const input = batch[i];
          const cli = answers[start + i];
          compare(mismatches, input, "rejected", state.rejected, !cli.accepted);
          compare(mismatches, input, "the other field", state.other, "");
          if (field === "Edit_IEEE") {
            compare(mismatches, input, "opisIEEEhex", state.opisIEEEhex, cli.accepted ? cli.hex_description : null);
            compare(mismatches, input, "opisIEEEdec", state.opisIEEEdec, cli.accepted ? cli.decimal_description : null);
            compare(mismatches, input, "Edit_wynikIEEEtoDEC", state.Edit_wynikIEEEtoDEC, cli.accepted ? cli.value_text : null);
            compare(mismatches, input, "Edit_wynikIEEEtoDECkropa", state.Edit_wynikIEEEtoDECkropa, cli.accepted ? cli.swapped_text : null);
            compare(mismatches, input, "opisDEC", state.opisDEC, null);
          } else {
            if (cli.accepted) line = cli.line;  // a rejected text keeps the last accepted line
            compare(mismatches, input, "opisDEC", state.opisDEC, cli.accepted ? cli.value_text : null);
            compare(mismatches, input, "Edit_decTOieee", state.Edit_decTOieee, cli.accepted ? cli.bytes : null);
            compare(mismatches, input, "Edit_wynikIEEEtoDEC", state.Edit_wynikIEEEtoDEC, null);
          }
          compare(mismatches, input, "EditforPROGS", state.EditforPROGS, line);
        });
      }
    }
    report(mismatches);
    assert.deepEqual(page.errors, []);
    await page.context().close();
  });
});

// ---- The inspector ------------------------------------------------------------
const kRoundings = ["nearest-even", "nearest-away", "toward-zero", "up", "down"];
const kDialects = ["nasm", "gas", "masm", "avr", "c", "window"];

// A hex-float such as -0x1.8p-3.
const hexFloat = () => pick(["", "-", "+"]) + mixedCase("0x" + randomBits(between(1, 64)).toString(16) +
  (chance(0.7) ? "." + randomBits(4 * between(0, 30)).toString(16) : "") + "p" + pick(["", "-", "+"]) +
  (chance(0.2) ? between(16000, 16500) : between(0, 300)));

// Ten choices of format, rounding, reading, dialect and byte order (""
// the dialect's own); the first two are those the native build reads by the
// standard library.
// The main window's line is binary64's alone (in another format the page
// shows the default dialect's with a note, where the command line refuses).
const kChoices = Array.from({ length: 10 }, (_, i) => {
  const format = i === 0 ? "binary64" : i === 1 ? "binary32" : pick(Object.keys(kFields));
  return {
    format,
    rounding: i < 2 ? "nearest-even" : pick(kRoundings),
    read: pick(["any", "any", "hex", "dec"]),
    dialect: pick(format === "binary64" ? kDialects : kDialects.filter((d) => d !== "window")),
    order: pick(["", "big", "little"]),
  };
});

describe("the inspector's texts are the command line's, bit for bit", () => {
  it("gives the command line's rows, lines, notes and formats for 1,000 texts under random choices", async () => {
    const page = await openPage(browser, kPagePath, { fragment: "#sep=." });
    await page.click("#tab-inspect");
    const mismatches = [];
    for (const choice of kChoices) {
      const inputs = Array.from({ length: 100 }, (_, i) => (i % 2 === 0
        ? kDecInputs[below(kDecInputs.length)]
        : chance(0.15) ? hexFloat() : (chance(0.2) ? "0x" : "") + randomPattern(choice.format)));
      const base = ["--decimal-point", ".", "--format", choice.format, "--rounding", choice.rounding];
      if (choice.read !== "any") base.push("--" + choice.read);
      const lines = ["--dialect", choice.dialect, ...(choice.order ? ["--byte-order", choice.order] : [])];
      const run = cliRun([...base, ...lines, "inspect"], inputs);
      assert.equal(run.refused, undefined, run.refused);
      const accepted = inputs.filter((_, i) => run.results[i].accepted);
      const short = cliReports([...base, ...lines], accepted);
      const whole = cliReports([...base, ...lines, "--exact"], accepted);
      const formats = cliFormatTables(base, accepted);
      const formatsWhole = cliFormatTables([...base, "--exact"], accepted);
      assert.equal(short.length, accepted.length, "a report for each text accepted");

      const states = await inspectorStates(page, inputs.map((text) => ({ text, choices: choice })));
      let n = 0;  // the accepted text's place among the reports
      for (const [i, input] of inputs.entries()) {
        const cli = run.results[i];
        const shown = states[i];
        const where = `${input} (${Object.values(choice).join(" ")})`;
        // An emptied field is no mistake: nothing shown, nothing marked.
        compare(mismatches, where, "rejected", shown.rejected, !cli.accepted && input !== "");
        compare(mismatches, where, "error", shown.error,
                cli.accepted || input === "" ? null : cli.message.slice(0, cli.message.indexOf(': "')));
        compare(mismatches, where, "results shown", shown.shown, cli.accepted);
        if (!cli.accepted) continue;
        const expected = expectedShown({ json: cli, short: short[n], whole: whole[n], formats: formats[n],
                                         formatsWhole: formatsWhole[n] });
        ++n;
        for (const [key, value] of Object.entries(expected)) {
          compare(mismatches, where, key, JSON.stringify(shown[key]), JSON.stringify(value));
        }
      }
    }
    report(mismatches);
    assert.deepEqual(page.errors, []);
    await page.context().close();
  });
});
