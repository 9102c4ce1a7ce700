// The engine compiled to WebAssembly (tavolix.wasm), as an ES module for the
// page and for node alike. Every number is read, computed and written in the
// module; these functions only carry texts across: a request of
// NUL-separated texts in, the answer's text (mostly JSON) out.
//
//   import * as Tavolix from "./tavolix.mjs";
//   await Tavolix.load(readFileSync("tavolix.wasm"));
//   Tavolix.inspect({ text: "0.1", format: "binary32" }).items;
//
// The page inlines this file (web/tools/bundle.mjs) as the object `Engine`.

/**
 * One thing an inspection shows, in the engine's order and words.
 * @typedef {object} Item
 * @property {string} key        stable; the key of `tavolix-cli --json inspect`
 * @property {string} label      the engine's label
 * @property {string} group      input, pattern, value, error, neighbours or code
 * @property {string} group_title the group's title, as every face shows it: "Pattern", ...
 * @property {string} text       as shown; shortened where the whole runs long
 * @property {string} [exact]    the whole text, where `text` is shortened
 * @property {string} [digits]   how many digits `exact` holds
 * @property {string|number|boolean|null} [value]  the command line's JSON value, where it is not the whole text
 * @property {boolean} [for_people]  false: an item for machines only
 */

/**
 * @typedef {object} Choice
 * @property {string} name   the value a request takes ("" for the default)
 * @property {string} shown  the words for people
 */

/**
 * @typedef {object} Choices
 * @property {Choice[]} formats   the processors' six
 * @property {{name: string, title: string, formats: Choice[]}[]} groups  every preset, group by group
 * @property {Choice[]} roundings  the rounding directions, the default first
 * @property {Choice[]} overflows
 * @property {Choice[]} dialects
 * @property {string} default_dialect
 * @property {Choice[]} orders  the first ("") the dialect's own order
 */

/**
 * @typedef {object} Inspection
 * @property {true} accepted
 * @property {string} format          the format shown, by its canonical name
 * @property {string} pattern_format  the format whose hex digits the text was read as
 * @property {string} read_as         hex, hex-float, decimal or C literal
 * @property {string} hex             the pattern shown
 * @property {Item[]} items
 * @property {string} bits            the pattern's bits, the sign's first
 * @property {{name: string, bits: number}[]} fields
 * @property {{label: string, note_label: string, dialect: string, order: string, own_order: string, lines: string[], notes: string[]}} lines
 *   `own_order`: the byte order chooser's first entry, the dialect's own order named
 * @property {{columns: string[], groups: {name: string, title: string}[], rows: {format: string, group: string|null, chosen: boolean, cells: string[], exact: string[], digits: string[]}[]}} [formats]
 * @property {Codes} [codes]
 */

/**
 * Every code of a format of at most 8 bits, or why a wider one has none.
 * @typedef {object} Codes
 * @property {number|null} [chosen]  the row of the code inspected (the code, below a container's padding), or null where none is
 * @property {string[]} [columns]    not where only the code inspected was asked for
 * @property {{cells: string[], exact_value?: string, input: string, chosen?: true}[]} [rows]
 *   `input`: the text that inspects the code; `chosen`: the code inspected
 * @property {string} [none]
 */

/**
 * @typedef {object} Refusal
 * @property {false} accepted
 * @property {{code: string, message: string}} error  bad_request for a request not understood (a format name the engine does not take)
 * @property {Codes} [codes]  where asked for and the format was taken
 */

/**
 * @typedef {object} InspectRequest
 * @property {string} text
 * @property {string} [format]         a preset's name or alias (binary64, the default; e4m3fn...) or a description (e4m3,bias=8)
 * @property {string} [rounding]       nearest-even (default), nearest-away, toward-zero, up, down
 * @property {string} [overflow]       format (default) or saturate
 * @property {"any"|"hex"|"dec"} [read]  by the text's look (default), or pinned
 * @property {string} [patternFormat]  the format whose hex digits the text is (default: format)
 * @property {string} [dialect]        of the data lines ("": the engine's default)
 * @property {string} [order]          big or little ("": the dialect's own)
 * @property {string} [separator]      "." (default) or ",": of the main window's texts
 * @property {boolean} [allFormats]    with the table of every format
 * @property {boolean|"chosen"} [codes]  with the table of every code; "chosen": only which code is inspected
 */

const encoder = new TextEncoder();
const decoder = new TextDecoder();
let wasm = null;

/**
 * Starts the module: tavolix.wasm's bytes.
 * @param {BufferSource} bytes
 */
