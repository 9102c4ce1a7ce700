// Makes the one self-contained page: the template with its style, its
// scripts, the engine's ES module and the WebAssembly module (as base64)
// inlined, and a content security policy that lets run only that script and
// that module.
// Usage: node bundle.mjs MODULE.wasm ENGINE.mjs PAGE_DIR OUT.html
import { createHash } from "node:crypto";
import { readFileSync, writeFileSync } from "node:fs";
import { join } from "node:path";

const [modulePath, enginePath, pageDir, outPath] = process.argv.slice(2);
if (!outPath) {
  console.error("usage: node bundle.mjs MODULE.wasm ENGINE.mjs PAGE_DIR OUT.html");
  process.exit(2);
}

// In the order they depend on each other, after the engine.
const kScripts = ["main_view.js", "codes_view.js", "inspector_view.js", "numbers_view.js", "page.js"];
const read = (name) => readFileSync(join(pageDir, name), "utf8");
// Replaced by splitting, so that no '$' in a text is taken for a pattern.
const put = (text, hole, value) => {
  if (!text.includes(hole)) throw new Error("no " + hole + " to fill");
  return text.split(hole).join(value);
};

// The ES module as one object of the classic script: its exported
// declarations become the object's members. It imports nothing.
function moduleObject(name, source) {
  const exported = [];
  const body = source.replace(/^export (async function|function|const|let|class) (\w+)/gm, (_, kind, id) => {
    exported.push(id);
    return `${kind} ${id}`;
  });
  if (/^\s*(import|export)\b/m.test(body)) throw new Error(`${name}: only exported declarations can be inlined`);
  return `const ${name} = (() => {\n${body}\nreturn { ${exported.join(", ")} };\n})();\n`;
}

const base64 = readFileSync(modulePath).toString("base64");
const script = put('"use strict";\n' + moduleObject("Engine", readFileSync(enginePath, "utf8")) +
                   kScripts.map(read).join("\n"), "@WASM_BASE64@", base64);
if (script.includes("</script")) throw new Error("a script may not hold </script");
const scriptHash = createHash("sha256").update(script, "utf8").digest("base64");
const policy = [
  "default-src 'none'",
  `script-src 'sha256-${scriptHash}' 'wasm-unsafe-eval'`,
  "style-src 'unsafe-inline'",
  "base-uri 'none'",
  "form-action 'none'",
].join("; ");

let page = read("index.html");
page = put(page, "@CONTENT_SECURITY_POLICY@", policy);
page = put(page, "@STYLE@", read("page.css"));
page = put(page, "@SCRIPT@", script);
writeFileSync(outPath, page);
console.log(`${outPath}: ${page.length} bytes`);
