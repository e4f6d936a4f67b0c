// How soon crepulo.html is ready: opened from a file in Debian's Chromium,
// headless and offline, RUNS times (default 30) in one browser, each a fresh
// load. Reports the median and the slowest of the time from the start of the
// navigation to the page's "crepulo-ready" mark (the start-up table shown),
// and of the time to the end of the module's compilation for comparison.
//   node bench/web-ready.mjs [PAGE]           default build-web/crepulo.html
// Needs web/node_modules (scripts/web-check.sh installs it).
import { createRequire } from "node:module";
import { mkdtempSync, rmSync } from "node:fs";
import { tmpdir } from "node:os";
import { join, resolve } from "node:path";
import { fileURLToPath, pathToFileURL } from "node:url";

const require = createRequire(new URL("../web/package.json", import.meta.url));
const { chromium } = require("playwright-core");
// (import.meta.dirname is newer than Debian 12's Node.js 18.)
const root = fileURLToPath(new URL("..", import.meta.url));
const page = pathToFileURL(resolve(process.argv[2] ?? join(root, "build-web/crepulo.html"))).href;
const runs = Number(process.env.RUNS ?? 30);

const userDataDir = mkdtempSync(join(tmpdir(), "crepulo-bench-"));
const context = await chromium.launchPersistentContext(userDataDir, {
  executablePath: "/usr/bin/chromium",
  headless: true,
  args: ["--no-sandbox", "--disable-gpu", "--disable-quic", "--no-first-run", "--disable-background-networking",
    "--disable-component-update", "--disable-sync"],
});
try {
  await context.setOffline(true);
  const tab = context.pages()[0] ?? (await context.newPage());
  const ready = [];
  const parsed = [];
  for (let i = 0; i < runs; ++i) {
    await tab.goto(page);
    await tab.waitForSelector("html[data-ready=true]");
    const [readyAt, domAt] = await tab.evaluate(() => [
      performance.getEntriesByName("crepulo-ready")[0].startTime,
      performance.getEntriesByType("navigation")[0].domInteractive,
    ]);
    ready.push(readyAt);
    parsed.push(domAt);
  }
  const median = (values) => [...values].sort((a, b) => a - b)[Math.floor(values.length / 2)];
  const line = (name, values) =>
    console.log(`${name.padEnd(34)} median ${median(values).toFixed(1).padStart(7)} ms   slowest ${Math.max(...values).toFixed(1).padStart(7)} ms`);
  console.log(`${runs} loads of ${page}`);
  line("page parsed (domInteractive)", parsed);
  line("ready: start-up table shown", ready);
} finally {
  await context.close();
  rmSync(userDataDir, { recursive: true, force: true });
}
