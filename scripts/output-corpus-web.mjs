// The page's module over a fixed corpus of requests, through its JavaScript
// interface (web/module/tavolix.mjs): every answer written out, so that two
// builds can be compared with diff -r. scripts/output-corpus.sh runs it.
//
// Usage: node scripts/output-corpus-web.mjs TAVOLIX_WASM TAVOLIX_MJS OUT_DIR
//   writes OUT_DIR/GROUP.txt: for each request a line "=== NNNN CALL ARGS"
//   (the call and its arguments as JSON), then the answer as JSON, keys in
//   the module's order, one item or row to a line; or the exception thrown.
import { mkdirSync, readFileSync, writeFileSync } from "node:fs";
import { resolve } from "node:path";
import { pathToFileURL } from "node:url";

const [wasmPath, mjsPath, outDir] = process.argv.slice(2);
if (!outDir) {
  console.error("usage: node output-corpus-web.mjs TAVOLIX_WASM TAVOLIX_MJS OUT_DIR");
  process.exit(2);
}
const Tavolix = await import(pathToFileURL(resolve(mjsPath)).href);
await Tavolix.load(readFileSync(wasmPath));
mkdirSync(outDir, { recursive: true });

// Indented JSON, objects and arrays opened to the depth of the items and rows
// (one to a line), deeper values and arrays of plain values on one line.
function show(value, depth = 0) {
  const pad = " ".repeat(depth + 1), end = " ".repeat(depth);
  if (Array.isArray(value)) {
    if (depth > 2 || value.length === 0 || value.every((v) => v === null || typeof v !== "object")) {
      return JSON.stringify(value);
    }
    return "[\n" + value.map((v) => pad + show(v, depth + 1)).join(",\n") + "\n" + end + "]";
  }
  if (value !== null && typeof value === "object" && depth <= 1) {
    const keys = Object.keys(value);
    if (keys.length === 0) return "{}";
    return "{\n" + keys.map((k) => pad + JSON.stringify(k) + ": " + show(value[k], depth + 1)).join(",\n") + "\n" +
           end + "}";
  }
  return JSON.stringify(value);
}

let total = 0;
const groups = new Map();
function record(group, call, args, run) {
  let answer;
  try {
    answer = show(run());
  } catch (error) {
    answer = "THROWS: " + String(error && error.message);
  }
  if (!groups.has(group)) groups.set(group, []);
  const entries = groups.get(group);
  const number = String(entries.length + 1).padStart(4, "0");
  entries.push(`=== ${number} ${call} ${JSON.stringify(args)}\n${answer === undefined ? "undefined" : answer}\n`);
  ++total;
}
const inspect = (group, request) => record(group, "inspect", request, () => Tavolix.inspect(request));
const convert = (group, args, text) => record(group, "convert", [args, text], () => Tavolix.convert(args, text));
const bits = (group, format, hex) => record(group, "bits", [format, hex], () => Tavolix.bits(format, hex));
const flip = (group, format, hex, index) =>
  record(group, "flip", [format, hex, index], () => Tavolix.flip(format, hex, index));

// ---------------------------------------------------------------------------
// The formats and inputs (as scripts/output-corpus.sh has them).

const presets = ["binary16", "bfloat16", "tf32", "binary32", "binary64", "x87", "binary128", "e4m3fn", "e5m2",
                 "e4m3fnuz", "e5m2fnuz", "e4m3b11fnuz", "e4m3", "e3m4", "e2m3", "e3m2", "e2m1", "e8m0fnu"];
const aliases = ["half", "single", "double", "extended", "quad", "tensorfloat32", "float8_e4m3fn", "float8_e5m2",
                 "float8_e4m3fnuz", "float8_e5m2fnuz", "float8_e4m3b11fnuz", "float8_e4m3", "float8_e3m4",
                 "float6_e2m3fn", "float6_e3m2fn", "float4_e2m1fn", "float8_e8m0fnu"];
const described = ["e5m10", "e4m3,bias=8,nan=negzero", "e8m7", "e8m10,container=32", "e11m52", "e15m112", "e3m3",
                   "e6m9fnuz", "e2m5fn", "e5m3fnu", "e4m3,container=16", "e5m2,subnormals=no", "e4m3,sign=no",
                   "e15m64", "e1m1", "e10m20", "e3m4b2fnuz", "e5m2,nan=allones", "e2m1,container=8",
                   "e4m4,nan=none", "e3m2,bias=-2", "e11m52fn"];
