// The lesson's canvases in the page: each keeps only the part of its surface that anything is
// painted on (an empty one is left out of the page), with the same pixels on the screen as a
// canvas of the whole surface, at scales 1, 1.25 and 1.5.
"use strict";

const lesson = require("./lesson.js");
const { check, equal } = require("./checks.js");

const scales = [
  [1, { width: 1024, height: 687 }],
  [1.25, { width: 1280, height: 859 }],
  [1.5, { width: 1536, height: 1031 }],
];

const screen = lesson.screen;

const hex = (v) => v.toString(16).padStart(6, "0");

// The pixels where two screenshots differ, as text, leaving out the rectangles `hidden`
// ([left, top, right, bottom] in screen pixels).
function differences(a, b, hidden) {
  const out = [];
  if (a.width !== b.width || a.height !== b.height) return [`size ${a.width}x${a.height} against ${b.width}x${b.height}`];
  const skip = new Uint8Array(a.width * a.height);
  for (const [l, t, r, bottom] of hidden)
    for (let y = Math.max(0, Math.floor(t)); y < Math.min(a.height, Math.ceil(bottom)); y++)
      skip.fill(1, y * a.width + Math.max(0, Math.floor(l)), y * a.width + Math.min(a.width, Math.ceil(r)));
  for (let i = 0; i < a.rgb.length; i++) {
    if (!skip[i] && a.rgb[i] !== b.rgb[i]) out.push(`(${i % a.width}, ${Math.floor(i / a.width)}) ${hex(a.rgb[i])} not ${hex(b.rgb[i])}`);
  }
  return out;
}

// The windowed controls' rectangles, a pixel wider all round: elements over the canvases,
// whose own edges and text the browser may place a little differently from one page's layers
// to another's at a fractional scale; the canvases' pixels are the question here.
async function controls(page) {
  return page.evaluate(() =>
    [...document.querySelectorAll("#stage input, #stage button, #stage label")].map((e) => {
      const r = e.getBoundingClientRect();
      return [r.left - 1, r.top - 1, r.right + 1, r.bottom + 1];
    }),
  );
}

// Each surface's light canvas: its kept part, the whole, whether the page shows it.
async function canvases(page) {
  return page.evaluate(() =>
    LessonNatives.items
      .filter((item) => item && item.light)
      .map((item) => ({
        kind: item.kind,
        crop: Array.from(item.light.lessonCrop),
        full: Array.from(item.light.lessonFull),
        shown: item.light.style.display !== "none",
      })),
  );
}

// Still, without the focus and its caret or the pointer over a control.
async function settle(page) {
  await page.mouse.move(0, 0);
  await page.evaluate(() => document.activeElement && document.activeElement.blur());
  await page.waitForTimeout(300);
}

