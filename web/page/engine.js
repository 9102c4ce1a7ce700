// The engine, compiled to WebAssembly and embedded in the page as base64.
// Every number is read, computed and written in there; this file only moves
// texts across: a request of NUL-separated texts in, the answer's text out.
const Engine = (() => {
  const kModule = "@WASM_BASE64@";
  const encoder = new TextEncoder();
  const decoder = new TextDecoder();
  let wasm = null;

  async function load() {
    const binary = atob(kModule);
    const bytes = new Uint8Array(binary.length);
    for (let i = 0; i < binary.length; ++i) bytes[i] = binary.charCodeAt(i);
    const { instance } = await WebAssembly.instantiate(bytes, {});
    wasm = instance.exports;
    wasm._initialize();
  }

  function textAt(pointer, size) {
    return decoder.decode(new Uint8Array(wasm.memory.buffer, pointer, size));
  }

  // The texts of a request cannot hold the separator itself; a text with a
  // NUL in it is no number of any kind, and the callers treat it as rejected.
  function request(texts) {
    const bytes = encoder.encode(texts.join("\0"));
    const pointer = wasm.tavolix_request(bytes.length);
    new Uint8Array(wasm.memory.buffer, pointer, bytes.length).set(bytes);
    const status = wasm.tavolix_answer();
    return {
      status,
      text: textAt(wasm.tavolix_answer_text(), wasm.tavolix_answer_size()),
      error: textAt(wasm.tavolix_error_text(), wasm.tavolix_error_size()),
    };
  }

  const holdsNul = (text) => text.includes("\0");

  // tavolix-cli --json ARGS -- TEXT: its exit status, its one JSON object,
  // and its message for a rejected text or a choice it refuses (status 2).
  function convert(args, text) {
    if (holdsNul(text)) return { status: 1, result: { accepted: false }, error: "not a number: it holds a NUL character" };
    const answer = request(["run", "--json", ...args, "--", text]);
    const line = answer.text.split("\n")[0];
    const result = line ? JSON.parse(line) : { accepted: false };
    const error = answer.error.replace(/^tavolix-cli: /, "").replace(/ \(try 'tavolix-cli --help'\)/, "").trim();
    return { status: answer.status, result, error };
  }

  // The pattern's bits and fields, or null.
  function bits(format, hex) {
    const answer = request(["bits", format, hex]);
    return answer.status === 0 ? JSON.parse(answer.text) : null;
  }

  // The format's hex digits with bit `index` (0 = the sign) flipped.
  function flip(format, hex, index) {
    const answer = request(["flip", format, hex, String(index)]);
    return answer.status === 0 ? answer.text : null;
  }

  return { load, convert, bits, flip };
})();
