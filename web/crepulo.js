// The page: a binding of the shared dialog layer (compiled to WebAssembly
// above). It reports the user's steps to the layer (a focus move, a typed
// text, a click, a choice, the selected rows, a table command) and shows what
// comes back: the effects of each step (a message, a new table, a repainted
// chart, a question to answer, the about box) and the dialog's state (texts,
// entries, choices, check marks, what is enabled, the marked rows). Which
// change rebuilds the table, which field is checked when, every text and file
// byte: all of that is the layer's. This script only decides how things look.
"use strict";

CrepuloModule().then((wasm) => {
  const api = {
    start: wasm.cwrap("crepulo_start", "string", ["number", "number", "number"]),
    focus: wasm.cwrap("crepulo_focus", "string", ["number"]),
    setText: wasm.cwrap("crepulo_set_text", null, ["number", "string"]),
    click: wasm.cwrap("crepulo_click", "string", ["number"]),
    choose: wasm.cwrap("crepulo_choose", "string", ["number", "number"]),
    selectRows: wasm.cwrap("crepulo_select_rows", "string", ["string"]),
    tableCommand: wasm.cwrap("crepulo_table_command", "string", ["number"]),
    clickSwatch: wasm.cwrap("crepulo_click_swatch", "string", ["number"]),
    answerColour: wasm.cwrap("crepulo_answer_colour", "string", ["string"]),
    answerDownload: wasm.cwrap("crepulo_answer_download", "string", ["number"]),
    downloadBytes: wasm.cwrap("crepulo_download_bytes", "number", []),
    downloadSize: wasm.cwrap("crepulo_download_size", "number", []),
    aboutClick: wasm.cwrap("crepulo_about_click", "string", ["number"]),
    aboutKey: wasm.cwrap("crepulo_about_key", "string", ["number"]),
    state: wasm.cwrap("crepulo_state", "string", []),
    rows: wasm.cwrap("crepulo_rows", "string", []),
    chart: wasm.cwrap("crepulo_chart", "string", []),
    sheetChart: wasm.cwrap("crepulo_sheet_chart", "string", []),
    alignedStart: wasm.cwrap("crepulo_aligned_start", "number", ["number", "number", "number", "number"]),
    textFile: wasm.cwrap("crepulo_text_file", "number", []),
    sheet: wasm.cwrap("crepulo_sheet", "string", ["number", "number", "number", "string"]),
    about: wasm.cwrap("crepulo_about", "string", []),
    exportTypes: wasm.cwrap("crepulo_export_types", "string", []),
    tableCommands: wasm.cwrap("crepulo_table_commands", "string", []),
    template: wasm.cwrap("crepulo_template", "string", []),
  };
  const $ = (id) => document.getElementById(id);
  const tbody = $("table").tBodies[0];
  const commands = JSON.parse(api.tableCommands()).map((command) => command.name);
  let rows = [];
  let state = null;
  let selected = new Set();
  let anchorRow = 0;

  // The dialog's controls by their template ids (data-control).
  const elementOf = (id) => document.querySelector(`[data-control="${id}"]`);
  const controlOf = (element) => Number(element?.closest?.("[data-control]")?.dataset.control ?? 0);
  function fillSelect(select, texts) {
    select.replaceChildren(...texts.map((text, i) => new Option(text, String(i))));
  }
  function sameEntries(select, texts) {
    return select.options.length === texts.length && texts.every((text, i) => select.options[i].text === text);
  }

  // ---- Names: every label, button text and column heading is template 102's ----
  const template = JSON.parse(api.template());
  const rowNamed = new Map(template.controls.map((row) => [row.name, row]));
  for (const row of template.controls) {
    if (row.labelFor) {
      // A static text that names an input is that input's label.
      const input = elementOf(rowNamed.get(row.labelFor)?.id);
      const label = input?.tagName === "TABLE" ? input.caption : input && document.querySelector(`label[for="${input.id}"]`);
      if (label) label.textContent = row.text;
      continue;
    }
    const control = row.id > 0 ? elementOf(row.id) : null;
    if (!control) continue;
    if (row.accessibleName) control.setAttribute("aria-label", row.accessibleName);
    else if (control.tagName === "BUTTON") control.textContent = row.text;
    else if (control.labels?.length) control.labels[0].textContent = row.text;
    else control.setAttribute("aria-label", row.text);  // the chart's group box
  }
  $("table").tHead.rows[0].replaceChildren(...template.columns.map((column) => {
    const th = document.createElement("th");
    th.scope = "col";
    th.textContent = column.heading;
    if (column.spoken !== column.heading) th.setAttribute("aria-label", column.spoken);
    return th;
  }));

  // ---- Steps and effects ----
  // Runs a step's effects, then shows the state. A question among the effects
  // is answered at once: the browser has already asked the user (the colour
  // input) or asks when the file is handed over (the download).
  let chartOutdated = false;
  let depth = 0;
  function run(effectsJson, context = {}) {
    ++depth;
    try {
      for (const effect of JSON.parse(effectsJson)) carryOut(effect, context);
    } finally {
      --depth;
    }
    if (depth === 0) render();
  }
  const newAlerts = new Map();
  function carryOut(effect, context) {
    switch (effect.kind) {
      case "ShowMessage":
        // A field's message stands beside the field; any other is the page's notice.
        if (effect.control && elementOf(effect.control)) newAlerts.set(effect.control, effect.text);
        else $("notice").textContent = effect.text;
        break;
      case "FillTable": fillTable(); break;
      case "RepaintChart": chartOutdated = true; break;
      case "MoveFocus": elementOf(effect.control)?.focus(); break;
      case "AskFileName": run(api.answerDownload(0), context); break;
      case "AskSaveFile": run(api.answerDownload($("format").selectedIndex), context); break;
      case "Download": download(effect.text); break;
      case "AskColour": run(api.answerColour(context.colour ?? "")); break;
      case "OpenAboutBox": $("about").showModal(); break;
      case "CopyText": copy(effect.text, context.copyEvent); break;
      case "PrintSheet": buildSheet(); window.print(); break;
      default: break;  // repainted swatches show with the state
    }
  }

  // Shows the state: every list, field, check mark, enabled state, colour and
  // marked row as the layer holds it.
  const alertText = new Map();  // field -> the text it was written back to with its message
  function render() {
    state = JSON.parse(api.state());
    for (const [id, list] of Object.entries(state.lists)) {
      const select = elementOf(id);
      if (!sameEntries(select, list.entries)) fillSelect(select, list.entries);
      select.selectedIndex = list.selected;
      select.disabled = !list.enabled;
    }
    for (const [id, field] of Object.entries(state.fields)) {
      const input = elementOf(id);
      if (input.value !== field.text) input.value = field.text;
      input.disabled = !field.enabled;
      // A message stands beside its field until the field's text changes.
      if (newAlerts.has(Number(id))) {
        showAlert(input, newAlerts.get(Number(id)));
        alertText.set(id, field.text);
      } else if (alertText.has(id) && alertText.get(id) !== field.text) {
        showAlert(input, "");
        alertText.delete(id);
      }
    }
    newAlerts.clear();
    for (const [id, check] of Object.entries(state.checks)) {
      elementOf(id).checked = check.checked;
      elementOf(id).disabled = !check.enabled;
    }
    for (const [id, enabled] of Object.entries(state.buttons)) {
      const button = elementOf(id);
      if (button) button.disabled = !enabled;
    }
    for (const input of document.querySelectorAll("[data-swatch]")) input.value = state.colours[input.dataset.swatch];
    const marked = new Set(state.selectedRows);
    for (const i of new Set([...selected, ...marked])) {
      tbody.rows[i]?.setAttribute("aria-selected", marked.has(i) ? "true" : "false");
    }
    selected = marked;
    $("copy").disabled = !state.canCopy;
    if (chartOutdated) {
      chartOutdated = false;
      drawChart();
    }
    $("chart-summary").textContent = state.chartText;
  }
  function showAlert(input, message) {
    $(input.getAttribute("aria-describedby")).textContent = message;
    if (message) input.setAttribute("aria-invalid", "true");
    else input.removeAttribute("aria-invalid");
  }

  // ---- What the user does, as the layer's steps ----
  // A focus move; a field that loses the focus reports its text and where the
  // focus goes (a script's blur has no new focus: none of the controls).
  document.addEventListener("focusin", (event) => run(api.focus(controlOf(event.target))));
  for (const input of document.querySelectorAll("input[data-control]:not([type])")) {
    const id = controlOf(input);
    input.addEventListener("input", () => { api.setText(id, input.value); render(); });
    input.addEventListener("blur", (event) => {
      api.setText(id, input.value);
      run(api.focus(id));
      run(api.focus(controlOf(event.relatedTarget)));
    });
  }
  for (const select of document.querySelectorAll("select[data-control]")) {
    select.addEventListener("change", () => run(api.choose(controlOf(select), select.selectedIndex)));
  }
  // Check boxes and radio buttons report the click that changed them; push buttons every click.
  for (const box of document.querySelectorAll("input[data-control][type=checkbox], input[data-control][type=radio]")) {
    box.addEventListener("change", () => run(api.click(controlOf(box))));
  }
  for (const button of document.querySelectorAll("button[data-control]")) {
    button.addEventListener("click", () => run(api.click(controlOf(button))));
  }
  for (const button of document.querySelectorAll("button[data-command]")) {
    button.addEventListener("click", () => run(api.tableCommand(commands.indexOf(button.dataset.command))));
  }
  // The colour inputs are the swatches: the browser's picker has been answered when they change.
  for (const input of document.querySelectorAll("[data-swatch]")) {
    input.addEventListener("change", () => run(api.clickSwatch(Number(input.dataset.swatch)), { colour: input.value }));
  }
  // Enter in a field does not submit the form.
  $("inputs").addEventListener("submit", (event) => event.preventDefault());

  // ---- The about box ----
  const aboutTexts = JSON.parse(api.about());
  $("about-caption").textContent = aboutTexts.caption;
  $("about-texts").replaceChildren(...aboutTexts.texts.map((text) => {
    const p = document.createElement("p");
    p.textContent = text;
    return p;
  }));
  $("about-ok").textContent = aboutTexts.ok;
  function runAbout(effectsJson) {
    if (JSON.parse(effectsJson).some((effect) => effect.kind === "CloseDialog")) $("about").close();
  }
  $("about-ok").addEventListener("click", () => runAbout(api.aboutClick(Number($("about-ok").dataset.about))));
  // Escape: the browser's cancel of a modal dialog.
  $("about").addEventListener("cancel", (event) => { event.preventDefault(); runAbout(api.aboutKey(1)); });

  // ---- The table ----
  // The SHA-256 of the table's text file, once the browser has computed it.
  let fingerprint = Promise.resolve("");
  let fingerprintHex = "";
  function fillTable() {
    rows = JSON.parse(api.rows());
    const fragment = document.createDocumentFragment();
    rows.forEach((row, i) => {
      const tr = document.createElement("tr");
      tr.setAttribute("aria-selected", "false");
      tr.tabIndex = i === 0 ? 0 : -1;
      for (let c = 0; c < 3; ++c) tr.insertCell().textContent = row[c];
      fragment.appendChild(tr);
    });
    tbody.replaceChildren(fragment);
    selected = new Set();
    anchorRow = 0;
    $("status").textContent = "";
    $("notice").textContent = "";
    fingerprintHex = "";
    const digest = textFileDigest();
    fingerprint = digest;
    digest.then((hex) => { if (fingerprint === digest) fingerprintHex = hex; });
  }
  // The SHA-256 of the table's text file, in hexadecimal, for the sheet's footer.
  async function textFileDigest() {
    const pointer = api.textFile();
    const bytes = wasm.HEAPU8.slice(pointer, pointer + api.downloadSize());
    try {
      const digest = new Uint8Array(await crypto.subtle.digest("SHA-256", bytes));
      return Array.from(digest, (b) => b.toString(16).padStart(2, "0")).join("");
    } catch {
      return "";
    }
  }

  function rowIndex(tr) { return tr.sectionRowIndex; }
  function selectRows(numbers) { run(api.selectRows([...numbers].join(","))); }
  function range(from, to) {
    const numbers = [];
    for (let i = Math.min(from, to); i <= Math.max(from, to); ++i) numbers.push(i);
    return numbers;
  }
  function toggled(i) {
    const numbers = new Set(selected);
    if (numbers.has(i)) numbers.delete(i);
    else numbers.add(i);
    return numbers;
  }
  function focusRow(i) {
    const current = tbody.querySelector("tr[tabindex='0']");
    if (current) current.tabIndex = -1;
    tbody.rows[i].tabIndex = 0;
    tbody.rows[i].focus();
  }
  // Click: one row; Ctrl: toggle a row; Shift: a range. The keyboard does the
  // same with the arrows, Space, Shift and Ctrl+A.
  tbody.addEventListener("click", (event) => {
    const tr = event.target.closest("tr");
    if (!tr) return;
    const i = rowIndex(tr);
    if (event.shiftKey) selectRows(range(anchorRow, i));
    else if (event.ctrlKey || event.metaKey) { selectRows(toggled(i)); anchorRow = i; }
    else { selectRows([i]); anchorRow = i; }
    focusRow(i);
  });
  tbody.addEventListener("keydown", (event) => {
    const tr = event.target.closest("tr");
    if (!tr || rows.length === 0) return;
    const i = rowIndex(tr);
    const steps = { ArrowDown: 1, ArrowUp: -1, PageDown: 20, PageUp: -20 };
    let target = null;
    if (event.key in steps) target = Math.max(0, Math.min(rows.length - 1, i + steps[event.key]));
    else if (event.key === "Home") target = 0;
    else if (event.key === "End") target = rows.length - 1;
    if (target !== null) {
      event.preventDefault();
      if (event.shiftKey) selectRows(range(anchorRow, target));
      else if (!event.ctrlKey) { selectRows([target]); anchorRow = target; }
      focusRow(target);
    } else if (event.key === " ") {
      event.preventDefault();
      selectRows(toggled(i));
      anchorRow = i;
    } else if (event.key === "a" && (event.ctrlKey || event.metaKey)) {
      event.preventDefault();
      selectRows(range(0, rows.length - 1));
    }
  });
  // Ctrl+C in the table copies the selected rows as the clipboard's text.
  $("table").addEventListener("copy", (event) => {
    event.preventDefault();
    run(api.tableCommand(commands.indexOf("m_actionCopy")), { copyEvent: event });
  });

  // ---- The chart: the shared scene, drawn pixel for pixel ----
  const chart = $("chart");
  function cssColour(colour) {
    return `rgb(${colour & 255},${(colour >> 8) & 255},${(colour >> 16) & 255})`;
  }
  // A wide line as the desktop's painter sets it without smoothing: the pixels
  // whose centres lie in the stroke, which reaches width / 2 to both sides and
  // beyond both end points.
  function drawWideLine(g, [, x1, y1, x2, y2, width, colour]) {
    const length = Math.hypot(x2 - x1, y2 - y1);
    const ux = length ? (x2 - x1) / length : 1;
    const uy = length ? (y2 - y1) / length : 0;
    const half = width / 2;
    g.fillStyle = cssColour(colour);
    const x0 = Math.floor(Math.min(x1, x2) - width), xn = Math.ceil(Math.max(x1, x2) + width);
    for (let y = Math.floor(Math.min(y1, y2) - width); y <= Math.max(y1, y2) + width; ++y) {
      let runStart = null;
      for (let x = x0; x <= xn + 1; ++x) {
        const cx = x + 0.5 - x1, cy = y + 0.5 - y1;
        const along = cx * ux + cy * uy, across = cy * ux - cx * uy;
        const inside = x <= xn && along >= -half && along < length + half && across >= -half && across < half;
        if (inside && runStart === null) runStart = x;
        if (!inside && runStart !== null) { g.fillRect(runStart, y, x - runStart, 1); runStart = null; }
      }
    }
  }
  // A text: measured in the page's font, placed in its box by the scene's rule.
  function drawText(g, [, left, top, right, bottom, text, face, height, weight, colour, horizontal, vertical]) {
    g.font = `${weight} ${Math.abs(height)}px "${face}", "Liberation Sans", Arial, sans-serif`;
    const metrics = g.measureText(text);
    const ascent = Math.round(metrics.fontBoundingBoxAscent);
    const width = Math.round(metrics.width);
    const lineHeight = ascent + Math.round(metrics.fontBoundingBoxDescent);
    const x = api.alignedStart(left, right, width, horizontal);
    const y = api.alignedStart(top, bottom, lineHeight, vertical);
    g.fillStyle = cssColour(colour);
    g.textBaseline = "alphabetic";
    g.fillText(text, x, y + ascent);
    return { left: x, top: y, right: x + width, bottom: y + lineHeight };
  }
  function drawChart() {
    drawScene(chart, api.chart());
  }
  // Paints a scene of the shared chart code onto a canvas of its size.
  function drawScene(canvas, sceneJson) {
    const { frame, items } = JSON.parse(sceneJson);
    const [frameLeft, frameTop, frameRight, frameBottom] = frame;
    if (canvas.width !== frameRight - frameLeft) canvas.width = frameRight - frameLeft;
    if (canvas.height !== frameBottom - frameTop) canvas.height = frameBottom - frameTop;
    const g = canvas.getContext("2d");
    g.setTransform(1, 0, 0, 1, -frameLeft, -frameTop);
    const texts = [];
    for (const item of items) {
      if (item[0] === "f") {
        const [, left, top, right, bottom, colour] = item;
        g.fillStyle = cssColour(colour);
        g.fillRect(left, top, right - left, bottom - top);
      } else if (item[0] === "l") {
        drawWideLine(g, item);
      } else if (item[0] === "t") {
        texts.push(drawText(g, item));
      }
    }
    // Where the texts went, in canvas pixels: the rest is the same on every machine.
    canvas.textRects = texts.map((r) => ({ left: r.left - frameLeft, top: r.top - frameTop,
      right: r.right - frameLeft, bottom: r.bottom - frameTop }));
  }

  // ---- Outputs ----
  const mediaTypes = { ".txt": "text/plain", ".csv": "text/csv", ".json": "application/json", ".ics": "text/calendar" };
  function download(name) {
    const pointer = api.downloadBytes();
    const bytes = wasm.HEAPU8.slice(pointer, pointer + api.downloadSize());
    const ending = name.slice(name.lastIndexOf("."));
    const link = document.createElement("a");
    link.href = URL.createObjectURL(new Blob([bytes], { type: mediaTypes[ending] ?? "application/octet-stream" }));
    link.download = name;
    document.body.appendChild(link);
    link.click();
    link.remove();
    setTimeout(() => URL.revokeObjectURL(link.href), 60000);
  }
  function copy(text, copyEvent) {
    if (copyEvent) {
      copyEvent.clipboardData.setData("text/plain", text);
    } else {
      navigator.clipboard.writeText(text).catch(() => {
        const area = document.createElement("textarea");
        area.value = text;
        document.body.appendChild(area);
        area.select();
        document.execCommand("copy");
        area.remove();
      });
    }
    $("status").textContent = "Zeilen kopiert.";
  }

  // The year sheet for printing: the inputs, the chart and the note, then the
  // table (a year's months side by side); each page ends in the footer.
  function buildSheet() {
    const today = new Date();
    const element = (tag, text, className) => {
      const e = document.createElement(tag);
      if (text !== undefined) e.textContent = text;
      if (className) e.className = className;
      return e;
    };
    const fill = (hex) => {
      const sheet = JSON.parse(api.sheet(today.getFullYear(), today.getMonth() + 1, today.getDate(), hex));
      const facts = element("div", undefined, "inputs");
      for (const group of sheet.groups) {
        const dl = element("dl");
        for (const [term, value] of group) dl.append(element("dt", term), element("dd", value));
        facts.appendChild(dl);
      }
      const footers = sheet.footers.map((texts) => {
        const footer = element("footer");
        footer.append(...texts.map((text) => element("span", text)));
        return footer;
      });
      // A year's twelve months stand side by side on a page of their own.
      const year = sheet.table.blocks.length > 1;
      const months = element("div", undefined, year ? "months" : "months single");
      for (const block of sheet.table.blocks) {
        const table = element("table");
        table.createCaption().textContent = block.caption;
        const head = table.createTHead().insertRow();
        for (const title of sheet.table.headings) head.appendChild(element("th", title));
        const body = table.createTBody();
        for (const row of block.rows) {
          const tr = body.insertRow();
          for (const text of row) tr.insertCell().textContent = text;
        }
        months.appendChild(table);
      }
      const legend = sheet.table.legend.map((line) => element("p", line, "note"));
      const picture = element("img");
      const paper = document.createElement("canvas");
      drawScene(paper, api.sheetChart());
      picture.src = paper.toDataURL("image/png");
      picture.alt = state.chartText;
      // The marks are explained below the table.
      const first = [element("h2", `Crepulo – ${sheet.place}`), facts, picture, element("p", sheet.note, "note")];
      $("sheet").replaceChildren(...first, ...footers.slice(0, -1), months, ...legend, footers.at(-1));
    };
    // A fingerprint not computed yet follows when it is.
    fill(fingerprintHex);
    if (!fingerprintHex) fingerprint.then((hex) => { if (hex) fill(hex); });
  }
  window.addEventListener("beforeprint", buildSheet);

  // ---- Start-up: the dialog opens on today's date in UTC ----
  fillSelect($("format"), JSON.parse(api.exportTypes()).map((type) => type.name));
  const today = new Date();
  run(api.start(today.getUTCFullYear(), today.getUTCMonth() + 1, today.getUTCDate()));
  document.documentElement.dataset.ready = "true";
  performance.mark("crepulo-ready");
}, (error) => {
  // A browser without WebAssembly, or one that refused to start the module.
  const note = document.createElement("p");
  note.setAttribute("role", "alert");
  note.textContent = `Crepulo kann in diesem Browser nicht rechnen (WebAssembly fehlt oder ist gesperrt): ${error}`;
  document.querySelector("main").prepend(note);
});
