// Many numbers: a file opened in the page (as a person's file input gives
// it) shows the rows, the summary and the quantisation report that the
// command line gives for the same bytes; the table makes only the rows in
// sight, over a million of them too; the address keeps the choices and
// never the data; a hostile file gets the engine's words; the file's text is
// never markup; a row opens the inspector on its number.
import { after, before, describe, it } from "node:test";
import assert from "node:assert/strict";
import { spawnSync } from "node:child_process";
import { mkdtempSync, rmSync, writeFileSync } from "node:fs";
import { tmpdir } from "node:os";
import { join } from "node:path";
import { kCli, kPagePath, launch, openPage } from "./browser.mjs";

let browser;
let folder;
before(async () => {
  browser = await launch();
  folder = mkdtempSync(join(tmpdir(), "tavolix-many-numbers-"));
});
after(async () => {
  await browser?.close();
  rmSync(folder, { recursive: true, force: true });
});

// `tavolix-cli ARGS` in the test's folder (so that it names files as the
// page does, by their names alone): its status, output and errors.
function cli(args, input) {
  const run = spawnSync(kCli, args, { cwd: folder, input, encoding: "utf8", maxBuffer: 1 << 28 });
  return { status: run.status, out: run.stdout, err: run.stderr };
}
const jsonLines = (text) => text.split("\n").filter((line) => line.startsWith("{")).map((line) => JSON.parse(line));

function file(name, bytes) {
  writeFileSync(join(folder, name), bytes);
  return { name, mimeType: "application/octet-stream", buffer: Buffer.from(bytes) };
}

// A safetensors file as the format lays it out: the header's length in 8
// little-endian bytes, the JSON header, the tensors' bytes.
function safetensors(tensors, metadata) {
  const header = {};
  if (metadata) header.__metadata__ = metadata;
  let offset = 0;
  for (const t of tensors) {
    header[t.name] = { dtype: t.dtype, shape: t.shape, data_offsets: [offset, offset + t.bytes.length] };
    offset += t.bytes.length;
  }
  const json = Buffer.from(JSON.stringify(header));
  const length = Buffer.alloc(8);
  length.writeBigUInt64LE(BigInt(json.length));
  return Buffer.concat([length, json, ...tensors.map((t) => Buffer.from(t.bytes))]);
}

// Patterns of every kind: zeros, subnormals, normals, infinities, NaNs, and random bits.
function binary32Bytes(count, seed = 7) {
  const words = new Uint32Array(count);
  const edges = [0, 0x80000000, 1, 0x807FFFFF, 0x3F800000, 0x3DCCCCCD, 0x7F7FFFFF, 0x7F800000, 0xFF800000, 0x7FC00000, 0xFFFFFFFF];
  let x = seed;
  for (let i = 0; i < count; ++i) {
    x = (Math.imul(x, 1103515245) + 12345) >>> 0;
    words[i] = i < edges.length ? edges[i] : (x ^ (x << 7)) >>> 0;
  }
  return new Uint8Array(words.buffer);
}

async function openNumbers(upload, fragment = "#view=numbers") {
  const page = await openPage(browser, kPagePath, { fragment, width: 1100, height: 900 });
  page.dialogs = [];
  page.on("dialog", (dialog) => { page.dialogs.push(dialog.message()); dialog.dismiss(); });
  if (upload) await upload(page);
  return page;
}
async function setFile(page, upload) {
  await page.setInputFiles("#numbers-file", upload);
  await page.waitForFunction(() => !document.getElementById("numbers-scroller").hidden ||
                                   !document.getElementById("numbers-error").hidden ||
                                   !document.getElementById("numbers-view-error").hidden);
  await settled(page);
}
// Until the work over the whole buffer is done and a frame drawn.
async function settled(page) {
  await page.waitForFunction(() => !/filtering|Going through|Quantising/.test(
    document.getElementById("numbers-status").textContent + document.getElementById("numbers-summary-progress").textContent +
    document.getElementById("numbers-quantize-progress").textContent));
  await page.evaluate(() => new Promise((resolve) => requestAnimationFrame(() => requestAnimationFrame(resolve))));
}
// The rows drawn: each one's cells' texts.
const drawnRows = (page) => page.evaluate(() => [...document.querySelectorAll("#numbers-rows .numbers-row:not([hidden])")]
  .map((row) => [...row.children].map((cell) => cell.textContent)));
