// crepulo.html in Debian's Chromium, headless and offline: the page's tables
// and files against crepulo-cli of the Linux build, its field checks, its
// names for assistive technology, its layout on a phone and its print sheet.
// One browser and one page serve every test, in order.
//   CREPULO_PAGE  the built page (default build-web/crepulo.html)
//   CREPULO_CLI   the Linux command line (default build/cli/crepulo-cli)
import { after, before, test } from "node:test";
import assert from "node:assert/strict";
import { execFileSync } from "node:child_process";
import { createHash } from "node:crypto";
import { readFileSync, statSync } from "node:fs";
import { join, resolve } from "node:path";
import { fileURLToPath, pathToFileURL } from "node:url";
import { closeBrowser, openBrowser } from "./browser.mjs";

// (import.meta.dirname is newer than Debian 12's Node.js 18.)
const root = fileURLToPath(new URL("../..", import.meta.url));
const pagePath = resolve(process.env.CREPULO_PAGE ?? join(root, "build-web/crepulo.html"));
const cliPath = resolve(process.env.CREPULO_CLI ?? join(root, "build/cli/crepulo-cli"));
const pageUrl = pathToFileURL(pagePath).href;
// 21 June 2009, 12:00 UTC: the calendar's creation stamp in the tests that fix the clock.
const stamp = 1245585600;

let context;
let page;
let browser;
const requests = [];
const pageErrors = [];

function cli(args, env = {}) {
  return execFileSync(cliPath, ["table", ...args], { env: { ...process.env, ...env }, stdio: ["ignore", "pipe", "pipe"] });
}

async function openPage() {
  await page.goto(pageUrl);
  await page.waitForSelector("html[data-ready=true]");
}

// Starts a download with `click` on page `tab` and returns its name and
// bytes. Chromium drops a page's downloads beyond ten a second (a guard
// against download floods), so each page's clicks are spaced as a quick
// user's would be.
const lastDownload = new WeakMap();
async function download(click, tab = page) {
  const wait = (lastDownload.get(tab) ?? 0) + 120 - Date.now();
  if (wait > 0) await new Promise((resolve) => setTimeout(resolve, wait));
  lastDownload.set(tab, Date.now());
  const [file] = await Promise.all([tab.waitForEvent("download"), click()]);
  return { name: file.suggestedFilename(), bytes: readFileSync(await file.path()) };
}

async function tableTexts() {
  return page.$$eval("#table tbody tr", (trs) => trs.map((tr) => Array.from(tr.cells, (td) => td.textContent).join("\t\t")));
}

// The Linux chart image of a table (crepulo-cli chart), as PNG bytes.
function chartPng(args) {
  return execFileSync(cliPath, ["chart", ...args, "--output", "-"],
    { env: { ...process.env, QT_QPA_PLATFORM: "offscreen" }, stdio: ["ignore", "pipe", "pipe"] });
}

// Pixels of the page's chart canvas that differ from a PNG image, outside the
// texts (whose glyphs come from the browser's font engine). A pixel at the
// edge of a joining line, whose centre lies on the line's outline within the
// rounding of the desktop's rasterizer, may differ when the other image has the
// line's colour right beside it: those are counted apart, in `edge`.
async function chartDifferences(png) {
  return page.evaluate(async (base64) => {
    const image = new Image();
    image.src = `data:image/png;base64,${base64}`;
    await image.decode();
    const canvas = document.getElementById("chart");
    if (image.width !== canvas.width || image.height !== canvas.height) {
      return [`size ${canvas.width} x ${canvas.height}, the image ${image.width} x ${image.height}`];
    }
    const reference = new OffscreenCanvas(image.width, image.height).getContext("2d");
    reference.drawImage(image, 0, 0);
    const expected = reference.getImageData(0, 0, image.width, image.height).data;
    const shown = canvas.getContext("2d").getImageData(0, 0, canvas.width, canvas.height).data;
    const inText = (x, y) => canvas.textRects.some((r) => x >= r.left - 2 && x < r.right + 2 && y >= r.top - 2 && y < r.bottom + 2);
    const colourAt = (data, x, y) => {
      const i = (y * canvas.width + x) * 4;
      return x < 0 || y < 0 || x >= canvas.width || y >= canvas.height ? -1
        : (data[i] << 16) | (data[i + 1] << 8) | data[i + 2];
    };
    const besides = (data, x, y, colour) => [[-1, 0], [1, 0], [0, -1], [0, 1]]
      .some(([dx, dy]) => colourAt(data, x + dx, y + dy) === colour);
    const differences = [];
    let edge = 0;
    for (let y = 0; y < canvas.height; ++y) {
      for (let x = 0; x < canvas.width; ++x) {
        if (inText(x, y)) continue;
        const mine = colourAt(shown, x, y), theirs = colourAt(expected, x, y);
        if (mine === theirs) continue;
        if (besides(expected, x, y, mine) || besides(shown, x, y, theirs)) ++edge;
        else differences.push(`(${x}, ${y}) ${mine.toString(16)} instead of ${theirs.toString(16)}`);
      }
    }
    return { differences, edge };
  }, png.toString("base64"));
}

