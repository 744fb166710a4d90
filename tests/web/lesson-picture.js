// The lesson's start picture in Chromium against the desktop's (docs/screenshot.png, which the
// desktop's own test holds pixel for pixel to the window at start). Every pixel that is not text
// must be the same: lines, shapes, markers, grid, the controls' faces and edges. Text is told
// apart by its boxes: each label's box as the page painted it and each control's caption as the
// page laid it out, with two pixels around them, as the two faces' glyphs are placed and
// smoothed a little differently; and each text field's inside, which clips its text. Inside
// those boxes the measure is the text's ink (the pixels far from the box's own colour): in both
// pictures the same amount within a half, and within three pixels of the same place on every
// side. The 28 rectangles below hold no text and no control at all and are named, so that a
// failure there says what broke. With LESSON_PICTURE_DIFF=FILE.png every differing pixel is
// written out in red (in text boxes in orange); LESSON_PICTURE_TEXTS=1 prints every text's figures.
"use strict";

const fs = require("fs");
const path = require("path");
const lesson = require("./lesson.js");
const { check, equal } = require("./checks.js");

const reference = path.join(__dirname, "..", "..", "docs", "screenshot.png");

// Window rectangles [x, y, w, h] free of text and controls (the frames' and gamen's edges count
// as the window's), and what lies in them.
const plain = [
  { what: "the road band above the park's label", rect: [264, 8, 177, 38] },
  { what: "the road band between the park and walker C's label", rect: [264, 67, 177, 275] },
  { what: "the road band under the markers' labels", rect: [264, 429, 177, 193] },
  { what: "the road band under the plaza's label", rect: [264, 643, 177, 37] },
  { what: "the position swatches", rect: [140, 300, 112, 9] },
  { what: "the graph above the time axis", rect: [530, 40, 350, 340] },
  { what: "the graph under the time axis's numbers", rect: [530, 420, 350, 252] },
  { what: "the overlay swatches in gamen", rect: [936, 335, 68, 62] },
  { what: "gamen's sunken border, top", rect: [448, 8, 569, 2] },
  { what: "gamen's sunken border, bottom", rect: [448, 679, 569, 2] },
  { what: "gamen's sunken border, left", rect: [448, 8, 2, 673] },
  { what: "gamen's sunken border, right", rect: [1015, 8, 2, 673] },
  { what: "the etched edge of 手動, left", rect: [8, 440, 2, 233] },
  { what: "the etched edge of 手動, right", rect: [127, 440, 2, 233] },
  { what: "the etched edge of 手動, bottom", rect: [8, 671, 121, 2] },
  { what: "the etched edge of 手動, top, beyond its caption", rect: [50, 416, 79, 12] },
  { what: "the etched edge of 自動, left", rect: [136, 440, 2, 169] },
  { what: "the etched edge of 自動, right", rect: [255, 440, 2, 169] },
  { what: "the etched edge of 自動, bottom", rect: [136, 607, 121, 2] },
  { what: "the etched edge of 自動, top, beyond its caption", rect: [178, 416, 79, 12] },
  { what: "the raised edge of 初期画面, top", rect: [24, 136, 89, 1] },
  { what: "the raised edge of 初期画面, left", rect: [24, 136, 1, 33] },
  { what: "the raised edge of 初期画面, bottom", rect: [24, 167, 89, 2] },
  { what: "the raised edge of 初期画面, right", rect: [111, 136, 2, 33] },
  { what: "the raised edge of CLS, top", rect: [930, 218, 81, 1] },
  { what: "the raised edge of CLS, left", rect: [930, 218, 1, 25] },
  { what: "the raised edge of CLS, bottom", rect: [930, 241, 81, 2] },
  { what: "the raised edge of CLS, right", rect: [1009, 218, 2, 25] },
];

