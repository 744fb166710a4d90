// The browser build's benchmarks in Debian's Chromium, each measured side by side with its
// yardstick in the same browser and printed as ratios:
//   pacing: a run of steps that each fill a small canvas rectangle and wait the step's delay
//     through the program's event loop, against the ideal time (steps x delay), next to
//     bench/web/minimal.html doing the same with plain setTimeout, and the processor time of
//     the two runs;
//   the lesson's own run of walker B (301 steps) at 20, 5 and 1 ms, typed into its speed box,
//     timed in the page from the press on the run button to the moment its end checks walker B's
//     complete-graph box, against the ideal time (301 x delay); at 20 ms also the processor time
//     of the run against the minimal page's 301 steps of 20 ms;
//   load: from the start of the navigation to the first display frame whose canvases already
//     hold the lesson's complete start picture, against the desktop program's start (from
//     starting the process to its first complete picture on the X server, as
//     bench/startup_bench measures it, when build/bench/startup_bench is there); also the time
//     to the program being ready against the minimal page;
//   size: the single-file pages in bytes.
// Processor time is that of every process of the browser's tree, read from /proc/PID/stat.
// Headful when DISPLAY is set (./lesson bench runs it under a private Xvfb), else headless.
//   node bench/web/run-web-bench.js WEB_FOLDER [STARTUP_BENCH]
"use strict";

const fs = require("fs");
const path = require("path");
const { spawnSync } = require("child_process");
const { launch } = require("../../tests/web/browser.js");
const lesson = require("../../tests/web/lesson.js");

let folder = path.resolve(process.argv[2] || "build-web/web");
const startupBench = path.resolve(process.argv[3] || path.join(__dirname, "../../build/bench/startup_bench"));
const rounds = 3;

function median(values) {
  const v = [...values].sort((a, b) => a - b);
  return v[Math.floor(v.length / 2)];
}

// Seconds of processor time of every process descended from this one (the browser and all of
// its children: renderers, the GPU process, utilities), user and system, as the kernel counts.
const tick = Number(spawnSync("getconf", ["CLK_TCK"]).stdout.toString().trim()) || 100;
function cpuSeconds() {
  const parent = new Map();
  const time = new Map();
  for (const name of fs.readdirSync("/proc")) {
    if (!/^[0-9]+$/.test(name)) continue;
    let stat;
    try {
      stat = fs.readFileSync(`/proc/${name}/stat`, "utf8");
    } catch {
      continue; // ended meanwhile
    }
    // pid (comm) state ppid ... utime stime: the fields after the command's closing bracket.
    const fields = stat.slice(stat.lastIndexOf(")") + 2).split(" ");
    parent.set(Number(name), Number(fields[1]));
    time.set(Number(name), (Number(fields[11]) + Number(fields[12])) / tick);
  }
  let sum = 0;
  for (const [pid, t] of time) {
    for (let p = parent.get(pid); p !== undefined && p > 1; p = parent.get(p)) {
      if (p === process.pid) {
        sum += t;
        break;
      }
    }
  }
  return sum;
}

// One run of `page` (a file in `folder`): load, click to start, wait for its result.
async function run(browser, name, ms, steps) {
  const page = await browser.newPage({ viewport: { width: 1024, height: 687 } });
  await page.goto(`file://${folder}/${name}?ms=${ms}&steps=${steps}`);
  await page.waitForFunction(() => globalThis.benchReady !== undefined);
  const ready = await page.evaluate(() => globalThis.benchReady);
  const before = cpuSeconds();
  await page.mouse.click(50, 50);
  await page.waitForFunction(() => globalThis.benchResult !== undefined, null, {
    timeout: steps * ms * 10 + 30000,
    polling: 100,
  });
  const cpu = cpuSeconds() - before;
  const result = await page.evaluate(() => globalThis.benchResult);
  await page.close();
  return { ready, ratio: result.elapsed / (steps * ms), cpu, late: [result.lateMedian, result.late95] };
}

// The lesson's run of walker B at `ms` a step, timed in the page from the press on its button to
// the end of the run, when it checks walker B's complete-graph box; with the processor time
// from the click to that moment.
async function lessonRun(browser, ms) {
  const page = await timedLesson(browser, ms, folder);
  const before = cpuSeconds();
  await page.mouse.click(...lesson.at.autoB);
  await page.waitForFunction(() => globalThis.benchEnded !== null, null, { timeout: 301 * ms * 10 + 30000, polling: 20 });
  const cpu = cpuSeconds() - before;
  const elapsed = await page.evaluate(() => globalThis.benchEnded - globalThis.benchPressed);
  await page.close();
  return { ratio: elapsed / (301 * ms), cpu };
}