const formats = [...presets, ...described];
const narrow = ["e4m3fn", "e5m2", "e4m3fnuz", "e5m2fnuz", "e4m3b11fnuz", "e4m3", "e3m4", "e2m3", "e3m2", "e2m1",
                "e8m0fnu", "e4m3,bias=8,nan=negzero", "e3m3", "e2m5fn", "e5m3fnu", "e5m2,subnormals=no",
                "e4m3,sign=no", "e1m1", "e3m4b2fnuz", "e5m2,nan=allones", "e2m1,container=8", "e3m2,bias=-2"];
const width = {
  binary16: 4, bfloat16: 4, tf32: 8, binary32: 8, binary64: 16, x87: 20, binary128: 32, e4m3fn: 2, e5m2: 2,
  e4m3fnuz: 2, e5m2fnuz: 2, e4m3b11fnuz: 2, e4m3: 2, e3m4: 2, e2m3: 2, e3m2: 2, e2m1: 1, e8m0fnu: 2, e5m10: 4,
  "e4m3,bias=8,nan=negzero": 2, e8m7: 4, "e8m10,container=32": 8, e11m52: 16, e15m112: 32, e3m3: 2, e6m9fnuz: 4,
  e2m5fn: 2, e5m3fnu: 2, "e4m3,container=16": 4, "e5m2,subnormals=no": 2, "e4m3,sign=no": 2, e15m64: 20, e1m1: 1,
  e10m20: 8, e3m4b2fnuz: 2, "e5m2,nan=allones": 2, "e2m1,container=8": 2, "e4m4,nan=none": 3, "e3m2,bias=-2": 2,
  e11m52fn: 16,
};
const special = {
  binary16: "3C00 7BFF 7C00 FC00 7E00 7D00 7E01 FE00 0001 03FF 0400 8001 3555 C000",
  bfloat16: "3F80 7F7F 7F80 FF80 7FC0 7F81 FFC0 0001 007F 0080 3DCD",
  tf32: "3F800000 7F7FE000 7F800000 FF800000 7FC00000 7F802000 00002000 007FE000 3F800001 00001FFF 3DCCC000",
  binary32: "3F800000 7F7FFFFF 7F800000 FF800000 7FC00000 7F800001 7FBFFFFF FFC00000 00000001 007FFFFF 00800000 " +
            "3DCCCCCD 80000001",
  binary64: "3FF0000000000000 7FEFFFFFFFFFFFFF 7FF0000000000000 FFF0000000000000 7FF8000000000000 " +
            "7FF0000000000001 7FF4000000000000 FFF8000000000000 0000000000000001 000FFFFFFFFFFFFF " +
            "0010000000000000 3FB999999999999A 8000000000000001 7FE1CCF385EBC8A0",
  x87: "3FFF8000000000000000 7FFEFFFFFFFFFFFFFFFF 7FFF8000000000000000 FFFF8000000000000000 7FFFC000000000000000 " +
       "7FFFA000000000000000 7FFF0000000000000000 7FFF4000000000000000 3FFF0000000000000000 00008000000000000000 " +
       "0000C000000000000000 00000000000000000001 00007FFFFFFFFFFFFFFF FFFFC000000000000000 3FFBCCCCCCCCCCCCCCCD",
  binary128: "3FFF0000000000000000000000000000 7FFEFFFFFFFFFFFFFFFFFFFFFFFFFFFF 7FFF0000000000000000000000000000 " +
             "FFFF0000000000000000000000000000 7FFF8000000000000000000000000000 7FFF0000000000000000000000000001 " +
             "7FFF4000000000000000000000000000 00000000000000000000000000000001 0000FFFFFFFFFFFFFFFFFFFFFFFFFFFF " +
             "00010000000000000000000000000000 3FFB999999999999999999999999999A",
  e8m0fnu: "0x00 0x01 0x7F 0x80 0xFE 0xFF",
  e15m64: "3FFF0000000000000000 7FFF0000000000000000 7FFF8000000000000000 00000000000000000001",
  e10m20: "1FF00000 3FF00000 7FF00000 7FF80000 00000001",
  "e4m4,nan=none": "070 1FF 0FF 100 001",
};
const specials = (f) => (special[f] ? special[f].split(" ") : []);