// Every row of the table, scrolled through a screenful at a time.
async function allRows(page) {
  const rows = new Map();
  for (;;) {
    for (const row of await drawnRows(page)) rows.set(Number(row[0]), row);
    const more = await page.evaluate(() => {
      const s = document.getElementById("numbers-scroller");
      if (s.scrollTop + s.clientHeight >= s.scrollHeight) return false;
      s.scrollTop += s.clientHeight - 48;
      return true;
    });
    if (!more) break;
    await page.evaluate(() => new Promise((resolve) => requestAnimationFrame(() => requestAnimationFrame(resolve))));
  }
  return [...rows.values()];
}
async function choose(page, choices) {
  await page.evaluate((choices) => {
    for (const [id, value] of Object.entries(choices)) {
      const field = document.getElementById("numbers-" + id);
      if (field.type === "checkbox") field.checked = value;
      else field.value = value;
      field.dispatchEvent(new Event(field.tagName === "INPUT" && field.type !== "checkbox" ? "input" : "change"));
    }
  }, choices);
  await page.waitForTimeout(300);  // typed fields apply once typing pauses
  await settled(page);
}
// The command line's rows as the table lays them out.
const cliCells = (rows, { exact = false, both = false } = {}) => rows.map((r) => [String(r.index),
  r.nibble ? `${r.offset}.${r.nibble === "first" ? 0 : 1}` : String(r.offset), r.hex, r.class, r.shortest,
  ...(exact ? [r.exact] : []), ...(both ? [`${r.big_endian.hex} ${r.big_endian.class} ${r.big_endian.shortest}`] : [])]);