function cliRows(bytes) {
  return bytes.toString("latin1").split("\r\n").slice(1, -1);
}

before(async () => {
  assert.ok(statSync(pagePath).isFile(), `no page at ${pagePath}`);
  browser = await openBrowser();
  ({ context } = browser);
  context.on("request", (request) => {
    if (!/^(file|data|blob):/.test(request.url())) requests.push(request.url());
  });
  page = context.pages()[0] ?? (await context.newPage());
  page.on("pageerror", (error) => pageErrors.push(error.message));
  page.on("console", (message) => { if (message.type() === "error") pageErrors.push(message.text()); });
  await openPage();
});

after(async () => {
  await closeBrowser(browser);
});

test("one file under 600 KB", () => {
  assert.ok(statSync(pagePath).size < 600 * 1024, `${statSync(pagePath).size} bytes`);
});

test("the start-up table is crepulo-cli's table of the current year, and so is the saved file", async () => {
  const expected = cli([]);
  assert.deepEqual(await tableTexts(), cliRows(expected));
  const saved = await download(() => page.click("#save"));
  assert.equal(saved.name, "Crepulo - Land-Deutschland - Stadt-PLZ=46.txt");
  assert.ok(saved.bytes.equals(expected), "the saved file differs from crepulo-cli table");
});

test("every input has the dialog's label as its accessible name", async () => {
  const named = [
    ["combobox", "Land"], ["combobox", "PLZ / Stadt"], ["textbox", "Länge:"], ["textbox", "Breite:"],
    ["textbox", "Zeitzone [WEZ]:"], ["checkbox", "Sommer-Winterzeit"], ["radio", "Jahr"], ["radio", "Monat"],
    ["radio", "Tag"], ["combobox", "Jahr"], ["combobox", "Monat"], ["combobox", "Tag"],
    ["checkbox", "Morgen Dämmerung"], ["textbox", "Morgen Dämmerung: Offset (min)"], ["textbox", "Nicht vor: Stunde"],
    ["textbox", "Nicht vor: Minute"], ["checkbox", "Abend Dämmerung"], ["textbox", "Abend Dämmerung: Offset (min)"],
    ["textbox", "Nicht nach: Stunde"], ["textbox", "Nicht nach: Minute"], ["checkbox", "Gitter"],
    ["button", "Aktualisieren"], ["button", "Tabelle speichern"], ["grid", "Tabellarische Darstellung"],
  ];
  for (const [role, name] of named) {
    assert.equal(await page.getByRole(role, { name, exact: true }).count(), 1, `${role} "${name}"`);
  }
  // Every input and list is one of them or an output choice named as well.
  const unnamed = await page.$$eval("input, select, button", (controls) => controls
    .filter((c) => !(c.labels?.length || c.getAttribute("aria-label") || c.textContent.trim()))
    .map((c) => c.id));
  assert.deepEqual(unnamed, []);
  // The table has column headers.
  assert.deepEqual(await page.$$eval("#table thead th[scope=col]", (ths) => ths.map((th) => th.textContent)),
    ["Datum (Jahr-Monat-Tag)", "Mor Dä", "Abd Dä"]);
});

