// Serves the built page on localhost for a look: the one file, at / and at
// its own name, and nothing else (no path from the address reaches the disk).
// Usage: node serve.mjs PAGE.html [PORT]
import { createServer } from "node:http";
import { readFileSync } from "node:fs";

const [pagePath, port = "8080"] = process.argv.slice(2);
if (!pagePath) {
  console.error("usage: node serve.mjs PAGE.html [PORT]");
  process.exit(2);
}
const page = readFileSync(pagePath);
createServer((request, response) => {
  const path = new URL(request.url, "http://localhost").pathname;
  if (path !== "/" && path !== "/tavolix.html") {
    response.writeHead(404, { "content-type": "text/plain" }).end("not found\n");
    return;
  }
  response.writeHead(200, { "content-type": "text/html; charset=utf-8" }).end(page);
}).listen(Number(port), "127.0.0.1", () => {
  console.log(`Tavolix page: http://localhost:${port}/  (Ctrl+C ends it)`);
});
