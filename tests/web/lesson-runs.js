// The lesson's runs in Chromium: pressed with the mouse, watched through Text1, the complete-graph
// boxes, "次" and the screen's pixels.
"use strict";

const lesson = require("./lesson.js");
const { check, equal } = require("./checks.js");

// Text1's texts of the steps from..to of a run, each step one tenth of a minute.
function steps(from, to) {
  const all = [];
  for (let t = from; t <= to; t++) all.push(lesson.timeText(t));
  return all;
}

// A pixel of walker A's complete graph, the line from the origin (80, 375) to (180, 47) in gamen:
// at x 135 it passes y 194.6; no grid line runs through it.
const traceA = lesson.inGamen(135, 195);
const magenta = [255, 0, 255];

// The darkest channel of any pixel of 次's caption (the button spans 64 to 113 across and 616
// to 657 down): a disabled caption is grey over its white copy, as on the desktop, so nothing
// there is darker than the grey; an enabled one is black.
async function nextCaptionDarkest(page) {
  const points = [];
  for (let y = 620; y < 654; y++) for (let x = 68; x < 110; x++) points.push([x, y]);
  const pixels = await lesson.screenshotPixels(page, points);
  return Math.min(...pixels.map((p) => Math.max(...p)));
}

// Runs nested inside another run's wait, as the mouse starts them: the outer run, the run
// pressed once Text1 has shown `at`, whether the graph box Check5 stays checked, and what
// Text1 shows from the nested run's start to the end of both runs.
const nestings = [
  {
    name: "walker B inside walker A, Check5 clear: B runs to its end, then A ends at once",
    outer: "autoA",
    inner: "autoB",
    check5: false,
    tail: steps(0, 300),
    graphs: [false, false, false],
  },
  {
    name: "walker A inside walker B, Check5 clear: after A's end B goes on from 10.2",
    outer: "autoB",
    inner: "autoA",
    check5: false,
    tail: [...steps(0, 100), ...steps(102, 300)],
    graphs: [false, false, false],
  },
  {
    name: "walker B inside walker A, Check5 checked: A starts again from 0.1 over B's graph",
    outer: "autoA",
    inner: "autoB",
    check5: true,
    tail: [...steps(0, 300), ...steps(1, 100)],
    graphs: [true, true, false],
  },
  {
    name: "walker A inside walker B, Check5 checked: B starts again from 0.1 over A's graph",
    outer: "autoB",
    inner: "autoA",
    check5: true,
    tail: [...steps(0, 100), ...steps(1, 300)],
    graphs: [true, true, false],
  },
];