test("\"Info...\" shows the about box with the program's texts; OK, Enter and Escape close it", async () => {
  const texts = [
    "Crepulo Version 1.0",
    "Dieses Programm dient dazu, die standortabhängigen Dämmerungszeiten der Produktfamilie \"Zendral\" zu berechnen und anzuzeigen.",
    "Die Berechnung basiert auf der \"Bürgerlichen Dämmerung\". Diese entspricht der Zeit, wenn sich der Sonnenmittelpunkt 6° unter dem wahren Horizont befindet.",
  ];
  const about = page.getByRole("dialog", { name: "Info über Crepulo", exact: true });
  for (const close of [() => page.click("#about-ok"), () => page.keyboard.press("Enter"), () => page.keyboard.press("Escape")]) {
    await page.click("#info");
    assert.equal(await about.isVisible(), true);
    assert.deepEqual(await about.locator("p:not(.about-buttons)").allTextContents(), texts);
    await close();
    assert.equal(await about.isVisible(), false);
  }
});

test("each field's bad values give the dialog's message beside the field", async () => {
  const message = (lower, upper) => `Es dürfen nur Werte zwischen "${lower}" und "${upper}" eingegeben werden.`;
  const cases = [
    // field, typed, written back, message
    ["#longitude", "200", "0.000", message(-180, 180)],
    ["#longitude", "-180.5", "0.000", message(-180, 180)],
    ["#longitude", "180", "180.000", ""],
    ["#longitude", "51,5", "51.000", ""],
    ["#latitude", "90.01", "0.000", message(-90, 90)],
    ["#latitude", "12.3456", "12.346", ""],
    ["#timezone", "13", "0", message(-12, 12)],
    ["#timezone", "2.5", "2", ""],
    ["#morning-offset", "61", "0", message(-60, 60)],
    ["#morning-offset", "-60", "-60", ""],
    ["#evening-offset", "-61", "0", message(-60, 60)],
    ["#morning-hour", "24", "0", message(0, 23)],
    ["#morning-minute", "60", "0", message(0, 59)],
    ["#evening-hour", "-1", "0", message(0, 23)],
    ["#evening-hour", "23", "23", ""],
    ["#evening-minute", "60", "0", message(0, 59)],
    ["#evening-minute", "007", "7", ""],
    ["#evening-minute", "abc", "0", ""],
  ];
  const before = await tableTexts();
  for (const [field, typed, written, text] of cases) {
    await page.fill(field, typed);
    await page.press(field, "Tab");
    assert.equal(await page.inputValue(field), written, `${field} ${typed}`);
    const describedBy = await page.getAttribute(field, "aria-describedby");
    assert.equal(await page.textContent(`#${describedBy}`), text, `${field} ${typed}`);
    assert.equal(await page.getAttribute(`#${describedBy}`, "role"), "alert");
    assert.equal(await page.getAttribute(field, "aria-invalid"), text ? "true" : null);
  }
  // A field check never rebuilds the table.
  assert.deepEqual(await tableTexts(), before);
  await openPage();
});

test("decimal fields read and write their numbers as the Linux build does", async () => {
  // Strict decimals, as crepulo-cli takes them, many on a rounding edge of the
  // third decimal; the command line writes back what the dialog's field shows.
  let seed = 20090621;
  const random = (n) => { seed = (seed * 1103515245 + 12345) % 2147483648; return seed % n; };
  const texts = ["1e2", "-1e-50", "179.9995", "0.0005", "-0.0005", "12.3456", "1.5e+1", ".5", "5.", "-180", "90.0004999"];
  while (texts.length < 300) {
    const digits = (count) => Array.from({ length: count }, () => random(10)).join("");
    const whole = String(random(180));
    const fraction = random(3) === 0 ? `${digits(2)}5` : digits(random(9));
    const exponent = random(8) === 0 ? `e-${random(3)}` : "";
    texts.push(`${random(2) ? "-" : ""}${whole}${fraction ? `.${fraction}` : ""}${exponent}`);
  }
  const fieldsShown = await page.evaluate((texts) => {
    const field = document.getElementById("longitude");
    return texts.map((text) => {
      field.value = text;
      field.dispatchEvent(new Event("blur"));
      return field.value;
    });
  }, texts);
  let compared = 0;
  texts.forEach((text, i) => {
    let json;
    try {
      json = JSON.parse(cli(["--longitude", text, "--year", "2009", "--month", "1", "--day", "1", "--format", "json"]));
    } catch {
      return;  // refused by the command line: out of range
    }
    assert.equal(fieldsShown[i], json.inputs.longitude.given, `longitude ${text}`);
    ++compared;
  });
  assert.ok(compared > 250, `${compared} compared`);
  await openPage();
});

