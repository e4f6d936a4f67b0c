// Debian's Chromium as both browser test files start it: headless, with a
// profile of its own, offline from the start (anything the page asks of a
// server fails), German locale and Berlin time, downloads and the clipboard
// allowed. closeBrowser ends it and removes the profile.
import { mkdtempSync, rmSync } from "node:fs";
import { tmpdir } from "node:os";
import { join } from "node:path";
import { chromium } from "playwright-core";

export async function openBrowser() {
  const userDataDir = mkdtempSync(join(tmpdir(), "crepulo-chromium-"));
  const context = await chromium.launchPersistentContext(userDataDir, {
    executablePath: "/usr/bin/chromium",
    headless: true,
    args: ["--headless", "--no-sandbox", "--disable-gpu", "--disable-quic", "--no-first-run",
      "--disable-background-networking", "--disable-component-update", "--disable-sync"],
    acceptDownloads: true,
    viewport: { width: 1280, height: 800 },
    locale: "de-DE",
    timezoneId: "Europe/Berlin",
  });
  await context.grantPermissions(["clipboard-read", "clipboard-write"]);
  await context.setOffline(true);
  return { context, userDataDir };
}

export async function closeBrowser(browser) {
  await browser?.context?.close();
  if (browser?.userDataDir) rmSync(browser.userDataDir, { recursive: true, force: true });
}
