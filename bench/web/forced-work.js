// What makes the browser recalculate style, lay out and hit-test the lesson's page outside its
// display frames during a run of walker B: the page's main thread traced (devtools.timeline with
// its script stacks), every style recalculation (UpdateLayoutTree), layout and hit test that runs
// inside a script task rather than in a frame's own work, summed by the script function that
// asked for it; and the frames' own style, layout and synthetic mouse moves, with what the page
// dirtied before them (style writes, invalidations), in ms a run.
//   tests/run-under-xvfb.sh node bench/web/forced-work.js WEB_FOLDER [MS] [TOP]
"use strict";

const path = require("path");
const { launch } = require("../../tests/web/browser.js");
const lesson = require("../../tests/web/lesson.js");
const { endTrace, timedLesson } = require("./run-web-bench.js");

const folder = path.resolve(process.argv[2] || "build-web/web");
const ms = Number(process.argv[3] || 5);
const top = Number(process.argv[4] || 25);

// The script frame that asked, as "function file:line", from an event's stack (innermost first).
function asker(e) {
  const data = (e.args && (e.args.beginData || e.args.data)) || {};
  const stack = data.stackTrace || (e.args && e.args.stackTrace) || [];
  if (stack.length === 0) return "(no script stack)";
  return stack
    .slice(0, 3)
    .map((f) => `${f.functionName || "(anonymous)"} ${path.basename(f.url || "")}:${f.lineNumber + 1}`)
    .join(" < ");
}

async function main() {
  const browser = await launch({ headless: !process.env.DISPLAY });
  try {
    const page = await timedLesson(browser, ms, folder);
    const cdp = await page.context().newCDPSession(page);
    await cdp.send("Tracing.start", {
      transferMode: "ReturnAsStream",
      traceConfig: {
        recordMode: "recordAsMuchAsPossible",
        includedCategories: [
          "toplevel",
          "blink",
          "devtools.timeline",
          "disabled-by-default-devtools.timeline",
          "disabled-by-default-devtools.timeline.stack",
          "disabled-by-default-devtools.timeline.invalidationTracking",
          "input",
          "benchmark",
          "blink.user_timing",
        ],
      },
    });
    await page.evaluate(() => performance.mark("lesson-run"));
    await page.mouse.click(...lesson.at.autoB);
    await page.waitForFunction(() => globalThis.benchEnded !== null, null, { timeout: 301 * ms * 10 + 30000, polling: 50 });
    await page.evaluate(() => performance.mark("lesson-ran"));
    const events = await endTrace(cdp);
    await page.close();

    const mark = events.find((e) => e.name === "lesson-run");
    const endMark = events.find((e) => e.name === "lesson-ran");
    const main = `${mark.pid}:${mark.tid}`;
    const from = mark.ts;
    const to = endMark ? endMark.ts : Infinity;
    const mine = events.filter((e) => `${e.pid}:${e.tid}` === main && e.ts >= from && e.ts <= to).sort((a, b) => a.ts - b.ts);
    // B/E pairs as spans; X as they are; instants kept.
    const spans = [];
    const open = [];
    const instants = [];
    for (const e of mine) {
      if (e.ph === "X") spans.push({ e, start: e.ts, end: e.ts + (e.dur || 0) });
      else if (e.ph === "B") open.push(e);
      else if (e.ph === "E") {
        for (let i = open.length - 1; i >= 0; i--) {
          if (open[i].name === e.name || !e.name) {
            const b = open.splice(i, 1)[0];
            spans.push({ e: b, start: b.ts, end: e.ts, endArgs: e.args });
            break;
          }
        }
      } else if (e.ph === "I" || e.ph === "i" || e.ph === "n") instants.push(e);
    }
    spans.sort((a, b) => a.start - b.start || b.end - a.end);
    // Each span's enclosing spans, nearest first: a style or layout update inside a frame's
    // lifecycle update is the frame's own; one inside a script task, an input event or the
    // frame's animation callbacks was forced there.
    const frames = spans.filter((s) => s.e.name === "ProxyMain::BeginMainFrame");
    const stack = [];
    const byWhat = new Map();
    const add = (key, d) => {
      const v = byWhat.get(key) || [0, 0];
      v[0] += d;
      v[1]++;
      byWhat.set(key, v);
    };
    const wanted = /^(Document::UpdateStyleAndLayout|Document::UpdateStyleAndLayoutTree|UpdateLayoutTree|Layout|HitTest|EventHandler::handleMouseMoveEvent|Blink.ForcedStyleAndLayout.UpdateTime|LocalFrameView::UpdateStyleAndLayout)$/;
    for (const s of spans) {
      while (stack.length && !(s.start >= stack[stack.length - 1].start && s.end <= stack[stack.length - 1].end)) stack.pop();
      if (wanted.test(s.e.name)) {
        const chain = stack
          .slice()
          .reverse()
          .filter((a) => !/^(ThreadControllerImpl::RunTask|RunTask|ThreadController active|SequenceManager)/.test(a.e.name))
          .slice(0, 4)
          .map((a) => a.e.name + (a.e.name === "EventDispatch" ? "(" + ((a.e.args && a.e.args.data && a.e.args.data.type) || "?") + ")" : ""));
        const script = asker(s.e);
        add(`${s.e.name} <- ${chain.join(" < ")}${script === "(no script stack)" ? "" : " | " + script}`, (s.end - s.start) / 1000);
      }
      stack.push(s);
    }
    // For each style recalculation a script forced: what had made the style dirty since the
    // one before it (invalidations by reason, node and the script that made them).
    let since = [];
    const recalcs = spans.filter((x) => x.e.name === "UpdateLayoutTree").sort((a, b) => a.start - b.start);
    const marks = instants.filter((e) => /InvalidationTracking/.test(e.name)).sort((a, b) => a.ts - b.ts);
    let at = 0;
    const forcedRecalcs = [];
    for (const r of recalcs) {
      since = [];
      while (at < marks.length && marks[at].ts < r.start) since.push(marks[at++]);
      const script = asker(r.e);
      if (script !== "(no script stack)") forcedRecalcs.push({ r, since, script });
      else r.since = since;
    }
    for (const { r, since, script } of forcedRecalcs) {
      const elements = (r.endArgs && r.endArgs.elementCount) || (r.e.args && r.e.args.elementCount) || "?";
      console.log(`forced style recalculation ${((r.end - r.start) / 1000).toFixed(2)} ms (${elements} elements) <- ${script}; made dirty by:`);
      const why = new Map();
      for (const e of since) {
        const d = (e.args && e.args.data) || {};
        const k = `${e.name.replace("InvalidationTracking", "")} ${d.reason || ""} ${d.nodeName || ""} <- ${asker(e)}`;
        why.set(k, (why.get(k) || 0) + 1);
      }
      for (const [k, n] of [...why].sort((a, b) => b[1] - a[1]).slice(0, 12)) console.log(`   ${String(n).padStart(4)}  ${k}`);
    }
    console.log(`walker B at ${ms} ms, ${frames.length} frames traced; ms a run (count):`);
    for (const [k, v] of [...byWhat].sort((a, b) => b[1][0] - a[1][0] || b[1][1] - a[1][1]).slice(0, top))
      console.log(`${v[0].toFixed(1).padStart(8)} (${String(v[1]).padStart(4)})  ${k}`);
  } finally {
    await browser.close();
  }
}

main().catch((error) => {
  console.error(error);
  process.exit(1);
});
