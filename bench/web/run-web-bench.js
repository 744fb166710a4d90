// The browser build's benchmarks in Debian's Chromium, each measured side by side with its
// yardstick in the same browser and printed as ratios:
//   pacing: a run of steps that each fill a small canvas rectangle and wait the step's delay
//     through the program's event loop, against the ideal time (steps x delay), next to
//     bench/web/minimal.html doing the same with plain setTimeout; the Chromium processor time
//     of the two runs (every Chromium process, from the browser's own account);
//   the lesson's own run of walker B (301 steps) at the same speeds, typed into its speed box,
//     from the press on the run button to the check of walker B's complete graph at its end,
//     against the ideal time (seen once a display frame: within 17 ms);
//   load: the time from navigation to the program being ready, against the minimal page;
//   size: the single-file pages in bytes.
// Headful when DISPLAY is set (./lesson bench runs it under a private Xvfb), else headless.
//   node bench/web/run-web-bench.js WEB_FOLDER
"use strict";

const fs = require("fs");
const path = require("path");
const { launch } = require("../../tests/web/browser.js");
const lesson = require("../../tests/web/lesson.js");

const folder = path.resolve(process.argv[2] || "build-web/web");
const rounds = 3;

function median(values) {
  const v = [...values].sort((a, b) => a - b);
  return v[Math.floor(v.length / 2)];
}

async function cpuSeconds(cdp) {
  const { processInfo } = await cdp.send("SystemInfo.getProcessInfo");
  return processInfo.reduce((sum, p) => sum + p.cpuTime, 0);
}

// One run of `page` (a file in `folder`): load, click to start, wait for its result.
async function run(browser, cdp, name, ms, steps) {
  const page = await browser.newPage({ viewport: { width: 1024, height: 687 } });
  await page.goto(`file://${folder}/${name}?ms=${ms}&steps=${steps}`);
  await page.waitForFunction(() => globalThis.benchReady !== undefined);
  const ready = await page.evaluate(() => globalThis.benchReady);
  const before = await cpuSeconds(cdp);
  await page.mouse.click(50, 50);
  await page.waitForFunction(() => globalThis.benchResult !== undefined, null, {
    timeout: steps * ms * 10 + 30000,
    polling: 100,
  });
  const cpu = (await cpuSeconds(cdp)) - before;
  const result = await page.evaluate(() => globalThis.benchResult);
  await page.close();
  return { ready, ratio: result.elapsed / (steps * ms), cpu, late: [result.lateMedian, result.late95] };
}

// The lesson's run of walker B at `ms` a step, timed in the page: from the press on its button
// to the frame that finds walker B's complete-graph box checked.
async function lessonRun(browser, ms) {
  const page = await browser.newPage({ viewport: { width: 1024, height: 687 } });
  await page.goto(`file://${folder}/proportion-lesson.html`);
  await page.waitForFunction(() => document.title.length > 0);
  await lesson.setSpeed(page, String(ms));
  await page.evaluate(() => {
    globalThis.benchPressed = null;
    document.addEventListener("pointerdown", () => (globalThis.benchPressed ??= performance.now()), true);
  });
  await page.mouse.click(...lesson.at.autoB);
  const elapsed = await page.evaluate(
    () =>
      new Promise((resolve) => {
        const box = [...document.querySelectorAll("#stage label")].find((l) => l.textContent === "Ｂさん").firstChild;
        const look = () => (box.checked ? resolve(performance.now() - globalThis.benchPressed) : requestAnimationFrame(look));
        look();
      }),
  );
  await page.close();
  return elapsed / (301 * ms);
}

async function main() {
  const headless = !process.env.DISPLAY;
  const browser = await launch({ headless });
  const cdp = await browser.newBrowserCDPSession();
  console.log(`Chromium ${browser.version()}, ${headless ? "headless" : "headful on " + process.env.DISPLAY}`);
  try {
    const loads = { ours: [], minimal: [] };
    for (const [ms, steps] of [[20, 150], [5, 400], [1, 1000]]) {
      const ours = [];
      const minimal = [];
      for (let i = 0; i < rounds; i++) {
        ours.push(await run(browser, cdp, "pacing_bench.html", ms, steps));
        minimal.push(await run(browser, cdp, "minimal.html", ms, steps));
      }
      loads.ours.push(...ours.map((r) => r.ready));
      loads.minimal.push(...minimal.map((r) => r.ready));
      const r = median(ours.map((x) => x.ratio));
      const m = median(minimal.map((x) => x.ratio));
      const cpu = median(ours.map((x) => x.cpu)) / median(minimal.map((x) => x.cpu));
      console.log(
        `pacing ${String(ms).padStart(2)} ms x ${steps}: event loop ${r.toFixed(3)}x ideal, ` +
          `setTimeout page ${m.toFixed(3)}x ideal; Chromium processor time ${cpu.toFixed(2)}x the setTimeout page; ` +
          `waits end ${median(ours.map((x) => x.late[0])).toFixed(3)} ms after their deadline ` +
          `(95% within ${median(ours.map((x) => x.late[1])).toFixed(3)} ms)`,
      );
    }
    for (const ms of [20, 5, 1]) {
      const ratios = [];
      for (let i = 0; i < rounds; i++) ratios.push(await lessonRun(browser, ms));
      console.log(`lesson run of walker B at ${String(ms).padStart(2)} ms: ${median(ratios).toFixed(3)}x ideal (301 steps)`);
    }
    console.log(
      `load: ready ${(median(loads.ours) / median(loads.minimal)).toFixed(2)}x the minimal page ` +
        `(median of ${loads.ours.length} loads each from file:)`,
    );
    const sizes = fs
      .readdirSync(folder)
      .filter((f) => f.endsWith(".html") || f.endsWith(".woff2"))
      .map((f) => `${f} ${fs.statSync(path.join(folder, f)).size} bytes`);
    console.log(`size: ${sizes.join(", ")}`);
  } finally {
    await browser.close();
  }
}

main().catch((error) => {
  console.error(error);
  process.exit(1);
});
