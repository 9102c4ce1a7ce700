// The converter: the desktop window's two live fields and their reactions.
// Each reaction shows its results or hides them and turns its field red, and
// then empties the other field, whose reaction hides that field's results;
// what the user just typed stays.
const MainView = (() => {
  const $ = (id) => document.getElementById(id);
  const ids = ["Edit_IEEE", "opisIEEEhex", "opisIEEEdec", "Edit_wynikIEEEtoDEC", "Edit_wynikIEEEtoDECkropa",
               "Edit_DEC", "opisDEC", "Edit_decTOieee", "Edit_db", "Edit_coma", "Edit_0x", "Edit_comment",
               "EditforPROGS"];
  const el = {};
  let separator = () => ".";
  let onChange = () => {};
  let announce = () => {};
  let emptying = false;
  // A piece is a directive, a separator, a prefix or a comment sign: a few
  // characters. The line holds the separator and the prefix eight times
  // over, and a browser takes seconds to lay out a line of megabytes, so a
  // pasted piece keeps its first characters, as the hex field keeps sixteen.
  const kPieceLimit = 64;

  // A link's text that its field cannot hold as it is (one with a line
  // break, which a field of one line drops) is converted as it is until the
  // field is typed in or emptied, the field showing each line break as a
  // sign of its own.
  const held = new Map();  // field: its text
  const textOf = (field) => held.get(field) ?? field.value;
  function putText(field, text) {
    if (/[\r\n]/.test(text)) held.set(field, text);
    else held.delete(field);
    field.value = text.replace(/[\r\n]/g, "\u21B5");
  }

  function show(output, text) {
    output.textContent = text;
    output.hidden = false;
  }

  // Red as the desktop window's; invalid for a screen reader only once
  // something is in it.
  function setAccepted(field, accepted) {
    field.classList.toggle("rejected", !accepted);
    if (field.value === "") field.removeAttribute("aria-invalid");
    else field.setAttribute("aria-invalid", String(!accepted));
  }

  function emptyOther(other, reaction) {
    if (emptying || other.value === "") return;
    emptying = true;
    held.delete(other);
    other.value = "";
    reaction();
    emptying = false;
  }

  function hideIEEEResults() {
    for (const output of [el.opisIEEEhex, el.opisIEEEdec, el.Edit_wynikIEEEtoDEC, el.Edit_wynikIEEEtoDECkropa])
      output.hidden = true;
    setAccepted(el.Edit_IEEE, false);
  }

  // Each reaction gives what a screen reader says of it: its value, or
  // nothing for a text refused (the field says it is invalid).
  function hexChange() {
    const { result } = Engine.convert(["--decimal-point", separator(), "hex"], textOf(el.Edit_IEEE));
    if (result.accepted) {
      setAccepted(el.Edit_IEEE, true);
      show(el.opisIEEEhex, result.hex_description);
      show(el.opisIEEEdec, result.decimal_description);
      show(el.Edit_wynikIEEEtoDEC, result.value_text);
      if (result.swapped_text !== null) show(el.Edit_wynikIEEEtoDECkropa, result.swapped_text);
      else el.Edit_wynikIEEEtoDECkropa.hidden = true;
    } else {
      hideIEEEResults();
    }
    emptyOther(el.Edit_DEC, decChange);
    return result.accepted ? result.value_text : "";
  }

  function hideDECResults() {
    el.opisDEC.hidden = true;
    el.Edit_decTOieee.hidden = true;
    setAccepted(el.Edit_DEC, false);
  }

  function decChange() {
    const text = textOf(el.Edit_DEC);
    const { result } = text === ""
      ? { result: { accepted: false } }
      : Engine.convert(["--decimal-point", separator(), "--directive", el.Edit_db.value,
                        "--separator", el.Edit_coma.value, "--prefix", el.Edit_0x.value,
                        "--comment", el.Edit_comment.value, "dec"], text);
    if (result.accepted) {
      setAccepted(el.Edit_DEC, true);
      show(el.opisDEC, result.value_text);
      show(el.Edit_decTOieee, result.bytes);
      el.EditforPROGS.textContent = result.line;
    } else {
      hideDECResults();  // the data line keeps the last accepted text's line
    }
    emptyOther(el.Edit_IEEE, hexChange);
    return result.accepted ? result.bytes : "";
  }

  function init(options) {
    for (const id of ids) el[id] = $(id);
    for (const piece of [el.Edit_db, el.Edit_coma, el.Edit_0x, el.Edit_comment]) piece.maxLength = kPieceLimit;
    separator = options.separator;
    onChange = options.onChange;
    announce = options.announce;
    el.Edit_IEEE.addEventListener("input", () => { held.delete(el.Edit_IEEE); announce(hexChange()); onChange(); });
    el.Edit_DEC.addEventListener("input", () => { held.delete(el.Edit_DEC); announce(decChange()); onChange(); });
    hideIEEEResults();
    hideDECResults();
  }

  // The fields as the address keeps them: at most one of the two holds text.
  function state() {
    if (el.Edit_IEEE.value !== "") return { hex: textOf(el.Edit_IEEE) };
    if (el.Edit_DEC.value !== "") return { dec: textOf(el.Edit_DEC) };
    return {};
  }

  function restore(fields) {
    if (fields.hex !== undefined) {
      putText(el.Edit_IEEE, fields.hex);
      hexChange();
    } else if (fields.dec !== undefined) {
      putText(el.Edit_DEC, fields.dec);
      decChange();
    }
  }

  // Texts rendered from now on use the new separator: the field in use
  // converts again, as if typed.
  function separatorChanged() {
    if (el.Edit_IEEE.value !== "") hexChange();
    else if (el.Edit_DEC.value !== "") decChange();
  }

  // The text of the field in use (at most one holds text), for the
  // inspector: "hex" for the hex digits, "dec" for a decimal number.
  function typed() {
    if (el.Edit_IEEE.value !== "") return { text: textOf(el.Edit_IEEE), kind: "hex" };
    return { text: textOf(el.Edit_DEC), kind: "dec" };
  }

  return { init, state, restore, separatorChanged, typed };
})();