// Where text is on the page, as window rectangles [x, y, w, h] with what each holds.
function textBoxes() {
  const boxes = [];
  const margin = 2;
  const add = (what, x, y, w, h, m = margin) => {
    const x0 = Math.floor(x) - m, y0 = Math.floor(y) - m;
    boxes.push({ what, rect: [x0, y0, Math.ceil(x + w) + m - x0, Math.ceil(y + h) + m - y0] });
  };
  const stage = document.getElementById("stage").getBoundingClientRect();
  for (const [key, [id, x, y, w, h]] of LessonNatives.paintedTexts) {
    const o = LessonNatives.origin(LessonNatives.items[id]);
    add(key.split(" ").slice(2).join(" "), o[0] + x, o[1] + y, w, h);
  }
  const range = document.createRange();
  for (const el of document.querySelectorAll("#stage button, #stage .toggle span, #stage .frame-caption")) {
    if (!el.textContent) continue;
    range.selectNodeContents(el);
    const r = range.getBoundingClientRect();
    // (only as far as the control, which clips its caption)
    const c = el.closest("button, .toggle, .frame").getBoundingClientRect();
    const left = Math.max(r.left, c.left), top = Math.max(r.top, c.top);
    const right = Math.min(r.right, c.right), bottom = Math.min(r.bottom, c.bottom);
    if (right > left && bottom > top) add(el.textContent, left - stage.left, top - stage.top, right - left, bottom - top);
  }
  for (const el of document.querySelectorAll("#stage input.text, #stage input.combo")) {
    const r = el.getBoundingClientRect();
    const c = getComputedStyle(el);
    const left = parseFloat(c.borderLeftWidth) + parseFloat(c.paddingLeft);
    const right = parseFloat(c.borderRightWidth) + parseFloat(c.paddingRight);
    const top = parseFloat(c.borderTopWidth) + parseFloat(c.paddingTop);
    const bottom = parseFloat(c.borderBottomWidth) + parseFloat(c.paddingBottom);
    add(el.value, r.left - stage.left + left, r.top - stage.top + top, r.width - left - right, r.height - top - bottom, 0);
  }
  return boxes;
}


// Fractional scales of the stage and a viewport that gives each (one CSS pixel a device pixel).
const fractionalScales = [
  [1.25, { width: 1280, height: 859 }],
  [1.5, { width: 1536, height: 1031 }],
];

const screen = lesson.screen;

const hex = (v) => v.toString(16).padStart(6, "0");

// The three markers at home: their box (design pixels of the window) and fill colour.
const markers = [
  [270, 368, 50, 33, 0xff80ff],
  [328, 368, 50, 33, 0xffc080],
  [390, 368, 50, 33, 0x00ff00],
];