describe("many numbers", () => {
  it("shows the command line's rows and summary for raw bytes, in every order and with every digit", async () => {
    const upload = file("values.bin", binary32Bytes(300));
    const page = await openNumbers((p) => setFile(p, upload));
    for (const [choices, args, shape] of [
      [{}, [], {}],
      [{ order: "both", exact: true }, ["--byte-order", "both", "--exact"], { exact: true, both: true }],
      [{ order: "big", exact: false, offset: "3", stride: "6", count: "40" },
       ["--byte-order", "big", "--offset", "3", "--stride", "6", "--count", "40"], {}],
      [{ order: "", offset: "", stride: "", count: "", filter: "subnormal" }, ["--filter", "subnormal"], {}],
    ]) {
      await choose(page, choices);
      const expected = jsonLines(cli(["--json", "dump", "--format", "binary32", ...args, "values.bin"]).out)
        .filter((r) => r.index !== undefined);
      assert.ok(expected.length > 0);
      const shown = await allRows(page);
      // With a filter the table counts the rows kept; the cells still name each element's index.
      assert.deepEqual(shown, cliCells(expected, shape), JSON.stringify(choices));
    }
    // The summary, under the command line's labels.
    const summary = cli(["dump", "--format", "binary32", "--filter", "subnormal", "--summary", "values.bin"]).out;
    const shownSummary = await page.evaluate(() => [...document.querySelectorAll("#numbers-summary tr")]
      .map((row) => `${row.cells[0].textContent}: ${row.cells[1].textContent}`));
    const expected = summary.split("\n").filter((line) => line.includes(":")).map((line) => line.replace(/:\s+/, ": "));
    assert.deepEqual(shownSummary.map((line) => line.replace(/,(?=\d{3})/g, "")), expected);
    assert.deepEqual(page.errors, []);
    await page.context().close();
  });

  it("lists a safetensors file, its names as text, and shows a tensor's rows and quantisation report", async () => {
    const hostileName = `<img src=x onerror="document.body.dataset.owned=1">w`;
    const bf16 = new Uint16Array([0x3F80, 0xC020, 0x7F80, 0x0001, 0x4049, 0xFFC1]);
    const upload = file("model.safetensors", safetensors([
      { name: "bias", dtype: "BF16", shape: [6], bytes: new Uint8Array(bf16.buffer) },
      { name: hostileName, dtype: "F32", shape: [4, 16], bytes: binary32Bytes(64, 3) },
    ], { "<b>note</b>": "<script>document.body.dataset.owned=2</script>" }));
    const page = await openNumbers((p) => setFile(p, upload));
    const listed = await page.evaluate(() => [...document.querySelectorAll("#numbers-listing tbody tr")]
      .map((row) => row.cells[0].textContent));
    const cliListing = JSON.parse(cli(["--json", "tensors", "model.safetensors"]).out);
    assert.deepEqual(listed, cliListing.tensors.map((t) => t.name));
    assert.ok(listed.includes(hostileName));
    const owned = await page.evaluate(() => ({ owned: document.body.dataset.owned ?? null,
                                                images: document.querySelectorAll("main img").length }));
    assert.deepEqual(owned, { owned: null, images: 0 });
    for (const [at, tensor] of cliListing.tensors.entries()) {
      await choose(page, { tensor: String(at) });
      const expected = jsonLines(cli(["--json", "dump", "--tensor", tensor.name, "model.safetensors"]).out);
      assert.deepEqual(await allRows(page), cliCells(expected), tensor.name);
    }
    // The report's figures as the command line writes them, and the engine's picture as SVG.
    await choose(page, { target: "e4m3fn", rounding: "toward-zero", overflow: "saturate" });
    const report = await page.evaluate(() => [...document.querySelectorAll("#numbers-report tr")]
      .map((row) => `${row.cells[0].textContent}: ${row.cells[1].textContent}`));
    const cliReport = cli(["quantize", "--tensor", hostileName, "--to", "e4m3fn", "--rounding", "toward-zero",
                           "--overflow", "saturate", "model.safetensors"]).out;
    assert.deepEqual(report, cliReport.split("\n").slice(1).filter((line) => line).map((line) => line.replace(/:\s+/, ": ")));
    const svg = await page.evaluate(() => {
      const picture = document.querySelector("#numbers-histogram > svg");
      return picture && picture.namespaceURI === "http://www.w3.org/2000/svg" && picture.querySelectorAll("rect").length > 0;
    });
    assert.equal(svg, true);
    assert.deepEqual(page.dialogs, []);
    assert.deepEqual(page.errors, []);
    await page.context().close();
  });

  it("makes a bounded number of rows for a million and shows the last one at the end", async () => {
    const upload = file("million.bin", binary32Bytes(1_000_000));
    const page = await openNumbers((p) => setFile(p, upload));
    const counted = async () => page.evaluate(() => document.querySelectorAll("#numbers-rows .numbers-row").length);
    assert.ok(await counted() <= 60, `${await counted()} rows made`);
    await page.evaluate(() => { const s = document.getElementById("numbers-scroller"); s.scrollTop = s.scrollHeight; });
    await page.evaluate(() => new Promise((resolve) => requestAnimationFrame(() => requestAnimationFrame(resolve))));
    const rows = await drawnRows(page);
    const last = jsonLines(cli(["--json", "dump", "--format", "binary32", "--offset", String(4 * 999_999), "million.bin"]).out)[0];
    assert.deepEqual(rows.at(-1), cliCells([{ ...last, index: 999_999, offset: 4 * 999_999 }])[0]);
    // In sight: the last row lies within the box, above its bottom edge.
    const inSight = await page.evaluate(() => {
      const box = document.getElementById("numbers-scroller").getBoundingClientRect();
      const rows = [...document.querySelectorAll("#numbers-rows .numbers-row:not([hidden])")];
      const last = rows.at(-1).getBoundingClientRect();
      return last.top >= box.top && last.bottom <= box.bottom + 0.5;
    });
    assert.ok(inSight);
    assert.ok(await counted() <= 60);
    await page.context().close();
  });

  it("keeps the choices in the address, never the data, and applies them to the next file opened", async () => {
    const upload = file("secret.bin", binary32Bytes(64, 11));
    const page = await openNumbers((p) => setFile(p, upload));
    await choose(page, { format: "bfloat16", order: "big", filter: "normal", offset: "2" });
    await page.waitForFunction(() => location.hash.includes("filter="));
    const fields = Object.fromEntries(new URLSearchParams(new URL(page.url()).hash.slice(1)));
    assert.deepEqual(fields, { view: "numbers", type: "bfloat16", order: "big", offset: "2", filter: "normal" });
    const again = await openNumbers(null, "#" + new URL(page.url()).hash.slice(1));
    await setFile(again, upload);
    const expected = jsonLines(cli(["--json", "dump", "--format", "bfloat16", "--byte-order", "big", "--offset", "2",
                                    "--filter", "normal", "secret.bin"]).out);
    assert.deepEqual(await allRows(again), cliCells(expected));
    await page.context().close();
    await again.context().close();
  });

  it("gives the engine's words for hostile files and faulty dumps", async () => {
    const claimed = Buffer.alloc(8);
    claimed.writeBigUInt64LE(1n << 60n);
    const cases = [
      file("truncated.safetensors", Buffer.concat([Buffer.from([100, 0, 0, 0, 0, 0, 0, 0]), Buffer.from('{"w":{"dtype":"F32"')])),
      file("huge.safetensors", Buffer.concat([claimed, Buffer.from('{"w": {}}')])),
      file("huge.gguf", Buffer.concat([Buffer.from("GGUF"), Buffer.from([3, 0, 0, 0]), Buffer.from([255, 255, 255, 255, 255, 255, 255, 127]), Buffer.alloc(8)])),
    ];
    const page = await openNumbers(null);
    for (const upload of cases) {
      await setFile(page, upload);
      const message = await page.evaluate(() => document.getElementById("numbers-error").textContent);
      const run = cli(["tensors", upload.name]);
      assert.notEqual(run.status, 0);
      assert.equal(message, run.err.trim().replace(/^tavolix-cli: /, ""), upload.name);
    }
    // A dump pasted: how it was read, and each faulty line by its number.
    const dump = "00000000: 0000 803f 0000 0040 0000 c07f 0000 0000  ...?...@........\nnot a line\n" +
                 "00000010: cdcc cc3d                                ...=\n";
    await page.evaluate(() => { document.getElementById("numbers-paste-box").open = true; });
    await page.fill("#numbers-paste", dump);
    await page.click("#numbers-paste-read");
    await settled(page);
    const run = cli(["--json", "dump", "--format", "binary32"], dump);
    const [said] = jsonLines(run.out).filter((line) => line.said);
    const shown = await page.evaluate(() => ({ source: document.getElementById("numbers-source").textContent,
      faults: [...document.querySelectorAll("#numbers-faults li")].map((li) => li.textContent) }));
    assert.equal(shown.source, said.said);
    assert.match(shown.source, /^read as xxd output, 20 bytes$/);
    assert.deepEqual(shown.faults, said.faults.map((f) => `line ${f.line}: ${f.reason}: ${f.text}`));
    assert.deepEqual(await allRows(page), cliCells(jsonLines(run.out).filter((r) => r.index !== undefined)));
    assert.deepEqual(page.errors, []);
    await page.context().close();
  });

  it("opens the inspector on a row's pattern in its format", async () => {
    const upload = file("values.bin", binary32Bytes(300));
    const page = await openNumbers((p) => setFile(p, upload));
    // The row of 1 (index 4), as drawn.
    const row = "#numbers-rows .numbers-row:nth-child(5)";
    assert.deepEqual((await drawnRows(page))[4].slice(0, 3), ["4", "16", "3F800000"]);
    await page.click(row);
    await page.waitForFunction(() => !document.getElementById("view-inspect").hidden);
    const inspected = await page.evaluate(() => ({
      text: document.getElementById("inspect-text").value, format: document.getElementById("inspect-format").value,
      hex: document.querySelector('#inspect-items tr[data-key="hex"] samp')?.textContent,
    }));
    assert.deepEqual(inspected, { text: "3F800000", format: "binary32", hex: "3F800000" });
    await page.context().close();
  });
});
