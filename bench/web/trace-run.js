// Where a run of walker B loses its time, step by step: the lesson's page in Chromium, one run at
// the given delay, with the page's waits recorded from inside the page and the browser's main
// thread traced (categories toplevel, blink, cc, v8). For every step the whole milliseconds it
// took beyond its delay are put down to what ran between the wait's deadline and the moment the
// program read the clock again: a display frame's work on the main thread, input (the synthetic
// mouse move of a frame), the page's own timer or message tasks, time with nothing running on
// the main thread (a task waiting to be run), and the program's own work after waking.
// Also: the program's time from waking to sleeping again, Asyncify's rewinds and unwinds, how late
// the page's timers fired, how far apart the paints came, and (traced) where the frames' time on
// the main thread went. Tracing slows the page; --no-trace keeps only the page's own record, where
// a frame is known by its animation callback.
//   tests/run-under-xvfb.sh node bench/web/trace-run.js WEB_FOLDER MS [ROUNDS] [--no-trace]
//        [--steps (every step)] [--tasks (the main thread's tasks around each step losing 2 ms or more)]
//   TRACE_DUMP=STEP also prints the page's record from that step on.
"use strict";

const path = require("path");
const { launch } = require("../../tests/web/browser.js");
const lesson = require("../../tests/web/lesson.js");
const { endTrace, timedLesson } = require("./run-web-bench.js");

const folder = path.resolve(process.argv[2] || "build-web/web");
const ms = Number(process.argv[3] || 5);
const rounds = Number(process.argv[4] || 1);
const listSteps = process.argv.includes("--steps");
const listTasks = process.argv.includes("--tasks");
// Without the trace the page's own record alone: a frame is known by its animation callback.
const traced = !process.argv.includes("--no-trace");

// Records, in the page, every wait of the program: when it went to sleep and for which
// deadline, when and why it woke, when the program was running again, when it slept again.
function instrument() {
  const E = LessonEvents;
  const log = [];
  globalThis.traceLog = log;
  let woke = null;
  const wrap = (name, before) => {
    const original = E[name];
    E[name] = function () {
      before.apply(null, arguments);
      return original.apply(E, arguments);
    };
  };
  // Asyncify calls the import again as it rewinds into it: that call marks the program running
  // again, not a new sleep.
  wrap("sleep", (deadline) => {
    const now = performance.now();
    if (Asyncify.state === Asyncify.State.Rewinding) {
      if (woke && woke.running === undefined) woke.running = now;
      return;
    }
    if (woke && woke.slept === undefined) woke.slept = now;
    log.push({ deadline, asleep: now });
  });
  wrap("onTimer", () => log.push({ timer: performance.now() }));
  wrap("arm", () => log.push({ arm: performance.now(), left: E.deadline - performance.now() }));
  const message = E.channel.port1.onmessage;
  E.channel.port1.onmessage = function (e) {
    log.push({ message: performance.now() });
    return message.call(this, e);
  };
  const wake = E.wake;
  E.wake = function () {
    woke = { wake: performance.now(), events: E.events.length, deadline: E.deadline };
    log.push(woke);
    const r = wake.apply(E, arguments);
    woke.back = performance.now();
    woke = null;
    return r;
  };
  if (LessonNatives.paintFits) {
    const fits = LessonNatives.paintFits;
    LessonNatives.paintFits = function (deadline) {
      const r = fits.apply(LessonNatives, arguments);
      log.push({ fits: r, at: performance.now(), deadline, work: LessonNatives.frameWork, vsync: LessonNatives.vsync, period: LessonNatives.period, framed: LessonNatives.framed });
      return r;
    };
  }
  const painted = LessonNatives.painted;
  LessonNatives.painted = function () {
    log.push({ painted: performance.now() });
    return painted.apply(LessonNatives, arguments);
  };
  const ask = requestAnimationFrame;
  globalThis.requestAnimationFrame = function (f) {
    return ask.call(globalThis, function (t) {
      log.push({ frame: performance.now(), vsync: t });
      return f(t);
    });
  };
}

async function tracedRun(browser) {
  const page = await timedLesson(browser, ms, folder);
  await page.evaluate(instrument);
  const cdp = await page.context().newCDPSession(page);
  if (traced) await cdp.send("Tracing.start", {
    transferMode: "ReturnAsStream",
    traceConfig: {
      recordMode: "recordAsMuchAsPossible",
      includedCategories: ["toplevel", "blink", "cc", "v8", "blink.user_timing", "devtools.timeline"],
    },
  });
  // The page's clock against the trace's: a mark put down now.
  await page.evaluate(() => performance.mark("lesson-clock", { detail: performance.now() }));
  const origin = await page.evaluate(() => performance.timeOrigin);
  await page.mouse.click(...lesson.at.autoB);
  await page.waitForFunction(() => globalThis.benchEnded !== null, null, { timeout: 301 * ms * 10 + 30000, polling: 50 });
  const trace = traced ? await endTrace(cdp) : [];
  const record = await page.evaluate(() => ({
    log: globalThis.traceLog,
    pressed: globalThis.benchPressed,
    ended: globalThis.benchEnded,
    markAt: performance.getEntriesByName("lesson-clock")[0].startTime,
  }));
  await page.close();
  return { trace, record, origin };
}