// The command line's file functions are linked in with it (the command
// that writes an SVG file, the one that opens files), though the page never
// calls them: each WASI call they might make answers "not supported", and
// the C library's start, which asks for the folders it may open, hears
// there are none.
const kNotSupported = 52;  // WASI's ENOSYS
const kNoSuchDescriptor = 8;  // EBADF: past the last folder given
const wasiStandIn = new Proxy({}, {
  get: (_, name) => name === "proc_exit" ? (code) => { throw new Error(`the module exited with status ${code}`); }
                    : name === "fd_prestat_get" ? () => kNoSuchDescriptor : () => kNotSupported,
});

export async function load(bytes) {
  const { instance } = await WebAssembly.instantiate(bytes, { wasi_snapshot_preview1: wasiStandIn });
  wasm = instance.exports;
  wasm._initialize();
}

function textAt(pointer, size) {
  return decoder.decode(new Uint8Array(wasm.memory.buffer, pointer, size));
}

// A request's texts are separated by NULs: a value holding one would give the
// module other texts than those passed, and is refused here. Of `named`
// ([name, value] pairs), the first that holds one, or undefined.
function firstHoldingNul(named) {
  return named.find(([, value]) => String(value).includes("\0"));
}
const nulMessage = ([name, value]) => `${name} holds a NUL character: ${JSON.stringify(String(value))}`;

// The request's bytes in, the module's status and texts out.
function ask(request) {
  const bytes = encoder.encode(request);
  const pointer = wasm.tavolix_request(bytes.length);
  new Uint8Array(wasm.memory.buffer, pointer, bytes.length).set(bytes);
  const status = wasm.tavolix_answer();
  return {
    status,
    text: textAt(wasm.tavolix_answer_text(), wasm.tavolix_answer_size()),
    error: textAt(wasm.tavolix_error_text(), wasm.tavolix_error_size()),
  };
}

/**
 * Everything about one number in one format, or why its text was not read.
 * @param {InspectRequest} request
 * @returns {Inspection|Refusal}
 */
export function inspect({ text, format = "binary64", rounding = "nearest-even", overflow = "format", read = "any",
                          patternFormat = "", dialect = "", order = "", separator = ".", allFormats = false,
                          codes = false }) {
  // A value is the whole of its field (the text, last, may hold anything).
  const wrong = firstHoldingNul(Object.entries({ format, rounding, overflow, read, patternFormat, dialect, order,
                                                 separator }));
  if (wrong) return { accepted: false, error: { code: "bad_request", message: nulMessage(wrong) } };
  const fields = ["inspect", "format=" + format, "rounding=" + rounding, "overflow=" + overflow, "read=" + read,
                  "pattern_format=" + patternFormat, "dialect=" + dialect, "order=" + order,
                  "separator=" + separator, "all_formats=" + (allFormats ? "1" : "0"), "codes=" + (codes === "chosen" ? codes : codes ? "1" : "0"),
                  "text=" + text];  // last: the text may hold anything
  return JSON.parse(ask(fields.join("\0")).text);
}

/**
 * What the inspector's choosers offer, before any inspection.
 * @returns {Choices}
 */
export function choices() {
  return JSON.parse(ask("choices").text);
}

/**
 * `tavolix-cli --json ARGS -- TEXT`: its exit status, its one JSON object (or
 * the text it writes for people, as for --help) and what it wrote to standard
 * error. A text holding a NUL is no number; an
 * argument holding one is a usage error (status 2), as no command line has.
 * @param {string[]} args
 * @param {string} text
 * @returns {{status: number, result: object|string, error: string}}
 */
export function convert(args, text) {
  if (text.includes("\0")) return { status: 1, result: { accepted: false }, error: "" };
  const wrong = firstHoldingNul(args.map((arg, i) => [`argument ${i + 1}`, arg]));
  if (wrong) return { status: 2, result: { accepted: false }, error: `tavolix-cli: ${nulMessage(wrong)}\n` };
  const answer = ask(["run", "--json", ...args, "--", text].join("\0"));
  // Its JSON lines, or a text for people where it writes one (--help, --version).
  const line = answer.text.split("\n")[0];
  const result = line.startsWith("{") ? JSON.parse(line) : line ? answer.text : { accepted: false };
  return { status: answer.status, result, error: answer.error };
}

/**
 * The pattern's bits and fields, or null for what is not the format's pattern.
 * @param {string} format
 * @param {string} hex
 * @returns {{bits: string, fields: {name: string, bits: number}[]}|null}
 */
export function bits(format, hex) {
  const answer = ask(["bits", format, hex].join("\0"));
  return answer.status === 0 ? JSON.parse(answer.text) : null;
}

