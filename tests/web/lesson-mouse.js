// The mouse over the controls inside gamen in Chromium: a press, a drag or a hover over a
// windowed control or a label inside gamen belongs to that control, never to gamen's drawing,
// its right-click reset or its eraser circle.
"use strict";

const lesson = require("./lesson.js");
const { check, equal } = require("./checks.js");

// The targets, by their box in gamen: the pens, "CLS", the two tags, the speed box, and three
// labels (the speed box's caption and the two pen headings).
const boxes = [
  ...[4, 5, 6, 10, 11, 7, 0, 1, 2, 8, 9, 3].map((e) => ({ name: `pen ${e}`, option: e, at: lesson.pen(e) })),
  { name: "CLS", box: [480, 208, 81, 25], clears: true },
  { name: "Text2", box: [496, 240, 65, 36] },
  { name: "Text3", box: [496, 280, 65, 28] },
  { name: "the speed box", box: [512, 592, 41, 21] },
  { name: "label 太字", box: [472, 8, 26, 12] },
  { name: "label 細字", box: [472, 112, 24, 12] },
  { name: "label 表示速度", box: [488, 568, 64, 16] },
].map((t) => ({ ...t, at: t.at || lesson.inGamen(t.box[0] + t.box[2] / 2, t.box[1] + t.box[3] / 2) }));

// Where the eraser circle (25 px across) stands during the table, and a red stroke that must stay.
const circle = [200, 520];
const strokeFrom = [100, 600];
const strokeTo = [260, 600];

// What gamen's handlers would change: the drawing, the run's end state, the circle.
async function state(page) {
  const probes = [
    lesson.inGamen(140.5, 600.5), // the stroke
    lesson.inGamen(220.5, 600.5),
    lesson.inGamen(135, 195), // walker A's complete graph
    [295, 56], // walker A's marker at the park
    [295, 384], // the start line, free of the marker
    lesson.inGamen(circle[0] - 12 + 0.5, circle[1] + 0.5), // the circle's ring, left and right
    lesson.inGamen(circle[0] + 12 + 0.5, circle[1] + 0.5),
  ];
  return {
    pixels: await lesson.screenshotPixels(page, probes),
    text1: await lesson.time(page),
    graphs: await lesson.completeGraphs(page),
  };
}

const actions = {
  right: async (page, at) => page.mouse.click(...at, { button: "right" }),
  middle: async (page, at) => page.mouse.click(...at, { button: "middle" }),
  left: async (page, at) => page.mouse.click(...at),
  hover: async (page, at) => {
    await page.mouse.move(...at);
    await page.mouse.move(at[0] + 2, at[1] + 1, { steps: 3 });
  },
  // From the control out over gamen's open area, where the release happens.
  drag: async (page, at) => {
    await page.mouse.move(...at);
    await page.mouse.down();
    await page.mouse.move(...lesson.inGamen(150, 560), { steps: 8 });
    await page.mouse.up();
  },
};

const tests = {
  async "presses, hovers and drags over the controls and labels inside gamen leave gamen alone"(open) {
    const { context, page, problems } = await open();
    // The state to keep: walker A's run ended with its complete graph, a red stroke, the bold
    // eraser's circle at the mouse.
    await lesson.setSpeed(page, "0");
    await page.mouse.click(...lesson.at.autoA);
    await page.waitForFunction(() =>
      [...document.querySelectorAll("#stage label")].some((l) => l.textContent === "Ａさん" && l.firstChild.checked),
    );
    await page.mouse.move(...lesson.inGamen(...strokeFrom));
    await page.mouse.down();
    await page.mouse.move(...lesson.inGamen(...strokeTo), { steps: 8 });
    await page.mouse.up();
    const dark = (c) => c[0] < 96 && c[1] < 96 && c[2] < 96;
    const circleShown = (s) => s.pixels.slice(5).every(dark);
    await page.mouse.click(...lesson.pen(7));
    await page.mouse.move(...lesson.inGamen(...circle));
    // The circle shows once the page has handled the move and painted it, which on a busy
    // machine may take a while: the state to keep is read when it shows.
    const kept = await lesson.readWhen(page, () => state(page), circleShown);
    equal(kept.text1, " 10.0", "Text1 before");
    equal(kept.graphs, [true, false, false], "Check7 before");
    check(circleShown(kept), `the eraser circle before: ${JSON.stringify(kept.pixels)}`);
    const failures = [];
    for (const target of boxes) {
      for (const [name, act] of Object.entries(actions)) {
        // A left click is the control's own: it chooses a pen or clears the drawing.
        if (name === "left" && (target.clears || target.option !== undefined)) continue;
        // The pointer jumps onto the target in one move, never crossing gamen's open area,
        // and gamen is looked at before it jumps back to the circle.
        await act(page, target.at);
        await page.waitForTimeout(30);
        const now = await state(page);
        if (JSON.stringify(now) !== JSON.stringify(kept)) failures.push(`${name} on ${target.name}: ${JSON.stringify(now)}`);
        await page.mouse.move(...lesson.inGamen(...circle));
      }
    }
    equal(failures, [], `gamen changed (kept ${JSON.stringify(kept)})`);
    equal(problems, [], "problems");
    await context.close();
  },
};

module.exports = { tests };