const tests = {
  async "an automatic run of walker A at the display speed 20 ends at 10.0 with its complete graph"(open) {
    const { context, page, problems } = await open();
    equal(await lesson.valueAt(page, lesson.at.speed), "20", "the display speed");
    check(JSON.stringify(await lesson.pixel(page, ...traceA)) !== JSON.stringify(magenta), "walker A's graph before the run");
    await lesson.recordTime(page);
    const started = Date.now();
    await page.mouse.click(...lesson.at.autoA);
    await page.waitForFunction(() => globalThis.timeLog.length > 0);
    await page.waitForFunction(
      () => [...document.querySelectorAll("#stage label")].some((l) => l.textContent === "Ａさん" && l.firstChild.checked),
      null,
      { timeout: 20000 },
    );
    const took = Date.now() - started;
    // 101 steps of 20 ms each.
    check(took >= 2000, `the run took ${took} ms, less than its 101 waits of 20 ms`);
    equal(await lesson.recorded(page), steps(0, 100), "Text1 during the run");
    equal(await lesson.time(page), " 10.0", "Text1 after the run");
    equal(await lesson.completeGraphs(page), [true, false, false], "Check7");
    await page.waitForTimeout(100);
    equal(await lesson.pixel(page, ...traceA), magenta, "walker A's complete graph");
    equal(problems, [], "problems");
    await context.close();
  },

  async "a manual run of walker A passes minute 0, waits at minutes 1 to 9 for 次, and not at 10"(open) {
    const { context, page, problems } = await open();
    await lesson.setSpeed(page, "0");
    await lesson.recordTime(page);
    equal(await lesson.nextEnabled(page), false, "次 before the run");
    const disabledDarkest = await nextCaptionDarkest(page);
    check(disabledDarkest >= 0x70, `次's disabled caption is grey, its darkest channel ${disabledDarkest}`);
    await page.mouse.click(...lesson.at.manualA);
    for (let minute = 1; minute <= 9; minute++) {
      const text = lesson.timeText(10 * minute);
      await lesson.waitForTime(page, text, { timeout: 5000 });
      // Standing at the stop: nothing moves until 次 is pressed.
      await page.waitForTimeout(minute === 1 ? 300 : 50);
      equal(await lesson.time(page), text, `Text1 at the stop at minute ${minute}`);
      equal(await lesson.nextEnabled(page), true, `次 at minute ${minute}`);
      if (minute === 1) {
        const enabledDarkest = await nextCaptionDarkest(page);
        check(enabledDarkest < 0x40, `次's enabled caption is black, its darkest channel ${enabledDarkest}`);
      }
      await page.mouse.click(...lesson.at.next);
    }
    await page.waitForFunction(
      () => [...document.querySelectorAll("#stage label")].some((l) => l.textContent === "Ａさん" && l.firstChild.checked),
      null,
      { timeout: 5000 },
    );
    equal(await lesson.recorded(page), steps(0, 100), "Text1 during the run");
    equal(await lesson.time(page), " 10.0", "Text1 after the run");
    equal(await lesson.nextEnabled(page), false, "次 after the run");
    equal(problems, [], "problems");
    await context.close();
  },

  async "runs started inside another run's wait end as on the desktop"(open) {
    for (const n of nestings) {
      const { context, page, problems } = await open();
      await lesson.setSpeed(page, "5");
      if (!n.check5) await page.mouse.click(...lesson.at.check5);
      await lesson.recordTime(page);
      await page.mouse.click(...lesson.at[n.outer]);
      await lesson.waitForTime(page, lesson.timeText(25));
      await page.mouse.click(...lesson.at[n.inner]);
      // The end: the last text shown and then nothing more for a while.
      const last = n.tail[n.tail.length - 1];
      await page.waitForFunction(
        (last) => {
          const log = globalThis.timeLog;
          const now = performance.now();
          if (log[log.length - 1] !== last) return false;
          globalThis.settledSince = globalThis.settledAt === log.length ? globalThis.settledSince : now;
          globalThis.settledAt = log.length;
          return now - globalThis.settledSince > 400;
        },
        last,
        { timeout: 30000, polling: 50 },
      );
      // (Text1 already shows the reset's "0.0" when the outer run starts.) The outer run's steps
      // up to the nested run's reset, then the nested run and
      // what the outer run does after it.
      const shown = await lesson.recorded(page);
      const nested = shown.indexOf("0.0", 1);
      check(nested > 25, `${n.name}: no nested run in ${JSON.stringify(shown.slice(0, 40))}`);
      equal(shown.slice(0, nested), steps(0, nested - 1), `${n.name}: Text1 before the nested run`);
      equal(shown.slice(nested), ["0.0", ...n.tail], `${n.name}: Text1 from the nested run's start`);
      equal(await lesson.completeGraphs(page), n.graphs, `${n.name}: Check7 at the end`);
      equal(problems, [], `${n.name}: problems`);
      await context.close();
    }
  },

  async "初期画面 during a run: the run goes on from 0.1 over the reset screen"(open) {
    const { context, page, problems } = await open();
    await lesson.setSpeed(page, "5");
    await lesson.recordTime(page);
    await page.mouse.click(...lesson.at.autoB);
    await lesson.waitForTime(page, lesson.timeText(40));
    await page.mouse.click(...lesson.at.reset);
    await page.waitForFunction(
      () => [...document.querySelectorAll("#stage label")].some((l) => l.textContent === "Ｂさん" && l.firstChild.checked),
      null,
      { timeout: 30000 },
    );
    const shown = await lesson.recorded(page);
    const reset = shown.indexOf("0.0", 1);
    check(reset > 40, `no reset in the run: ${JSON.stringify(shown.slice(0, 60))}`);
    equal(shown.slice(0, reset), steps(0, reset - 1), "Text1 before the reset");
    equal(shown.slice(reset), ["0.0", ...steps(1, 300)], "Text1 from the reset on");
    equal(await lesson.completeGraphs(page), [false, true, false], "Check7");
    equal(problems, [], "problems");
    await context.close();
  },

  async "a display speed corrected during a long wait ends the wait at once"(open) {
    const { context, page, problems } = await open();
    await lesson.setSpeed(page, "100000");
    await lesson.recordTime(page);
    await page.mouse.click(...lesson.at.autoA);
    await lesson.waitForTime(page, lesson.timeText(0));
    await page.waitForTimeout(300);
    equal(await lesson.recorded(page), [lesson.timeText(0)], "Text1 in the first wait");
    await lesson.setSpeed(page, "1");
    await lesson.waitForTime(page, lesson.timeText(100), { timeout: 5000 });
    equal(await lesson.recorded(page), steps(0, 100), "Text1 during the run");
    equal(problems, [], "problems");
    await context.close();
  },

  async "PageDown at a manual stop steps on like 次"(open) {
    const { context, page, problems } = await open();
    await lesson.setSpeed(page, "0");
    await lesson.recordTime(page);
    await page.mouse.click(...lesson.at.manualA);
    await lesson.waitForTime(page, lesson.timeText(10), { timeout: 5000 });
    await page.waitForTimeout(200);
    equal(await lesson.time(page), lesson.timeText(10), "Text1 at the first stop");
    await page.keyboard.press("PageDown");
    await lesson.waitForTime(page, lesson.timeText(20), { timeout: 5000 });
    await page.waitForTimeout(200);
    equal(await lesson.time(page), lesson.timeText(20), "Text1 at the second stop");
    equal(problems, [], "problems");
    await context.close();
  },

  async "Space on a focused check box steps the manual stops and leaves the box alone; with 次 disabled it ticks the box"(open) {
    const { context, page, problems } = await open();
    const box = [240, 280]; // Check1, the position guides
    const boxState = () => page.evaluate((at) => {
      const input = document.elementFromPoint(at[0], at[1]).closest("label").firstChild;
      return [input.checked, document.activeElement === input];
    }, box);
    await lesson.setSpeed(page, "0");
    await lesson.recordTime(page);
    await page.mouse.click(...lesson.at.manualA);
    await page.evaluate((at) => document.elementFromPoint(at[0], at[1]).closest("label").firstChild.focus(), box);
    const [checkedBefore, focused] = await boxState();
    check(focused, "Check1 does not have the focus");
    // Minutes 1 to 9 wait for 次; at each, Space steps on and the box keeps its state.
    for (let minute = 1; minute <= 9; minute++) {
      await lesson.waitForTime(page, lesson.timeText(minute * 10), { timeout: 5000 });
      await page.waitForTimeout(50);
      check(await lesson.nextEnabled(page), `次 disabled at minute ${minute}`);
      await page.keyboard.press("Space");
      equal(await boxState(), [checkedBefore, true], `Check1 after Space at minute ${minute}`);
    }
    await lesson.waitForTime(page, " 10.0", { timeout: 5000 });
    await page.waitForFunction(() => document.elementFromPoint(88, 636).closest("button").disabled, null, { timeout: 5000 });
    equal(await lesson.recorded(page), steps(0, 100), "Text1 during the run");
    // The run is over and 次 disabled: Space is the check box's again.
    await page.keyboard.press("Space");
    await page.waitForTimeout(100);
    equal(await boxState(), [!checkedBefore, true], "Check1 after Space with 次 disabled");
    equal(problems, [], "problems");
    await context.close();
  },

  async "the page cancels exactly the presses the lesson keeps, as 次, the focus and the keys change"(open) {
    const { context, page, problems } = await open();
    const box = [240, 280]; // Check1, the position guides
    // Each press as the page has settled it once its own listener has seen it (a modifier's own
    // press aside).
    await page.evaluate(() => {
      globalThis.keysSeen = [];
      window.addEventListener("keydown", (e) => e.key !== "Shift" && globalThis.keysSeen.push(`${e.shiftKey ? "Shift+" : ""}${e.key === " " ? "Space" : e.key}${e.defaultPrevented ? " cancelled" : ""}`));
    });
    const focusCheck1 = () => page.evaluate((at) => document.elementFromPoint(at[0], at[1]).closest("label").firstChild.focus(), box);
    // Moved by the page alone, as a click or Tab would: the program is not told.
    const focusText1 = () => page.evaluate((at) => document.elementFromPoint(at[0], at[1]).focus(), lesson.at.text1);
    const pressAll = async (keys) => {
      await page.evaluate(() => (globalThis.keysSeen = []));
      for (const key of keys) await page.keyboard.press(key);
      return page.evaluate(() => globalThis.keysSeen);
    };
    const atStop = async (minute) => {
      await lesson.waitForTime(page, lesson.timeText(minute * 10), { timeout: 5000 });
      await page.waitForFunction(() => !document.elementFromPoint(88, 636).closest("button").disabled, null, { timeout: 5000 });
    };
    // Steps that wait between the stops: the page is told the keys before each of those waits,
    // not only at the stops.
    await lesson.setSpeed(page, "1");
    await lesson.recordTime(page);
    await focusCheck1();
    // 次 disabled: only the blank-screen keys are the lesson's.
    equal(await pressAll(["b", ".", "PageDown", "ArrowRight"]), ["b cancelled", ". cancelled", "PageDown", "ArrowRight"], "before a run, Check1 focused");
    await page.mouse.click(...lesson.at.manualA);
    // The first press after each change is one whose answer changed: any key the program sees
    // may itself lead the page to be told again.
    await atStop(1);
    await focusCheck1();
    equal(await pressAll(["ArrowRight"]), ["ArrowRight cancelled"], "at the first stop, Check1 focused");
    await atStop(2);
    await focusCheck1();
    equal(
      await pressAll(["Shift+ArrowRight", "b", "Space"]),
      ["Shift+ArrowRight", "b cancelled", "Space cancelled"],
      "at the second stop, Check1 focused",
    );
    await atStop(3);
    await focusText1();
    equal(await pressAll(["PageDown"]), ["PageDown cancelled"], "at the third stop, Text1 focused");
    await atStop(4);
    await focusText1();
    equal(await pressAll(["b", "ArrowRight", "PageDown"]), ["b", "ArrowRight", "PageDown cancelled"], "at the fourth stop, Text1 focused");
    for (let minute = 5; minute <= 9; minute++) {
      await atStop(minute);
      await page.mouse.click(...lesson.at.next);
    }
    await lesson.waitForTime(page, " 10.0", { timeout: 5000 });
    await page.waitForFunction(() => document.elementFromPoint(88, 636).closest("button").disabled, null, { timeout: 5000 });
    await focusCheck1();
    equal(await pressAll(["Space", "."]), ["Space", ". cancelled"], "after the run, Check1 focused");
    await focusText1();
    equal(await pressAll(["PageDown", "b"]), ["PageDown", "b"], "after the run, Text1 focused");
    equal(problems, [], "problems");
    await context.close();
  },

  async "the display speed typed as 0 ends a run at once, and as abc the same"(open) {
    for (const speed of ["0", "abc"]) {
      const { context, page, problems } = await open();
      await lesson.setSpeed(page, speed);
      await lesson.recordTime(page);
      const started = Date.now();
      await page.mouse.click(...lesson.at.autoB);
      await page.waitForFunction(
        () => [...document.querySelectorAll("#stage label")].some((l) => l.textContent === "Ｂさん" && l.firstChild.checked),
        null,
        { timeout: 10000 },
      );
      const took = Date.now() - started;
      // 301 steps that take no pauses; at 5 ms they would take 1.5 s.
      check(took < 1500, `speed ${speed}: the run took ${took} ms`);
      equal(await lesson.recorded(page), steps(0, 300), `speed ${speed}: Text1 during the run`);
      equal(await lesson.time(page), " 30.0", `speed ${speed}: Text1 after the run`);
      equal(await lesson.valueAt(page, lesson.at.speed), speed, `speed ${speed}: the speed box`);
      equal(problems, [], `speed ${speed}: problems`);
      await context.close();
    }
  },
};

module.exports = { tests };
