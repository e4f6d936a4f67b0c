// The dialog layer's scenario table (tests/dialog/Scenarios.cpp, written as
// JSON by dialog_scenarios_json) replayed against crepulo.html in Debian's
// Chromium with real input: clicks, keys and typed text. What the page shows
// after each step must be what the layer, the Qt dialog and the Windows dialog
// show. A field's message is an alert beside the field instead of a box, so a
// scenario's box with caption and text is an alert with that text.
//   CREPULO_PAGE       the built page (default build-web/crepulo.html)
//   CREPULO_SCENARIOS  the table as JSON (default build-web/scenarios.json)
//
// What a page cannot replay, and why, is reported as a diagnostic:
// - "Beenden" and the dialog's end: a page cannot close its own tab;
// - a start on a date that no clock shows (29 February of a common year);
// - clicks at dialog pixel positions: the page is not template 102; a click
//   on a swatch is the colour input beside the check box, and a click
//   elsewhere has nothing to hit;
// - a cancelled colour picker: the browser tells the page nothing then;
// - where Tab leads: the page's order is its reading order, not the
//   template's (the message and the field written back are still checked);
// - the file name chosen in a save dialog: the browser saves the download
//   under the suggested name, so a scenario's cancelled save downloads too,
//   and its size is that of the download.
import { after, before, test } from "node:test";
import assert from "node:assert/strict";
import { readFileSync, statSync } from "node:fs";
import { join, resolve } from "node:path";
import { fileURLToPath, pathToFileURL } from "node:url";
import { closeBrowser, openBrowser } from "./browser.mjs";

// (import.meta.dirname is newer than Debian 12's Node.js 18.)
const root = fileURLToPath(new URL("../..", import.meta.url));
const pagePath = resolve(process.env.CREPULO_PAGE ?? join(root, "build-web/crepulo.html"));
const scenariosPath = resolve(process.env.CREPULO_SCENARIOS ?? join(root, "build-web/scenarios.json"));
const scenarios = JSON.parse(readFileSync(scenariosPath, "utf8"));

let context;
let page;
let browser;
const pageErrors = [];
const downloads = [];

// What the page did, noted in the page from before its script runs: the
// table's rows replaced, the chart painted, alerts that got a text, the about
// box opened.
function watchThePage() {
  const seen = { refreshes: 0, repaints: 0, alerts: [], aboutBoxes: [] };
  window.crepuloSeen = seen;
  const setTransform = CanvasRenderingContext2D.prototype.setTransform;
  CanvasRenderingContext2D.prototype.setTransform = function (...args) {
    if (this.canvas.id === "chart") ++seen.repaints;
    return setTransform.apply(this, args);
  };
  new MutationObserver((records) => {
    for (const record of records) {
      const target = record.target.nodeType === Node.ELEMENT_NODE ? record.target : record.target.parentElement;
      if (!target) continue;
      if (record.type === "attributes") {
        if (target.id === "about" && target.open) seen.aboutBoxes.push(target.querySelector("h2").textContent);
        continue;
      }
      if (target.tagName === "TBODY" && target.parentElement?.id === "table" && record.addedNodes.length) ++seen.refreshes;
      const alert = target.closest("[role=alert]");
      if (alert?.textContent) seen.alerts.push(alert.textContent);
    }
  }).observe(document, { subtree: true, childList: true, characterData: true, attributes: true, attributeFilter: ["open"] });
}

const selector = (control) => `[data-control="${control.id}"]`;
const cssOf = (colour) => `#${[colour & 255, (colour >> 8) & 255, (colour >> 16) & 255]
  .map((part) => part.toString(16).padStart(2, "0")).join("")}`;
const colourOf = (css) => {
  const rgb = parseInt(css.slice(1), 16);
  return ((rgb >> 16) & 255) | (rgb & 0xff00) | ((rgb & 255) << 16);
};
const settle = () => page.waitForTimeout(20);

