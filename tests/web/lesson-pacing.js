// How the lesson's page keeps pace in Chromium: what a run step costs the page (writes into the
// text box, paints before the wait) while it goes on exactly as before.
"use strict";

const lesson = require("./lesson.js");
const { check, equal } = require("./checks.js");

// The program's writes into Text1's element and the display's frames, counted in the page.
async function countWrites(page) {
  await page.evaluate(() => {
    const text1 = document.elementFromPoint(145, 72);
    const value = Object.getOwnPropertyDescriptor(HTMLInputElement.prototype, "value");
    globalThis.pacing = { writes: 0, frames: 0, wokenSoon: [] };
    const queue = LessonEvents.queue;
    LessonEvents.queue = function (kind) {
      const left = LessonEvents.deadline - performance.now();
      if (kind === LessonNatives.PAINT && LessonEvents.wakeUp && left < 2) globalThis.pacing.wokenSoon.push(left);
      return queue.apply(this, arguments);
    };
    Object.defineProperty(text1, "value", {
      get() {
        return value.get.call(this);
      },
      set(v) {
        globalThis.pacing.writes++;
        value.set.call(this, v);
      },
    });
    const frame = () => {
      globalThis.pacing.frames++;
      requestAnimationFrame(frame);
    };
    requestAnimationFrame(frame);
  });
}

async function runEnded(page, caption) {
  await page.waitForFunction(
    (c) => [...document.querySelectorAll("#stage label")].some((l) => l.textContent === c && l.firstChild.checked),
    caption,
    { timeout: 30000 },
  );
}

