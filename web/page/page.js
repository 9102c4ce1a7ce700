// The page around the two views: the decimal separator, the tabs, the
// address's fragment, the copy buttons and the start.
(() => {
  const $ = (id) => document.getElementById(id);
  // The engine compiled to WebAssembly, inside the page as base64.
  const kModule = "@WASM_BASE64@";
  // Compiled on the browser's other threads while this one goes on: the
  // language's number format below takes about as long to make the first
  // time.
  const moduleLoaded = Engine.load(moduleBytes());

  // The browser language's decimal separator, when it is '.' or ','.
  function languageSeparator() {
    const part = new Intl.NumberFormat(navigator.language).formatToParts(1.5).find((p) => p.type === "decimal");
    return part && part.value === "," ? "," : ".";
  }
  // Found once, and again when the browser's language changes: an Intl
  // object takes a good part of a keystroke's time to make.
  let languagePoint = languageSeparator();
  const separatorChoice = $("separator");
  const separator = () => separatorChoice.value === "auto" ? languagePoint : separatorChoice.value;
  const nameLanguageSeparator = () => { $("separator-auto").textContent = `from your language (${languagePoint})`; };
  nameLanguageSeparator();

  // The page's one live region: what a screen reader says of each result.
  function announce(text) {
    if ($("live").textContent !== text) $("live").textContent = text;
  }

  // ---- Views ----------------------------------------------------------------
  // The inspector and the codes share their panel: the number, the format
  // and the choosers stay in place above either.
  const tabs = [$("tab-main"), $("tab-inspect"), $("tab-codes"), $("tab-numbers")];
  function currentView() { return tabs.find((tab) => tab.getAttribute("aria-selected") === "true").id.slice(4); }
  function selectView(view, focus) {
    for (const tab of tabs) {
      const selected = tab.id === "tab-" + view;
      tab.setAttribute("aria-selected", String(selected));
      tab.tabIndex = selected ? 0 : -1;
      if (selected && focus) tab.focus();
    }
    for (const tab of tabs) {
      const panel = $(tab.getAttribute("aria-controls"));
      if (tab.id === "tab-" + view) panel.setAttribute("aria-labelledby", tab.id);
      panel.hidden = !tabs.some((t) => t.getAttribute("aria-controls") === panel.id && t.id === "tab-" + view);
    }
    if (view === "inspect" || view === "codes") InspectorView.show(view);
    if (view === "numbers") NumbersView.show();
  }

  // ---- The address's fragment: #dec=0.1, #hex=3DCCCCCD&format=binary32 ----------
  function fragmentState() {
    const view = currentView();
    const fields = view === "main" ? MainView.state() : view === "numbers" ? NumbersView.state() : InspectorView.state();
    if (separatorChoice.value !== "auto") fields.sep = separatorChoice.value;
    return fields;
  }
  // Written once typing pauses: a history entry's change costs about a
  // millisecond, and browsers ignore a page that replaces it hundreds of
  // times in a few seconds.
  const kFragmentPauseMs = 250;
  // Links much longer than this are cut or refused by the places they are
  // shared through; browsers drop addresses beyond 2 MB.
  const kFragmentLimit = 8192;
  // What the note by the link calls each piece it leaves out.
  const kPieceNames = { hex: "the number", dec: "the number", text: "the number", format: "the format described",
                        pattern: "the format of the pattern" };
  let writtenFragment = "";
  let fragmentTimer = 0;
  function writeFragment() {
    clearTimeout(fragmentTimer);
    fragmentTimer = 0;
    const fields = fragmentState();
    const encoded = () => new URLSearchParams(fields).toString();
    let fragment = encoded();
    // What is too long for a link to carry is left out, the longest piece
    // first (a text, a format described at length) until the rest fits,
    // and the note by the link says so.
    const leftOut = new Set();
    const size = (key) => new URLSearchParams({ [key]: fields[key] }).toString().length;
    while (fragment.length > kFragmentLimit) {
      const longest = Object.keys(fields).reduce((a, b) => (size(b) > size(a) ? b : a));
      delete fields[longest];
      leftOut.add(kPieceNames[longest] ?? longest);
      fragment = encoded();
    }
    const note = leftOut.size ? `The link leaves out ${[...leftOut].join(" and ")}: a link carries at most ` +
                                `${kFragmentLimit.toLocaleString("en")} characters.` : "";
    $("link-note").hidden = note === "";
    if ($("link-note").textContent !== note) $("link-note").textContent = note;
    if (fragment === writtenFragment) return;
    writtenFragment = fragment;
    history.replaceState(null, "", fragment ? "#" + fragment : location.pathname + location.search);
  }
  function saveFragment() {
    clearTimeout(fragmentTimer);
    fragmentTimer = setTimeout(writeFragment, kFragmentPauseMs);
  }
  function restoreFragment() {
    const raw = location.hash.slice(1);
    if (raw === writtenFragment) return;
    const fields = Object.fromEntries(new URLSearchParams(raw));
    separatorChoice.value = fields.sep === "." || fields.sep === "," ? fields.sep : "auto";
    if (fields.view === "numbers") {
      NumbersView.restore(fields);
      selectView("numbers", false);
      writtenFragment = raw;
      return;
    }
    const inspect = ["inspect", "inspector", "codes"].includes(fields.view) || fields.format !== undefined;
    // Restored before the tab is chosen: the view's answer is asked for once.
    if (inspect) InspectorView.restore(fields);
    else MainView.restore(fields);
    selectView(inspect ? (fields.view === "codes" ? "codes" : "inspect") : "main", false);
    writtenFragment = raw;
  }

  // ---- Copy -------------------------------------------------------------------
  async function copy(button) {
    const text = button.dataset.copy ? $(button.dataset.copy).textContent : button.copyText;
    try {
      await navigator.clipboard.writeText(text);
      button.textContent = "Copied";
    } catch {
      button.textContent = "Copy failed";
    }
    setTimeout(() => { button.textContent = "Copy"; }, 1200);
  }

  function connect() {
    for (const tab of tabs) {
      tab.addEventListener("click", () => { selectView(tab.id.slice(4), true); saveFragment(); });
      tab.addEventListener("keydown", (event) => {
        const at = tabs.indexOf(tab);
        const moves = { ArrowLeft: at - 1 + tabs.length, ArrowRight: at + 1, Home: 0, End: tabs.length - 1 };
        if (!(event.key in moves)) return;
        event.preventDefault();
        selectView(tabs[moves[event.key] % tabs.length].id.slice(4), true);
        saveFragment();
      });
    }
    const separatorChanged = () => {
      MainView.separatorChanged();
      InspectorView.refresh();
      saveFragment();
    };
    separatorChoice.addEventListener("change", separatorChanged);
    window.addEventListener("languagechange", () => {
      languagePoint = languageSeparator();
      nameLanguageSeparator();
      if (separatorChoice.value === "auto") separatorChanged();
    });
    // The text of the converter's field in use, as typed: a rejected one is
    // inspected as it is, never an older number in its place.
    $("inspect-this").addEventListener("click", () => {
      const { text, kind } = MainView.typed();
      InspectorView.inspectConverterText(text, kind);
      selectView("inspect", true);
      saveFragment();
    });
    document.addEventListener("click", (event) => {
      const button = event.target.closest("button.copy");
      if (button === $("copy-link")) {
        // The address as it stands, with what was typed just now.
        writeFragment();
        button.copyText = location.href;
      }
      if (button) copy(button);
    });
    window.addEventListener("hashchange", restoreFragment);
    // Nothing typed is lost from the address when the page is left early.
    window.addEventListener("pagehide", () => { if (fragmentTimer) writeFragment(); });
  }

  // The module's bytes from their base64 text: decoded natively where the
  // browser can, since a loop over the 400,000 characters runs before the
  // script is warm and took a quarter of the time to the first result.
  function moduleBytes() {
    if (typeof Uint8Array.fromBase64 === "function") return Uint8Array.fromBase64(kModule);
    const binary = atob(kModule);
    const bytes = new Uint8Array(binary.length);
    for (let i = 0; i < binary.length; ++i) bytes[i] = binary.charCodeAt(i);
    return bytes;
  }

  // The module's code runs first as the browser compiled it to start
  // quickly, and is compiled again, optimised, once it has run a while: a
  // hundred answers of the kinds a keystroke asks for, given while the page
  // is idle, spare the first keystrokes the slower code (0.4 ms rather than
  // 0.1 at binary128). Each is given only with time left for it in the idle
  // period: a keystroke waits for one answer at most.
  const kWarmUpAnswers = 100;
  const kWarmUpTexts = ["0.1", "-1.5e-300", "3FB999999999999A", "123456.789", "1e-40", "0x1.8p3", "65504", "nan"];
  const kWarmUpFormats = ["binary64", "binary128", "binary32", "binary16", "e4m3fn", "x87"];
  // Every so many answers with the table of every format as well, which
  // takes up to a few milliseconds before the code is optimised; the others
  // up to one.
  const kWarmUpTableEvery = 7;
  const kAnswerMs = 1;
  const kTableAnswerMs = 5;
  // Where the browser has no idle callbacks: a while later, with a period
  // of 5 ms.
  const kIdlePeriodMs = 5;
  const whenIdle = window.requestIdleCallback?.bind(window) ?? ((work) => setTimeout(() => {
    const end = performance.now() + kIdlePeriodMs;
    work({ timeRemaining: () => Math.max(0, end - performance.now()) });
  }, 50));
  let warmUpAnswers = 0;
  function warmUp(deadline) {
    while (warmUpAnswers < kWarmUpAnswers) {
      const i = warmUpAnswers;
      const table = i % kWarmUpTableEvery === 0;
      if (deadline.timeRemaining() <= (table ? kTableAnswerMs : kAnswerMs)) break;
      Engine.inspect({ text: kWarmUpTexts[i % kWarmUpTexts.length], format: kWarmUpFormats[i % kWarmUpFormats.length],
                       allFormats: table });
      ++warmUpAnswers;
    }
    if (warmUpAnswers < kWarmUpAnswers) whenIdle(warmUp);
  }

  async function start() {
    await moduleLoaded;
    MainView.init({ separator, onChange: saveFragment, announce });
    InspectorView.init({ separator, onChange: saveFragment, announce, selectView: (view) => selectView(view, true) });
    // A row of many numbers opens the inspector on its number, as a link would.
    const openInspector = (fields) => {
      InspectorView.restore(fields);
      selectView("inspect", true);
      saveFragment();
    };
    NumbersView.init({ onChange: saveFragment, openInspector, announce });
    connect();
    restoreFragment();
    $("loading").hidden = true;
    document.body.dataset.ready = "true";
    // From navigation to the first result shown (the benchmark reads it).
    performance.mark("tavolix-first-result");
    whenIdle(warmUp);
  }

  start().catch((error) => {
    $("loading").textContent = "This browser could not start the converter: " + error.message;
    announce($("loading").textContent);
  });
})();
