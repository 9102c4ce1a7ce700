// The inspector: one number in any IEEE binary format, every text about it,
// its bits to click, its data lines and the same number in every format.
const InspectorView = (() => {
  const $ = (id) => document.getElementById(id);
  const kFormats = [
    ["binary16", "binary16 (half)"], ["bfloat16", "bfloat16"], ["binary32", "binary32 (single)"],
    ["binary64", "binary64 (double)"], ["x87", "x87 extended"], ["binary128", "binary128 (quad)"],
  ];
  // What the inspection shows, in order: its key in the JSON and its label.
  const kItems = [
    ["hex", "Hex digits"], ["class", "Class"], ["sign", "Sign"], ["biased_exponent", "Biased exponent"],
    ["unbiased_exponent", "Unbiased exponent"], ["integer_bit", "Integer bit"], ["fraction", "Fraction"],
    ["legacy_text", "Window's text"], ["shortest", "Shortest"], ["exact", "Exact"], ["hex_float", "Hex-float"],
    ["error_absolute", "Error of the stored value"], ["error_relative", "Relative error"],
    ["error_ulps", "Error in ulps"], ["legacy_reader_hex", "Window's reader gives"],
    ["legacy_reader_ulps", "Window's reader, ulps off"], ["next_up", "Next up"], ["next_up_hex", "Next up, hex"],
    ["next_down", "Next down"], ["next_down_hex", "Next down, hex"], ["ulp", "Ulp"],
    ["bytes_big_endian", "Bytes, big-endian"], ["bytes_little_endian", "Bytes, little-endian"],
    ["c_bits", "C bits"], ["c_hex_float", "C hex-float"],
  ];
  const el = {};
  let separator = () => ".";
  let onChange = () => {};
  let shownHex = null;  // the pattern on show, for the bit buttons
  let focusedBit = 0;

  function copyButton(text, what) {
    const button = document.createElement("button");
    button.type = "button";
    button.className = "copy";
    button.textContent = "Copy";
    button.setAttribute("aria-label", "Copy " + what);
    button.dataset.text = text;
    return button;
  }

  // A row of a table: a label, the text (never markup) and its copy button.
  function itemRow(label, text) {
    const row = document.createElement("tr");
    const head = document.createElement("th");
    head.scope = "row";
    head.textContent = label;
    const cell = document.createElement("td");
    const output = document.createElement("output");
    output.textContent = text;
    cell.append(output);
    const copy = document.createElement("td");
    copy.append(copyButton(text, label));
    row.append(head, cell, copy);
    return row;
  }

  function args() {
    const list = ["--decimal-point", separator(), "--format", el.format.value, "--rounding", el.rounding.value];
    if (el.read.value !== "any") list.push("--" + el.read.value);
    return list;
  }

  function dialectArgs() {
    const list = ["--byte-order", el.order.value];
    if (el.dialect.value !== "default") list.push("--dialect", el.dialect.value);
    return list;
  }

  // The item rows are made once, in order; a keystroke only sets their texts
  // and hides the ones the inspection has no text for.
  const itemRows = new Map();
  function makeItemRows() {
    for (const [key, label] of kItems) {
      const row = itemRow(label, "");
      itemRows.set(key, row);
      el.items.tBodies[0].append(row);
    }
  }

  // Only a text that changed touches the document.
  function setRowText(row, text) {
    const output = row.cells[1].firstChild;
    if (output.textContent === text) return;
    output.textContent = text;
    row.cells[2].firstChild.dataset.text = text;
  }

  function showItems(result) {
    for (const [key, row] of itemRows) {
      const value = result[key];
      row.hidden = value === undefined || value === null;
      if (!row.hidden) setRowText(row, String(value));
    }
  }

  function showLines(lines, error) {
    el.dialectError.hidden = !error;
    el.dialectError.textContent = error;
    const body = el.lines.tBodies[0];
    while (body.rows.length > lines.length) body.lastChild.remove();
    lines.forEach((line, i) => {
      const label = lines.length > 1 ? "Line " + (i + 1) : "Line";
      if (!body.rows[i]) body.append(itemRow(label, line));
      body.rows[i].cells[0].textContent = label;
      body.rows[i].cells[2].firstChild.setAttribute("aria-label", "Copy " + label);
      setRowText(body.rows[i], line);
    });
  }

  // The buttons are made when the format's fields change; a keystroke only
  // sets each one's digit.
  let bitsLayout = "";
  let bitButtons = [];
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
    tabStop = null;
    focusedBit = Math.min(focusedBit, index - 1);
  }

  function showBits(format, hex) {
    const pattern = Engine.bits(format, hex);
    shownHex = hex;
    const layout = JSON.stringify(pattern.fields);
    if (layout !== bitsLayout) {
      makeBits(pattern);
      bitsLayout = layout;
    }
    bitButtons.forEach((bit, index) => {
      const digit = pattern.bits[index];
      if (bit.textContent === digit) return;
      bit.textContent = digit;
      bit.setAttribute("aria-label", `${bit.dataset.name}, ${digit}`);
      bit.setAttribute("aria-pressed", String(digit === "1"));
    });
    moveTabStop(bitButtons[focusedBit]);
  }

  function moveTabStop(bit) {
    if (bit === tabStop) return;
    if (tabStop) tabStop.tabIndex = -1;
    bit.tabIndex = 0;
    tabStop = bit;
  }

  // One row for each format, made on first use; each text with its copy button.
  const kFormatColumns = ["Hex", "Shortest", "Error", "Error (ulps)"];
  const formatCells = [];  // for each row: its texts' outputs and copy buttons
  function makeFormatRow(body, format) {
    const row = body.insertRow();
    const cells = [];
    const head = document.createElement("th");
    head.scope = "row";
    row.append(head);
    for (const label of kFormatColumns) {
      const cell = row.insertCell();
      cell.dataset.label = label;
      const output = document.createElement("output");
      const copy = copyButton("", `${format} ${label.toLowerCase()}`);
      cell.append(output, copy);
      cells.push([output, copy]);
    }
    head.textContent = format;
    formatCells.push(cells);
  }

  function showAllFormats() {
    const { result } = Engine.convert(["--all-formats", ...args(), "inspect"], el.text.value);
    const body = el.allFormats.tBodies[0];
    (result.formats || []).forEach((entry, i) => {
      if (!formatCells[i]) makeFormatRow(body, entry.format);
      [entry.hex, entry.shortest, entry.error_absolute, entry.error_ulps].forEach((text, k) => {
        const [output, copy] = formatCells[i][k];
        const shown = text === null ? "—" : text;
        if (output.textContent === shown) return;
        output.textContent = shown;
        copy.dataset.text = shown;
        copy.hidden = text === null;
      });
    });
  }

  function update() {
    const text = el.text.value;
    if (text === "") {
      el.results.hidden = true;
      el.error.hidden = true;
      el.text.classList.remove("rejected");
      el.text.removeAttribute("aria-invalid");
      return;
    }
    let { status, result, error } = Engine.convert([...args(), ...dialectArgs(), "inspect"], text);
    let dialectError = "";
    // A dialect the format has no lines in: everything else, with the format's own.
    if (status === 2) {
      dialectError = error;
      ({ result, error } = Engine.convert([...args(), "--byte-order", el.order.value, "inspect"], text));
    }
    el.text.classList.toggle("rejected", !result.accepted);
    el.text.setAttribute("aria-invalid", String(!result.accepted));
    el.error.hidden = result.accepted;
    el.error.textContent = result.accepted ? "" : error;
    el.results.hidden = !result.accepted;
    if (!result.accepted) return;
    showBits(result.format, result.hex);
    showItems(result);
    showLines(result.lines, dialectError);
    showAllFormats();
  }

  function flipBit(index) {
    const hex = Engine.flip(el.format.value, shownHex, index);
    if (hex === null) return;
    focusedBit = index;
    el.text.value = hex;
    el.read.value = "hex";
    update();
    onChange();
    el.bits.querySelector(`[data-index="${index}"]`).focus();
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

  function init(options) {
    separator = options.separator;
    onChange = options.onChange;
    Object.assign(el, {
      text: $("inspect-text"), error: $("inspect-error"), format: $("inspect-format"),
      rounding: $("inspect-rounding"), read: $("inspect-read"), results: $("inspect-results"), bits: $("bits"),
      items: $("inspect-items"), dialect: $("inspect-dialect"), order: $("inspect-order"),
      dialectError: $("dialect-error"), lines: $("inspect-lines"), allFormats: $("all-formats"),
    });
    for (const [value, label] of kFormats) el.format.add(new Option(label, value, value === "binary64", value === "binary64"));
    el.text.addEventListener("input", () => { update(); onChange(); });
    for (const select of [el.format, el.rounding, el.read, el.dialect, el.order]) {
      select.addEventListener("change", () => { update(); onChange(); });
    }
    el.bits.addEventListener("click", (event) => {
      const bit = event.target.closest(".bit");
      if (bit) flipBit(Number(bit.dataset.index));
    });
    el.bits.addEventListener("keydown", bitKeys);
    makeItemRows();
  }

  const kReadKeys = { hex: "hex", dec: "dec", any: "text" };

  function state() {
    const fields = { view: "inspect" };
    if (el.text.value !== "") fields[kReadKeys[el.read.value]] = el.text.value;
    fields.format = el.format.value;
    if (el.rounding.value !== "nearest-even") fields.rounding = el.rounding.value;
    if (el.dialect.value !== "default") fields.dialect = el.dialect.value;
    if (el.order.value !== "big") fields.order = el.order.value;
    return fields;
  }

  function choose(select, value, fallback) {
    select.value = [...select.options].some((option) => option.value === value) ? value : fallback;
  }

  function restore(fields) {
    choose(el.format, fields.format, "binary64");
    choose(el.rounding, fields.rounding, "nearest-even");
    choose(el.dialect, fields.dialect, "default");
    choose(el.order, fields.order, "big");
    const read = Object.keys(kReadKeys).find((key) => fields[kReadKeys[key]] !== undefined) || "any";
    el.read.value = read;
    el.text.value = fields[kReadKeys[read]] || "";
    update();
  }

  // From the converter: its double, as its sixteen digits.
  function inspectImage(hex) {
    el.format.value = "binary64";
    el.read.value = "hex";
    el.text.value = hex;
    update();
  }

  return { init, state, restore, inspectImage, refresh: update };
})();
