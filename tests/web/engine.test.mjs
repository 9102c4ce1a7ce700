// The module's JavaScript interface in node, without the page: the built
// tavolix.wasm (TAVOLIX_WASM) loaded by web/module/tavolix.mjs.
import { before, describe, it } from "node:test";
import assert from "node:assert/strict";
import { execFileSync } from "node:child_process";
import { readFileSync } from "node:fs";
import * as Tavolix from "../../web/module/tavolix.mjs";

const kWasm = process.env.TAVOLIX_WASM || "build/web/module-build/web/module/tavolix.wasm";

before(async () => { await Tavolix.load(readFileSync(kWasm)); });

const item = (answer, key) => answer.items.find((i) => i.key === key);

describe("the module's interface", () => {
  const cases = [
    // request, the item looked at, its text, the pattern shown, the format its digits were read as
    [{ text: "0.1" }, "shortest", "0.1", "3FB999999999999A", "binary64"],
    [{ text: "0.1f" }, "reading", "a C literal of type float (binary32), converted to binary64 nearest-even",
     "3FB99999A0000000", "binary64"],
    [{ text: "65520", format: "binary16" }, "overflow", "beyond the largest finite 65504", "7C00", "binary16"],
    [{ text: "3FB999999999999A", format: "binary32", patternFormat: "binary64" }, "reading",
     "a binary64 pattern, converted to binary32 nearest-even", "3DCCCCCD", "binary64"],
    [{ text: "465", format: "e4m3fn", overflow: "saturate" }, "format_policy", "NAN (7F)", "7E", "e4m3fn"],
    [{ text: "0x80", format: "e4m3,bias=8,nan=negzero" }, "class", "NaN", "80", "e4m3fnuz"],
  ];
  for (const [request, key, text, hex, patternFormat] of cases) {
    it(`inspects ${JSON.stringify(request)}`, () => {
      const answer = Tavolix.inspect(request);
      assert.equal(answer.accepted, true);
      assert.equal(item(answer, key)?.text, text);
      assert.equal(answer.hex, hex);
      assert.equal(answer.pattern_format, patternFormat);
      assert.equal(answer.bits.length, hex.length * 4);
    });
  }

  it("refuses with a code and a message, and answers a bad request the same way", () => {
    assert.deepEqual(Tavolix.inspect({ text: "0.1", read: "hex" }), { accepted: false, error:
      { code: "not_hex_digits", message: "not 16 hexadecimal digits (read as hex digits only)" } });
    assert.deepEqual(Tavolix.inspect({ text: "1", format: "binary99" }).error,
                     { code: "bad_request", message: `unknown format "binary99" (a preset's name, or eXmY as in e5m10)` });
  });

  it("takes a value as the whole of its field: one holding a NUL is refused, never split into more fields", () => {
    const refused = (message) => ({ accepted: false, error: { code: "bad_request", message } });
    assert.deepEqual(Tavolix.inspect({ text: "2", format: "binary16\0format=binary32" }),
                     refused(`format holds a NUL character: "binary16\\u0000format=binary32"`));
    assert.deepEqual(Tavolix.inspect({ text: "2", format: "binary16\0text=5" }),
                     refused(`format holds a NUL character: "binary16\\u0000text=5"`));
    for (const name of ["rounding", "overflow", "read", "patternFormat", "dialect", "order", "separator"]) {
      assert.equal(Tavolix.inspect({ text: "2", [name]: "x\0format=binary32" }).error?.message,
                   `${name} holds a NUL character: "x\\u0000format=binary32"`);
    }
    assert.deepEqual(Tavolix.convert(["--decimal-point", ".\0--decimal-point\0,", "hex"], "3FE0000000000000"),
                     { status: 2, result: { accepted: false },
                       error: `tavolix-cli: argument 2 holds a NUL character: ".\\u0000--decimal-point\\u0000,"\n` });
  });

  it("answers every call of the command line with its status, result and error: help and version as texts", () => {
    const cli = process.env.TAVOLIX_CLI || "build/src/cli/tavolix-cli";
    for (const args of [["--help"], ["--version"]]) {
      const native = execFileSync(cli, ["--json", ...args, "--", ""], { encoding: "utf8" });
      assert.ok(native.length > 10);
      assert.deepEqual(Tavolix.convert(args, ""), { status: 0, result: native, error: "" });
    }
  });

  it("gives the table of every format on request, and the converter's, bits' and flips' answers", () => {
    const { formats } = Tavolix.inspect({ text: "1E308", allFormats: true });
    assert.deepEqual(formats.rows.map((row) => row.format),
                     ["binary16", "bfloat16", "tf32", "binary32", "binary64", "x87", "binary128", "e4m3fn", "e5m2",
                      "e4m3fnuz", "e5m2fnuz", "e4m3b11fnuz", "e4m3", "e3m4", "e2m3", "e3m2", "e2m1", "e8m0fnu"]);
    const codes = Tavolix.inspect({ text: "", format: "e2m1", codes: true }).codes;
    assert.deepEqual(codes.rows[5], { cells: ["5", "0 10 1", "3", "normal"], input: "0x5" });
    assert.equal(Tavolix.convert(["dec"], "0.1").result.bytes, "3FB999999999999A");
    assert.equal(Tavolix.bits("binary16", "3C00").bits, "0011110000000000");
    assert.equal(Tavolix.flip("binary16", "3C00", 0), "BC00");
    assert.equal(Tavolix.choices().default_dialect, "nasm");
  });
});