// The lesson's page from `from` at `ms` a step, ready to time a run of walker B: the press on
// its button and the moment the program checks its complete-graph box are noted in the page.
async function timedLesson(browser, ms, from) {
  const page = await browser.newPage({ viewport: { width: 1024, height: 687 } });
  await page.goto(`file://${from}/proportion-lesson.html`);
  await page.waitForFunction(() => document.title.length > 0);
  await lesson.setSpeed(page, String(ms));
  await page.evaluate(() => {
    globalThis.benchPressed = null;
    globalThis.benchEnded = null;
    document.addEventListener("pointerdown", () => (globalThis.benchPressed ??= performance.now()), true);
    // The box's own property, so that the moment the program checks it is seen, not a frame later.
    const box = [...document.querySelectorAll("#stage label")].find((l) => l.textContent === "Ｂさん").firstChild;
    const checked = Object.getOwnPropertyDescriptor(HTMLInputElement.prototype, "checked");
    Object.defineProperty(box, "checked", {
      get() {
        return checked.get.call(this);
      },
      set(on) {
        if (on && globalThis.benchPressed !== null) globalThis.benchEnded ??= performance.now();
        checked.set.call(this, on);
      },
    });
  });
  return page;
}

// The lesson's page from the start of its navigation (performance.now() 0) to the first display
// frame whose canvases already show the start picture: walker A's marker on the road and the
// distance axis in gamen, with the window shown; seen from that frame's animation callback.
async function pageStart(browser) {
  const context = await browser.newContext({ viewport: { width: 1024, height: 687 } });
  await context.addInitScript(() => {
    // Colour of the window point (x, y) on whichever canvas of the stage holds ink there.
    const inkAt = (x, y) => {
      for (const canvas of document.querySelectorAll("#stage canvas")) {
        const r = canvas.getBoundingClientRect();
        if (x < r.left || x >= r.right || y < r.top || y >= r.bottom || canvas.width === 0) continue;
        const px = Math.floor(((x - r.left) * canvas.width) / r.width);
        const py = Math.floor(((y - r.top) * canvas.height) / r.height);
        const d = canvas.getContext("2d").getImageData(px, py, 1, 1).data;
        if (d[3] === 255) return (d[0] << 16) | (d[1] << 8) | d[2];
      }
      return -1;
    };
    const look = () => {
      const stage = document.getElementById("stage");
      const shown = stage && stage.style.visibility === "visible";
      if (shown && inkAt(295, 384) === 0xff80ff && inkAt(450 + 80, 10 + 100) === 0xc0c0c0) {
        globalThis.benchFirstFrame = performance.now();
        return;
      }
      requestAnimationFrame(look);
    };
    requestAnimationFrame(look);
  });
  const page = await context.newPage();
  await page.goto(`file://${folder}/proportion-lesson.html`);
  await page.waitForFunction(() => globalThis.benchFirstFrame !== undefined, null, { timeout: 30000, polling: 50 });
  const ms = await page.evaluate(() => globalThis.benchFirstFrame);
  await context.close();
  return ms;
}

// The desktop program's first-picture times from `count` starts.
function desktopStarts(count) {
  if (!fs.existsSync(startupBench)) return null;
  const r = spawnSync(startupBench, ["--lesson-only", String(count)], { encoding: "utf8", timeout: 120000 });
  const m = /lesson first picture ms:(.*)/.exec(r.stdout || "");
  if (r.status !== 0 || !m) return null;
  return m[1].trim().split(/\s+/).map(Number);
}