test("the 255 places of the gazetteer, a year each: the saved file is crepulo-cli's", async () => {
  const countries = await page.$$eval("#country option", (options) => options.map((o) => o.textContent));
  const cases = [];
  for (let country = 0; country < countries.length; ++country) {
    await page.selectOption("#country", { index: country });
    const places = await page.locator("#place option").count();
    for (let place = 0; place < places; ++place) {
      const k = cases.length;
      // Years over the whole list; summer time on and off in turns of ten places.
      cases.push({ country, place, year: 1900 + ((k * 83) % 200), summer: Math.floor(k / 10) % 2 === 0 });
    }
  }
  assert.equal(cases.length, 255);
  // Two browsers, as two users would, each saving half of the places: the
  // spacing of downloads holds for each page, and the waits of one are the
  // other's working time. (A second tab of the same browser would run in the
  // background, where the page's timers are held back.)
  const others = [await openBrowser()];
  try {
    const tabs = [page];
    for (const other of others) {
      const tab = other.context.pages()[0] ?? (await other.context.newPage());
      await tab.goto(pageUrl);
      await tab.waitForSelector("html[data-ready=true]");
      tabs.push(tab);
    }
    await Promise.all(tabs.map(async (tab, t) => {
      const share = Math.ceil(cases.length / tabs.length);
      let shown = -1;
      for (const { country, place, year, summer } of cases.slice(t * share, (t + 1) * share)) {
        if (country !== shown) await tab.selectOption("#country", { index: (shown = country) });
        // The user's three choices in one step: each list or box reports its change.
        await tab.evaluate(({ place, year, summer }) => {
          const choose = (id, change) => {
            const control = document.getElementById(id);
            if (change(control)) control.dispatchEvent(new Event("change", { bubbles: true }));
          };
          choose("place", (list) => { list.selectedIndex = place; return true; });
          choose("year", (list) => { list.value = String(year - 1900); return true; });
          choose("summer", (box) => box.checked !== summer && ((box.checked = summer), true));
        }, { place, year, summer });
        const saved = await download(() => tab.click("#save"), tab);
        const args = ["--country", String(country), "--place", String(place), "--year", String(year)];
        if (!summer) args.push("--no-summer-time");
        assert.ok(saved.bytes.equals(cli(args)), `${countries[country]} place ${place} ${year} summer ${summer}`);
      }
    }));
  } finally {
    await Promise.all(others.map(closeBrowser));
  }
});