const tests = {
  async "the start picture has the desktop's pixels wherever there is no text, and the desktop's text"(open) {
    const { context, page, problems } = await open();
    await page.evaluate(() => document.fonts.ready);
    await page.waitForTimeout(300);
    // The desktop's picture is of a window that is not the active one, which shows neither the
    // focus nor the text cursor: the page is pictured without the focus likewise.
    await page.evaluate(() => document.activeElement && document.activeElement.blur());
    await page.waitForTimeout(100);
    const shot = await page.screenshot({ type: "png" });
    const boxes = await page.evaluate(textBoxes);
    const result = await page.evaluate(
      async ({ shot, ref, plain, boxes }) => {
        const decode = async (png) => {
          const image = await createImageBitmap(new Blob([Uint8Array.from(atob(png), (c) => c.charCodeAt(0))]));
          const c = new OffscreenCanvas(image.width, image.height).getContext("2d");
          c.drawImage(image, 0, 0);
          return c.getImageData(0, 0, image.width, image.height);
        };
        const a = await decode(shot);
        const b = await decode(ref);
        if (a.width !== b.width || a.height !== b.height) return { size: [a.width, a.height, b.width, b.height] };
        const W = a.width, H = a.height;
        const differs = (i) => a.data[i] !== b.data[i] || a.data[i + 1] !== b.data[i + 1] || a.data[i + 2] !== b.data[i + 2];
        const regions = plain.map(({ what, rect: [x0, y0, w, h] }) => {
          const at = [];
          for (let y = y0; y < y0 + h; y++)
            for (let x = x0; x < x0 + w; x++) if (differs((y * W + x) * 4)) at.push([x, y]);
          return { what, count: at.length, first: at.slice(0, 5) };
        });
        const inText = new Uint8Array(W * H);
        for (const { rect: [x0, y0, w, h] } of boxes)
          for (let y = Math.max(0, y0); y < Math.min(H, y0 + h); y++)
            for (let x = Math.max(0, x0); x < Math.min(W, x0 + w); x++) inText[y * W + x] = 1;
        // A text's ink in one picture: the pixels far from the colour most common in its box
        // (the box's own colour): more than half as far as the farthest pixel of the box, so
        // that the faint edges of smoothing do not count; their number and the rectangle
        // around them.
        const ink = (img, [x0, y0, w, h]) => {
          const count = new Map();
          const at = (x, y) => {
            const i = (y * W + x) * 4;
            return (img.data[i] << 16) | (img.data[i + 1] << 8) | img.data[i + 2];
          };
          for (let y = y0; y < y0 + h; y++) for (let x = x0; x < x0 + w; x++) count.set(at(x, y), (count.get(at(x, y)) || 0) + 1);
          let back = 0, most = -1;
          for (const [c, n] of count) if (n > most) [back, most] = [c, n];
          const distance = (c, k) => Math.max(...[16, 8, 0].map((s) => Math.abs(((c >> s) & 255) - ((k >> s) & 255))));
          let farthest = 0;
          for (const c of count.keys()) farthest = Math.max(farthest, distance(c, back));
          const far = (c, k) => distance(c, k) * 2 > farthest;
          let n = 0, l = Infinity, t = Infinity, r = -Infinity, bt = -Infinity;
          for (let y = y0; y < y0 + h; y++)
            for (let x = x0; x < x0 + w; x++)
              if (far(at(x, y), back)) {
                n++;
                l = Math.min(l, x);
                r = Math.max(r, x);
                t = Math.min(t, y);
                bt = Math.max(bt, y);
              }
          return { n, box: n ? [l, t, r, bt] : null };
        };
        const texts = boxes.map(({ what, rect }) => {
          const [x0, y0, w, h] = rect;
          const r = [Math.max(0, x0), Math.max(0, y0), Math.min(W, x0 + w) - Math.max(0, x0), Math.min(H, y0 + h) - Math.max(0, y0)];
          let differing = 0;
          for (let y = r[1]; y < r[1] + r[3]; y++) for (let x = r[0]; x < r[0] + r[2]; x++) if (differs((y * W + x) * 4)) differing++;
          return { what, rect: r, differing, pixels: r[2] * r[3], page: ink(a, r), desktop: ink(b, r) };
        });
        let total = 0, outside = 0, inside = 0;
        const stray = [];
        const diff = new OffscreenCanvas(W, H);
        const d = diff.getContext("2d");
        const out = d.createImageData(W, H);
        for (let i = 0, p = 0; i < a.data.length; i += 4, p++) {
          const bad = differs(i);
          if (bad) {
            total++;
            if (inText[p]) inside++;
            else {
              outside++;
              if (stray.length < 10) stray.push([p % W, Math.floor(p / W)]);
            }
          }
          // The reference faded, the differences in red, those in text boxes in orange.
          out.data[i] = bad ? 255 : 192 + (b.data[i] >> 2);
          out.data[i + 1] = bad ? (inText[p] ? 160 : 0) : 192 + (b.data[i + 1] >> 2);
          out.data[i + 2] = bad ? 0 : 192 + (b.data[i + 2] >> 2);
          out.data[i + 3] = 255;
        }
        let textPixels = 0;
        for (let p = 0; p < W * H; p++) textPixels += inText[p];
        d.putImageData(out, 0, 0);
        const blob = await diff.convertToBlob({ type: "image/png" });
        const bytes = new Uint8Array(await blob.arrayBuffer());
        let text = "";
        for (let i = 0; i < bytes.length; i++) text += String.fromCharCode(bytes[i]);
        return { regions, texts, total, outside, inside, stray, textPixels, pixels: W * H, diff: btoa(text) };
      },
      { shot: shot.toString("base64"), ref: fs.readFileSync(reference).toString("base64"), plain, boxes },
    );
    check(!result.size, `the picture is ${JSON.stringify(result.size)}, the desktop's another size`);
    if (process.env.LESSON_PICTURE_DIFF) fs.writeFileSync(process.env.LESSON_PICTURE_DIFF, Buffer.from(result.diff, "base64"));
    console.log(
      `     the start picture: ${result.total} of ${result.pixels} pixels differ from the desktop's, ` +
        `${result.outside} outside the ${result.texts.length} text boxes (${result.textPixels} pixels), ${result.inside} inside`,
    );
    let worstInk = 0, worstPlace = 0;
    const unlike = [];
    for (const t of result.texts) {
      const { page: p, desktop: q } = t;
      const inkRatio = q.n ? Math.abs(p.n - q.n) / q.n : p.n ? Infinity : 0;
      const place = p.box && q.box ? Math.max(...p.box.map((v, i) => Math.abs(v - q.box[i]))) : p.box || q.box ? Infinity : 0;
      worstInk = Math.max(worstInk, inkRatio);
      worstPlace = Math.max(worstPlace, place);
      if (process.env.LESSON_PICTURE_TEXTS)
        console.log(`       ${JSON.stringify(t.what)} ${JSON.stringify(t.rect)}: ${t.differing} differ, ink ${p.n} / ${q.n}, place ${place}`);
      if (inkRatio > 0.5 || place > 3) unlike.push({ what: t.what, rect: t.rect, ink: [p.n, q.n], page: p.box, desktop: q.box });
    }
    console.log(`     in the text boxes: ink within ${(worstInk * 100).toFixed(1)} % of the desktop's, in place within ${worstPlace} px`);
    equal(
      result.regions.filter((r) => r.count > 0),
      [],
      "differing pixels in the rectangles with neither text nor a control",
    );
    equal({ count: result.outside, first: result.stray }, { count: 0, first: [] }, "differing pixels outside the text boxes");
    equal(unlike, [], "texts unlike the desktop's");
    equal(problems, [], "problems");
    await context.close();
  },

  async "at fractional scales every device pixel well inside a marker's circle has the marker's fill"(open) {
    for (const [scale, viewport] of fractionalScales) {
      const { context, page, problems } = await open(viewport);
      await page.waitForFunction((s) => LessonStage.scale === s, scale);
      await page.waitForTimeout(200);
      const shot = await screen(page);
      for (const [x, y, w, h, fill] of markers) {
        // A circle in the middle of the box, as wide as the box is high; two design pixels in
        // from its outline.
        const cx = Math.round(x + w / 2 - h / 2) + h / 2;
        const cy = y + h / 2;
        const radius = h / 2 - 2;
        const wrong = [];
        let inside = 0;
        for (let py = Math.floor(shot.top + y * scale); py < shot.top + (y + h) * scale; py++) {
          for (let px = Math.floor(shot.left + x * scale); px < shot.left + (x + w) * scale; px++) {
            const u = (px + 0.5 - shot.left) / scale;
            const v = (py + 0.5 - shot.top) / scale;
            if ((u - cx) ** 2 + (v - cy) ** 2 > radius ** 2) continue;
            inside++;
            const got = shot.rgb[py * shot.width + px];
            if (got !== fill) wrong.push(`(${px}, ${py}) ${hex(got)}`);
          }
        }
        check(inside > 600 * scale * scale, `${inside} device pixels inside the marker at ${x}`);
        equal(wrong.slice(0, 6), [], `at scale ${scale}, device pixels inside the marker at ${x} not ${hex(fill)} (${wrong.length})`);
      }
      equal(problems, [], `at scale ${scale}: problems`);
      await context.close();
    }
  },

  async "at fractional scales a run and 初期画面 leave the road and gamen as a fresh page shows them"(open) {
    for (const [scale, viewport] of fractionalScales) {
      const on = ([x, y]) => [x * scale, y * scale];
      const fresh = await open(viewport);
      await fresh.page.waitForFunction((s) => LessonStage.scale === s, scale);
      await fresh.page.waitForTimeout(200);
      const want = await screen(fresh.page);
      await fresh.context.close();
      const { context, page, problems } = await open(viewport);
      await page.waitForFunction((s) => LessonStage.scale === s, scale);
      // Walker A's run at speed 0 ends at once, its marker at the park and its trace drawn;
      // walker B's the same; then the initial screen again.
      await page.mouse.click(...on(lesson.at.speed));
      await page.keyboard.press("Control+A");
      await page.keyboard.type("0");
      for (const run of [lesson.at.autoA, lesson.at.autoB]) {
        await page.mouse.click(...on(run));
        await page.waitForTimeout(300);
      }
      await page.mouse.click(...on(lesson.at.reset));
      await page.mouse.move(0, 0);
      await page.waitForTimeout(300);
      const got = await screen(page);
      equal([got.left, got.top, got.width], [want.left, want.top, want.width], `at scale ${scale}: the stage's place`);
      // The road band and gamen's client area, less the windowed controls (their text and
      // focus are not the question here).
      const controls = await page.evaluate(() =>
        [...document.querySelectorAll("#stage input, #stage button, #stage label")].map((e) => {
          const r = e.getBoundingClientRect();
          return [r.left - 1, r.top - 1, r.right + 1, r.bottom + 1];
        }),
      );
      const areas = [
        ["the road", [264, 8, 177, 672]],
        ["gamen", [452, 12, 561, 665]],
      ];
      const hidden = new Uint8Array(got.width * got.height);
      for (const [l, t, r, b] of controls)
        for (let py = Math.max(0, Math.floor(t)); py < Math.min(got.height, Math.ceil(b)); py++)
          hidden.fill(1, py * got.width + Math.max(0, Math.floor(l)), py * got.width + Math.min(got.width, Math.ceil(r)));
      for (const [name, [x, y, w, h]] of areas) {
        const differ = [];
        for (let py = Math.ceil(got.top + y * scale); py < Math.floor(got.top + (y + h) * scale); py++) {
          for (let px = Math.ceil(got.left + x * scale); px < Math.floor(got.left + (x + w) * scale); px++) {
            const i = py * got.width + px;
            if (hidden[i]) continue;
            if (got.rgb[i] !== want.rgb[i]) differ.push(`(${px}, ${py}) ${hex(got.rgb[i])} not ${hex(want.rgb[i])}`);
          }
        }
        equal(differ.slice(0, 6), [], `at scale ${scale}, device pixels of ${name} unlike a fresh page's (${differ.length})`);
      }
      equal(problems, [], `at scale ${scale}: problems`);
      await context.close();
    }
  },
};

module.exports = { tests };