// The main thread's top-level tasks, each with what ran inside it, on the page's clock.
function mainTasks(events, toPage) {
  const threads = new Map();
  for (const e of events) if (e.ph === "M" && e.name === "thread_name") threads.set(`${e.pid}:${e.tid}`, e.args.name);
  // The renderer's main thread is the one that put down the clock mark.
  const mark = events.find((e) => e.name === "lesson-clock" && e.cat.includes("user_timing"));
  const main = `${mark.pid}:${mark.tid}`;
  const mine = events.filter((e) => `${e.pid}:${e.tid}` === main && (e.ph === "X" || e.ph === "B" || e.ph === "E"));
  // Complete events only (B/E paired into X).
  const open = [];
  const spans = [];
  for (const e of mine.sort((a, b) => a.ts - b.ts)) {
    if (e.ph === "X") spans.push({ name: e.name, start: toPage(e.ts), end: toPage(e.ts + (e.dur || 0)), args: e.args });
    else if (e.ph === "B") open.push(e);
    else {
      const b = open.pop();
      if (b) spans.push({ name: b.name, start: toPage(b.ts), end: toPage(e.ts), args: b.args });
    }
  }
  spans.sort((a, b) => a.start - b.start || b.end - a.end);
  const tasks = [];
  for (const s of spans) {
    const top = tasks[tasks.length - 1];
    if (top && s.start >= top.start && s.end <= top.end + 1e-6) top.inner.push(s);
    else tasks.push({ ...s, inner: [] });
  }
  return { tasks, thread: threads.get(main) };
}

// What a main-thread task was, from what ran inside it.
function kindOf(task) {
  const names = new Set([task.name, ...task.inner.map((s) => s.name)]);
  const has = (...n) => n.some((x) => names.has(x));
  const inner = task.inner.map((s) => s.name + " " + JSON.stringify(s.args || {})).join(" ");
  if (has("BeginMainFrame", "WidgetBase::BeginMainFrame", "PageAnimator::serviceScriptedAnimations", "UpdateLayoutTree", "Layout", "PrePaint", "Paint", "Commit", "ProxyMain::BeginMainFrame", "LocalFrameView::UpdateLifecyclePhases")) {
    if (/mousemove|pointermove/.test(inner)) return "frame + synthetic mouse move";
    return "frame";
  }
  if (/mousemove|pointermove|EventDispatch/.test(inner)) return "input";
  if (has("TimerFire")) return "page's timer";
  if (/MessagePort|postMessage|message/i.test(inner) || has("FunctionCall", "v8.callFunction")) return "page's message/script";
  if (has("MinorGC", "MajorGC", "V8.GC_SCAVENGER", "BlinkGC.AtomicPhase", "V8.GCScavenger", "V8.GCFinalizeMC")) return "garbage collection";
  return "other: " + task.name;
}