// A format's patterns: zeros, the sign alone, all ones but the sign, all
// ones, the smallest code, lower case, one digit too many and too few.
function widthPatterns(f) {
  const w = width[f];
  const z = "0".repeat(w), o = "F".repeat(w), f1 = "0".repeat(w - 1);
  const p = ["0x" + z, "0x8" + f1, "0x7" + o.slice(1), "0x" + o, "0x" + f1 + "1", "0x" + o.toLowerCase()];
  if (w > 2) p.push(z, "8" + f1, "7" + o.slice(1), o, f1 + "1", o.toLowerCase(), "0X" + f1 + "1");
  else p.push(z, f1 + "1");
  p.push("0x" + z + "0", z + "0", "1" + z);
  if (w > 1) p.push("0x" + z.slice(1), z.slice(1));
  return p;
}

const longPi = "3.14159265358979323846264338327950288419716939937510582097494459230781640628620899862803482534211706798";
const longDec = "1." + "0".repeat(300) + "1";
const longDigits = "1234567890".repeat(40);
const core = ["0", "-0", "0.1", "-0.1", "1", "1.5", "-2.5", longPi, "4.25", "465", "65520", "1e39", "1e309", "1e5000",
              "-1e5000", "1e-5", "1e-10", "1e-40", "5e-324", "1e-400", "3.6e-4951", "1e-5000", "-1e-5000",
              "0x1.8p+3", "0x1p-1074", "0.1f", "1.5f16", "2L", "1q", "abc", ""];
const decimals = ["0.0", "-0.0", "-1", "0.5", "2", "3", "10", "100", "0.3", "0.2", "1e1", "1E-1", "1,5", "-1,5e3",
                  "0.1000000000000000055511151231257827021181583404541015625", "123456789012345678901234567890",
                  "-98765.4321e-20", "1e23", "9007199254740993", "4.75", "5.5", "240", "448", "464", "480", "57344",
                  "61440", "65504", "65519", "65536", "70000", "1e10", "3.4028235e38", "3.4028236e38", "1e300",
                  "1.7976931348623157e308", "1.7976931348623158e308", "1.8e308", "1e4932", "1.2e4932", "1e100000",
                  "1e-1", "1e-3", "6e-8", "5.9604644775390625e-8", "2.98e-8", "1e-8", "1e-38", "1.17549435e-38",
                  "1.4e-45", "7e-46", "2.2250738585072014e-308", "2.2250738585072011e-308",
                  "4.9406564584124654e-324", "2.4703282292062327e-324", "2.4703282292062328e-324", "1e-320",
                  "1e-4950", "1e-4966", "1e-100000", "0.015625", "0.001953125", "0.0009765625", "7.5", "6", "28",
                  "15.5", "30", "2.5e-1", "00001.2500", ".5", "5.", "-.5e1", "+7", "+-5", "-+5", "1e", "1e+", "1e-",
                  "1.2.3", "1,2,3", "1 2", " 1", "1 ", " ", "inf", "nan", "NaN", "Infinity", "-inf", "--5", "-", "+",
                  ".", ",", "e5", "1_000", "0x", "0xg", "0x1.8", "0x1p", "1e99999999999999999999", "\uff11",
                  "\ufffd", "1\t2", "1\u00a0", "\u2212" + "1", longDec, "0." + longDigits, longDigits, "1\0" + "2"];
const hexFloats = ["-0X.Cp-1", "0x1p0", "0x1p-1", "0x.8p1", "0xAp0", "0x1.fffffffffffffp+1023",
                   "0x1.fffffffffffff8p+1023", "0x1p+1024", "0x1p-1075", "0x1.000001p-1075", "0x1p-149",
                   "0x1p-16494", "0x1p+16384", "0x1.ffep+15", "0x1.ffcp+15", "0x1.cp+8", "0x1.ep+8", "0x1p-9",
                   "0x1p-127", "0x1p+127", "0x1.8p-3", "-0x0p0", "0x0.0000000000001p-1022",
                   "0x1.23456789abcdefp+10", "0x1P+3", "0x1.p1", "0x.p1", "0x1.8q", "0xp1"];
const cLiterals = ["0.1F", "1.5F16", "2l", "1Q", "0.1L", "0.1q", "1e40f", "1e-50f", "3.4e38f", "3.5e38f", "65520f16",
                   "65504f16", "1e-8f16", "0x1.8p1f", "0x1.8p1f16", "0x1p-16494q", "-0.0f", "1e4933L", "0.1d",
                   "0.1ff", "1f", "1.f", ".5f", "0x1p0L"];
const roundings = ["nearest-even", "nearest-away", "toward-zero", "up", "down"];
const roundInputs = ["0.1", "-0.1", "2.5", "4.25", "-1e-46", "465", "-465", "65520", "1e309", "-1e5000", "1e-5000",
                     "-0", "5e-324", "3.6e-4951", "0x1.00000000000008p0", "0.1f", "2L"];

