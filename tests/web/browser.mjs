// Debian's Chromium, headless, driven over the DevTools protocol by
// playwright-core; the flags keep it off the network this machine does not have.
import { createRequire } from "node:module";
import { pathToFileURL } from "node:url";
import { resolve } from "node:path";

// The driver is installed beside the page's build step, in web/node_modules
// (web/package.json), where an import from here would not look for it.
const { chromium } = createRequire(new URL("../../web/package.json", import.meta.url))("playwright-core");

export const kChromium = process.env.TAVOLIX_CHROMIUM || "/usr/bin/chromium";

export async function launch() {
  return chromium.launch({
    executablePath: kChromium,
    headless: true,
    args: ["--no-sandbox", "--disable-gpu", "--disable-quic", "--no-first-run", "--disable-background-networking",
           "--disable-component-update", "--disable-sync"],
  });
}

export function pageUrl(path, fragment = "") {
  return pathToFileURL(resolve(path)).href + fragment;
}

// A new page on the file, ready for typing: the module loaded and started.
// A base address (such as a local server's) in place of the file's own.
export async function openPage(browser, path, { fragment = "", width = 1000, height = 900, scheme = "light", locale = "en-US", base = "" } = {}) {
  const context = await browser.newContext({ viewport: { width, height }, colorScheme: scheme, locale });
  const page = await context.newPage();
  const errors = [];
  page.on("pageerror", (error) => errors.push(error.message));
  page.on("console", (message) => { if (message.type() === "error") errors.push(message.text()); });
  await page.goto(base ? base + fragment : pageUrl(path, fragment));
  await page.waitForSelector("body[data-ready=true]");
  page.errors = errors;
  return page;
}

// How many live regions the browser hands screen readers: the nodes of its
// accessibility tree that say what changes in them, other than "off".
export async function liveRegions(page) {
  const cdp = await page.context().newCDPSession(page);
  const { nodes } = await cdp.send("Accessibility.getFullAXTree");
  await cdp.detach();
  return nodes.filter((node) => (node.properties ?? []).some((p) => p.name === "live" && p.value.value !== "off")).length;
}

// The focused element, as a person tabbing hears it: its name where it has
// one of its own, else its id; "footer" once there.
export async function focusedName(page) {
  return page.evaluate(() => {
    const focused = document.activeElement;
    return focused.closest("footer") ? "footer" : focused.getAttribute("aria-label") ?? focused.id;
  });
}

// The native command line's JSON for one text: what the page must show.
import { execFileSync } from "node:child_process";
export const kCli = process.env.TAVOLIX_CLI || "tavolix-cli";
export function cliJson(args, text) {
  let out;
  try {
    out = execFileSync(kCli, ["--json", ...args, "--", text],
                        { encoding: "utf8", maxBuffer: 64 << 20, stdio: ["ignore", "pipe", "ignore"] });
  } catch (error) {
    out = error.stdout;  // exit status 1: rejected, still one JSON line
  }
  return JSON.parse(out.split("\n")[0]);
}

export const kPagePath = process.env.TAVOLIX_PAGE || "build/web/tavolix.html";

// What the converter shows: each result's text, or null while hidden, and
// whether each field's text is taken.
export async function converterState(page) {
  return page.evaluate(() => {
    const shown = (id) => { const e = document.getElementById(id); return e.hidden ? null : e.textContent; };
    const field = (id) => ({ text: document.getElementById(id).value,
                             rejected: document.getElementById(id).classList.contains("rejected") });
    return {
      hex: field("Edit_IEEE"), dec: field("Edit_DEC"),
      opisIEEEhex: shown("opisIEEEhex"), opisIEEEdec: shown("opisIEEEdec"),
      value: shown("Edit_wynikIEEEtoDEC"), swapped: shown("Edit_wynikIEEEtoDECkropa"),
      opisDEC: shown("opisDEC"), digits: shown("Edit_decTOieee"), line: shown("EditforPROGS"),
    };
  });
}

// The address once the page has written its fragment (it waits for a pause in typing).
export async function addressMatching(page, pattern) {
  await page.waitForFunction((source) => new RegExp(source).test(location.href), pattern.source);
  return page.url();
}

// ---- The inspector ------------------------------------------------------------
import { spawnSync } from "node:child_process";

// `tavolix-cli ARGS` over the inputs, one a line on its standard input.
function cliOver(args, inputs) {
  const run = spawnSync(kCli, args, { input: inputs.join("\n") + "\n", encoding: "utf8", maxBuffer: 1 << 28 });
  if (run.status !== 0 && run.status !== 1) throw new Error(`tavolix-cli ${args.join(" ")}: status ${run.status} ${run.stderr}`);
  return run.stdout;
}

// `tavolix-cli inspect`'s report for people, for each input it accepts (the
// inputs it refuses leave none): its rows of a label and a text, in order,
// a data line's continuation joining its row.
export function cliReports(args, inputs) {
  return cliOver([...args, "inspect"], inputs).split("\n\n").filter((block) => block.trim() !== "").map((block) => {
    const lines = block.split("\n").filter((line) => line !== "");
    // Where the texts start: past the longest label, as the second row shows.
    const column = lines[1].length - lines[1].slice(lines[1].indexOf(":") + 1).trimStart().length;
    const rows = [];
    for (const line of lines) {
      if (line.startsWith(" ".repeat(column))) rows[rows.length - 1].push(line.slice(column));
      else rows.push([line.slice(0, line.indexOf(":")), line.slice(column)]);
    }
    return rows;
  });
}