const tests = {
  async "each canvas keeps only what is painted on it, and the screen shows what a canvas of the whole would"(open) {
    for (const [scale, viewport] of scales) {
      const on = ([x, y]) => [x * scale, y * scale];
      // The same steps on two pages, one with canvases of the whole surfaces, each painted
      // afresh (as at a new scale) before they begin.
      const shots = [];
      for (const crop of [true, false]) {
        const { context, page, problems } = await open(viewport);
        await page.waitForFunction((s) => LessonStage.scale === s, scale);
        await page.evaluate((crop) => {
          LessonNatives.crop = crop;
          LessonEvents.queue(LessonNatives.RESCALE, 1, 0, 0, 0, 0, 0);
        }, crop);
        await page.waitForFunction(
          (crop) =>
            LessonNatives.items.every(
              (item) => !item || !item.light || crop || item.light.lessonCrop.join() === [0, 0, ...item.light.lessonFull].join(),
            ),
          crop,
        );
        await page.waitForTimeout(200);
        // Walker B's run at speed 0 (marker at the park, trace drawn) and a stroke of the pen
        // in gamen, which shows the drawing's canvas.
        await page.mouse.click(...on(lesson.at.speed));
        await page.keyboard.press("Control+A");
        await page.keyboard.type("0");
        await page.mouse.click(...on(lesson.at.autoB));
        await page.waitForTimeout(300);
        await page.mouse.move(...on(lesson.inGamen(100, 500)));
        await page.mouse.down();
        await page.mouse.move(...on(lesson.inGamen(160, 540)), { steps: 5 });
        await page.mouse.up();
        await settle(page);
        if (crop) {
          const kept = await canvases(page);
          const window = kept.find((c) => c.kind === 0);
          check(
            window.shown && window.crop[2] * window.crop[3] < 0.75 * window.full[0] * window.full[1],
            `at scale ${scale}: the window's canvas keeps ${window.crop} of ${window.full}`,
          );
          // The frames' canvases have nothing on them.
          equal(kept.filter((c) => c.kind === 6).map((c) => c.shown), [false, false], `at scale ${scale}: the frames' empty canvases shown`);
        }
        shots.push({ shot: await screen(page), controls: await controls(page) });
        equal(problems, [], `at scale ${scale}: problems`);
        await context.close();
      }
      const differ = differences(shots[0].shot, shots[1].shot, [...shots[0].controls, ...shots[1].controls]);
      equal(differ.slice(0, 6), [], `at scale ${scale}: pixels of the kept parts unlike canvases of the whole (${differ.length})`);
    }
  },

  async "a paint beyond a canvas's kept part grows it and keeps what it held"(open) {
    for (const [scale, viewport] of scales) {
      const { context, page, problems } = await open(viewport);
      await page.waitForFunction((s) => LessonStage.scale === s, scale);
      await settle(page);
      const before = await screen(page);
      // Squares of 4 x 4 design pixels (whole device pixels at each scale) painted the way the
      // layer paints, the part named and then the drawing: on the window's surface below
      // gamen, right of all the lesson paints there; in an empty frame, first low and right,
      // then high and left of that in rows of device pixels, so that its kept part starts
      // afresh, then grows up and left of where it began. Each at a place that no control
      // covers.
      const painted = await page.evaluate(() => {
        const N = LessonNatives;
        const s = LessonStage.scale;
        const uncovered = (item, x, y) => {
          for (const [dx, dy] of [[-1, -1], [5, -1], [-1, 5], [5, 5], [2, 2]]) {
            const e = document.elementFromPoint(LessonStage.left + (x + dx) * s, LessonStage.top + (y + dy) * s);
            if (e !== item.el && !(item.kind === N.WINDOW && e === item.el)) return false;
          }
          return true;
        };
        // A free place in the item's client area (window design pixels), scanning from a corner.
        const free = (item, fromEnd) => {
          const o = N.origin(item);
          const xs = [];
          const ys = [];
          for (let x = Math.ceil((o[0] + 4) / 4) * 4; x + 8 <= o[0] + item.w - 2 * item.border; x += 4) xs.push(x);
          for (let y = Math.ceil((o[1] + 16) / 4) * 4; y + 8 <= o[1] + item.h - 2 * item.border; y += 4) ys.push(y);
          if (fromEnd) {
            xs.reverse();
            ys.reverse();
          }
          for (const y of ys) for (const x of xs) if (uncovered(item, x, y)) return [x, y];
          return null;
        };
        const frame = N.items.find((item) => item && item.kind === N.FRAME);
        const squares = [
          [1, [600, 684], 0x0000ff, false],
          [frame.id, free(frame, true), 0xff0000, false],
          [frame.id, free(frame, false), 0x00ff00, true],
        ];
        return squares.map(([id, at, rgb, spans]) => {
          const item = N.items[id];
          const was = Array.from(item.light.lessonCrop);
          const o = N.origin(item);
          const m = item.light.lessonMap;
          const local = [at[0] - o[0], at[1] - o[1]];
          const device = [Math.round(local[0] * m[0] + m[1]), Math.round(local[1] * m[0] + m[2])];
          const size = Math.round(4 * m[0]);
          N.begin(id, [device[0], device[1], size, size]);
          if (spans) {
            // (rows of device pixels, as a circle is painted)
            const rows = _malloc(12 * size);
            for (let r = 0; r < size; r++) HEAP32.set([device[0], device[1] + r, size], (rows >> 2) + 3 * r);
            N.spans(id, rows, size, rgb);
            _free(rows);
          } else {
            N.fillRect(id, local[0], local[1], 4, 4, rgb);
          }
          N.end(id);
          const crop = Array.from(item.light.lessonCrop);
          // (as far as the surface reaches: the window's last square runs over its bottom)
          const full = item.light.lessonFull;
          const right = Math.min(full[0], device[0] + size);
          const bottom = Math.min(full[1], device[1] + size);
          const holds = crop[0] <= device[0] && crop[1] <= device[1] && crop[0] + crop[2] >= right && crop[1] + crop[3] >= bottom;
          return { at, rgb, was, crop, holds };
        });
      });
      for (const { at, was, crop, holds } of painted) check(holds, `at scale ${scale}: the kept part ${was} became ${crop}, not holding a square at ${at}`);
      check(painted[1].was[2] === 0, `at scale ${scale}: the frame's canvas kept ${painted[1].was} before anything was painted on it`);
      const [first, second] = [painted[1].crop, painted[2].crop];
      check(second[0] < first[0] || second[1] < first[1], `at scale ${scale}: the frame's kept part ${first} did not grow up or left (${second})`);
      await page.waitForTimeout(300);
      const after = await screen(page);
      // Exactly the squares' pixels changed, to their colours (the controls over the canvases
      // left out, as above).
      const [left, top] = await page.evaluate(() => [LessonStage.left, LessonStage.top]);
      const want = Uint32Array.from(before.rgb);
      for (const { at, rgb } of painted) {
        for (let y = top + at[1] * scale; y < top + (at[1] + 4) * scale; y++)
          for (let x = left + at[0] * scale; x < left + (at[0] + 4) * scale; x++) if (y < after.height) want[y * after.width + x] = rgb;
      }
      const skip = new Uint8Array(after.rgb.length);
      for (const [l, t, r, b] of await controls(page))
        for (let y = Math.max(0, Math.floor(t)); y < Math.min(after.height, Math.ceil(b)); y++)
          skip.fill(1, y * after.width + Math.max(0, Math.floor(l)), y * after.width + Math.min(after.width, Math.ceil(r)));
      const unexpected = [];
      for (let i = 0; i < after.rgb.length; i++)
        if (!skip[i] && after.rgb[i] !== want[i]) unexpected.push(`(${i % after.width}, ${Math.floor(i / after.width)}) ${hex(after.rgb[i])} not ${hex(want[i])}`);
      equal(unexpected.slice(0, 6), [], `at scale ${scale}: pixels after the canvases grew (${unexpected.length})`);
      equal(problems, [], `at scale ${scale}: problems`);
      await context.close();
    }
  },
};

module.exports = { tests };