test("CSV, JSON and iCalendar are crepulo-cli's bytes", async () => {
  await page.clock.setFixedTime(new Date(stamp * 1000));
  await openPage();
  const inputs = [
    { fields: {}, radio: "#period-year", year: "2009", args: ["--year", "2009"] },
    {
      fields: { "#longitude": "13.4", "#latitude": "52.52", "#timezone": "1", "#morning-offset": "-30",
        "#morning-hour": "6", "#morning-minute": "30", "#evening-offset": "15", "#evening-hour": "21", "#evening-minute": "0" },
      radio: "#period-month", year: "2012", month: 1, args: ["--longitude", "13.4", "--latitude", "52.52", "--timezone", "1",
        "--morning-offset", "-30", "--not-before", "06:30", "--evening-offset", "15", "--not-after", "21:00",
        "--year", "2012", "--month", "2"],
    },
    { fields: {}, country: 3, place: 0, radio: "#period-day", year: "2099", month: 11, day: 30, summer: false,
      args: ["--country", "3", "--place", "0", "--year", "2099", "--month", "12", "--day", "31", "--no-summer-time"] },
  ];
  const formats = [["CSV (*.csv)", "csv"], ["JSON (*.json)", "json"], ["iCalendar (*.ics)", "ics"]];
  for (const input of inputs) {
    await openPage();
    if (input.country !== undefined) {
      await page.selectOption("#country", { index: input.country });
      await page.selectOption("#place", { index: input.place });
    }
    for (const [field, value] of Object.entries(input.fields)) {
      await page.fill(field, value);
      await page.press(field, "Tab");
    }
    await page.check(input.radio);
    await page.selectOption("#year", input.year);
    if (input.month !== undefined) await page.selectOption("#month", { index: input.month });
    if (input.day !== undefined) await page.selectOption("#day", { index: input.day });
    if (input.summer === false) await page.uncheck("#summer");
    await page.click("#refresh");
    for (const [label, format] of formats) {
      await page.selectOption("#format", { label });
      const file = await download(() => page.click("#export"));
      const expected = cli([...input.args, "--format", format], { SOURCE_DATE_EPOCH: String(stamp) });
      assert.ok(file.bytes.equals(expected), `${format} for ${input.args.join(" ")}:\n${file.bytes}\n---\n${expected}`);
      assert.ok(file.name.endsWith(`.${format}`), file.name);
    }
  }
});

test("the refresh rules: lists, radios and summer time rebuild, fields and check boxes do not", async () => {
  await openPage();
  await page.check("#period-month");
  assert.deepEqual(await page.$$eval("#year, #month, #day", (s) => s.map((e) => e.disabled)), [false, false, true]);
  await page.selectOption("#year", "2009");
  await page.selectOption("#month", { index: 1 });
  assert.equal(await page.locator("#day option").count(), 28);
  assert.equal(await page.inputValue("#day"), "0");
  assert.equal((await tableTexts()).length, 28);
  await page.check("#period-day");
  assert.deepEqual(await page.$$eval("#year, #month, #day", (s) => s.map((e) => e.disabled)), [false, false, false]);
  assert.deepEqual(await tableTexts(), cliRows(cli(["--year", "2009", "--month", "2", "--day", "1"])));
  // A typed longitude counts only at the next refresh.
  const shown = await tableTexts();
  await page.fill("#longitude", "13.9");
  await page.press("#longitude", "Tab");
  await page.uncheck("#morning");
  assert.deepEqual(await tableTexts(), shown);
  assert.equal(await page.isDisabled("#morning-offset"), true);
  await page.click("#refresh");
  assert.deepEqual(await tableTexts(), cliRows(cli(["--longitude", "13.9", "--latitude", "51", "--timezone", "1",
    "--year", "2009", "--month", "2", "--day", "1"])));
});

test("rows chosen with the keyboard are copied as the text file's lines", async () => {
  await openPage();
  await page.selectOption("#year", "2009");
  await page.locator("#table tbody tr").first().focus();
  await page.keyboard.press("ArrowDown");
  await page.keyboard.press("Shift+ArrowDown");
  await page.keyboard.press("Shift+ArrowDown");
  assert.equal(await page.locator("#table tbody tr[aria-selected=true]").count(), 3);
  await page.click("#copy");
  const copied = await page.evaluate(() => navigator.clipboard.readText());
  const lines = cliRows(cli(["--year", "2009"])).slice(1, 4);
  assert.equal(copied, lines.map((line) => `${line}\n`).join(""));
});