/**
 * The pattern with bit `index` (0 = the most significant) flipped, as the text that reads back as it
 * ("0x" first in formats of one or two hex digits), or null.
 * @param {string} format
 * @param {string} hex
 * @param {number} index
 * @returns {string|null}
 */
export function flip(format, hex, index) {
  const answer = ask(["flip", format, hex, String(index)].join("\0"));
  return answer.status === 0 ? answer.text : null;
}

// ---- Many numbers: a whole buffer held in the module ------------------------------
// The bytes are copied into the module's memory once; every answer after
// that is about a screenful of them (buffer_request.hpp says what each holds).

// A buffer request's JSON answer, with its status beside it.
function askBuffer(texts) {
  const answer = ask(texts.join("\0"));
  const result = JSON.parse(answer.text);
  result.status = answer.status;
  return result;
}

/**
 * Puts a file's bytes in the module and lists them: a tensor file's tensors
 * and metadata, or raw bytes. A file beyond what the module holds (1 GiB),
 * or a tensor file whose header is wrong, gives `error` in the engine's words.
 * @param {Uint8Array} bytes
 * @returns {{kind: string, bytes: number, tensors: object[], metadata: object[], error?: string}}
 */
export function openBuffer(bytes) {
  const pointer = wasm.tavolix_buffer_room(bytes.length);
  if (pointer === 0) {
    return { kind: "none", bytes: bytes.length, tensors: [], metadata: [],
             error: textAt(wasm.tavolix_answer_text(), wasm.tavolix_answer_size()) };
  }
  // After the room was made: the memory may have grown, and its old view gone.
  new Uint8Array(wasm.memory.buffer, pointer, bytes.length).set(bytes);
  return askBuffer(["buffer_list"]);
}

/**
 * Why the module cannot hold a file of `size` bytes (beyond 1 GiB, or more
 * than its memory takes), or "" where it can: asked before a large file is
 * read at all.
 * @param {number} size
 * @returns {string}
 */
export function bufferRefusal(size) {
  const pointer = wasm.tavolix_buffer_room(size);
  return pointer === 0 ? textAt(wasm.tavolix_answer_text(), wasm.tavolix_answer_size()) : "";
}

/**
 * Reads a dump pasted as text (xxd, hexdump, od, GDB, C and Python arrays,
 * plain hex) into the module, as raw bytes: how it was read, and each line
 * that fits no shape.
 * @param {string} text
 * @param {"little"|"big"} [order]  of the words the dump shows
 * @returns {{read_as: string, said: string, bytes: number, faulty_lines: number, faults: {line: number, text: string, reason: string}[]}}
 */
export function pasteBuffer(text, order = "little") {
  return askBuffer(["buffer_paste", order, text]);
}

/** The element types beyond the float presets: integers and block layouts. */
export function bufferTypes() {
  return askBuffer(["buffer_types"]);
}

/**
 * Chooses the elements shown. Keys: tensor (its place in the listing, or
 * omitted for the raw bytes), format, order, nibble, offset, stride, count,
 * filter, exact; a value holding a NUL is refused.
 * @param {Record<string, string|number|boolean|undefined>} choices
 */
export function viewBuffer(choices) {
  const fields = Object.entries(choices).filter(([, value]) => value !== undefined && value !== "")
    .map(([key, value]) => [key, typeof value === "boolean" ? (value ? "1" : "0") : String(value)]);
  const wrong = firstHoldingNul(fields);
  if (wrong) return { error: nulMessage(wrong), status: 2 };
  return askBuffer(["buffer_view", ...fields.map(([key, value]) => `${key}=${value}`)]);
}

/** Scans `n` more elements of the view (its filter and summary): {done, scanned, total, kept, summary?}. */
export function scanBuffer(n) {
  return askBuffer(["buffer_scan", String(n)]);
}

/** The rows [first, first + n) of those the view keeps, as `tavolix-cli --json dump` gives them. */
export function bufferRows(first, n) {
  return askBuffer(["buffer_rows", String(first), String(n)]).rows;
}

/** Begins the quantisation report over the view's elements: {target, rounding, overflow}. */
export function beginQuantize({ target, rounding = "nearest-even", overflow = "format" }) {
  const wrong = firstHoldingNul(Object.entries({ target, rounding, overflow }));
  if (wrong) return { error: nulMessage(wrong), status: 2 };
  return askBuffer(["buffer_quantize", "target=" + target, "rounding=" + rounding, "overflow=" + overflow]);
}

/** Adds `n` more elements to the report: {done, added, total, report?, svg?}. */
export function stepQuantize(n) {
  return askBuffer(["buffer_quantize_step", String(n)]);
}