// Downloads are spaced below Chromium's ten a second.
let lastDownload = 0;
async function paced() {
  const wait = lastDownload + 120 - Date.now();
  if (wait > 0) await new Promise((resolve) => setTimeout(resolve, wait));
  lastDownload = Date.now();
}

async function take() {
  const seen = await page.evaluate(() => {
    const s = window.crepuloSeen;
    const copy = { refreshes: s.refreshes, repaints: s.repaints, alerts: s.alerts, aboutBoxes: s.aboutBoxes };
    // The page's hooks hold this very object: it is emptied, not replaced.
    Object.assign(s, { refreshes: 0, repaints: 0, alerts: [], aboutBoxes: [] });
    return copy;
  });
  return { ...seen, files: downloads.splice(0) };
}

// Carries out a step; returns why it does not apply to a page, or nothing.
async function carry(step, seen) {
  const expects = (what) => seen.some((s) => s.see === what);
  switch (step.do) {
    case "Start": {
      const [year, month, day] = step.date;
      const date = new Date(Date.UTC(year, month - 1, day, 12));
      if (date.getUTCDate() !== day) return `no clock shows ${year}-${month}-${day}`;
      await page.clock.setFixedTime(date);
      await page.goto(pathToFileURL(pagePath).href);
      await page.waitForSelector("html[data-ready=true]");
      return null;
    }
    case "Click": {
      if (step.control.id === 1) return "a page cannot end itself (\"Beenden\")";
      const click = () => page.click(selector(step.control));
      if (step.control.id === 1010 && expects("AskedFileName")) {
        await paced();
        const [file] = await Promise.all([page.waitForEvent("download", { timeout: 5000 }), click()]);
        downloads.push({ name: file.suggestedFilename(), size: statSync(await file.path()).size });
        return null;
      }
      await click();
      if (step.control.id === 1012 && expects("AboutBox")) {
        await page.waitForSelector("#about[open]");
        await page.keyboard.press(step.aboutKey);
        await page.waitForSelector("#about:not([open])", { state: "attached" });
      }
      return null;
    }
    case "Choose": {
      const list = page.locator(selector(step.control));
      await list.focus();
      await list.selectOption({ index: step.number });
      return null;
    }
    case "Type":
      await page.click(selector(step.control));
      await page.keyboard.press("Control+A");
      await page.keyboard.press("Delete");
      await page.keyboard.type(step.text);
      return null;
    case "Focus": {
      const control = page.locator(selector(step.control));
      if ((await control.evaluate((e) => e.tagName)) === "SELECT") await control.focus();
      else await control.click();
      return null;
    }
    case "ClickAt": {
      if (!step.swatch) return `nothing of the page lies at dialog pixel (${step.number}, ${step.y})`;
      if (step.colourAnswer === null) return "a cancelled colour picker tells the page nothing";
      const input = page.locator(`[data-swatch="${step.swatch.id}"]`);
      downloads.asked = colourOf(await input.inputValue());
      await input.fill(cssOf(step.colourAnswer));
      return null;
    }
    case "PressKey":
      await page.keyboard.press(step.key);
      return null;
    case "SelectRows": {
      const rows = page.locator("#table tbody tr");
      await rows.nth(step.number).click();
      if (step.y >= 0) await rows.nth(step.y).click({ modifiers: ["Control"] });
      return null;
    }
    case "Menu":
      await page.click(`[data-command="${step.command}"]`);
      return null;
    default:
      return `no such step ${step.do}`;
  }
}

async function focused() {
  return page.evaluate(() => Number(document.activeElement?.closest("[data-control]")?.dataset.control ?? 0));
}

before(async () => {
  assert.ok(statSync(pagePath).isFile(), `no page at ${pagePath}`);
  assert.ok(scenarios.length > 0, `no scenarios in ${scenariosPath}`);
  browser = await openBrowser();
  ({ context } = browser);
  await context.addInitScript(watchThePage);
  page = context.pages()[0] ?? (await context.newPage());
  page.setDefaultTimeout(5000);
  page.on("pageerror", (error) => pageErrors.push(error.message));
});

after(async () => {
  await closeBrowser(browser);
});