function analyse({ trace, record, origin }) {
  // Trace microseconds to the page's milliseconds, through the mark.
  let tasks = [];
  if (traced) {
    const mark = trace.find((e) => e.name === "lesson-clock" && e.cat.includes("user_timing"));
    const offset = record.markAt - mark.ts / 1000;
    const toPage = (us) => us / 1000 + offset;
    tasks = mainTasks(trace, toPage).tasks;
  }
  const frameTimes = record.log.filter((r) => r.frame !== undefined).map((r) => r.frame);
  const log = record.log.filter((r) => (r.asleep || r.wake || r.frame || r.timer || r.message || r.arm || r.at || r.painted || 0) >= record.pressed);
  // Steps: the sleeps of one deadline (a run wakes for paints and sleeps again until it).
  const steps = [];
  for (const r of log) {
    if (r.asleep === undefined) continue;
    const last = steps[steps.length - 1];
    // A wait woken for a paint sleeps again until the same deadline, computed afresh (to the
    // microsecond) from the clock.
    if (last && Math.abs(last.deadline - r.deadline) < 0.5) last.sleeps++;
    else steps.push({ deadline: r.deadline, sleeps: 1, first: r.asleep });
  }
  const wakes = log.filter((r) => r.wake !== undefined);
  const q = (v, p) => (v.length ? v[Math.floor(p * (v.length - 1))] : NaN);
  if (process.env.TRACE_DUMP) {
    const from = log.findIndex((r) => r.deadline === steps[Number(process.env.TRACE_DUMP)].deadline);
    for (const r of log.slice(from - 3, from + 120)) if (r.message === undefined && r.arm === undefined && r.timer === undefined) console.log(JSON.stringify(r));
  }
  const rows = [];
  const causes = new Map();
  const add = (k, v) => causes.set(k, (causes.get(k) || 0) + v);
  let lostTotal = 0;
  const work = [];
  const unwind = [];
  const rewinds = [];
  for (let i = 0; i + 1 < steps.length; i++) {
    const s = steps[i];
    const next = steps[i + 1];
    if (!isFinite(s.deadline) || !isFinite(next.deadline)) continue;
    const lost = Math.round(next.deadline - s.deadline - ms);
    // The wake that ended this step's wait: the last one before the next step's first sleep.
    const w = wakes.filter((x) => x.wake < next.first && x.wake >= s.first).pop();
    if (!w) continue;
    lostTotal += lost;
    // The clock was read (floor) at next.deadline - ms + [0, 1): the step's overrun lies in
    // [deadline, reading]; the reading is known to the millisecond, so the program's work after
    // waking is taken up to the next sleep, at most up to the end of the reading's millisecond.
    const reading = Math.min(w.slept ?? next.first, next.deadline - ms + 1);
    const late = Math.max(0, w.wake - s.deadline);
    const span = Math.max(1e-6, reading - s.deadline);
    const parts = new Map();
    const put = (k, v) => v > 0 && parts.set(k, (parts.get(k) || 0) + v);
    // Before waking: each main-thread task's share of [deadline, wake]; the rest is time with
    // nothing running.
    let busy = 0;
    for (const t of tasks) {
      if (t.end <= s.deadline || t.start >= w.wake) continue;
      const d = Math.min(t.end, w.wake) - Math.max(t.start, s.deadline);
      const kind = t.start <= w.wake && t.end >= w.wake ? "(wake task)" : kindOf(t);
      if (kind === "(wake task)") continue;
      put(kind, d);
      busy += d;
    }
    if (!traced) {
      // A frame whose animation callback ran between the deadline and the wake, or shortly
      // before the deadline, held the main thread; else the wake itself came late.
      const frame = frameTimes.some((f) => f >= s.deadline - 4 && f <= w.wake);
      put(frame ? "frame (main-thread work, untraced)" : "late wake without a frame", late);
    } else put("nothing running (task waiting to run)", Math.max(0, late - busy));
    // After waking: the program's own work, Asyncify rewind included.
    const rewind = (w.running ?? w.wake) - w.wake;
    w.rewind = rewind;
    put("program: Asyncify rewind", Math.min(rewind, Math.max(0, reading - w.wake)));
    put("program: step work until the clock is read", Math.max(0, reading - (w.running ?? w.wake)));
    work.push((w.slept ?? w.back) - (w.running ?? w.wake));
    unwind.push(w.back - (w.slept ?? w.back));
    rewinds.push(rewind);
    if (listTasks && lost >= 2) {
      console.log(`step ${i} deadline ${s.deadline.toFixed(1)} wake ${w.wake.toFixed(1)} running ${w.running} slept ${w.slept} reading<=${reading.toFixed(1)} lost ${lost}`);
      for (const t of tasks) {
        if (t.end <= s.deadline - 3 || t.start >= reading + 1) continue;
        const agg = new Map();
        for (const x of t.inner) agg.set(x.name, (agg.get(x.name) || 0) + (x.end - x.start));
        const top = [...agg].sort((a, b) => b[1] - a[1]).slice(0, 8).map(([k, v]) => `${k} ${v.toFixed(2)}`).join(", ");
        console.log(`   ${t.start.toFixed(2)}-${t.end.toFixed(2)} ${kindOf(t)}: ${top}`);
      }
    }
    const sum = [...parts.values()].reduce((a, b) => a + b, 0) || 1;
    for (const [k, v] of parts) add(k, (lost * v) / sum);
    rows.push({
      step: i,
      deadline: s.deadline,
      lost,
      late,
      sleeps: s.sleeps,
      by: w.events > 0 ? "event" : "deadline",
      span,
      work: (w.slept ?? w.back) - (w.running ?? w.wake),
      parts: [...parts].map(([k, v]) => `${k} ${v.toFixed(2)}`).join(", "),
    });
  }
  if (traced) {
    // Where the frames' main-thread time goes, summed over the run (inner spans overlap).
    const agg = new Map();
    let frameTime = 0;
    let count = 0;
    for (const t of tasks) {
      if (t.start < record.pressed || t.start > record.ended || !kindOf(t).startsWith("frame")) continue;
      frameTime += t.end - t.start;
      count++;
      for (const x of t.inner) agg.set(x.name, (agg.get(x.name) || 0) + (x.end - x.start));
    }
    // Frames that carry a paint of the program's and frames that only ran animation callbacks.
    const paintTimes = record.log.filter((r) => r.painted !== undefined).map((r) => r.painted);
    const split = { carrying: [0, 0], empty: [0, 0] };
    let previous = -Infinity;
    for (const t of tasks) {
      if (t.start < record.pressed || t.start > record.ended || !kindOf(t).startsWith("frame")) continue;
      const which = paintTimes.some((p) => p >= previous && p < t.start) ? "carrying" : "empty";
      split[which][0]++;
      split[which][1] += t.end - t.start;
      previous = t.start;
    }
    console.log(`  frames' main-thread tasks: ${count}, ${frameTime.toFixed(0)} ms; inside them (ms a run):`);
    console.log(
      `    frames carrying a paint ${split.carrying[0]}, ${split.carrying[1].toFixed(0)} ms; ` +
        `frames without ${split.empty[0]}, ${split.empty[1].toFixed(0)} ms`,
    );
    for (const [k, v] of [...agg].sort((a, b) => b[1] - a[1]).slice(0, 25)) console.log(`    ${v.toFixed(1).padStart(7)}  ${k}`);
  }
  const frames = log.filter((r) => r.frame !== undefined).length;
  const paints = log.filter((r) => r.painted !== undefined).map((r) => r.painted);
  const gaps = paints.slice(1).map((t, i) => t - paints[i]).sort((a, b) => a - b);
  console.log(`  paints: ${paints.length}; apart: median ${q(gaps, 0.5).toFixed(1)}, 90% ${q(gaps, 0.9).toFixed(1)}, most ${q(gaps, 1).toFixed(1)} ms`);
  const arms = log.filter((r) => r.arm !== undefined);
  const timers = log.filter((r) => r.timer !== undefined);
  const timerLate = [];
  for (const t of timers) {
    const a = arms.filter((x) => x.arm < t.timer).pop();
    if (a) timerLate.push(t.timer - (a.arm + a.left - 1.5));
  }
  timerLate.sort((a, b) => a - b);
  return {
    elapsed: record.ended - record.pressed,
    steps: rows.length,
    lostTotal,
    causes,
    rows,
    frames,
    sleeps: steps.reduce((a, s) => a + s.sleeps, 0),
    wakes: wakes.length,
    timerLate: [q(timerLate, 0.5), q(timerLate, 0.9), q(timerLate, 0.99)],
    work: work.sort((a, b) => a - b),
    unwind: unwind.sort((a, b) => a - b),
    rewinds: rewinds.sort((a, b) => a - b),
    lates: rows.map((r) => r.late).sort((a, b) => a - b),
    lostHist: rows.reduce((h, r) => ((h[r.lost] = (h[r.lost] || 0) + 1), h), {}),
  };
}

