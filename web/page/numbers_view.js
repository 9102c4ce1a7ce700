// Many numbers: a whole buffer -- a file dropped or opened, or a dump pasted
// -- held in the module, and shown as the command line's `dump` shows it: a
// row an element, under the same keys, in a table that makes only the rows
// in sight. The module answers each screenful; the work over the whole
// buffer (a filter, the summary, the quantisation report) goes a slice at a
// time between frames, with its progress shown. Nothing of the file leaves
// the browser, and nothing of it goes into the address: only the choices.
const NumbersView = (() => {
  const $ = (id) => document.getElementById(id);
  const el = {};
  let onChange = () => {};
  let openInspector = () => {};
  let announce = () => {};

  // Each row this tall (page.css says the same): the table's height and the
  // row under a scroll position follow from it.
  const kRowPx = 24;
  // Browsers draw no box much taller than 2^25 pixels: a taller table is
  // scrolled in proportion, its scrollbar standing for every row still.
  const kTallestSpacer = 1 << 24;
  // Rows made beyond those in sight, above and below, so that a fast wheel
  // finds them drawn.
  const kRowsBeyond = 12;
  // A slice of the work over the whole buffer, between two frames.
  const kSliceMs = 10;
  // Files beyond this are refused before they are read (the module says why).
  const kLargestFile = 2 ** 30;
  const groupDigits = (n) => Number(n).toLocaleString("en");

  let source = null;        // { name, bytes } of what is held; null before
  let listing = null;       // the module's listing of it
  let shown = null;         // the module's answer to the view chosen
  let rowCount = 0;         // the rows the table holds (those the filter keeps)
  let scanDone = false;
  let scanStep = 1 << 14;
  let quantizing = false;
  let quantizeStep = 1 << 14;
  let work = 0;             // the timer of the next slice
  let generation = 0;       // a new view drops the work of the last
  // Choices from a link, kept until a file comes to apply them to.
  let pending = {};
  const pool = [];          // the rows made, recycled as the table scrolls
  let firstMade = -1;       // the row the first of the pool shows
  let wantedMade = 0;       // how many of the pool show rows
  let frame = 0;

  // ---- The choosers ---------------------------------------------------------------
  function option(text, value) { return new Option(text, value); }
  function fillFormats() {
    const choices = Engine.choices();
    const types = Engine.bufferTypes();
    const group = (label, options) => {
      const optgroup = document.createElement("optgroup");
      optgroup.label = label;
      optgroup.append(...options);
      return optgroup;
    };
    el.format.replaceChildren(
      option("the tensor's own", ""),
      ...choices.groups.map(({ title, formats }) => group(title, formats.map((f) => option(f.shown, f.name)))),
      group("Integers", types.integers.map((name) => option(name, name))),
      group("Blocks", types.blocks.map((b) => option(b.title, b.name))));
    el.target.replaceChildren(option("choose a format…", ""),
      ...choices.groups.map(({ title, formats }) => group(title, formats.map((f) => option(f.shown, f.name)))));
    el.rounding.replaceChildren(...choices.roundings.map((r) => option(r.shown, r.name)));
    el.overflow.replaceChildren(...choices.overflows.map((o) => option(o.shown, o.name)));
  }
  function choose(select, value, fallback = "") {
    select.value = [...select.options].some((o) => o.value === value) ? value : fallback;
  }

  // ---- A file or a dump in --------------------------------------------------------
  function setMessage(node, text) {
    node.hidden = !text;
    if (node.textContent !== text) node.textContent = text;
  }

  async function openFile(file) {
    if (file.size > kLargestFile) {
      reset();
      setMessage(el.error, `${file.name}: ${Engine.bufferRefusal(file.size)}`);
      return;
    }
    el.faults.replaceChildren();
    setMessage(el.source, `Reading ${file.name}…`);
    const bytes = new Uint8Array(await file.arrayBuffer());
    took(file.name, Engine.openBuffer(bytes), `${file.name}: ${groupDigits(bytes.length)} bytes`);
  }

  function readPaste() {
    const reading = Engine.pasteBuffer(el.paste.value, el.pasteOrder.value);
    el.faults.replaceChildren(...reading.faults.map((fault) => {
      const item = document.createElement("li");
      item.textContent = `line ${fault.line}: ${fault.reason}: ${fault.text}`;
      return item;
    }));
    if (reading.faulty_lines > reading.faults.length) {
      const more = document.createElement("li");
      more.textContent = `${groupDigits(reading.faulty_lines - reading.faults.length)} more lines fit no shape`;
      el.faults.append(more);
    }
    el.faults.hidden = reading.faults.length === 0;
    took("the dump", { kind: "raw", bytes: reading.bytes, tensors: [], metadata: [] }, reading.said);
  }

  function reset() {
    source = null;
    listing = null;
    shown = null;
    stopWork();
    el.scroller.hidden = el.summaryBox.hidden = el.quantizeBox.hidden = el.listingBox.hidden = true;
    el.clickHint.hidden = true;
    setMessage(el.source, "");
    setMessage(el.status, "");
    setMessage(el.trailing, "");
    setMessage(el.viewError, "");
  }

  // The bytes now held: their listing, and the view the choices make.
  function took(name, answer, said) {
    reset();
    el.faults.hidden = name !== "the dump" || el.faults.children.length === 0;
    source = { name, bytes: answer.bytes };
    listing = answer;
    setMessage(el.source, listing.kind === "raw" || listing.kind === "none" ? said
      : `${said}, ${listing.kind}${listing.version ? " version " + listing.version : ""}, ` +
        `${listing.tensors.length} tensor${listing.tensors.length === 1 ? "" : "s"}`);
    setMessage(el.error, answer.error ? `${name}: ${answer.error}` : "");
    if (answer.kind === "none") return;
    showListing();
    applyPending();
    choose(el.tensor, pending.tensor ?? (listing.tensors.length ? "0" : ""), "");
    pending = {};
    formatFitsTensor();
    update();
  }

  function showListing() {
    const tensors = listing.tensors;
    el.listingBox.hidden = tensors.length === 0;
    const body = el.listing.tBodies[0];
    body.replaceChildren(...tensors.map((t, i) => {
      const row = body.insertRow();
      row.dataset.tensor = String(i);
      row.tabIndex = -1;
      // Names and types are the file's text: set as text, never as markup.
      for (const text of [t.name, t.dtype, t.format ?? "(not decoded)", t.shape.length ? t.shape.join(" × ") : "scalar",
                          groupDigits(t.offset), groupDigits(t.bytes)]) row.insertCell().textContent = text;
      return row;
    }));
    el.tensor.replaceChildren(option("the whole file, as raw bytes", ""),
      ...tensors.map((t, i) => option(`${t.name} (${t.format ?? t.dtype})`, String(i))));
    el.metadataBox.hidden = listing.metadata.length === 0;
    el.metadataSummary.textContent = `Metadata (${listing.metadata.length})`;
    el.metadata.tBodies[0].replaceChildren(...listing.metadata.map((m) => {
      const row = document.createElement("tr");
      for (const text of [m.key, m.type, m.value]) row.insertCell().textContent = text;
      return row;
    }));
  }

  // The tensor's own type where one is chosen; raw bytes need one named.
  function formatFitsTensor() {
    const own = el.format.options[0];
    own.hidden = own.disabled = el.tensor.value === "";
    if (el.tensor.value === "" && el.format.value === "") el.format.value = "binary32";
  }

  // ---- The view ------------------------------------------------------------------
  function choices() {
    return {
      tensor: el.tensor.value, format: el.format.value, order: el.order.value, nibble: el.nibble.value,
      offset: el.offset.value.trim(), stride: el.stride.value.trim(), count: el.count.value.trim(),
      filter: el.filter.value.trim(), exact: el.exact.checked,
    };
  }

  function update() {
    stopWork();
    if (!source || listing.kind === "none") return;
    const answer = Engine.viewBuffer(choices());
    setMessage(el.viewError, answer.error ?? "");
    if (answer.error) {
      shown = null;
      el.scroller.hidden = el.summaryBox.hidden = el.quantizeBox.hidden = el.clickHint.hidden = true;
      setMessage(el.status, "");
      setMessage(el.trailing, "");
      return;
    }
    shown = answer;
    scanDone = !answer.filter && !answer.summary;
    rowCount = answer.filter ? 0 : answer.count;
    setMessage(el.trailing, answer.trailing ?? "");
    makeHead();
    el.scroller.hidden = false;
    el.scroller.scrollTop = 0;
    el.scroller.scrollLeft = 0;
    el.clickHint.hidden = answer.kind === "integer" || answer.kind === "bool";
    el.summaryBox.hidden = !answer.summary;
    el.summary.tBodies[0].replaceChildren();
    el.quantizeBox.hidden = answer.kind !== "floating" || answer.both;
    sizeTable();
    showStatus();
    beginQuantize();
    if (!scanDone) schedule();
  }

  function showStatus(scanned = 0) {
    if (!shown) return;
    const what = `${groupDigits(shown.count)} ${shown.type} element${shown.count === 1 ? "" : "s"}` +
                 (shown.block_title ? ` (${shown.block_title})` : "");
    let text = what;
    if (shown.filter) {
      text = scanDone ? `${groupDigits(rowCount)} of ${what} kept by the filter`
                      : `${what}: filtering, ${percent(scanned, shown.count)}`;
    }
    setMessage(el.status, text);
    if (shown.summary && !scanDone) setMessage(el.summaryProgress, `Going through the elements: ${percent(scanned, shown.count)}`);
  }
  const percent = (part, whole) => `${whole ? Math.floor((100 * part) / whole) : 100}%`;

  // ---- The work over the whole buffer, a slice between frames ---------------------
  function stopWork() {
    clearTimeout(work);
    work = 0;
    ++generation;
    quantizing = false;
  }
  function schedule() {
    if (!work) work = setTimeout(slice, 0);
  }
  // The step grows while a call takes little time, and shrinks when one takes long.
  const tuned = (step, ms) => (ms < kSliceMs / 4 ? Math.min(step * 2, 1 << 22) : ms > kSliceMs ? Math.max(step >> 1, 1024) : step);
  function slice() {
    work = 0;
    const mine = generation;
    const end = performance.now() + kSliceMs;
    while (performance.now() < end && mine === generation) {
      if (!scanDone) {
        const start = performance.now();
        const answer = Engine.scanBuffer(scanStep);
        scanStep = tuned(scanStep, performance.now() - start);
        if (answer.done) finishScan(answer);
        else showStatus(answer.scanned);
      } else if (quantizing) {
        const start = performance.now();
        const answer = Engine.stepQuantize(quantizeStep);
        quantizeStep = tuned(quantizeStep, performance.now() - start);
        if (answer.done) showReport(answer);
        else setMessage(el.quantizeProgress, `Quantising: ${percent(answer.added, answer.total)}`);
      } else {
        return;
      }
    }
    if (mine === generation && (!scanDone || quantizing)) schedule();
  }

  function finishScan(answer) {
    scanDone = true;
    if (shown.filter) {
      rowCount = answer.kept;
      sizeTable();
    }
    showStatus();
    if (answer.summary) showSummary(answer.summary);
    announce(el.status.textContent);
  }

  // ---- The summary ------------------------------------------------------------------
  // Under the command line's labels; an index is a button to its row.
  function showSummary(s) {
    setMessage(el.summaryProgress, "");
    const classes = Object.entries(s.classes).map(([name, n]) => `${name}: ${groupDigits(n)}`).join(", ") || "none";
    const place = (p) => (p ? [`${p.shortest} (index `, indexButton(p.index), `, ${p.hex})`] : ["none"]);
    const places = (list, all) => {
      if (!list.length) return ["none"];
      const parts = [];
      list.forEach((i, at) => { if (at) parts.push(", "); parts.push(indexButton(i)); });
      if (all > list.length) parts.push(`, … (${groupDigits(all)} in all)`);
      return parts;
    };
    const rows = [["count", [groupDigits(s.count)]], ["classes", [classes]], ["smallest", place(s.smallest)],
                  ["largest", place(s.largest)], ["NaNs at", places(s.nan_indices, s.nans)],
                  ["infinities at", places(s.infinity_indices, s.infinities)]];
    el.summary.tBodies[0].replaceChildren(...rows.map(([label, parts]) => {
      const row = document.createElement("tr");
      const head = document.createElement("th");
      head.scope = "row";
      head.textContent = label;
      const cell = row.insertCell();
      cell.append(...parts);
      row.prepend(head);
      return row;
    }));
  }
  // Where the table holds every element, an index shows its row.
  function indexButton(index) {
    if (shown.filter) return String(index);
    const button = document.createElement("button");
    button.type = "button";
    button.className = "link-button";
    button.textContent = String(index);
    button.addEventListener("click", () => scrollToRow(index));
    return button;
  }

  // ---- The quantisation report ------------------------------------------------------
  function beginQuantize() {
    quantizing = false;
    el.report.tBodies[0].replaceChildren();
    el.histogram.replaceChildren();
    setMessage(el.quantizeProgress, "");
    setMessage(el.quantizeError, "");
    if (!shown || el.quantizeBox.hidden || el.target.value === "") return;
    const answer = Engine.beginQuantize({ target: el.target.value, rounding: el.rounding.value, overflow: el.overflow.value });
    if (answer.error) {
      setMessage(el.quantizeError, answer.error);
      return;
    }
    quantizing = true;
    setMessage(el.quantizeProgress, "Quantising: 0%");
    schedule();
  }

  function showReport({ report: r, figures, svg }) {
    quantizing = false;
    setMessage(el.quantizeProgress, `${r.source} into ${r.target}, ${r.rounding}, overflow ${r.overflow}`);
    const figure = (v) => figures[v];
    const rows = [["count", groupDigits(r.count)], ["exact", groupDigits(r.exact)], ["rounded", groupDigits(r.rounded)],
                  ["overflowed", groupDigits(r.overflowed)], ["saturated", groupDigits(r.saturated)],
                  ["flushed to zero", groupDigits(r.flushed_to_zero)], ["subnormal", groupDigits(r.subnormal)],
                  ["NaN", `${groupDigits(r.nan)} in, ${groupDigits(r.nan_out)} stored`],
                  ["max abs error", figure("max_abs_error")], ["max rel error", figure("max_rel_error")],
                  ["RMSE", figure("rmse")], ["QSNR", `${figure("qsnr_db")} dB`], ["mean ulp error", figure("mean_ulp_error")],
                  ...r.worst.map((w) => ["worst", `index ${w.index}: ${w.value} stored as ${w.stored} (${w.stored_hex})`])];
    el.report.tBodies[0].replaceChildren(...rows.map(([label, text]) => {
      const row = document.createElement("tr");
      const head = document.createElement("th");
      head.scope = "row";
      head.textContent = label;
      row.append(head);
      row.insertCell().textContent = text;
      return row;
    }));
    // The engine's picture, parsed as SVG (never as HTML) and put in as the node parsed.
    const picture = new DOMParser().parseFromString(svg, "image/svg+xml").documentElement;
    if (picture.localName === "svg" && picture.namespaceURI === "http://www.w3.org/2000/svg" &&
        !picture.querySelector("parsererror, script, foreignObject")) {
      picture.setAttribute("role", "img");
      picture.setAttribute("aria-label", `Histogram of log2|x| against the ranges of ${r.target}`);
      el.histogram.replaceChildren(document.importNode(picture, true));
    }
  }

  // ---- The table: only the rows in sight are made ---------------------------------------
  function columns() {
    if (shown.kind === "block") return ["index", "block", "offset", "hex", "class", "scale", "value"];
    return shown.keys.map((key) => (key === "big_endian" ? "big-endian" : key));
  }
  function makeHead() {
    const keys = columns();
    el.head.replaceChildren(...keys.map((key) => {
      const cell = document.createElement("div");
      cell.className = "cell";
      cell.setAttribute("role", "columnheader");
      cell.textContent = key;
      return cell;
    }));
    el.scroller.dataset.kind = shown.kind;
    el.scroller.classList.toggle("with-exact", shown.keys.includes("exact"));
    el.scroller.classList.toggle("with-big", shown.both);
    el.scroller.style.removeProperty("--hex");
    for (const row of pool) row.remove();
    pool.length = 0;
    firstMade = -1;
  }

  function spacerHeight() { return Math.min(rowCount * kRowPx, kTallestSpacer); }
  function sizeTable() {
    el.spacer.style.height = `${spacerHeight()}px`;
    el.scroller.setAttribute("aria-rowcount", String(rowCount + 1));
    firstMade = -1;
    draw();
  }

  // The first row in sight for the scroll position: in proportion once the
  // table is taller than a box may be.
  function rowAtTop() {
    const sight = Math.max(1, Math.floor((el.scroller.clientHeight - el.head.offsetHeight) / kRowPx));
    const top = el.scroller.scrollTop;
    if (rowCount * kRowPx <= kTallestSpacer) return Math.floor(top / kRowPx);
    const room = spacerHeight() - el.scroller.clientHeight + el.head.offsetHeight;
    return Math.round((Math.min(1, top / Math.max(1, room))) * Math.max(0, rowCount - sight));
  }

  function makeRow() {
    const row = document.createElement("div");
    row.className = "numbers-row";
    row.setAttribute("role", "row");
    row.tabIndex = -1;
    for (let i = 0; i < el.head.children.length; ++i) {
      const cell = document.createElement("div");
      cell.className = "cell";
      cell.setAttribute("role", "gridcell");
      cell.append(document.createTextNode(""));
      row.append(cell);
    }
    return row;
  }

  // The texts of a row, in the columns' order: the command line's, the
  // offset of a 4-bit code with its half (.0 or .1).
  function texts(r) {
    if (shown.kind === "block") return [r.index, r.block, r.offset, r.hex, r.class, r.scale, r.value];
    const offset = r.nibble ? `${r.offset}.${r.nibble === "first" ? 0 : 1}` : r.offset;
    const list = [r.index, offset, r.hex, r.class, r.shortest];
    if (shown.keys.includes("exact")) list.push(r.exact);
    if (shown.both) list.push(`${r.big_endian.hex} ${r.big_endian.class} ${r.big_endian.shortest}`);
    return list;
  }

  function draw() {
    frame = 0;
    if (!shown || el.scroller.hidden) return;
    const sight = Math.ceil(el.scroller.clientHeight / kRowPx) + 1;
    const top = rowAtTop();
    const first = Math.max(0, Math.min(top - kRowsBeyond, rowCount - 1));
    const last = Math.min(rowCount, top + sight + kRowsBeyond);
    const wanted = Math.max(0, last - first);
    while (pool.length < wanted) {
      const row = makeRow();
      pool.push(row);
      el.rows.append(row);
    }
    // Where the first row made sits in the spacer.
    const y = rowCount * kRowPx <= kTallestSpacer ? first * kRowPx : el.scroller.scrollTop - (top - first) * kRowPx;
    el.rows.style.transform = `translateY(${Math.max(0, y)}px)`;
    if (first === firstMade && wanted === wantedMade) return;
    const rows = wanted ? Engine.bufferRows(first, wanted) : [];
    // The hex column as wide as the format's digits (binary128's 32), set once a view.
    if (rows[0] && !el.scroller.style.getPropertyValue("--hex")) {
      el.scroller.style.setProperty("--hex", `${Math.max(4, rows[0].hex.length + 1)}ch`);
    }
    pool.forEach((row, i) => {
      const r = rows[i];
      row.hidden = !r;
      if (!r) return;
      row.rowData = r;
      row.setAttribute("aria-rowindex", String(first + i + 2));
      const list = texts(r);
      for (let c = 0; c < list.length; ++c) {
        const node = row.children[c].firstChild;
        const text = String(list[c]);
        if (node.data !== text) node.data = text;
      }
      row.classList.toggle("not-a-code", r.class === "not a code");
    });
    firstMade = first;
    wantedMade = wanted;
  }
  function drawSoon() { if (!frame) frame = requestAnimationFrame(draw); }

  function scrollToRow(index) {
    const top = rowCount * kRowPx <= kTallestSpacer ? index * kRowPx
      : (index / Math.max(1, rowCount - 1)) * (spacerHeight() - el.scroller.clientHeight);
    el.scroller.scrollTop = top;
    el.scroller.scrollIntoView({ block: "nearest" });
    draw();
  }

  // A row's number in the inspector: its pattern in the view's format; a
  // block's element by its own code where it has a float format, else its
  // exact value.
  function inspect(row) {
    const r = row?.rowData;
    if (!r || !shown || r.class === "not a code" || shown.kind === "integer" || shown.kind === "bool") return;
    if (shown.kind === "block") {
      if (shown.element_format) openInspector({ view: "inspect", text: r.hex, format: shown.element_format, read: "hex" });
      else openInspector({ view: "inspect", text: r.value, format: "binary64", read: "dec" });
      return;
    }
    openInspector({ view: "inspect", text: r.hex, format: shown.type, read: "hex" });
  }

  // ---- The address: only the choices, never a byte of the file --------------------------
  const kLinkKeys = { tensor: "tensor", type: "format", order: "order", nibble: "nibble", offset: "offset",
                      stride: "stride", count: "count", filter: "filter" };
  function state() {
    const fields = { view: "numbers" };
    const c = choices();
    if (!source) Object.assign(fields, pending);
    for (const [key, choice] of Object.entries(kLinkKeys)) if (source && c[choice] !== "") fields[key] = c[choice];
    if (source && el.tensor.value === "" && c.format === "binary32") delete fields.type;
    if (el.exact.checked) fields.exact = "1";
    if (el.target.value) fields.target = el.target.value;
    if (el.rounding.value !== "nearest-even") fields.rounding = el.rounding.value;
    if (el.overflow.value !== "format") fields.overflow = el.overflow.value;
    return fields;
  }
  function applyPending() {
    choose(el.format, pending.type ?? "", "");
    choose(el.order, pending.order ?? "");
    choose(el.nibble, pending.nibble ?? "");
    el.offset.value = pending.offset ?? "";
    el.stride.value = pending.stride ?? "";
    el.count.value = pending.count ?? "";
    el.filter.value = pending.filter ?? "";
  }
  function restore(fields) {
    pending = {};
    for (const key of Object.keys(kLinkKeys)) if (fields[key] !== undefined) pending[key] = fields[key];
    el.exact.checked = fields.exact === "1";
    choose(el.target, fields.target ?? "");
    choose(el.rounding, fields.rounding ?? "nearest-even", "nearest-even");
    choose(el.overflow, fields.overflow ?? "format", "format");
    if (source) {
      applyPending();
      choose(el.tensor, pending.tensor ?? el.tensor.value, "");
      pending = {};
      formatFitsTensor();
      update();
    }
  }

  function init(options) {
    onChange = options.onChange;
    openInspector = options.openInspector;
    announce = options.announce;
    for (const [key, id] of Object.entries({
      drop: "numbers-drop", file: "numbers-file", paste: "numbers-paste", pasteOrder: "numbers-paste-order",
      pasteRead: "numbers-paste-read", source: "numbers-source", error: "numbers-error", faults: "numbers-faults",
      listingBox: "numbers-listing-box", listing: "numbers-listing", metadataBox: "numbers-metadata-box",
      metadataSummary: "numbers-metadata-summary", metadata: "numbers-metadata", tensor: "numbers-tensor",
      format: "numbers-format", order: "numbers-order", nibble: "numbers-nibble", offset: "numbers-offset",
      stride: "numbers-stride", count: "numbers-count", filter: "numbers-filter", exact: "numbers-exact",
      viewError: "numbers-view-error", status: "numbers-status", trailing: "numbers-trailing",
      scroller: "numbers-scroller", head: "numbers-head", spacer: "numbers-spacer", rows: "numbers-rows",
      clickHint: "numbers-click-hint", summaryBox: "numbers-summary-box", summaryProgress: "numbers-summary-progress",
      summary: "numbers-summary", quantizeBox: "numbers-quantize-box", target: "numbers-target",
      rounding: "numbers-rounding", overflow: "numbers-overflow", quantizeProgress: "numbers-quantize-progress",
      quantizeError: "numbers-quantize-error", report: "numbers-report", histogram: "numbers-histogram",
    })) el[key] = $(id);
    fillFormats();
    el.file.addEventListener("change", () => { if (el.file.files[0]) openFile(el.file.files[0]); });
    el.drop.addEventListener("dragover", (event) => {
      event.preventDefault();
      el.drop.classList.add("dragging");
    });
    el.drop.addEventListener("dragleave", () => el.drop.classList.remove("dragging"));
    el.drop.addEventListener("drop", (event) => {
      event.preventDefault();
      el.drop.classList.remove("dragging");
      const file = event.dataTransfer?.files?.[0];
      if (file) openFile(file);
    });
    el.pasteRead.addEventListener("click", readPaste);
    el.tensor.addEventListener("change", () => {
      el.format.value = "";
      formatFitsTensor();
      update();
      onChange();
    });
    for (const select of [el.format, el.order, el.nibble, el.exact]) {
      select.addEventListener("change", () => { update(); onChange(); });
    }
    // Typed numbers and filters apply once typing pauses.
    let typing = 0;
    for (const field of [el.offset, el.stride, el.count, el.filter]) {
      field.addEventListener("input", () => {
        clearTimeout(typing);
        typing = setTimeout(() => { update(); onChange(); }, 200);
      });
    }
    for (const select of [el.target, el.rounding, el.overflow]) {
      select.addEventListener("change", () => {
        if (shown) {
          quantizing = false;
          beginQuantize();
        }
        onChange();
      });
    }
    el.listing.addEventListener("click", (event) => {
      const row = event.target.closest("tr[data-tensor]");
      if (!row) return;
      el.tensor.value = row.dataset.tensor;
      el.tensor.dispatchEvent(new Event("change"));
    });
    el.scroller.addEventListener("scroll", drawSoon, { passive: true });
    window.addEventListener("resize", drawSoon);
    el.rows.addEventListener("click", (event) => inspect(event.target.closest(".numbers-row")));
    el.scroller.addEventListener("keydown", (event) => {
      if (event.key === "Enter") inspect(event.target.closest(".numbers-row"));
    });
  }

  // The tab shown: the table measured again (it had no size while hidden).
  function show() { drawSoon(); }

  return { init, state, restore, show };
})();