test("the chart canvas has the Linux chart's pixels outside its texts", async () => {
  const cases = [
    { steps: async () => page.selectOption("#year", "2009"), args: ["--year", "2009"] },
    {
      steps: async () => {
        await page.check("#grid");
        await page.check("#period-month");
        await page.selectOption("#year", "2012");
        await page.selectOption("#month", { index: 1 });
      },
      args: ["--year", "2012", "--month", "2", "--grid"],
    },
    {
      steps: async () => {
        await page.selectOption("#country", { index: 3 });
        await page.uncheck("#summer");
        await page.uncheck("#morning");
        await page.check("#period-day");
        await page.selectOption("#year", "2099");
        await page.selectOption("#month", { index: 11 });
        await page.selectOption("#day", { index: 30 });
      },
      args: ["--country", "3", "--no-summer-time", "--no-morning", "--year", "2099", "--month", "12", "--day", "31"],
    },
    {
      steps: async () => {
        await page.selectOption("#year", "1900");
        await page.fill("#morning-colour", "#ff8000");
        await page.fill("#evening-colour", "#000000");
      },
      args: ["--year", "1900", "--morning-colour", "FF8000", "--evening-colour", "000000"],
    },
  ];
  for (const { steps, args } of cases) {
    await openPage();
    await steps();
    const { differences, edge } = await chartDifferences(chartPng(args));
    assert.deepEqual(differences.slice(0, 5), [], `${args.join(" ")}: ${differences.length} pixels differ`);
    assert.ok(edge <= 20, `${args.join(" ")}: ${edge} pixels at the edges of lines differ`);
  }
});

test("selected rows mark their days in the chart, and the chart says what it shows", async () => {
  await openPage();
  await page.selectOption("#year", "2009");
  const inverted = () => page.evaluate(() => {
    const canvas = document.getElementById("chart");
    const data = canvas.getContext("2d").getImageData(0, 0, canvas.width, canvas.height).data;
    let yellow = 0, magenta = 0;
    for (let i = 0; i < data.length; i += 4) {
      if (data[i] === 255 && data[i + 1] === 255 && data[i + 2] === 0) ++yellow;
      if (data[i] === 255 && data[i + 1] === 0 && data[i + 2] === 255) ++magenta;
    }
    return [yellow, magenta];
  });
  assert.deepEqual(await inverted(), [0, 0]);
  await page.locator("#table tbody tr").nth(171).click();
  const [yellow, magenta] = await inverted();
  assert.ok(yellow > 0 && magenta > 0, `yellow ${yellow}, magenta ${magenta}`);
  assert.equal(await page.getByRole("img", { name: "Grafische Darstellung", exact: true }).count(), 1);
  assert.match(await page.textContent("#chart-summary"), /^Grafische Darstellung von 2009-01-01 bis 2009-12-31; Morgendämmerung .* Uhr; Abenddämmerung .* Uhr\./);
});

test("on a desktop the chart and the table stand side by side", async () => {
  await openPage();
  const chartBox = await page.locator("#chart").boundingBox();
  const tableBox = await page.locator("#table").boundingBox();
  assert.ok(chartBox.x + chartBox.width <= tableBox.x, "the table stands right of the chart");
  assert.ok(tableBox.y < chartBox.y + chartBox.height, "at the same height");
});

test("a phone's 360 x 740 view needs no horizontal scrolling", async () => {
  await page.setViewportSize({ width: 360, height: 740 });
  try {
    await openPage();
    // With a message showing and each period.
    await page.fill("#longitude", "999");
    await page.press("#longitude", "Tab");
    for (const radio of ["#period-year", "#period-month", "#period-day"]) {
      await page.check(radio);
      const [scrollWidth, width] = await page.evaluate(() => [document.documentElement.scrollWidth, window.innerWidth]);
      assert.ok(scrollWidth <= width, `${radio}: ${scrollWidth} px wide in ${width} px`);
    }
  } finally {
    await page.setViewportSize({ width: 1280, height: 800 });
  }
});