// ---------------------------------------------------------------------------

record("choices", "choices", [], () => Tavolix.choices());

// Every format with every kind of input.
for (const f of formats) {
  const group = "inspect-" + f.replace(/[,=]/g, "_");
  for (const text of [...core, ...widthPatterns(f), ...specials(f), ...decimals, ...hexFloats, ...cLiterals]) {
    inspect(group, { text, format: f });
  }
}
for (const f of aliases) inspect("aliases", { text: "1.1", format: f });
for (const f of ["BINARY32", " binary32", "binary99", "e16m112", "e4m3,bias=x", "", "e4m3,", "e0m3"]) {
  inspect("aliases", { text: "1.1", format: f });
}

// Every rounding direction and overflow policy.
for (const f of ["binary16", "bfloat16", "binary32", "binary64", "x87", "binary128", "e4m3fn", "e5m2", "e4m3fnuz",
                 "e2m1", "e8m0fnu", "e5m3fnu"]) {
  for (const rounding of roundings) {
    for (const overflow of ["format", "saturate"]) {
      for (const text of roundInputs) inspect("rounding", { text, format: f, rounding, overflow });
    }
  }
}
for (const rounding of ["sideways", "", "NEAREST-EVEN"]) inspect("rounding", { text: "0.1", rounding });
for (const overflow of ["wrap", "", "SATURATE"]) inspect("rounding", { text: "0.1", overflow });

// How texts are read, and patterns of another format.
for (const f of ["binary64", "binary32", "binary16", "x87", "binary128", "e4m3fn", "e2m1", "e8m0fnu", "tf32"]) {
  for (const read of ["any", "hex", "dec", "bogus", ""]) {
    for (const text of [...widthPatterns(f), "0.1", "10", "1", "0x1.8p1", "0.1f", "abc", ""]) {
      inspect("reading", { text, format: f, read });
    }
  }
}
for (const patternFormat of ["binary64", "binary32", "binary16", "bfloat16", "x87", "binary128", "e4m3fn", "e5m2",
                             "e2m1", "e8m0fnu", "tf32", "e4m3,container=16", "binary99"]) {
  const patterns = width[patternFormat] ? widthPatterns(patternFormat).slice(0, 6) : ["3C00"];
  for (const f of ["binary64", "binary32", "binary16", "e4m3fn", "e2m1", "e8m0fnu", "x87"]) {
    for (const text of [...patterns, "0.1"]) inspect("pattern-format", { text, format: f, patternFormat });
    for (const rounding of ["toward-zero", "up"]) {
      inspect("pattern-format", { text: patterns[3], format: f, patternFormat, rounding, overflow: "saturate" });
    }
  }
}

// Data lines: every dialect and byte order (the answer's lines only: the rest
// is the default's).
const lineInputs = ["0.1", "-0", "-1.5", "1e5000", "1e-5000", "0.1f"];
for (const f of [...presets, "e5m10", "e3m3", "e5m3fnu", "e4m3,container=16", "e4m3,sign=no", "e15m64", "e1m1",
                 "e4m4,nan=none"]) {
  const texts = [...lineInputs, ...widthPatterns(f).slice(1, 5), ...(f === "x87" ? specials(f).slice(6, 12) : [])];
  for (const dialect of ["", "nasm", "gas", "masm", "avr", "c", "window"]) {
    for (const order of ["", "big", "little"]) {
      for (const text of texts) {
        const request = { text, format: f, dialect, order };
        record("lines", "inspect", request, () => {
          const { accepted, hex, lines, error } = Tavolix.inspect(request);
          return { accepted, hex, lines, error };
        });
      }
    }
  }
  inspect("lines", { text: "0.1", format: f, dialect: "c", order: "big" });
}
for (const dialect of ["fortran", "NASM"]) inspect("lines", { text: "0.1", dialect });
for (const order of ["middle", "BIG"]) inspect("lines", { text: "0.1", order });

// The main window's texts with either separator.
for (const separator of [".", ",", ";", "", ".."]) {
  for (const text of ["0.1", "1,5", "-0", "1E308", "4.94065645841247E-324", "1e5000", "7FF8000000000001",
                      "-1791681933.40801"]) {
    inspect("separator", { text, separator });
    inspect("separator", { text, separator, dialect: "window" });
  }
  inspect("separator", { text: "0.1", format: "binary32", separator });
}

