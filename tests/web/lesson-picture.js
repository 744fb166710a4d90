// The lesson's start picture in Chromium against the desktop's (docs/screenshot.png, which the
// desktop's own test holds pixel for pixel to the window at start): the parts with no text and
// no control in them, the road band with its lanes and start line, the graph's grid and axes and
// the swatches of the overlays, must be the same pixels; the rest is counted and, with
// LESSON_PICTURE_DIFF=FILE.png, written out with every differing pixel in red.
"use strict";

const fs = require("fs");
const path = require("path");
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

const tests = {
  async "the start picture has the desktop's pixels wherever there is neither text nor a control"(open) {
    const { context, page, problems } = await open();
    await page.evaluate(() => document.fonts.ready);
    await page.waitForTimeout(300);
    const shot = await page.screenshot({ type: "png" });
    const result = await page.evaluate(
      async ({ shot, ref, plain }) => {
        const decode = async (png) => {
          const image = await createImageBitmap(new Blob([Uint8Array.from(atob(png), (c) => c.charCodeAt(0))]));
          const c = new OffscreenCanvas(image.width, image.height).getContext("2d");
          c.drawImage(image, 0, 0);
          return c.getImageData(0, 0, image.width, image.height);
        };
        const a = await decode(shot);
        const b = await decode(ref);
        if (a.width !== b.width || a.height !== b.height) return { size: [a.width, a.height, b.width, b.height] };
        const differs = (i) => a.data[i] !== b.data[i] || a.data[i + 1] !== b.data[i + 1] || a.data[i + 2] !== b.data[i + 2];
        const regions = plain.map(({ what, rect: [x0, y0, w, h] }) => {
          const at = [];
          for (let y = y0; y < y0 + h; y++)
            for (let x = x0; x < x0 + w; x++) if (differs((y * a.width + x) * 4)) at.push([x, y]);
          return { what, count: at.length, first: at.slice(0, 5) };
        });
        let total = 0;
        const diff = new OffscreenCanvas(a.width, a.height);
        const d = diff.getContext("2d");
        const out = d.createImageData(a.width, a.height);
        for (let i = 0; i < a.data.length; i += 4) {
          const bad = differs(i);
          if (bad) total++;
          // The reference faded, the differences in red.
          out.data[i] = bad ? 255 : 192 + (b.data[i] >> 2);
          out.data[i + 1] = bad ? 0 : 192 + (b.data[i + 1] >> 2);
          out.data[i + 2] = bad ? 0 : 192 + (b.data[i + 2] >> 2);
          out.data[i + 3] = 255;
        }
        d.putImageData(out, 0, 0);
        const blob = await diff.convertToBlob({ type: "image/png" });
        const bytes = new Uint8Array(await blob.arrayBuffer());
        let text = "";
        for (let i = 0; i < bytes.length; i++) text += String.fromCharCode(bytes[i]);
        return { regions, total, pixels: a.width * a.height, diff: btoa(text) };
      },
      { shot: shot.toString("base64"), ref: fs.readFileSync(reference).toString("base64"), plain },
    );
    check(!result.size, `the picture is ${JSON.stringify(result.size)}, the desktop's another size`);
    if (process.env.LESSON_PICTURE_DIFF) fs.writeFileSync(process.env.LESSON_PICTURE_DIFF, Buffer.from(result.diff, "base64"));
    console.log(`     the start picture: ${result.total} of ${result.pixels} pixels differ from the desktop's (text and control faces)`);
    equal(
      result.regions.filter((r) => r.count > 0),
      [],
      "differing pixels where there is neither text nor a control",
    );
    equal(problems, [], "problems");
    await context.close();
  },
};

module.exports = { tests };