test("printing gives the year sheet: the inputs and the twelve months side by side on A4 landscape", async () => {
  await openPage();
  await page.selectOption("#year", "2012");
  await page.emulateMedia({ media: "print" });
  try {
    await page.evaluate(() => window.dispatchEvent(new Event("beforeprint")));
    assert.equal(await page.isVisible("#inputs"), false);
    assert.equal(await page.isVisible("#sheet"), true);
    const months = await page.$$eval("#sheet .months table", (tables) => tables.map((t) => t.tBodies[0].rows.length));
    assert.deepEqual(months, [31, 29, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31]);
    const tops = await page.$$eval("#sheet .months table", (tables) => tables.map((t) => t.getBoundingClientRect().top));
    assert.equal(new Set(tops).size, 1, "the months stand side by side");
    assert.equal(await page.textContent("#sheet h2"), "Crepulo – Deutschland, PLZ=46");
    // The Linux sheet's inputs and, on each page, its footer: version and date,
    // the first 16 digits of the SHA-256 of the text file, the page number.
    const inputs = await page.$$eval("#sheet .inputs dl", (dls) => dls.map((dl) =>
      Array.from(dl.querySelectorAll("dt"), (dt) => `${dt.textContent}: ${dt.nextElementSibling.textContent}`)));
    assert.deepEqual(inputs, [
      ["Land: Deutschland", "Ort: PLZ=46", "Länge (gerechnet): 6° Ost", "Breite (gerechnet): 51° Nord"],
      ["Zeitraum: 2012", "Zeitzone: UTC+1", "Sommerzeit: ja"],
      ["Offset Morgendämmerung: 0 min", "Nicht vor: 00:00", "Offset Abenddämmerung: 0 min", "Nicht nach: 23:59"],
    ]);
    const fingerprint = createHash("sha256").update(cli(["--year", "2012"])).digest("hex").slice(0, 16);
    await page.waitForFunction((hex) => document.querySelector("#sheet footer")?.textContent.includes(hex), fingerprint);
    const footers = await page.$$eval("#sheet footer", (fs) => fs.map((f) => Array.from(f.children, (c) => c.textContent)));
    assert.equal(footers.length, 2);
    footers.forEach(([made, hash, number], i) => {
      assert.match(made, /^Crepulo 1\.0, erstellt am \d\d\.\d\d\.\d{4}$/);
      assert.equal(hash, `SHA-256 der Textdatei: ${fingerprint}`);
      assert.equal(number, `Seite ${i + 1} von 2`);
    });
    const pdf = await page.pdf({ preferCSSPageSize: true });
    const pages = pdf.toString("latin1").match(/\/Type\s*\/Page[^s]/g).length;
    assert.equal(pages, 2);
    const box = pdf.toString("latin1").match(/\/MediaBox\s*\[\s*0 0 ([\d.]+) ([\d.]+)/);
    assert.ok(Number(box[1]) > Number(box[2]), "landscape");
    // A typed position is named by its field texts.
    await page.emulateMedia({ media: "screen" });
    await page.fill("#longitude", "13.4");
    await page.press("#longitude", "Tab");
    await page.click("#refresh");
    await page.emulateMedia({ media: "print" });
    await page.evaluate(() => window.dispatchEvent(new Event("beforeprint")));
    assert.equal(await page.textContent("#sheet h2"), "Crepulo – Länge 13.400, Breite 51.000");
  } finally {
    await page.emulateMedia({ media: "screen" });
  }
});

// Fault: the sheet listed the fields as they stood when printing, not the
// inputs that made the table on it.
test("SheetShowsTheInputsOfTheTableNotTheFieldsTypedSince", async () => {
  await openPage();
  await page.selectOption("#year", "2009");
  await page.fill("#longitude", "13.9");
  await page.fill("#evening-hour", "21");
  await page.press("#evening-hour", "Tab");
  await page.emulateMedia({ media: "print" });
  try {
    await page.evaluate(() => window.dispatchEvent(new Event("beforeprint")));
    const shown = await page.$$eval("#sheet .inputs dt", (dts) => dts.map((dt) => `${dt.textContent}: ${dt.nextElementSibling.textContent}`));
    assert.ok(shown.includes("Länge (gerechnet): 6° Ost"), shown.join("; "));
    assert.ok(shown.includes("Nicht nach: 23:59"), shown.join("; "));
    assert.equal(await page.textContent("#sheet h2"), "Crepulo – Deutschland, PLZ=46");
  } finally {
    await page.emulateMedia({ media: "screen" });
  }
});

test("no request left the machine and no script error", () => {
  assert.deepEqual(requests, []);
  assert.deepEqual(pageErrors, []);
});
