// The inspector: one number in any binary format, a preset or one described
// ("e4m3,bias=8"). The module answers one request with everything shown --
// the items in the engine's order and words, the bits, the data lines with
// their notes, every format side by side, or every code of the format for
// the Codes view -- and this view lays the answer out and keeps the choices.
const InspectorView = (() => {
  const $ = (id) => document.getElementById(id);
  const el = {};
  let separator = () => ".";
  let onChange = () => {};
  let announce = () => {};
  let answer = null;  // the module's last answer
  // The format whose hex digits the text is: the one it was typed or
  // clicked in. A format chosen afterwards shows that pattern converted.
  let patternFormat = "binary64";
  // Whether the text is a pattern as last read: a format chosen afterwards
  // shows that pattern converted. A format name the module refused says
  // nothing of the text, and leaves this as it was.
  let textIsPattern = false;
  // "inspect" or "codes": which of the two views of the inspection is shown.
  let view = "inspect";
  let selectView = () => {};
  // The format of the last answer, by its canonical name: where a
  // description starts from.
  let formatShown = "binary64";
  // A reading the page chose for a text it put in (not the user): dropped
  // when the user types.
  let pinnedForText = false;
  let defaultDialect = "nasm";
  let focusedBit = 0;
  // A text that the field cannot hold as it is: a link's with a line break,
  // which a field of one line drops. It is inspected as it is until the user
  // types, the field showing each line break as a sign of its own.
  let heldText = null;
  const inspected = () => heldText ?? el.text.value;
  function putText(text) {
    heldText = /[\r\n]/.test(text) ? text : null;
    el.text.value = text.replace(/[\r\n]/g, "\u21B5");
  }

  // Out of the tab order: each table has one stop among its controls (below).
  function copyButton(what) {
    const button = document.createElement("button");
    button.type = "button";
    button.tabIndex = -1;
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
    const output = document.createElement("samp");
    const whole = document.createElement("details");
    whole.className = "whole";
    whole.hidden = true;
    const summary = document.createElement("summary");
    summary.tabIndex = -1;
    const full = document.createElement("samp");
    whole.append(summary, full);
    const parts = { output, whole, full, summary, copy: copyButton(what), text: "", exact: "" };
    whole.addEventListener("toggle", () => { if (whole.open) full.textContent = parts.exact; });
    return parts;
  }

  // A text node's data is changed in place: cheaper than the new node that
  // setting textContent makes, at dozens of texts a keystroke.
  function setContent(node, text) {
    const shown = node.firstChild;
    if (shown && text !== "") shown.data = text;
    else node.textContent = text;
  }

  // What a copy button copies, kept on it as a property rather than an
  // attribute: nothing in the document changes with it.
  function setText(parts, text, exact = "", digits = "") {
    if (parts.text !== text) {
      parts.text = text;
      setContent(parts.output, text);
      if (!exact) parts.copy.copyText = text;
    }
    if (parts.exact === exact) return;
    parts.exact = exact;
    parts.copy.copyText = exact || text;
    parts.whole.hidden = !exact;
    parts.whole.open = false;
    if (exact) parts.summary.textContent = `Show all ${digits} digits`;
  }

  // ---- One stop in the tab order for a table's controls -------------------------
  // Its copy buttons and "Show all" switches: a table of every format holds
  // over a hundred. The arrows move between them (Up and Down to the row
  // above or below), Home and End to the first and the last; the one last
  // focused stays the stop while it is shown.
  const kControls = "button, summary";
  function tabStops(table) {
    let stop = null;
    // Shown: no element between it and the table hidden (no layout asked for).
    const shown = (control) => {
      for (let node = control; node && node !== table; node = node.parentElement) if (node.hidden) return false;
      return true;
    };
    const controls = (within) => [...within.querySelectorAll(kControls)].filter(shown);
    const moveTo = (control) => {
      if (control === stop) return;
      if (stop) stop.tabIndex = -1;
      stop = control;
      if (control) control.tabIndex = 0;
    };
    table.addEventListener("focusin", (event) => { if (event.target.matches(kControls)) moveTo(event.target); });
    table.addEventListener("keydown", (event) => {
      const all = controls(table);
      const at = all.indexOf(event.target);
      if (at < 0) return;
      let to;
      if (event.key === "ArrowDown" || event.key === "ArrowUp") {
        const rows = [...table.rows].filter((row) => !row.hidden && controls(row).length);
        const row = event.target.closest("tr");
        const next = rows[rows.indexOf(row) + (event.key === "ArrowDown" ? 1 : -1)];
        if (next) {
          // The control in the same column, else the row's nearest.
          const column = event.target.closest("td, th").cellIndex;
          const there = controls(next);
          to = there.find((c) => c.closest("td, th").cellIndex === column && c.localName === event.target.localName) ??
               there.find((c) => c.closest("td, th").cellIndex >= column) ?? there[there.length - 1];
        }
      } else {
        const moves = { ArrowRight: at + 1, ArrowLeft: at - 1, Home: 0, End: all.length - 1 };
        if (!(event.key in moves)) return;
        to = all[moves[event.key]];
      }
      event.preventDefault();
      if (!to) return;
      moveTo(to);
      to.focus();
    });
    // After the table changed: the stop kept while it is shown, else the first control shown.
    return () => { if (!stop || !shown(stop) || !table.contains(stop)) moveTo(controls(table)[0] ?? null); };
  }
  let itemStops = () => {};
  let lineStops = () => {};
  let formatStops = () => {};

  // ---- Items: a row each, in groups, under the engine's labels ----------------
  // The input's own items are the field and the choosers, and the reading
  // under the field.
  const isRow = (item) => item.for_people !== false && item.group !== "input";
  // Rows and group bodies are kept once made: the items of a number differ
  // from its neighbour's by a few rows (an exact value has no error), and
  // typing goes back and forth between them.
  let itemsLayout = "";
  const itemRows = new Map();  // key: { row, label, parts }
  const groupBodies = new Map();  // group and title: its tbody
  const itemParts = new Map();  // key: the text parts of a row shown

  function itemRow(item) {
    let made = itemRows.get(item.key);
    if (!made) {
      const row = document.createElement("tr");
      row.dataset.key = item.key;
      const head = document.createElement("th");
      head.scope = "row";
      const parts = makeText(item.label);
      const cell = row.insertCell();
      cell.append(parts.output, parts.whole);
      row.prepend(head);
      row.insertCell().append(parts.copy);
      made = { row, head, label: null, parts, place: -1 };
      itemRows.set(item.key, made);
    }
    if (made.label !== item.label) {
      made.label = item.label;
      made.head.textContent = item.label;
      made.parts.copy.setAttribute("aria-label", "Copy " + item.label);
    }
    return made;
  }

  function groupBody(item) {
    const name = item.group + "\n" + item.group_title;
    let body = groupBodies.get(name);
    if (!body) {
      body = document.createElement("tbody");
      body.dataset.group = item.group;
      const head = body.insertRow();
      head.className = "group";
      const title = document.createElement("th");
      title.colSpan = 3;
      title.scope = "rowgroup";
      title.textContent = item.group_title;
      head.append(title);
      groupBodies.set(name, body);
    }
    return body;
  }

  // The engine lists each group's items together, and in one order: an
  // exact value's items are its neighbour's without the error's. Rows of
  // earlier numbers stay in their places, hidden, so that typing from one
  // to the other only shows and hides rows.
  function rowsInPlace(items) {
    let last = -1;
    for (const item of items) {
      const made = itemRows.get(item.key);
      if (!made || made.place <= last || made.row.parentNode !== groupBody(item)) return false;
      last = made.place;
    }
    return true;
  }

  // The rows of `items` in their order, each group's others hidden after them.
  function placeRows(items) {
    const groups = new Map();  // tbody: its rows
    for (const item of items) {
      const body = groupBody(item);
      if (!groups.has(body)) groups.set(body, []);
      groups.get(body).push(itemRow(item).row);
    }
    for (const body of groupBodies.values()) if (!groups.has(body)) groups.set(body, []);
    for (const made of itemRows.values()) {
      const rows = groups.get(made.row.parentNode);
      if (rows && !rows.includes(made.row)) rows.push(made.row);
    }
    let place = 0;
    for (const [body, rows] of groups) {
      body.replaceChildren(body.rows[0], ...rows);
      for (const row of rows) itemRows.get(row.dataset.key).place = place++;
    }
    el.items.replaceChildren(...groups.keys());
  }

  function makeItems(items) {
    if (!rowsInPlace(items)) placeRows(items);
    itemParts.clear();
    const shown = new Set();
    for (const item of items) {
      const made = itemRow(item);
      itemParts.set(item.key, made.parts);
      shown.add(made.row);
    }
    const bodiesShown = new Set();
    for (const made of itemRows.values()) {
      const hidden = !shown.has(made.row);
      if (made.row.hidden !== hidden) made.row.hidden = hidden;
      if (!hidden) bodiesShown.add(made.row.parentNode);
    }
    for (const body of groupBodies.values()) {
      const hidden = !bodiesShown.has(body);
      if (body.hidden !== hidden) body.hidden = hidden;
    }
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
    itemStops();
  }

  // How the text was read, under the field: in either view.
  function showReading(items) {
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
    lineStops();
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
        // A toggle button: its name stays, its state is whether it is
        // pressed, a one.
        const bit = document.createElement("button");
        bit.type = "button";
        bit.className = "bit";
        bit.dataset.index = String(index);
        const name = `bit ${pattern.bits.length - 1 - index}, ${field.name}`;
        bit.tabIndex = -1;
        // Padding holds no part of the code: always zero, never flipped,
        // and so named.
        if (field.name === "padding") {
          bit.disabled = true;
          bit.setAttribute("aria-label", name + ", always 0");
        } else {
          bit.setAttribute("aria-label", name);
          bit.setAttribute("aria-pressed", String(pattern.bits[index] === "1"));
        }
        nibble.append(bit);
      }
      group.append(name, row);
      groups.push(group);
    }
    el.bits.replaceChildren(...groups);
    bitButtons = [...el.bits.querySelectorAll(".bit:enabled")];
    shownBits = pattern.bits;
    tabStop = null;
    focusedBit = Math.max(0, Math.min(focusedBit, index - 1));
  }

  // A number the format has no code for (a NaN where it has none) has no bits.
  function showBits(pattern) {
    const none = pattern.bits === "";
    if (el.bits.hidden !== none) el.bits.hidden = el.bitsHeading.hidden = none;
    const layout = JSON.stringify(pattern.fields);
    if (layout !== bitsLayout) {
      makeBits(pattern);
      bitsLayout = layout;
    }
    for (let index = 0; index < bitButtons.length; ++index) {
      // The bits of the code lead the pattern; padding stays as made, zero.
      const digit = pattern.bits[index];
      if (shownBits[index] === digit) continue;
      bitButtons[index].setAttribute("aria-pressed", String(digit === "1"));
    }
    shownBits = pattern.bits;
    moveTabStop(bitButtons[focusedBit]);
  }

  function moveTabStop(bit) {
    if (bit === tabStop || !bit) return;
    if (tabStop) tabStop.tabIndex = -1;
    bit.tabIndex = 0;
    tabStop = bit;
  }

  // ---- Every format side by side: the engine's columns and cells, group by group --
  const formatParts = [];  // for each row: its cells' text parts
  const formatRows = [];
  let formatsLayout = "";
  function makeFormats(table) {
    const head = el.allFormats.tHead.rows[0];
    head.replaceChildren(...table.columns.map((column) => {
      const cell = document.createElement("th");
      cell.scope = "col";
      cell.textContent = column;
      return cell;
    }));
    const titles = new Map(table.groups.map((group) => [group.name, group.title]));
    const bodies = [];
    formatRows.length = 0;
    formatParts.length = 0;
    for (const entry of table.rows) {
      // A body for each group, under its title.
      if (!bodies.length || bodies[bodies.length - 1].dataset.group !== String(entry.group)) {
        const body = document.createElement("tbody");
        body.dataset.group = String(entry.group);
        if (titles.has(entry.group)) {
          const title = document.createElement("th");
          title.colSpan = table.columns.length;
          title.scope = "rowgroup";
          title.textContent = titles.get(entry.group);
          const heading = body.insertRow();
          heading.className = "group";
          heading.append(title);
        }
        bodies.push(body);
      }
      const row = bodies[bodies.length - 1].insertRow();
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
    for (const body of [...el.allFormats.tBodies]) body.remove();
    el.allFormats.append(...bodies);
  }

  function showFormats(table) {
    const layout = JSON.stringify([table.columns, table.groups, table.rows.map((entry) => [entry.group, entry.cells[0]])]);
    if (layout !== formatsLayout) {
      makeFormats(table);
      formatsLayout = layout;
    }
    table.rows.forEach((entry, i) => {
      formatRows[i].classList.toggle("chosen", entry.chosen);
      formatParts[i].forEach((parts, k) => setText(parts, entry.cells[k + 1], entry.exact[k + 1], entry.digits[k + 1]));
    });
    formatStops();
  }

  // ---- The request and its answer ---------------------------------------------
  const kCustom = "custom";  // the chooser's entry for a format described
  const formatName = () => (el.format.value === kCustom ? el.custom.value : el.format.value);

  // The table of every format for the inspection, the codes for their view:
  // a keystroke asks only for what is shown.
  function request(withFormats) {
    return {
      text: inspected(), format: formatName(), rounding: el.rounding.value, overflow: el.overflow.value,
      read: el.read.value, patternFormat, dialect: el.dialect.value, order: el.order.value, separator: separator(),
      allFormats: view === "inspect" && withFormats,
      // The table of every code is asked for once a format: then only which
      // of its codes is inspected.
      codes: view !== "codes" ? false : CodesView.hasCodesOf(formatName()) ? "chosen" : true,
    };
  }

  // ---- The table of every format: with the keystroke while it is in sight,
  // else when the browser is next idle. Its eighteen rows took half of every
  // keystroke, mostly spent on a table a screen or more below the number.
  // Until the browser says where it is, and while it is hidden with the
  // results (nowhere to be seen, but shown with the next number), it counts
  // as in sight.
  let formatsInSight = true;
  let formatsLater = null;  // the idle callback that fills it, when one waits
  const whenIdle = window.requestIdleCallback ?? ((work) => setTimeout(work, 50));
  const cancelIdle = window.cancelIdleCallback ?? clearTimeout;

  function setFormatsBusy(busy) {
    if (formatsLater !== null) cancelIdle(formatsLater);
    formatsLater = null;
    el.allFormats.setAttribute("aria-busy", String(busy));
    if (busy) formatsLater = whenIdle(fillFormatsNow, { timeout: 500 });
  }

  function fillFormatsNow() {
    formatsLater = null;
    if (!answer?.accepted || view !== "inspect") return;
    const filled = Engine.inspect(request(true));
    if (!filled.accepted) return;
    showFormats(filled.formats);
    el.allFormats.setAttribute("aria-busy", "false");
  }

  // Watched afresh whenever the results show again: an observer tells only
  // of changes, and hidden and out of sight are alike to it.
  let formatsWatcher = null;
  function watchFormats() {
    formatsWatcher?.disconnect();
    formatsWatcher = new IntersectionObserver((entries) => {
      const entry = entries[entries.length - 1];
      formatsInSight = entry.isIntersecting || entry.boundingClientRect.height === 0;
      if (!formatsInSight || el.allFormats.getAttribute("aria-busy") !== "true") return;
      if (formatsLater !== null) cancelIdle(formatsLater);
      fillFormatsNow();
    });
    formatsWatcher.observe(el.allFormats);
  }

  function setInvalid(field, invalid) {
    if (field.getAttribute("aria-invalid") === invalid) return;
    field.classList.toggle("rejected", invalid === "true");
    if (invalid === null) field.removeAttribute("aria-invalid");
    else field.setAttribute("aria-invalid", invalid);
  }

  function setMessage(output, message) {
    output.hidden = message === "";
    if (output.textContent !== message) output.textContent = message;
  }

  function update() {
    const empty = inspected() === "";
    // With nothing typed, the module is still asked where a description is
    // to be checked or the codes are shown.
    const asked = !empty || view === "codes" || el.format.value === kCustom;
    answer = asked ? Engine.inspect(request(formatsInSight)) : null;
    // A request the module does not take: the format's name (the page sends
    // no other name it could refuse).
    const formatRefused = answer !== null && !answer.accepted && answer.error.code === "bad_request";
    setMessage(el.formatError, formatRefused ? answer.error.message : "");
    setInvalid(el.custom, el.format.value === kCustom ? String(formatRefused) : null);
    if (answer?.accepted) formatShown = answer.format;
    else if (!formatRefused) formatShown = formatName();
    const accepted = !empty && answer.accepted;
    const textRefused = !empty && !accepted && !formatRefused;
    if (!empty && !formatRefused) textIsPattern = accepted && answer.read_as === "hex";
    setInvalid(el.text, empty || formatRefused ? null : String(textRefused));
    setMessage(el.error, textRefused ? answer.error.message : "");
    const resultsWereHidden = el.results.hidden;
    el.results.hidden = !accepted || view !== "inspect";
    // What a screen reader says: the module's words for a refusal, or the
    // first row of the inspection (its pattern).
    const first = accepted && view === "inspect" ? answer.items.find(isRow) : null;
    announce(formatRefused ? answer.error.message : textRefused ? answer.error.message
             : first ? `${first.label}: ${first.text}` : "");
    if (resultsWereHidden && !el.results.hidden) {
      formatsInSight = true;
      watchFormats();
    }
    el.codesResults.hidden = view !== "codes";
    if (view === "codes") CodesView.show(formatRefused ? null : answer.codes, formatName());
    if (!accepted) {
      el.reading.hidden = true;
      return;
    }
    showReading(answer.items);
    if (view !== "inspect") return;
    showItems(answer.items);
    showBits(answer);
    showLines(answer.lines);
    const own = answer.lines.own_order;  // the dialect's own byte order, named
    if (el.order.options[0].textContent !== own) el.order.options[0].textContent = own;
    if (answer.formats) showFormats(answer.formats);
    setFormatsBusy(!answer.formats);
  }

  // A text the user typed is read by its look in the format chosen.
  function typed() {
    heldText = null;
    patternFormat = formatName();
    if (pinnedForText) {
      el.read.value = "any";
      pinnedForText = false;
    }
    update();
  }

  // A pattern stays its own format's: the format chosen shows it converted.
  // Any other text is read afresh in the new format.
  function formatChanged() {
    if (!textIsPattern || inspected() === "") patternFormat = formatName();
    update();
  }

  // "Custom…" chosen: a description starts from the format shown, to be
  // edited. Once typed, it stays as typed, emptied or refused, the
  // module's words shown, until it is a format.
  function formatChosen() {
    const custom = el.format.value === kCustom;
    el.customChoice.hidden = !custom;
    if (custom && el.custom.value === "") el.custom.value = formatShown;
    formatChanged();
  }

  // The bits shown are the format's own pattern: a flip gives its digits,
  // read as a pattern again, whatever the reading chosen for typed texts.
  function flipBit(index) {
    const hex = Engine.flip(answer.format, answer.hex, index);
    if (hex === null) return;
    focusedBit = index;
    putText(hex);
    patternFormat = answer.format;
    if (el.read.value === "dec") el.read.value = "any";
    pinnedForText = false;
    update();
    onChange();
    bitButtons[index].focus();
  }

  // A code of the Codes view: its text, read as the format's pattern, and
  // the inspection shown.
  function inspectCode(input) {
    putText(input);
    patternFormat = formatName();
    if (el.read.value === "dec") el.read.value = "any";
    pinnedForText = false;
    selectView("inspect");
    onChange();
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

  // The presets under their groups' titles, then a format described.
  function fillFormats(groups) {
    const group = (label, options) => {
      const optgroup = document.createElement("optgroup");
      optgroup.label = label;
      optgroup.append(...options);
      return optgroup;
    };
    el.format.replaceChildren(
      ...groups.map(({ title, formats }) => group(title, formats.map((f) => new Option(f.shown, f.name)))),
      group("Custom", [new Option("Custom…", kCustom)]));
    el.format.value = "binary64";
  }

  function init(options) {
    separator = options.separator;
    onChange = options.onChange;
    announce = options.announce;
    selectView = options.selectView;
    Object.assign(el, {
      text: $("inspect-text"), error: $("inspect-error"), reading: $("inspect-reading"), format: $("inspect-format"),
      custom: $("inspect-custom"), customChoice: $("custom-choice"), formatError: $("inspect-format-error"),
      rounding: $("inspect-rounding"), overflow: $("inspect-overflow"), read: $("inspect-read"),
      results: $("inspect-results"), codesResults: $("codes-results"), bits: $("bits"), bitsHeading: $("bits-heading"),
      items: $("inspect-items"), dialect: $("inspect-dialect"), order: $("inspect-order"),
      linesHeading: $("lines-heading"), lines: $("inspect-lines"), notes: $("inspect-notes"),
      allFormats: $("all-formats"),
    });
    watchFormats();
    itemStops = tabStops(el.items);
    lineStops = tabStops(el.lines);
    formatStops = tabStops(el.allFormats);
    const choices = Engine.choices();
    defaultDialect = choices.default_dialect;
    fillFormats(choices.groups);
    fill(el.rounding, choices.roundings, "nearest-even");
    fill(el.overflow, choices.overflows, "format");
    fill(el.dialect, choices.dialects, defaultDialect);
    fill(el.order, choices.orders, "");
    CodesView.init({ onInspect: inspectCode });
    el.text.addEventListener("input", () => { typed(); onChange(); });
    el.format.addEventListener("change", () => {
      formatChosen();
      onChange();
      // "Custom…" chosen: on to the description, ready to be typed over.
      if (el.format.value === kCustom) {
        el.custom.focus();
        el.custom.select();
      }
    });
    el.custom.addEventListener("input", () => { formatChanged(); onChange(); });
    el.read.addEventListener("change", () => { pinnedForText = false; update(); onChange(); });
    for (const select of [el.rounding, el.overflow, el.dialect, el.order]) {
      select.addEventListener("change", () => { update(); onChange(); });
    }
    el.bits.addEventListener("click", (event) => {
      const bit = event.target.closest(".bit");
      if (bit) flipBit(Number(bit.dataset.index));
    });
    el.bits.addEventListener("keydown", bitKeys);
  }

  // The page's tabs show the inspection or the codes of its format.
  function show(shown) {
    if (shown !== view) {
      view = shown;
      update();
    }
    if (view === "codes") CodesView.reveal();
  }

  // ---- The address: #view=inspect&text=0.1&format=binary32 ---------------------
  // A format described is kept as its description: format=e4m3%2Cbias%3D8.
  function state() {
    const fields = { view };
    if (inspected() !== "") fields.text = inspected();
    fields.format = formatName();
    if (patternFormat !== fields.format) fields.pattern = patternFormat;
    if (el.rounding.value !== "nearest-even") fields.rounding = el.rounding.value;
    if (el.overflow.value !== "format") fields.overflow = el.overflow.value;
    if (el.read.value !== "any") fields.read = el.read.value;
    if (el.dialect.value !== defaultDialect) fields.dialect = el.dialect.value;
    if (el.order.value !== "") fields.order = el.order.value;
    return fields;
  }

  function choose(select, value, fallback) {
    select.value = [...select.options].some((option) => option.value === value) ? value : fallback;
  }

  // A preset by its name; any other name is a description, for the module
  // to take or refuse, an empty one too (a description emptied).
  function chooseFormat(name) {
    const preset = [...el.format.options].some((option) => option.value === name && name !== kCustom);
    el.format.value = preset ? name : name !== undefined ? kCustom : "binary64";
    // A link's description held to what the field takes as typed.
    el.custom.value = preset || !name ? "" : name.slice(0, el.custom.maxLength);
    el.customChoice.hidden = el.format.value !== kCustom;
  }

  // The text of a link is read by its look, as typed (hex= and dec= are the
  // converter's names for it), unless the link pins the reading.
  function restore(fields) {
    view = fields.view === "codes" ? "codes" : "inspect";
    chooseFormat(fields.format);
    choose(el.rounding, fields.rounding, "nearest-even");
    choose(el.overflow, fields.overflow, "format");
    choose(el.read, fields.read, "any");
    choose(el.dialect, fields.dialect, defaultDialect);
    choose(el.order, fields.order, "");
    putText(fields.text ?? fields.hex ?? fields.dec ?? "");
    patternFormat = fields.pattern || formatName();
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
    chooseFormat("binary64");
    patternFormat = "binary64";
    putText(text);
    el.read.value = "any";
    pinnedForText = false;
    view = "inspect";
    update();
    pinIfReadAsAnotherKind(kind);
  }

  return { init, state, restore, show, inspectConverterText, refresh: update };
})();