async function main() {
  const browser = await launch({ headless: !process.env.DISPLAY });
  try {
    for (let round = 0; round < rounds; round++) {
      const a = analyse(await tracedRun(browser));
      console.log(
        `${ms} ms: run ${a.elapsed.toFixed(1)} ms = ${(a.elapsed / (301 * ms)).toFixed(3)}x ideal; ` +
          `${a.lostTotal} ms lost over ${a.steps} steps (by steps' deadlines); ${a.sleeps} sleeps, ${a.wakes} wakes, ${a.frames} frames`,
      );
      console.log(`  whole ms lost a step: ${JSON.stringify(a.lostHist)}`);
      console.log(
        `  wake after deadline: median ${a.lates[Math.floor(a.lates.length / 2)].toFixed(3)}, 90% ${a.lates[Math.floor(a.lates.length * 0.9)].toFixed(3)} ms; ` +
          `timer fired after its time: median ${a.timerLate[0].toFixed(3)}, 90% ${a.timerLate[1].toFixed(3)}, 99% ${a.timerLate[2].toFixed(3)} ms`,
      );
      const sum = (v) => v.reduce((x, y) => x + y, 0);
      console.log(
        `  program a step, wake to sleep: median ${a.work[a.work.length >> 1].toFixed(2)} ms (${sum(a.work).toFixed(0)} ms a run); ` +
          `rewind ${sum(a.rewinds).toFixed(0)} ms, unwind ${sum(a.unwind).toFixed(0)} ms a run`,
      );
      console.log("  lost ms a run by cause:");
      for (const [k, v] of [...a.causes].sort((x, y) => y[1] - x[1])) console.log(`    ${v.toFixed(1).padStart(7)}  ${k}`);
      if (listSteps)
        for (const r of a.rows)
          console.log(
            `  step ${r.step} lost ${r.lost} late ${r.late.toFixed(3)} work ${r.work.toFixed(2)} sleeps ${r.sleeps} woke by ${r.by}: ${r.parts}`,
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
