// The page: binds the form, the table and the outputs to the shared C++ code
// (compiled to WebAssembly above). Every list entry, field check, message, row
// and file byte comes from there; this script only shows them and passes the
// user's choices on.
"use strict";

CrepuloModule().then((wasm) => {
  const api = {
    lists: wasm.cwrap("crepulo_lists", "string", []),
    startYear: wasm.cwrap("crepulo_start_year", "number", ["number"]),
    places: wasm.cwrap("crepulo_places", "string", ["number"]),
    placeFields: wasm.cwrap("crepulo_place_fields", "string", ["number", "number"]),
    daysInMonth: wasm.cwrap("crepulo_days_in_month", "number", ["number", "number"]),
    checkField: wasm.cwrap("crepulo_check_field", "string", ["number", "string"]),
    refresh: wasm.cwrap("crepulo_refresh", "string", ["string", "string", "string", "string", "string", "string",
      "string", "string", "string", "number", "number", "number", "number", "number", "number", "number"]),
    chart: wasm.cwrap("crepulo_chart", "string", ["number", "number", "number", "number", "number"]),
    alignedStart: wasm.cwrap("crepulo_aligned_start", "number", ["number", "number", "number", "number"]),
    placeLabel: wasm.cwrap("crepulo_place_label", "string", []),
    selectRow: wasm.cwrap("crepulo_select_row", null, ["number", "number"]),
    clipboardText: wasm.cwrap("crepulo_clipboard_text", "string", []),
    tableFile: wasm.cwrap("crepulo_table_file", "number", ["number", "number"]),
    outputSize: wasm.cwrap("crepulo_output_size", "number", []),
    fileName: wasm.cwrap("crepulo_file_name", "string", ["number", "string", "string", "number"]),
    formats: wasm.cwrap("crepulo_formats", "string", []),
  };
  const $ = (id) => document.getElementById(id);
  const lists = JSON.parse(api.lists());
  const fields = Array.from(document.querySelectorAll("input[data-field]"));
  const periodRadios = Array.from(document.querySelectorAll("input[name=period]"));
  const tbody = $("table").tBodies[0];
  let rows = [];
  let anchorRow = 0;

  function fillSelect(select, texts) {
    select.replaceChildren(...texts.map((text, i) => new Option(text, String(i))));
  }

  // ---- The lists and the place fields ----
  function fillPlaces() {
    fillSelect($("place"), JSON.parse(api.places($("country").selectedIndex)));
    $("place").selectedIndex = 0;
    applyPlace();
  }
  function applyPlace() {
    const texts = JSON.parse(api.placeFields($("country").selectedIndex, $("place").selectedIndex));
    ["longitude", "latitude", "timezone"].forEach((id, i) => { $(id).value = texts[i]; showMessage($(id), ""); });
  }
  function fillDays() {
    const count = api.daysInMonth($("year").selectedIndex + lists.start.firstYear, $("month").selectedIndex + 1);
    fillSelect($("day"), Array.from({ length: count }, (_, i) => String(i + 1)));
  }
  function period() {
    const checked = periodRadios.find((radio) => radio.checked);
    return checked ? Number(checked.value) : 0;
  }
  function updatePeriodControls() {
    const p = period();
    $("year").disabled = p === 0;
    $("month").disabled = p !== 2 && p !== 3;
    $("day").disabled = p !== 3;
  }
  function updateTwilightControls() {
    ["morning-offset", "morning-hour", "morning-minute"].forEach((id) => { $(id).disabled = !$("morning").checked; });
    ["evening-offset", "evening-hour", "evening-minute"].forEach((id) => { $(id).disabled = !$("evening").checked; });
  }

  // ---- Field checks: on leaving a field, its message stands beside it ----
  function showMessage(input, message) {
    const box = $(input.getAttribute("aria-describedby"));
    box.textContent = message;
    if (message) input.setAttribute("aria-invalid", "true");
    else input.removeAttribute("aria-invalid");
  }
  function checkField(input) {
    const check = JSON.parse(api.checkField(Number(input.dataset.field), input.value));
    input.value = check.text;
    showMessage(input, check.message);
  }

  // ---- The table ----
  function refresh() {
    rows = JSON.parse(api.refresh($("longitude").value, $("latitude").value, $("timezone").value,
      $("morning-offset").value, $("morning-hour").value, $("morning-minute").value,
      $("evening-offset").value, $("evening-hour").value, $("evening-minute").value,
      $("summer").checked ? 1 : 0, period(), $("year").selectedIndex, $("month").selectedIndex,
      $("day").selectedIndex, $("country").selectedIndex, $("place").selectedIndex));
    const fragment = document.createDocumentFragment();
    rows.forEach((row, i) => {
      const tr = document.createElement("tr");
      tr.setAttribute("aria-selected", "false");
      tr.tabIndex = i === 0 ? 0 : -1;
      for (let c = 0; c < 3; ++c) tr.insertCell().textContent = row[c];
      fragment.appendChild(tr);
    });
    tbody.replaceChildren(fragment);
    anchorRow = 0;
    $("status").textContent = "";
    drawChart();
  }

  function rowIndex(tr) { return tr.sectionRowIndex; }
  function setSelected(i, on) {
    tbody.rows[i].setAttribute("aria-selected", on ? "true" : "false");
    api.selectRow(i, on ? 1 : 0);
    chartOutdated();
  }
  // Selection changes come in runs: the chart is drawn once after the run.
  let chartPending = false;
  function chartOutdated() {
    if (chartPending) return;
    chartPending = true;
    queueMicrotask(() => { chartPending = false; drawChart(); });
  }
  function clearSelection() {
    for (const tr of tbody.querySelectorAll("tr[aria-selected=true]")) setSelected(rowIndex(tr), false);
  }
  function selectRange(from, to) {
    clearSelection();
    for (let i = Math.min(from, to); i <= Math.max(from, to); ++i) setSelected(i, true);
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
    if (event.shiftKey) selectRange(anchorRow, i);
    else if (event.ctrlKey || event.metaKey) { setSelected(i, tr.getAttribute("aria-selected") !== "true"); anchorRow = i; }
    else { selectRange(i, i); anchorRow = i; }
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
      if (event.shiftKey) selectRange(anchorRow, target);
      else if (!event.ctrlKey) { selectRange(target, target); anchorRow = target; }
      focusRow(target);
    } else if (event.key === " ") {
      event.preventDefault();
      setSelected(i, tr.getAttribute("aria-selected") !== "true");
      anchorRow = i;
    } else if (event.key === "a" && (event.ctrlKey || event.metaKey)) {
      event.preventDefault();
      selectRange(0, rows.length - 1);
    }
  });
  // Ctrl+C in the table copies the selected rows as the clipboard's text.
  $("table").addEventListener("copy", (event) => {
    event.clipboardData.setData("text/plain", api.clipboardText());
    event.preventDefault();
  });

  // ---- The chart: the shared scene, drawn pixel for pixel ----
  const chart = $("chart");
  function cssColour(colour) {
    return `rgb(${colour & 255},${(colour >> 8) & 255},${(colour >> 16) & 255})`;
  }
  function colourOf(input) {
    const rgb = parseInt(input.value.slice(1), 16);
    return ((rgb >> 16) & 255) | (rgb & 0xff00) | ((rgb & 255) << 16);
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
    const { frame, items } = JSON.parse(api.chart($("grid").checked ? 1 : 0, $("morning").checked ? 1 : 0,
      $("evening").checked ? 1 : 0, colourOf($("morning-colour")), colourOf($("evening-colour"))));
    const [frameLeft, frameTop, frameRight, frameBottom] = frame;
    if (chart.width !== frameRight - frameLeft) chart.width = frameRight - frameLeft;
    if (chart.height !== frameBottom - frameTop) chart.height = frameBottom - frameTop;
    const g = chart.getContext("2d");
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
    chart.textRects = texts.map((r) => ({ left: r.left - frameLeft, top: r.top - frameTop,
      right: r.right - frameLeft, bottom: r.bottom - frameTop }));
    $("chart-summary").textContent = chartSummary();
  }
  // The chart's text alternative: what it shows, in words; the values are the table's.
  function chartSummary() {
    if (rows.length === 0) return "Grafische Darstellung: keine Zeilen.";
    const range = (column) => {
      const times = rows.map((row) => row[column]).sort();
      return `${times[0]} bis ${times[times.length - 1]} Uhr`;
    };
    const parts = [`Grafische Darstellung von ${rows[0][0]} bis ${rows[rows.length - 1][0]}`];
    if ($("morning").checked) parts.push(`Morgendämmerung ${range(1)}`);
    if ($("evening").checked) parts.push(`Abenddämmerung ${range(2)}`);
    return `${parts.join("; ")}. Die Zeiten jedes Tages stehen in der Tabellarischen Darstellung.`;
  }

  // ---- Outputs ----
  function tableBytes(format) {
    const pointer = api.tableFile(format, Math.floor(Date.now() / 1000));
    return wasm.HEAPU8.slice(pointer, pointer + api.outputSize());
  }
  function download(format) {
    const types = ["text/plain", "text/csv", "application/json", "text/calendar"];
    const blob = new Blob([tableBytes(format)], { type: types[format] });
    const link = document.createElement("a");
    link.href = URL.createObjectURL(blob);
    link.download = api.fileName(format, $("country").selectedOptions[0]?.text ?? "",
      $("place").selectedOptions[0]?.text ?? "", $("place").selectedIndex);
    document.body.appendChild(link);
    link.click();
    link.remove();
    setTimeout(() => URL.revokeObjectURL(link.href), 60000);
  }
  async function copyRows() {
    const text = api.clipboardText();
    try {
      await navigator.clipboard.writeText(text);
    } catch {
      const area = document.createElement("textarea");
      area.value = text;
      document.body.appendChild(area);
      area.select();
      document.execCommand("copy");
      area.remove();
    }
    $("status").textContent = text ? "Zeilen kopiert." : "Keine Zeile gewählt.";
  }

  // The year sheet for printing: the inputs, then the table; a year's months side by side.
  function buildSheet() {
    const sheet = $("sheet");
    const text = (id) => $(id).value;
    const heading = document.createElement("h2");
    heading.textContent = `Crepulo – ${api.placeLabel()}`;
    const facts = document.createElement("dl");
    const pairs = [
      ["Länge:", text("longitude")], ["Breite:", text("latitude")],
      ["Zeitzone [WEZ]:", text("timezone")], ["Sommer-Winterzeit", $("summer").checked ? "ja" : "nein"],
      ["Morgen Dämmerung: Offset (min)", text("morning-offset")], ["Nicht vor:", `${text("morning-hour")}:${text("morning-minute")}`],
      ["Abend Dämmerung: Offset (min)", text("evening-offset")], ["Nicht nach:", `${text("evening-hour")}:${text("evening-minute")}`],
      ["Zeitraum", periodRadios.find((r) => r.checked)?.labels[0].textContent ?? ""], ["Jahr", $("year").selectedOptions[0]?.text ?? ""],
    ];
    for (const [term, value] of pairs) {
      const dt = document.createElement("dt");
      dt.textContent = term;
      const dd = document.createElement("dd");
      dd.textContent = value;
      facts.append(dt, dd);
    }
    const months = document.createElement("div");
    months.className = period() === 1 ? "months" : "months single";
    const groups = period() === 1 ? lists.months.map((_, m) => rows.filter((row) => row[3] === m + 1)) : [rows];
    groups.forEach((group, m) => {
      const table = document.createElement("table");
      table.createCaption().textContent = period() === 1 ? lists.months[m] : "";
      const head = table.createTHead().insertRow();
      for (const title of period() === 1 ? ["Tag", "Mor Dä", "Abd Dä"] : ["Datum (Jahr-Monat-Tag)", "Mor Dä", "Abd Dä"]) {
        const th = document.createElement("th");
        th.textContent = title;
        head.appendChild(th);
      }
      const body = table.createTBody();
      for (const row of group) {
        const tr = body.insertRow();
        tr.insertCell().textContent = period() === 1 ? String(row[4]) : row[0];
        tr.insertCell().textContent = row[1];
        tr.insertCell().textContent = row[2];
      }
      months.appendChild(table);
    });
    const picture = document.createElement("img");
    picture.src = chart.toDataURL("image/png");
    picture.alt = $("chart-summary").textContent;
    sheet.replaceChildren(heading, facts, picture, months);
  }

  // ---- Start-up: the dialog's start values, today's date in UTC ----
  const today = new Date();
  fillSelect($("country"), lists.countries);
  fillSelect($("year"), lists.years);
  fillSelect($("month"), lists.months);
  fillSelect($("format"), JSON.parse(api.formats()).map((f) => f.name).slice(1));
  $("country").selectedIndex = lists.start.country;
  $("year").selectedIndex = api.startYear(today.getUTCFullYear()) - lists.start.firstYear;
  $("month").selectedIndex = today.getUTCMonth();
  fillDays();
  $("day").selectedIndex = Math.min(today.getUTCDate(), $("day").options.length) - 1;
  fillPlaces();
  $("place").selectedIndex = lists.start.place;
  applyPlace();
  $("summer").checked = lists.start.summerTime;
  $("period-year").checked = true;
  $("morning").checked = true;
  $("evening").checked = true;
  for (const id of ["morning-offset", "morning-hour", "morning-minute", "evening-offset", "evening-hour", "evening-minute"]) {
    $(id).value = lists.start[id.replace(/-(\w)/, (_, c) => c.toUpperCase())];
  }
  $("morning-colour").value = lists.start.morningColour;
  $("evening-colour").value = lists.start.eveningColour;
  updatePeriodControls();
  updateTwilightControls();
  refresh();

  // ---- What the user's choices run ----
  $("country").addEventListener("change", () => { fillPlaces(); refresh(); });
  $("place").addEventListener("change", () => { applyPlace(); refresh(); });
  for (const id of ["year", "month"]) {
    $(id).addEventListener("change", () => { fillDays(); $("day").selectedIndex = 0; refresh(); });
  }
  $("day").addEventListener("change", refresh);
  $("summer").addEventListener("change", refresh);
  for (const radio of periodRadios) radio.addEventListener("change", () => { updatePeriodControls(); refresh(); });
  for (const id of ["morning", "evening"]) {
    $(id).addEventListener("change", () => { updateTwilightControls(); drawChart(); });
  }
  for (const id of ["morning-colour", "evening-colour"]) $(id).addEventListener("input", drawChart);
  $("grid").addEventListener("change", drawChart);
  for (const input of fields) input.addEventListener("blur", () => checkField(input));
  // Enter in a field does not submit the form.
  $("inputs").addEventListener("submit", (event) => event.preventDefault());
  $("refresh").addEventListener("click", refresh);
  $("save").addEventListener("click", () => download(0));
  $("export").addEventListener("click", () => download($("format").selectedIndex + 1));
  $("copy").addEventListener("click", copyRows);
  $("print").addEventListener("click", () => { buildSheet(); window.print(); });
  window.addEventListener("beforeprint", buildSheet);

  $("country").focus();
  document.documentElement.dataset.ready = "true";
  performance.mark("crepulo-ready");
}, (error) => {
  // A browser without WebAssembly, or one that refused to start the module.
  const note = document.createElement("p");
  note.setAttribute("role", "alert");
  note.textContent = `Crepulo kann in diesem Browser nicht rechnen (WebAssembly fehlt oder ist gesperrt): ${error}`;
  document.querySelector("main").prepend(note);
});