async function main() {
  const headless = !process.env.DISPLAY;
  const browser = await launch({ headless });
  console.log(`Chromium ${browser.version()}, ${headless ? "headless" : "headful on " + process.env.DISPLAY}`);
  try {
    const loads = { ours: [], minimal: [] };
    for (const [ms, steps] of [[20, 150], [5, 400], [1, 1000]]) {
      const ours = [];
      const minimal = [];
      for (let i = 0; i < rounds; i++) {
        ours.push(await run(browser, "pacing_bench.html", ms, steps));
        minimal.push(await run(browser, "minimal.html", ms, steps));
      }
      loads.ours.push(...ours.map((r) => r.ready));
      loads.minimal.push(...minimal.map((r) => r.ready));
      const r = median(ours.map((x) => x.ratio));
      const m = median(minimal.map((x) => x.ratio));
      const cpu = median(ours.map((x) => x.cpu)) / median(minimal.map((x) => x.cpu));
      console.log(
        `pacing ${String(ms).padStart(2)} ms x ${steps}: event loop ${r.toFixed(3)}x ideal, ` +
          `setTimeout page ${m.toFixed(3)}x ideal; processor time ${cpu.toFixed(2)}x the setTimeout page; ` +
          `waits end ${median(ours.map((x) => x.late[0])).toFixed(3)} ms after their deadline ` +
          `(95% within ${median(ours.map((x) => x.late[1])).toFixed(3)} ms)`,
      );
    }
    const goals = { 20: 1.02, 5: 1.05, 1: 1.25 };
    const runs = { 20: [], 5: [], 1: [] };
    const floor = [];
    for (let i = 0; i < rounds; i++) {
      for (const ms of [20, 5, 1]) runs[ms].push(await lessonRun(browser, ms));
      floor.push(await run(browser, "minimal.html", 20, 301));
    }
    for (const ms of [20, 5, 1]) {
      const ratio = median(runs[ms].map((r) => r.ratio));
      console.log(
        `lesson run of walker B at ${String(ms).padStart(2)} ms: ${ratio.toFixed(3)}x ideal (301 steps; ` +
          `goal <= ${goals[ms]}x, ${ratio <= goals[ms] ? "met" : "NOT met"})`,
      );
    }
    const cpu = median(runs[20].map((r) => r.cpu)) / median(floor.map((r) => r.cpu));
    console.log(
      `processor time of the browser during the 20-ms run: ${cpu.toFixed(2)}x the minimal page's 301 steps ` +
        `(${median(runs[20].map((r) => r.cpu)).toFixed(2)} s against ${median(floor.map((r) => r.cpu)).toFixed(2)} s; ` +
        `goal <= 1.5x, ${cpu <= 1.5 ? "met" : "NOT met"})`,
    );
    console.log(
      `load: ready ${(median(loads.ours) / median(loads.minimal)).toFixed(2)}x the minimal page ` +
        `(median of ${loads.ours.length} loads each from file:)`,
    );
    // Page loads and desktop starts in turns, so that both see the same load on the machine.
    const page = [];
    const desktop = [];
    for (let i = 0; i < rounds; i++) {
      for (let k = 0; k < 3; k++) page.push(await pageStart(browser));
      const d = desktopStarts(3);
      if (d) desktop.push(...d);
    }
    const p = median(page);
    if (desktop.length > 0) {
      const d = median(desktop);
      console.log(
        `start: the page's first complete frame ${(p / d).toFixed(2)}x the desktop's first complete picture ` +
          `(${p.toFixed(0)} ms from navigation, ${d.toFixed(0)} ms from the process's start; medians of ` +
          `${page.length} and ${desktop.length})`,
      );
    } else {
      console.log(
        `start: the page's first complete frame ${p.toFixed(0)} ms from navigation (median of ${page.length}); ` +
          `no desktop figure (${startupBench} is not built or could not measure)`,
      );
    }
    const sizes = fs
      .readdirSync(folder)
      .filter((f) => f.endsWith(".html") || f.endsWith(".woff2"))
      .map((f) => `${f} ${fs.statSync(path.join(folder, f)).size} bytes`);
    const lessonSize = fs.statSync(path.join(folder, "proportion-lesson.html")).size;
    console.log(`size: ${sizes.join(", ")} (goal for proportion-lesson.html <= 1.5 MB, ${lessonSize <= 1.5e6 ? "met" : "NOT met"})`);
  } finally {
    await browser.close();
  }
}

// Ends the tracing begun on `cdp` (a DevTools session) and gives its events.
async function endTrace(cdp) {
  const done = new Promise((resolve) => cdp.once("Tracing.tracingComplete", resolve));
  await cdp.send("Tracing.end");
  const { stream: handle } = await done;
  let text = "";
  for (;;) {
    const r = await cdp.send("IO.read", { handle, size: 1 << 20 });
    text += r.base64Encoded ? Buffer.from(r.data, "base64").toString() : r.data;
    if (r.eof) break;
  }
  await cdp.send("IO.close", { handle });
  const trace = JSON.parse(text);
  return trace.traceEvents || trace;
}

if (require.main === module) {
  main().catch((error) => {
    console.error(error);
    process.exit(1);
  });
}

// For bench/web/paired-runs.js, trace-run.js and the others: the same runs of pages in another
// folder, and the trace of a run.
module.exports = {
  median,
  endTrace,
  timedLesson,
  lessonRun: (browser, ms, from) => ((folder = from), lessonRun(browser, ms)),
  run: (browser, name, ms, steps, from) => ((folder = from), run(browser, name, ms, steps)),
};
