// The drawing pad in Chromium: strokes with each pen, the eraser and its circle, "CLS" and the
// right-click reset, pressed and drawn with the real mouse and read back from the screen.
"use strict";

const lesson = require("./lesson.js");
const { check, equal } = require("./checks.js");

// The twelve pens: element of Option1, colour, stroke width.
const pens = [
  [0, [255, 0, 0], 3],
  [1, [255, 255, 0], 3],
  [2, [0, 0, 255], 3],
  [8, [0, 255, 0], 3],
  [9, [255, 0, 255], 3],
  [4, [255, 0, 0], 6],
  [5, [255, 255, 0], 6],
  [6, [0, 0, 255], 6],
  [10, [0, 255, 0], 6],
  [11, [255, 0, 255], 6],
];
const erasers = [
  [3, 15],
  [7, 25],
];
const white = [255, 255, 255];

// A stroke with the left button from one gamen point to another.
async function stroke(page, from, to, steps = 10) {
  await page.mouse.move(...lesson.inGamen(...from));
  await page.mouse.down();
  await page.mouse.move(...lesson.inGamen(...to), { steps });
  await page.mouse.up();
}

// The colours of a column of gamen pixels, rows from..to.
async function column(page, x, from, to) {
  const points = [];
  for (let y = from; y <= to; y++) points.push(lesson.inGamen(x + 0.5, y + 0.5));
  return lesson.screenshotPixels(page, points);
}

// The rows of a column that a stroke changed, and whether each of them shows exactly `rgb`: a
// stroke has its full colour across its width and leaves the rest as it was, nothing blurred.
function band(before, after, from, rgb) {
  const rows = [];
  let clean = true;
  after.forEach((c, i) => {
    if (JSON.stringify(c) === JSON.stringify(before[i])) return;
    rows.push(from + i);
    if (JSON.stringify(c) !== JSON.stringify(rgb)) clean = false;
  });
  return { rows, clean };
}

function same(a, b) {
  return JSON.stringify(a) === JSON.stringify(b);
}

function dark(c) {
  return c[0] < 96 && c[1] < 96 && c[2] < 96;
}

