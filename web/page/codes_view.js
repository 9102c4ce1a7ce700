// The Codes view: every code of the inspector's format, as the module lists
// it (formats of at most 8 bits), or the module's words for why a wider
// format has no list. A click or Enter on a row inspects its code. The
// rows are made when the list changes; a keystroke only moves the mark of
// the code inspected.
const CodesView = (() => {
  const $ = (id) => document.getElementById(id);
  const el = {};
  let onInspect = () => {};
  let rowsFormat = null;  // the format (by the name asked for) whose rows are made
  let rows = [];
  let chosenRow = null;  // the row of the code inspected
  let tabStop = null;  // the one row in the tab order

  function moveTabStop(row) {
    if (row === tabStop || !row) return;
    if (tabStop) tabStop.tabIndex = -1;
    row.tabIndex = 0;
    tabStop = row;
  }

  function make(codes) {
    el.table.tHead.rows[0].replaceChildren(...codes.columns.map((column) => {
      const cell = document.createElement("th");
      cell.scope = "col";
      cell.textContent = column;
      return cell;
    }));
    rows = codes.rows.map((code) => {
      const row = document.createElement("tr");
      row.tabIndex = -1;
      row.dataset.input = code.input;
      code.cells.forEach((text, c) => {
        const cell = row.insertCell();
        cell.textContent = text;
        // The Value column: a value cut short keeps its whole at hand.
        if (c === 2 && code.exact_value) cell.title = code.exact_value;
      });
      return row;
    });
    el.table.tBodies[0].replaceChildren(...rows);
    tabStop = null;
    chosenRow = null;
    moveTabStop(rows[0]);
  }

  // Whether the rows of the format so named are made: a keystroke then asks
  // only which code is inspected, not for the whole table again.
  function hasCodesOf(format) {
    return format === rowsFormat;
  }

  function markChosen(row) {
    if (row === chosenRow) return;
    if (chosenRow) {
      chosenRow.classList.remove("chosen");
      chosenRow.removeAttribute("aria-current");
    }
    chosenRow = row;
    if (!row) return;
    row.classList.add("chosen");
    row.setAttribute("aria-current", "true");
  }

  // `codes`: the module's answer's codes, or nothing while it has none (a
  // format name it refused); `format`: the name they were asked for by.
  function show(codes, format) {
    el.none.hidden = !codes?.none;
    el.none.textContent = codes?.none ?? "";
    if (codes?.rows) {
      make(codes);
      rowsFormat = format;
    }
    el.table.hidden = !codes || codes.none !== undefined || rowsFormat !== format;
    el.hint.hidden = el.table.hidden;
    if (el.table.hidden) return;
    markChosen(codes.chosen === null ? null : rows[codes.chosen]);
    // Tabbing in lands on the code inspected, unless a row was focused
    // last; a new mark is brought into sight, once the page is laid out
    // for the frame anyway.
    if (chosenRow && !el.table.contains(document.activeElement) && chosenRow !== tabStop) {
      moveTabStop(chosenRow);
      revealSoon();
    }
  }

  let revealing = false;
  function revealSoon() {
    if (revealing) return;
    revealing = true;
    requestAnimationFrame(() => {
      revealing = false;
      reveal();
    });
  }

  // The code of the tab stop in sight: in the middle of the box where it lay
  // outside it. The box scrolls, not the page: the number and the choosers
  // stay where they are.
  function reveal() {
    if (el.table.hidden || !tabStop) return;
    const box = el.scroll.getBoundingClientRect();
    const row = tabStop.getBoundingClientRect();
    const head = el.table.tHead.getBoundingClientRect().height;
    if (row.top >= box.top + head && row.bottom <= box.bottom) return;
    el.scroll.scrollTop += row.top - box.top - (box.height + head - row.height) / 2;
  }

  function inspect(row) {
    moveTabStop(row);
    onInspect(row.dataset.input);
  }

  // One stop in the tab order; the arrows, Home, End and the page keys move
  // between the rows, Enter and Space inspect.
  function keys(event) {
    const at = rows.indexOf(document.activeElement);
    if (at < 0) return;
    if (event.key === "Enter" || event.key === " ") {
      event.preventDefault();
      inspect(rows[at]);
      return;
    }
    const page = Math.max(1, Math.floor(window.innerHeight / rows[at].offsetHeight) - 2);
    const moves = { ArrowDown: at + 1, ArrowUp: at - 1, Home: 0, End: rows.length - 1, PageDown: at + page,
                    PageUp: at - page };
    if (!(event.key in moves)) return;
    event.preventDefault();
    const row = rows[Math.max(0, Math.min(rows.length - 1, moves[event.key]))];
    moveTabStop(row);
    row.focus();
  }

  function init(options) {
    onInspect = options.onInspect;
    Object.assign(el, { table: $("codes"), none: $("codes-none"), scroll: $("codes-scroll"), hint: $("codes-hint") });
    el.table.tBodies[0].addEventListener("click", (event) => {
      const row = event.target.closest("tr");
      if (row) inspect(row);
    });
    el.table.tBodies[0].addEventListener("keydown", keys);
  }

  return { init, show, reveal, hasCodesOf };
})();
