// Where the page's own script time goes during the lesson's run of walker B: V8's sampling
// profiler over the run, self time summed by function (name, file and line), the largest first.
//   tests/run-under-xvfb.sh node bench/web/profile-run.js WEB_FOLDER [MS] [TOP]
"use strict";

const path = require("path");
const { launch } = require("../../tests/web/browser.js");
const lesson = require("../../tests/web/lesson.js");
const { timedLesson } = require("./run-web-bench.js");

const folder = path.resolve(process.argv[2] || "build-web/web");
const ms = Number(process.argv[3] || 20);
const top = Number(process.argv[4] || 40);

async function main() {
  const browser = await launch({ headless: !process.env.DISPLAY });
  try {
    const page = await timedLesson(browser, ms, folder);
    const cdp = await page.context().newCDPSession(page);
    await cdp.send("Profiler.enable");
    await cdp.send("Profiler.setSamplingInterval", { interval: 100 });
    await cdp.send("Profiler.start");
    await page.mouse.click(...lesson.at.autoB);
    await page.waitForFunction(() => globalThis.benchEnded !== null, null, { timeout: 301 * ms * 10 + 30000, polling: 50 });
    const { profile } = await cdp.send("Profiler.stop");
    const byId = new Map(profile.nodes.map((n) => [n.id, n]));
    const counts = new Map();
    for (const id of profile.samples) counts.set(id, (counts.get(id) || 0) + 1);
    const deltas = profile.timeDeltas;
    const self = new Map();
    let total = 0;
    profile.samples.forEach((id, i) => {
      const n = byId.get(id);
      const f = n.callFrame;
      const key = `${f.functionName || "(anonymous)"} ${f.url ? path.basename(f.url) : ""}:${f.lineNumber + 1}`;
      const dt = (deltas[i + 1] || 0) / 1000;
      self.set(key, (self.get(key) || 0) + dt);
      if (f.functionName !== "(idle)" && f.functionName !== "(program)") total += dt;
    });
    console.log(`ms of self time in the run at ${ms} ms (sampled every 0.1 ms); all but idle and program: ${total.toFixed(0)}`);
    for (const [k, t] of [...self].sort((a, b) => b[1] - a[1]).slice(0, top)) console.log(`${t.toFixed(1)}\t${k}`);
    await page.close();
  } finally {
    await browser.close();
  }
}

main().catch((error) => {
  console.error(error);
  process.exit(1);
});