// The table of every format.
for (const text of ["0.1", "-0.1", "1", "-0", "0", "1e5000", "-1e5000", "1e-5000", "465", "65520", "1E308", "1e-40",
                    longPi, "0x1.8p+3", "0.1f", "1.5f16", "2L", "1q", "3FB999999999999A", "7FF8000000000000",
                    "7FF0000000000000", "0000000000000001", "abc", "", longDec]) {
  inspect("all-formats", { text, allFormats: true });
}
for (const f of ["binary16", "binary32", "x87", "binary128", "e4m3fn", "e2m1", "e8m0fnu", "e5m3fnu"]) {
  for (const text of [...widthPatterns(f).slice(0, 6), "0.1"]) inspect("all-formats", { text, format: f, allFormats: true });
}
for (const rounding of roundings) {
  for (const overflow of ["format", "saturate"]) {
    for (const text of ["0.1", "465", "1e5000", "-1e-5000"]) inspect("all-formats", { text, rounding, overflow, allFormats: true });
  }
}
inspect("all-formats", { text: "7C00", patternFormat: "binary16", allFormats: true });
inspect("all-formats", { text: "7C00", read: "dec", allFormats: true });
inspect("all-formats", { text: "0.1", separator: ",", allFormats: true });

// The table of every code.
for (const f of [...narrow, "binary16", "binary64", "tf32", "e4m4,nan=none"]) {
  const w = width[f];
  for (const text of ["", "0x" + "0".repeat(w), "0x" + "F".repeat(w), "0x7" + "E".repeat(w - 1), "465", "0.1",
                      "-0", "abc", "1e5000"]) {
    inspect("codes", { text, format: f, codes: true });
    inspect("codes-chosen", { text, format: f, codes: "chosen" });
  }
  inspect("codes", { text: "0.1", format: f, codes: true, overflow: "saturate", rounding: "up" });
}
inspect("codes", { text: "3C00", format: "e4m3fn", patternFormat: "binary16", codes: true });
inspect("codes", { text: "1", format: "binary99", codes: true });

// Texts a page's user may paste.
for (const text of ["\u0000", "0.1\u0000", "\u0000" + "0.1", "<b>1</b>", "1e\ud800", "\ud83d\ude00", "0.1".repeat(1000),
                    "9".repeat(20000), "0." + "3".repeat(13000), "\n0.1", "0.1\n", "0.1\r\n", "text=0.1",
                    "format=binary32"]) {
  inspect("hostile", { text });
  inspect("hostile", { text, format: "e4m3fn" });
}
for (const request of [{ text: "0.1", format: "binary32\u0000x" }, { text: "0.1", dialect: "c\u0000" },
                       { text: "0.1", codes: "yes" }, { text: "0.1", allFormats: "yes" }]) {
  inspect("hostile", request);
}

// The converter: tavolix-cli --json ARGS -- TEXT.
const convertArgs = [["dec"], ["hex"], ["inspect"], ["--decimal-point", ",", "dec"], ["--decimal-point", ",", "hex"],
                     ["--directive", "dq", "--separator", " | ", "--prefix", "$", "--comment", "//", "dec"],
                     ["inspect", "--format", "binary32"], ["inspect", "--format", "e4m3fn", "--overflow", "saturate"],
                     ["inspect", "--all-formats"], ["inspect", "--dialect", "window"], ["inspect", "--exact"],
                     ["--bogus", "dec"], ["table"], ["--format", "e2m1", "table"], ["--help"], ["--version"], []];
for (const args of convertArgs) {
  for (const text of ["0.1", "1,5", "-0", "1E308", "1e400", "3FF8000000000000", "7FF8000000000001", "abc", "",
                      "0x1.8p+3", "0.1f", "465", "--5", "1\u00002"]) {
    convert("convert", args, text);
  }
}

// A pattern's bits, and each bit flipped.
for (const f of [...formats, "binary99"]) {
  const w = width[f] || 4;
  for (const hex of [...widthPatterns(f), ...specials(f), "", "zz", "3FB999999999999A"]) bits("bits", f, hex);
  const patterns = [...widthPatterns(f).slice(0, 5).map((p) => p.slice(2)), ...specials(f).slice(0, 3)];
  for (const hex of patterns) {
    for (let index = -1; index <= 4 * w; ++index) flip("flip", f, hex, index);
  }
  flip("flip", f, "zz", 0);
  flip("flip", f, "0".repeat(w), 1.5);
}

// ---------------------------------------------------------------------------

for (const [group, entries] of groups) writeFileSync(`${outDir}/${group}.txt`, entries.join(""));
console.error(`web: ${total} requests in ${groups.size} files`);