for (const scenario of scenarios) {
  test(`scenario ${scenario.name}`, async (t) => {
    let replayed = 0;
    for (const [n, line] of scenario.lines.entries()) {
      const where = `${scenario.name}, line ${n + 1} (${line.step.do} ${line.step.control.name || ""})`;
      downloads.asked = undefined;
      const skipped = await carry(line.step, line.seen);
      if (skipped) {
        t.diagnostic(`${where}: not replayed: ${skipped}`);
        if (line.step.do === "ClickAt" && line.step.swatch) {
          // The colour stays as it was all the same.
          for (const s of line.seen.filter((s) => s.see === "Colour")) {
            assert.equal(colourOf(await page.inputValue(`[data-swatch="${s.control.id}"]`)), s.number, where);
          }
        }
        await settle();
        await take();
        continue;
      }
      await settle();
      const happened = await take();
      const messages = [];
      const fileNames = [];
      const colours = [];
      const aboutBoxes = [];
      let refreshed = false;
      let repainted = false;
      for (const s of line.seen) {
        const at = `${where}: ${s.see} ${s.control.name}`;
        switch (s.see) {
          case "Text": assert.equal(await page.inputValue(selector(s.control)), s.text, at); break;
          case "Choice": {
            const list = page.locator(selector(s.control));
            assert.equal(await list.evaluate((e) => e.selectedOptions[0]?.text ?? ""), s.text, at);
            assert.equal(await list.locator("option").count(), s.number, at);
            break;
          }
          case "Checked": assert.equal(await page.isChecked(selector(s.control)), s.number !== 0, at); break;
          case "Enabled": assert.equal(await page.isEnabled(selector(s.control)), s.number !== 0, at); break;
          case "Focus":
            if (line.step.do === "PressKey" && line.step.key === "Tab") {
              t.diagnostic(`${where}: where Tab leads is the page's reading order, not checked`);
            } else {
              assert.equal(await focused(), s.control.id, at);
            }
            break;
          case "Rows": assert.equal(await page.locator("#table tbody tr").count(), s.number, at); break;
          case "Row": {
            const cells = await page.locator("#table tbody tr").nth(s.number).locator("td").allTextContents();
            assert.equal(cells.join(" "), s.text, at);
            break;
          }
          case "Message": messages.push(s.text); break;
          case "Refreshed": refreshed = true; break;
          case "ChartRepainted": repainted = true; break;
          case "AskedFileName": fileNames.push(s.text); break;
          case "AskedColour": colours.push(s.number); break;
          case "Colour":
            assert.equal(colourOf(await page.inputValue(`[data-swatch="${s.control.id}"]`)), s.number, at);
            break;
          case "AboutBox": aboutBoxes.push(s.text); break;
          case "FileSize":
            assert.equal(happened.files.at(-1)?.size, s.number, `${at} ${s.text}`);
            break;
          case "NoFile": assert.deepEqual(happened.files, [], `${at} ${s.text}`); break;
          case "Clipboard":
            assert.equal(await page.evaluate(() => navigator.clipboard.readText()), s.text, at);
            break;
          default: assert.fail(`${at}: nothing on the page shows this`);
        }
      }
      assert.deepEqual(happened.alerts, messages, `${where}: alerts`);
      assert.equal(happened.refreshes, refreshed ? 1 : 0, `${where}: table rebuilt`);
      assert.equal(happened.repaints > 0, repainted, `${where}: chart painted`);
      assert.deepEqual(happened.files.map((f) => f.name), fileNames, `${where}: downloads`);
      assert.deepEqual(downloads.asked === undefined ? [] : [downloads.asked], colours, `${where}: colour asked`);
      assert.deepEqual(happened.aboutBoxes, aboutBoxes, `${where}: about box`);
      ++replayed;
    }
    t.diagnostic(`${scenario.name}: ${replayed} of ${scenario.lines.length} lines replayed`);
    assert.ok(replayed > 0);
  });
}

test("no script error while replaying", () => {
  assert.deepEqual(pageErrors, []);
});