// `tavolix-cli inspect --all-formats`'s tables for people, for each input it
// accepts: the rows of cells under the header, each group's title a row of
// one cell (the blank lines between the groups left out).
export function cliFormatTables(args, inputs) {
  const tables = [];
  let table = null;
  for (const line of cliOver([...args, "--all-formats", "inspect"], inputs).split("\n")) {
    if (line.startsWith("Format ")) tables.push(table = []);
    else if (line.startsWith("Input:")) table = null;
    else if (table && line !== "") table.push(line.split(/ {2,}/));
  }
  return tables;
}

// What the inspector shows: its rows (key, label, text shown, text copied),
// the reading under the field, the data lines, notes, bits and every format.
export async function inspectorShown(page) {
  return (await inspectorStates(page, [null]))[0];
}

// The table of every format in sight, where the page fills it with every
// keystroke (out of sight, it waits for the browser to be idle): scrolled to,
// and the page's notice of it awaited.
export async function formatsInSight(page) {
  await page.evaluate(() => document.getElementById("all-formats").scrollIntoView());
  await page.evaluate(() => new Promise((resolve) => requestAnimationFrame(() => requestAnimationFrame(resolve))));
  await page.waitForFunction(() => document.getElementById("all-formats").getAttribute("aria-busy") !== "true" ||
                                   document.getElementById("inspect-results").hidden);
}

// The same after each of `sets`, in one go: its choosers and text set, and
// the text's input event sent, as typing sends it.
export async function inspectorStates(page, sets) {
  await formatsInSight(page);
  return page.evaluate((sets) => {
    const $ = (id) => document.getElementById(id);
    const shownText = (cell) => cell.querySelector("samp").textContent;
    const copied = (cell) => cell.querySelector("button.copy")?.copyText;
    const formatCells = (text) => [...$("all-formats").querySelectorAll("tbody tr")].map((row) => [...row.cells]
      .map((cell) => (cell.querySelector("samp") ? text(cell) : cell.textContent)));
    return sets.map((set) => {
      if (set) {
        for (const [name, value] of Object.entries(set.choices)) $("inspect-" + name).value = value;
        $("inspect-text").value = set.text;
        $("inspect-text").dispatchEvent(new Event("input", { bubbles: true }));
      }
      return {
        shown: !$("inspect-results").hidden,
        rejected: $("inspect-text").classList.contains("rejected"),
        error: $("inspect-error").hidden ? null : $("inspect-error").textContent,
        reading: $("inspect-reading").hidden ? null : $("inspect-reading").textContent,
        read: $("inspect-read").value,
        rows: [...document.querySelectorAll("#inspect-items tr[data-key]:not([hidden])")].map((row) => ({
          key: row.dataset.key, label: row.cells[0].textContent, text: shownText(row.cells[1]), whole: copied(row.cells[2]),
        })),
        lines: [...$("inspect-lines").rows].map((row) => shownText(row.cells[0])),
        notes: [...$("inspect-notes").children].map((note) => note.textContent),
        bits: [...document.querySelectorAll("#bits .bit")].map((bit) => getComputedStyle(bit, "::after").content.replaceAll('"', "")).join(""),
        formats: formatCells(shownText),
        formatsWhole: formatCells(copied),
        height: document.documentElement.scrollHeight,
      };
    });
  }, sets);
}

// What the inspector must show for a text the command line accepts, from
// its JSON (`json`), its reports for people, short and whole (--exact), and
// its tables of every format, short and whole: the reading under the field;
// a row for each of the report's rows but the input's (the text, the
// reading, the format, the rounding and an overflow policy asked for: the
// field and the choosers show them), keyed as the JSON is, in its order;
// the data lines and their notes; the bits; every format.
const kInputLabels = new Set(["Input", "Read as", "Format", "Rounding", "Overflow policy"]);
export function expectedShown({ json, short, whole, formats, formatsWhole }) {
  const first = short.findIndex(([label]) => !kInputLabels.has(label));
  const at = short.findIndex(([label]) => label === "Data lines");
  // The JSON's keys but the input's and those for machines only.
  const keys = Object.keys(json).filter((key) => !["input", "accepted", "read_as", "reading", "format", "rounding",
    "overflow_policy", "legacy_reader_ulps", "stochastic_below_chance", "stochastic_above_chance", "dialect",
    "byte_order", "lines", "notes"].includes(key));
  return {
    reading: `${short[1][0]}: ${short[1][1]}`,
    rows: short.slice(first, at).map(([label, text], i) => ({ key: keys[i], label, text, whole: whole[first + i][1] })),
    lines: short[at].slice(1),
    notes: short.slice(at + 1).map(([label, text]) => `${label}: ${text}`),
    bits: BigInt("0x" + json.hex).toString(2).padStart(json.hex.length * 4, "0"),
    formats,
    formatsWhole,
  };
}
