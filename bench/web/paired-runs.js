// Two builds of the browser pages side by side: the lesson's run of walker B at 20, 5 and 1 ms a
// step, timed in the page as bench/web/run-web-bench.js times it, taken in turns (before, after,
// before, ...) so that both see the same load on the machine; medians of the rounds, and the
// processor time of the 20-ms run against the minimal page's 301 steps of 20 ms.
//   tests/run-under-xvfb.sh node bench/web/paired-runs.js BEFORE_FOLDER AFTER_FOLDER [ROUNDS] [MS...]
"use strict";

const path = require("path");
const { launch } = require("../../tests/web/browser.js");
const { median, lessonRun, run } = require("./run-web-bench.js");

const before = path.resolve(process.argv[2]);
const after = path.resolve(process.argv[3]);
const rounds = Number(process.argv[4] || 5);
const speeds = process.argv.slice(5).map(Number);
if (speeds.length === 0) speeds.push(20, 5, 1);

async function main() {
  const browser = await launch({ headless: !process.env.DISPLAY });
  try {
    const got = { before: {}, after: {} };
    const floor = [];
    for (const ms of speeds) (got.before[ms] = []), (got.after[ms] = []);
    for (let i = 0; i < rounds; i++) {
      for (const ms of speeds) {
        // Which goes first alternates, so that neither always follows the other.
        const order = i % 2 ? ["after", "before"] : ["before", "after"];
        for (const which of order) got[which][ms].push(await lessonRun(browser, ms, which === "before" ? before : after));
      }
      if (speeds.includes(20)) floor.push(await run(browser, "minimal.html", 20, 301, before));
    }
    for (const ms of speeds) {
      const b = got.before[ms].map((r) => r.ratio);
      const a = got.after[ms].map((r) => r.ratio);
      console.log(
        `walker B at ${String(ms).padStart(2)} ms: ${median(b).toFixed(3)}x -> ${median(a).toFixed(3)}x ideal ` +
          `(medians of ${rounds}; before ${b.map((x) => x.toFixed(3)).join(" ")}; after ${a.map((x) => x.toFixed(3)).join(" ")}); ` +
          `processor time ${median(got.before[ms].map((r) => r.cpu)).toFixed(2)} s -> ${median(got.after[ms].map((r) => r.cpu)).toFixed(2)} s`,
      );
    }
    if (speeds.includes(20)) {
      const m = median(floor.map((r) => r.cpu));
      const b = median(got.before[20].map((r) => r.cpu));
      const a = median(got.after[20].map((r) => r.cpu));
      console.log(
        `processor time of the 20-ms run against the minimal page: ${(b / m).toFixed(2)}x -> ${(a / m).toFixed(2)}x ` +
          `(${b.toFixed(2)} s -> ${a.toFixed(2)} s, minimal ${m.toFixed(2)} s)`,
      );
    }
  } finally {
    await browser.close();
  }
}

main().catch((error) => {
  console.error(error);
  process.exit(1);
});
