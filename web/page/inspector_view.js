// The inspector: one number in any IEEE binary format. The module answers
// one request with everything shown -- the items in the engine's order and
// words, the bits, the data lines with their notes, every format side by
// side -- and this view lays the answer out and keeps the choices.
const InspectorView = (() => {
  const $ = (id) => document.getElementById(id);
  const el = {};
  let separator = () => ".";
  let onChange = () => {};
  let answer = null;  // the module's last answer
  let shownInvalid = null;  // the text field's aria-invalid
  // The format whose hex digits the text is: the one it was typed or
  // clicked in. A format chosen afterwards shows that pattern converted.
  let patternFormat = "binary64";
  // A reading the page chose for a text it put in (not the user): dropped
  // when the user types.
  let pinnedForText = false;
  let defaultDialect = "nasm";
  let focusedBit = 0;

  function copyButton(what) {
    const button = document.createElement("button");
    button.type = "button";
    button.className = "copy";
    button.textContent = "Copy";
    button.setAttribute("aria-label", "Copy " + what);
    return button;
  }

  // A text shortened by the engine: the short text, and the whole one on
  // demand (written into the document only when opened); its copy button
  // copies the whole. What each part holds is kept beside it, so that a
  // keystroke touches only what changed.
  function makeText(what) {
    const output = document.createElement("output");
    const whole = document.createElement("details");
    whole.className = "whole";
    whole.hidden = true;
    const summary = document.createElement("summary");
    const full = document.createElement("output");
    whole.append(summary, full);
    const parts = { output, whole, full, summary, copy: copyButton(what), text: "", exact: "" };
    whole.addEventListener("toggle", () => { if (whole.open) full.textContent = parts.exact; });
    return parts;
  }

  function setText(parts, text, exact = "", digits = "") {
    if (parts.text !== text) {
      parts.text = text;
      parts.output.textContent = text;
      if (!exact) parts.copy.dataset.text = text;
    }
    if (parts.exact === exact) return;
    parts.exact = exact;
    parts.copy.dataset.text = exact || text;
    parts.whole.hidden = !exact;
    parts.whole.open = false;
    if (exact) parts.summary.textContent = `Show all ${digits} digits`;
  }

  // ---- Items: a row each, in groups, under the engine's labels ----------------
  // The input's own items are the field and the choosers, and the reading
  // under the field.
  const isRow = (item) => item.for_people !== false && item.group !== "input";
  let itemsLayout = "";
  const itemParts = new Map();  // key: the row's text parts

  function makeItems(items) {
    const bodies = [];
    itemParts.clear();
    for (const item of items) {
      if (!bodies.length || bodies[bodies.length - 1].dataset.group !== item.group) {
        const body = document.createElement("tbody");
        body.dataset.group = item.group;
        const head = body.insertRow();
        head.className = "group";
        const title = document.createElement("th");
        title.colSpan = 3;
        title.scope = "rowgroup";
        title.textContent = item.group_title;
        head.append(title);
        bodies.push(body);
      }
      const row = bodies[bodies.length - 1].insertRow();
      row.dataset.key = item.key;
      const head = document.createElement("th");
      head.scope = "row";
      head.textContent = item.label;
      const parts = makeText(item.label);
      const cell = row.insertCell();
      cell.append(parts.output, parts.whole);
      row.append(head, cell);
      row.insertCell().append(parts.copy);
      itemParts.set(item.key, parts);
    }
    el.items.replaceChildren(...bodies);
  }

  function showItems(items) {
    const rows = items.filter(isRow);
    let layout = "";
    for (const item of rows) layout += item.key + "\n" + item.label + "\n";
    if (layout !== itemsLayout) {
      makeItems(rows);
      itemsLayout = layout;
    }
    for (const item of rows) setText(itemParts.get(item.key), item.text, item.exact, item.digits);
    const reading = items.find((item) => item.key === "reading");
    el.reading.hidden = !reading;
    const words = reading ? `${reading.label}: ${reading.text}` : "";
    if (el.reading.textContent !== words) el.reading.textContent = words;
  }

  // ---- Data lines and the notes beside them ---------------------------------
  const lineParts = [];
  let shownNotes = "";
  function showLines(lines) {
    el.linesHeading.textContent = lines.label;
    const body = el.lines.tBodies[0];
    while (body.rows.length > lines.lines.length) {
      body.lastChild.remove();
      lineParts.pop();
    }
    lines.lines.forEach((line, i) => {
      if (!body.rows[i]) {
        const parts = makeText(lines.label);
        const row = body.insertRow();
        row.insertCell().append(parts.output, parts.whole);
        row.insertCell().append(parts.copy);
        lineParts.push(parts);
      }
      if (lineParts[i].text !== line) lineParts[i].copy.setAttribute("aria-label", "Copy " + line);
      setText(lineParts[i], line);
    });
    const notes = lines.note_label + "\n" + lines.notes.join("\n");
    if (notes === shownNotes) return;
    shownNotes = notes;
    el.notes.replaceChildren(...lines.notes.map((note) => {
      const item = document.createElement("li");
      const label = document.createElement("span");
      label.className = "note-label";
      label.textContent = lines.note_label + ": ";
      item.append(label, note);
      return item;
    }));
  }

  // ---- Bits: made when the format's fields change; a keystroke sets digits ------
  let bitsLayout = "";
  let bitButtons = [];
  let shownBits = "";  // the digits on the buttons
  let tabStop = null;  // the one bit in the tab order
  function makeBits(pattern) {
    const groups = [];
    let index = 0;
    for (const field of pattern.fields) {
      const group = document.createElement("span");
      group.className = "bit-field field-" + field.name;
      const name = document.createElement("span");
      name.className = "field-name";
      name.textContent = field.name;
      name.setAttribute("aria-hidden", "true");
      const row = document.createElement("span");
      row.className = "field-bits";
      // In groups of four counted from the field's low end, as hex digits
      // are read; a long field wraps between groups.
      let nibble = null;
      for (let k = 0; k < field.bits; ++k, ++index) {
        if (nibble === null || (field.bits - k) % 4 === 0) {
          nibble = document.createElement("span");
          nibble.className = "nibble";
          row.append(nibble);
        }
        const bit = document.createElement("button");
        bit.type = "button";
        bit.className = "bit";
        bit.dataset.index = String(index);
        bit.dataset.name = `bit ${pattern.bits.length - 1 - index}, ${field.name}`;
        bit.tabIndex = -1;
        nibble.append(bit);
      }
      group.append(name, row);
      groups.push(group);
    }
    el.bits.replaceChildren(...groups);
    bitButtons = [...el.bits.querySelectorAll(".bit")];
    shownBits = "";
    tabStop = null;
    focusedBit = Math.min(focusedBit, index - 1);
  }

  function showBits(pattern) {
    const layout = JSON.stringify(pattern.fields);
    if (layout !== bitsLayout) {
      makeBits(pattern);
      bitsLayout = layout;
    }
    for (let index = 0; index < bitButtons.length; ++index) {
      const digit = pattern.bits[index];
      if (shownBits[index] === digit) continue;
      const bit = bitButtons[index];
      bit.textContent = digit;
      bit.setAttribute("aria-label", `${bit.dataset.name}, ${digit}`);
      bit.setAttribute("aria-pressed", String(digit === "1"));
    }
    shownBits = pattern.bits;
    moveTabStop(bitButtons[focusedBit]);
  }

  function moveTabStop(bit) {
    if (bit === tabStop) return;
    if (tabStop) tabStop.tabIndex = -1;
    bit.tabIndex = 0;
    tabStop = bit;
  }

  // ---- Every format side by side: the engine's columns and cells --------------
  const formatParts = [];  // for each row: its cells' text parts
  const formatRows = [];
  function makeFormats(table) {
    const head = el.allFormats.tHead.rows[0];
    head.replaceChildren(...table.columns.map((column) => {
      const cell = document.createElement("th");
      cell.scope = "col";
      cell.textContent = column;
      return cell;
    }));
    const body = el.allFormats.tBodies[0];
    for (const entry of table.rows) {
      const row = body.insertRow();
      const name = document.createElement("th");
      name.scope = "row";
      name.textContent = entry.cells[0];
      row.append(name);
      const cells = [];
      for (let c = 1; c < table.columns.length; ++c) {
        const cell = row.insertCell();
        cell.dataset.label = table.columns[c];
        const parts = makeText(`${entry.cells[0]} ${table.columns[c]}`);
        cell.append(parts.output, parts.copy, parts.whole);
        cells.push(parts);
      }
      formatRows.push(row);
      formatParts.push(cells);
    }
  }

  function showFormats(table) {
    if (!formatRows.length) makeFormats(table);
    table.rows.forEach((entry, i) => {
      formatRows[i].classList.toggle("chosen", entry.chosen);
      formatParts[i].forEach((parts, k) => setText(parts, entry.cells[k + 1], entry.exact[k + 1], entry.digits[k + 1]));
    });
  }

  // ---- The request and its answer ---------------------------------------------
  function request() {
    return {
      text: el.text.value, format: el.format.value, rounding: el.rounding.value, read: el.read.value,
      patternFormat, dialect: el.dialect.value, order: el.order.value, separator: separator(), allFormats: true,
    };
  }

  function update() {
    const empty = el.text.value === "";
    answer = empty ? null : Engine.inspect(request());
    const accepted = !empty && answer.accepted;
    const invalid = empty ? null : String(!accepted);
    if (invalid !== shownInvalid) {
      shownInvalid = invalid;
      el.text.classList.toggle("rejected", invalid === "true");
      if (invalid === null) el.text.removeAttribute("aria-invalid");
      else el.text.setAttribute("aria-invalid", invalid);
    }
    el.error.hidden = empty || accepted;
    const message = empty || accepted ? "" : answer.error.message;
    if (el.error.textContent !== message) el.error.textContent = message;
    el.results.hidden = !accepted;
    if (!accepted) {
      el.reading.hidden = true;
      return;
    }
    showBits(answer);
    showItems(answer.items);
    showLines(answer.lines);
    const own = answer.choices.orders[0].shown;  // the dialect's own byte order, named
    if (el.order.options[0].textContent !== own) el.order.options[0].textContent = own;
    showFormats(answer.formats);
  }

  // A text the user typed is read by its look in the format chosen.
  function typed() {
    patternFormat = el.format.value;
    if (pinnedForText) {
      el.read.value = "any";
      pinnedForText = false;
    }
    update();
  }

  // A pattern stays its own format's: the format chosen shows it converted.
  // Any other text is read afresh in the new format.
  function formatChosen() {
    if (!answer || !answer.accepted || answer.read_as !== "hex") patternFormat = el.format.value;
    update();
  }

  // The bits shown are the format's own pattern: a flip gives its digits,
  // read as a pattern again, whatever the reading chosen for typed texts.
  function flipBit(index) {
    const hex = Engine.flip(answer.format, answer.hex, index);
    if (hex === null) return;
    focusedBit = index;
    el.text.value = hex;
    patternFormat = answer.format;
    if (el.read.value === "dec") el.read.value = "any";
    pinnedForText = false;
    update();
    onChange();
    bitButtons[index].focus();
  }

  // One stop in the tab order for the bits; arrows move between them.
  function bitKeys(event) {
    const at = bitButtons.indexOf(document.activeElement);
    if (at < 0) return;
    const moves = { ArrowRight: at + 1, ArrowLeft: at - 1, Home: 0, End: bitButtons.length - 1 };
    if (!(event.key in moves)) return;
    event.preventDefault();
    focusedBit = Math.max(0, Math.min(bitButtons.length - 1, moves[event.key]));
    moveTabStop(bitButtons[focusedBit]);
    bitButtons[focusedBit].focus();
  }

  function fill(select, choices, chosen) {
    select.replaceChildren(...choices.map((choice) => new Option(choice.shown, choice.name, false, choice.name === chosen)));
  }

  function init(options) {
    separator = options.separator;
    onChange = options.onChange;
    Object.assign(el, {
      text: $("inspect-text"), error: $("inspect-error"), reading: $("inspect-reading"), format: $("inspect-format"),
      rounding: $("inspect-rounding"), read: $("inspect-read"), results: $("inspect-results"), bits: $("bits"),
      items: $("inspect-items"), dialect: $("inspect-dialect"), order: $("inspect-order"),
      linesHeading: $("lines-heading"), lines: $("inspect-lines"), notes: $("inspect-notes"),
      allFormats: $("all-formats"),
    });
    const choices = Engine.choices();
    defaultDialect = choices.default_dialect;
    fill(el.format, choices.formats, "binary64");
    fill(el.dialect, choices.dialects, defaultDialect);
    fill(el.order, choices.orders, "");
    el.text.addEventListener("input", () => { typed(); onChange(); });
    el.format.addEventListener("change", () => { formatChosen(); onChange(); });
    el.read.addEventListener("change", () => { pinnedForText = false; update(); onChange(); });
    for (const select of [el.rounding, el.dialect, el.order]) {
      select.addEventListener("change", () => { update(); onChange(); });
    }
    el.bits.addEventListener("click", (event) => {
      const bit = event.target.closest(".bit");
      if (bit) flipBit(Number(bit.dataset.index));
    });
    el.bits.addEventListener("keydown", bitKeys);
  }

  // ---- The address: #view=inspect&text=0.1&format=binary32 ---------------------
  function state() {
    const fields = { view: "inspect" };
    if (el.text.value !== "") fields.text = el.text.value;
    fields.format = el.format.value;
    if (patternFormat !== el.format.value) fields.pattern = patternFormat;
    if (el.rounding.value !== "nearest-even") fields.rounding = el.rounding.value;
    if (el.read.value !== "any") fields.read = el.read.value;
    if (el.dialect.value !== defaultDialect) fields.dialect = el.dialect.value;
    if (el.order.value !== "") fields.order = el.order.value;
    return fields;
  }

  function choose(select, value, fallback) {
    select.value = [...select.options].some((option) => option.value === value) ? value : fallback;
  }

  // The text of a link is read by its look, as typed (hex= and dec= are the
  // converter's names for it), unless the link pins the reading.
  function restore(fields) {
    choose(el.format, fields.format, "binary64");
    choose(el.rounding, fields.rounding, "nearest-even");
    choose(el.read, fields.read, "any");
    choose(el.dialect, fields.dialect, defaultDialect);
    choose(el.order, fields.order, "");
    el.text.value = fields.text ?? fields.hex ?? fields.dec ?? "";
    patternFormat = el.format.value;
    if ([...el.format.options].some((option) => option.value === fields.pattern)) patternFormat = fields.pattern;
    pinnedForText = false;
    update();
    // A link that says what its text is (hex= or dec=) keeps saying so.
    if (fields.read === undefined && fields.text === undefined) {
      pinIfReadAsAnotherKind(fields.hex !== undefined ? "hex" : "dec");
    }
  }

  // Where the look reads the text as another kind than the one it came as
  // (a sixteen-digit decimal looks like hex digits), that kind's reading is
  // pinned for this text, until the user types.
  function pinIfReadAsAnotherKind(kind) {
    if (!answer || !answer.accepted || (answer.read_as === "hex") === (kind === "hex")) return;
    el.read.value = kind;
    pinnedForText = true;
    update();
  }

  // From the converter: the text of its field in use, a double's, read by
  // its look or, where that reads another kind, as its field's.
  function inspectConverterText(text, kind) {
    el.format.value = "binary64";
    patternFormat = "binary64";
    el.text.value = text;
    el.read.value = "any";
    pinnedForText = false;
    update();
    pinIfReadAsAnotherKind(kind);
  }

  return { init, state, restore, inspectConverterText, refresh: update };
})();