const tests = {
  async "a press on gamen takes the keyboard focus from Text1, so keys typed after drawing stay out of it"(open) {
    const { context, page, problems } = await open();
    const before = await lesson.time(page);
    for (const button of ["left", "right"]) {
      await page.mouse.click(...lesson.at.text1);
      await stroke(page, [120, 460], [180, 470], 3);
      if (button === "right") await page.mouse.click(...lesson.inGamen(150, 500), { button });
      await page.keyboard.type("b.");
      const focus = await page.evaluate(() => document.activeElement.className.replace(" focus-shown", ""));
      equal(focus, "picture-client", `the focus after a ${button} press on gamen`);
      equal(await lesson.time(page), before, `Text1 after typing following a ${button} press on gamen`);
    }
    equal(problems, [], "problems");
    await context.close();
  },

  async "gamen shows its dotted focus rectangle when Tab brings the focus, not after a press"(open) {
    const { context, page, problems } = await open();
    // A stretch of the rectangle's top side, on gamen's client row 1.
    const topSide = async () => {
      const points = [];
      for (let x = 10; x < 250; x++) points.push(lesson.inGamen(x + 0.5, 1.5));
      return (await lesson.screenshotPixels(page, points)).filter(([r, g, b]) => r === 0 && g === 0 && b === 0).length;
    };
    equal(await topSide(), 0, "black pixels on the rectangle's row before gamen has the focus");
    await page.mouse.click(...lesson.at.text1);
    for (let i = 0; i < 30; i++) {
      await page.keyboard.press("Tab");
      if (await page.evaluate(() => document.activeElement.className.includes("picture-client"))) break;
    }
    check(await page.evaluate(() => document.activeElement.className.includes("picture-client")), "Tab reaches gamen");
    equal(await topSide(), 80, "black pixels (every third) on the rectangle's top side after Tab");
    await stroke(page, [120, 460], [180, 470], 3);
    check(await page.evaluate(() => document.activeElement.className.includes("picture-client")), "gamen keeps the focus");
    equal(await topSide(), 0, "black pixels on the rectangle's row after a press on gamen");
    equal(problems, [], "problems");
    await context.close();
  },

  async "a stroke with each pen has the pen's colour and width"(open) {
    const { context, page, problems } = await open();
    // Strokes across an empty part of gamen, under the graph, one row each.
    for (const [i, [element, rgb, width]] of pens.entries()) {
      const y = 430 + 20 * (i % 5);
      const x = i < 5 ? 100 : 300;
      await page.mouse.click(...lesson.pen(element));
      const before = await column(page, x + 60, y - 10, y + 10);
      await stroke(page, [x, y], [x + 120, y]);
      const after = await lesson.readWhen(page, () => column(page, x + 60, y - 10, y + 10), (c) => !same(c, before));
      const { rows, clean } = band(before, after, y - 10, rgb);
      equal(rows.length, width, `pen ${element}: rows of its colour at ${JSON.stringify(rows)}`);
      check(rows[rows.length - 1] - rows[0] === width - 1, `pen ${element}: a broken band ${JSON.stringify(rows)}`);
      check(rows[0] <= y && rows[rows.length - 1] >= y, `pen ${element}: the band ${JSON.stringify(rows)} misses row ${y}`);
      check(clean, `pen ${element}: blurred edges: ${JSON.stringify(after)}`);
    }
    equal(problems, [], "problems");
    await context.close();
  },

  async "a stroke drawn while the page is busy keeps every corner the mouse went through"(open) {
    const { context, page, problems } = await open();
    await page.mouse.click(...lesson.pen(6));
    // A square wave across the graph, its corners 40 px apart, and points along each side.
    const corners = [[95, 440]];
    for (let x = 135; x <= 295; x += 40) {
      const [, y] = corners[corners.length - 1];
      corners.push([x, y], [x, y === 440 ? 480 : 440]);
    }
    const sides = corners.slice(1).map((to, i) => {
      const from = corners[i];
      const points = [];
      for (let k = 4; k <= 36; k += 4) {
        points.push(lesson.inGamen(from[0] + ((to[0] - from[0]) * k) / 40 + 0.5, from[1] + ((to[1] - from[1]) * k) / 40 + 0.5));
      }
      return points;
    });
    // Of those, the ones that show the background: the grid and the labels lie over the drawing.
    const before = await Promise.all(sides.map((points) => lesson.screenshotPixels(page, points)));
    const open_ = sides.map((points, i) => points.filter((_, k) => same(before[i][k], white)));
    open_.forEach((points, i) => check(points.length >= 4, `side ${i} of the wave lies under the grid: ${points.length} open points`));
    await page.mouse.move(...lesson.inGamen(...corners[0]));
    await page.mouse.down();
    // The page's own work holds its thread while the mouse goes round the corners, so the
    // browser gathers the moves into one event.
    const busy = page.evaluate(() => {
      const until = performance.now() + 800;
      while (performance.now() < until);
    });
    // (sent one after the other without waiting for each to be handled, as a real mouse goes on)
    await Promise.all(corners.slice(1).map((corner) => page.mouse.move(...lesson.inGamen(...corner))));
    await page.mouse.up();
    await busy;
    const blue = [0, 0, 255];
    const drawn = (side) => side.every((p) => same(p, blue));
    const shown = await lesson.readWhen(
      page,
      () => Promise.all(open_.map((points) => lesson.screenshotPixels(page, points))),
      (c) => c.every(drawn),
    );
    const missing = corners.slice(1).filter((_, i) => !drawn(shown[i]));
    equal(missing, [], "sides of the wave not drawn (their end corners)");
    equal(problems, [], "problems");
    await context.close();
  },

  async "each eraser wipes a band of its width and shows a circle of that size at the mouse"(open) {
    for (const [element, width] of erasers) {
      const { context, page, problems } = await open();
      const y = 450;
      await page.mouse.click(...lesson.pen(4));
      await stroke(page, [100, y], [300, y]);
      // The circle shows only with an eraser chosen.
      await page.mouse.move(...lesson.inGamen(200, 520));
      await page.waitForTimeout(50);
      const hidden = await lesson.screenshotPixels(page, [lesson.inGamen(200 - Math.floor(width / 2) + 0.5, 520.5)]);
      equal(hidden, [white], `eraser ${element}: no circle with the red pen`);
      await page.mouse.click(...lesson.pen(element));
      // Across the red band, downwards.
      await stroke(page, [200, y - 40], [200, y + 40]);
      const row = [];
      for (let x = 200 - width; x <= 200 + width; x++) row.push(lesson.inGamen(x + 0.5, y + 0.5));
      const along = await lesson.readWhen(page, () => lesson.screenshotPixels(page, row), (c) => same(c[width], white));
      const wiped = along.map((c, i) => [200 - width + i, c]).filter(([, c]) => JSON.stringify(c) === JSON.stringify(white));
      equal(wiped.length, width, `eraser ${element}: white columns across the red stroke`);
      check(wiped[0][0] <= 200 && wiped[wiped.length - 1][0] >= 200, `eraser ${element}: the gap misses column 200`);
      // The circle around the mouse: dark on its ring, white within.
      const [cx, cy] = [200, 520];
      await page.mouse.move(...lesson.inGamen(cx, cy));
      const across = [];
      for (let x = cx - width; x <= cx + width; x++) across.push(lesson.inGamen(x + 0.5, cy + 0.5));
      const shown = await lesson.readWhen(page, () => lesson.screenshotPixels(page, across), (c) => c.filter(dark).length >= 2);
      const ring = shown.map((c, i) => [cx - width + i, c]).filter(([, c]) => dark(c));
      check(ring.length >= 2, `eraser ${element}: no circle around the mouse`);
      const diameter = ring[ring.length - 1][0] - ring[0][0] + 1;
      check(Math.abs(diameter - width) <= 1, `eraser ${element}: circle ${diameter} px across, expected ${width}`);
      check(Math.abs((ring[0][0] + ring[ring.length - 1][0]) / 2 - cx) <= 1, `eraser ${element}: circle not centred on the mouse`);
      // A colour pen hides it again.
      await page.mouse.click(...lesson.pen(0));
      await page.mouse.move(...lesson.inGamen(cx, cy));
      const gone = (await lesson.readWhen(page, () => lesson.screenshotPixels(page, across), (c) => !c.some(dark))).filter(dark);
      equal(gone, [], `eraser ${element}: the circle after choosing the red pen`);
      equal(problems, [], `eraser ${element}: problems`);
      await context.close();
    }
  },

  async "CLS wipes the strokes and keeps the graph; a right click wipes them and resets the screen"(open) {
    const { context, page, problems } = await open();
    // A stroke across the time axis (y 375) and the grid, and one in the open.
    const axis = lesson.inGamen(150.5, 375.5);
    const open1 = lesson.inGamen(150.5, 450.5);
    const [axisBefore] = await lesson.screenshotPixels(page, [axis]);
    for (const clear of ["cls", "right"]) {
      await page.mouse.click(...lesson.pen(4));
      await stroke(page, [150, 300], [150, 480]);
      const drawn = await lesson.readWhen(page, () => lesson.screenshotPixels(page, [axis, open1]), (c) => same(c[1], [255, 0, 0]));
      equal(drawn, [axisBefore, [255, 0, 0]], `${clear}: the stroke under the axis`);
      if (clear === "cls") {
        await page.mouse.click(...lesson.at.cls);
      } else {
        await lesson.setSpeed(page, "5");
        await lesson.recordTime(page);
        await page.mouse.click(...lesson.at.autoB);
        await lesson.waitForTime(page, lesson.timeText(30));
        await page.mouse.click(...lesson.inGamen(300, 500), { button: "right" });
        await page.waitForFunction(
          () => [...document.querySelectorAll("#stage label")].some((l) => l.textContent === "Ｂさん" && l.firstChild.checked),
          null,
          { timeout: 30000 },
        );
        const shown = await lesson.recorded(page);
        const reset = shown.indexOf("0.0");
        check(reset > 30, `right click: no reset during the run ${JSON.stringify(shown.slice(0, 40))}`);
        equal(shown.slice(reset, reset + 3), ["0.0", "0.1", "0.2"], "right click: the run after the reset");
      }
      const cleared = await lesson.readWhen(page, () => lesson.screenshotPixels(page, [axis, open1]), (c) => same(c[1], white));
      equal(cleared, [axisBefore, white], `${clear}: after clearing`);
      // The red bold pen stays chosen after CLS; the reset chooses the thin red pen.
      const pensChosen = await page.evaluate(([a, b]) => [a, b].map(([x, y]) => document.elementFromPoint(x, y).closest("label").firstChild.checked), [lesson.pen(4), lesson.pen(0)]);
      equal(pensChosen, clear === "cls" ? [true, false] : [false, true], `${clear}: the pen chosen`);
    }
    equal(problems, [], "problems");
    await context.close();
  },

  async "a drawing carried to scale 1.5 is as sharp as one drawn there, and after CLS none comes back"(open) {
    const { context, page, problems } = await open();
    // The bold blue pen, a slanted stroke. Its points, and those of the mouse's steps, lie on
    // whole CSS pixels at both scales (even window coordinates), where every browser's input
    // can put them.
    await page.mouse.click(...lesson.pen(6));
    const from = [100, 480];
    const to = [160, 520];
    const middles = [lesson.inGamen(133.5, 502.5), lesson.inGamen(233.5, 502.5)];
    const graph = await lesson.screenshotPixels(page, middles);
    await stroke(page, from, to);
    await page.setViewportSize({ width: 1536, height: 1031 });
    await page.waitForFunction(() => LessonStage.scale === 1.5);
    const [left, top] = await page.evaluate(() => [LessonStage.left, LessonStage.top]);
    const on = ([x, y]) => [left + x * 1.5, top + y * 1.5];
    // The same stroke 100 design pixels (150 device pixels) to the right, drawn at 1.5.
    await page.mouse.move(...on(lesson.inGamen(from[0] + 100, from[1])));
    await page.mouse.down();
    await page.mouse.move(...on(lesson.inGamen(to[0] + 100, to[1])), { steps: 10 });
    await page.mouse.up();
    await page.waitForTimeout(100);
    // The drawing's own device pixels (its store, beneath the grid and the overlays) in the
    // first stroke's box and in the second's, 150 to the right.
    const [a, b] = await page.evaluate(() => {
      const drawing = LessonNatives.items.find((item) => item && item.drawing).drawing;
      const c = drawing.getContext("2d");
      const box = (x) => Array.from(c.getImageData(x, 700, 130, 100).data);
      return [box(130), box(280)];
    });
    // As they show over gamen's white.
    const pixels = (data) => {
      const out = [];
      for (let i = 0; i < data.length; i += 4) {
        const alpha = data[i + 3] / 255;
        out.push([0, 1, 2].map((k) => Math.round(data[i + k] * alpha + 255 * (1 - alpha))));
      }
      return out;
    };
    const [pa, pb] = [pixels(a), pixels(b)];
    const blue = pa.filter(([r, g, bl]) => r === 0 && g === 0 && bl === 255).length;
    check(blue > 300, `the first stroke has ${blue} blue device pixels`);
    // The canvas's anti-aliasing of a slanted stroke's edge varies a little from place to
    // place (here up to 26 levels on some 45 of 13 000 pixels); the old store scaled over
    // to the new size blurs the whole edge (321 pixels more than 32 levels off).
    const gap = (p, q) => Math.max(...p.map((v, i) => Math.abs(v - q[i])));
    const far = pa.map((p, i) => [i, p, pb[i]]).filter(([, p, q]) => gap(p, q) > 32);
    equal(far.slice(0, 5), [], `device pixels where the stroke from scale 1 is far from the one drawn at 1.5 (${far.length})`);
    const differing = pa.filter((p, i) => gap(p, pb[i]) > 0).length;
    check(differing < pa.length / 100, `${differing} of ${pa.length} device pixels differ between the strokes`);
    // CLS wipes both; back at scale 1 neither is drawn again.
    await page.mouse.click(...on(lesson.at.cls));
    await page.setViewportSize({ width: 1024, height: 687 });
    await page.waitForFunction(() => LessonStage.scale === 1);
    await page.waitForTimeout(100);
    equal(await lesson.screenshotPixels(page, middles), graph, "the strokes' middles after CLS and a return to scale 1");
    equal(problems, [], "problems");
    await context.close();
  },
};

module.exports = { tests };