const tests = {
  async "at 5 ms a step no step paints after its wait has ended, and the picture goes out at least every third frame"(open) {
    const { context, page, problems } = await open();
    await lesson.setSpeed(page, "5");
    await page.evaluate(() => {
      const text1 = document.elementFromPoint(145, 72);
      const seen = (globalThis.paintsSeen = { afterDeadline: 0, paints: 0, framesBetween: [] });
      // After a wake at the deadline, until the program next sleeps or the next step begins.
      let ended = false;
      let suspect = false;
      let running = false;
      let frames = 0;
      const wake = LessonEvents.wake;
      LessonEvents.wake = function () {
        ended = LessonEvents.events.length === 0;
        return wake.apply(this, arguments);
      };
      const sleep = LessonEvents.sleep;
      LessonEvents.sleep = function () {
        // (Asyncify calls it again as the program resumes inside it: that is no new sleep.)
        if (!(Asyncify.state === Asyncify.State.Rewinding)) ended = suspect = false;
        return sleep.apply(this, arguments);
      };
      const setText = LessonNatives.setText;
      LessonNatives.setText = function (id) {
        if (LessonNatives.items[id].el === text1) {
          // A paint after the last wait's end and before this step, in a pass that did not
          // wait: the step began that much late.
          if (suspect) seen.afterDeadline++;
          ended = suspect = false;
          running = true;
        }
        return setText.apply(this, arguments);
      };
      const painted = LessonNatives.painted;
      LessonNatives.painted = function () {
        if (ended) suspect = true;
        if (running) {
          seen.paints++;
          seen.framesBetween.push(frames);
        }
        frames = 0;
        return painted.apply(this, arguments);
      };
      const frame = () => {
        frames++;
        requestAnimationFrame(frame);
      };
      requestAnimationFrame(frame);
    });
    await page.mouse.click(...lesson.at.autoB);
    await runEnded(page, "Ｂさん");
    const seen = await page.evaluate(() => globalThis.paintsSeen);
    equal(seen.afterDeadline, 0, "steps held up by a paint after their wait had ended");
    // Frames begun between one paint and the next: a paint is passed over for one frame at most
    // (two frames' time, and a step to reach the next wait).
    check(seen.paints > 10, `${seen.paints} paints during the run`);
    const most = Math.max(...seen.framesBetween.slice(1));
    check(most <= 3, `up to ${most} frames between two paints (${seen.framesBetween.join(" ")})`);
    equal(problems, [], "problems");
    await context.close();
  },

  async "at 1 ms a step Text1's element is written once a frame at most, and the run still shows every step"(open) {
    const { context, page, problems } = await open();
    await lesson.setSpeed(page, "1");
    await lesson.recordTime(page);
    await countWrites(page);
    await page.mouse.click(...lesson.at.autoA);
    await runEnded(page, "Ａさん");
    // The program handed over every step's text, in order ...
    const all = [];
    for (let t = 0; t <= 100; t++) all.push(lesson.timeText(t));
    equal(await lesson.recorded(page), all, "Text1's texts from the program");
    // ... and the screen shows the last one once the frame is painted.
    await page.waitForFunction(() => document.elementFromPoint(145, 72).value === " 10.0", null, { timeout: 5000 });
    const { writes, frames, wokenSoon } = await page.evaluate(() => globalThis.pacing);
    check(writes <= frames + 1, `${writes} writes into Text1's element in ${frames} frames`);
    // A paint is no reason to wake a wait with less than 2 ms left: the program paints as it goes on.
    equal(wokenSoon, [], "waits woken for a paint with this little left (ms)");
    equal(problems, [], "problems");
    await context.close();
  },

  async "at 1 ms a step the page asks for no display frame beyond the ones that take its paints"(open) {
    const { context, page, problems } = await open();
    await lesson.setSpeed(page, "1");
    await page.evaluate(() => {
      // The frames the page asks for and the program's paints, from the press to the run's end.
      const seen = (globalThis.framesAsked = { asked: 0, paints: 0, on: false });
      const ask = globalThis.requestAnimationFrame;
      globalThis.requestAnimationFrame = function (f) {
        if (seen.on) seen.asked++;
        return ask.call(globalThis, f);
      };
      const painted = LessonNatives.painted;
      LessonNatives.painted = function () {
        if (seen.on) seen.paints++;
        return painted.apply(this, arguments);
      };
      document.addEventListener("pointerdown", () => (seen.on = true), true);
    });
    await page.mouse.click(...lesson.at.autoB);
    await runEnded(page, "Ｂさん");
    const { asked, paints } = await page.evaluate(() => {
      globalThis.framesAsked.on = false;
      return globalThis.framesAsked;
    });
    // A frame without a paint would only hold up the steps: each frame asked for carries one.
    check(paints > 3, `${paints} paints during the run`);
    check(asked <= paints, `${asked} display frames asked for, ${paints} paints`);
    equal(problems, [], "problems");
    await context.close();
  },

  async "at 20 ms a step each step's picture is painted before its wait, not after a frame, and no frame's work is timed"(open) {
    const { context, page, problems } = await open();
    await lesson.setSpeed(page, "20");
    await page.evaluate(() => {
      // For every step (a new text for Text1) whether the display had begun a frame since the
      // last paint, and whether a canvas paint came before the step's wait.
      const text1 = document.elementFromPoint(145, 72);
      const steps = (globalThis.paintedFirst = []);
      let painted = false;
      let waiting = true;
      const setText = LessonNatives.setText;
      LessonNatives.setText = function (id) {
        if (LessonNatives.items[id].el === text1) {
          steps.push({ framed: LessonNatives.framed, painted: false });
          painted = false;
          waiting = false;
        }
        return setText.apply(this, arguments);
      };
      const begin = LessonNatives.begin;
      LessonNatives.begin = function () {
        if (!waiting) painted = true;
        return begin.apply(this, arguments);
      };
      const sleep = LessonEvents.sleep;
      LessonEvents.sleep = function () {
        if (!waiting && steps.length > 0) steps[steps.length - 1].painted = painted;
        waiting = true;
        return sleep.apply(this, arguments);
      };
      // The messages that time a display frame's work, while the run goes on.
      globalThis.framesTimed = 0;
      const post = MessagePort.prototype.postMessage;
      MessagePort.prototype.postMessage = function () {
        const timing = LessonNatives.afterFrame && this === LessonNatives.afterFrame.port2;
        if (timing && steps.length > 0) globalThis.framesTimed++;
        return post.apply(this, arguments);
      };
    });
    await page.mouse.click(...lesson.at.autoA);
    await runEnded(page, "Ａさん");
    const steps = await page.evaluate(() => globalThis.paintedFirst);
    // Only short steps are judged by how long a frame's work takes: timing it in every frame
    // would cost every step a message. (The first two steps' frames are still timed: until two
    // of the run's waits have gone by, the page cannot tell their length.)
    const timed = await page.evaluate(() => globalThis.framesTimed);
    check(timed <= 2, `${timed} display frames timed in ${steps.length} steps`);
    equal(steps.length, 101, "steps seen");
    // A step that finds the last paint taken paints before it waits ...
    const late = steps.map((s, i) => (s.framed && !s.painted ? i : -1)).filter((i) => i >= 0);
    equal(late, [], "steps that found a frame begun and yet left their paint for a frame");
    // ... and with 20 ms a step most do: a frame of a loaded machine may now and then come later.
    const framed = steps.filter((s) => s.framed).length;
    const early = steps.filter((s) => s.painted).length;
    check(framed > steps.length / 2, `${framed} of ${steps.length} steps found the last paint taken`);
    check(early === framed, `${early} of ${steps.length} steps painted before their wait, ${framed} found a frame begun`);
    equal(problems, [], "problems");
    await context.close();
  },
};

module.exports = { tests };
