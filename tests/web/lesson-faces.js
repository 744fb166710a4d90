// The text boxes while a run changes their texts: what the screen shows of each box (its face
// on the container's canvas while it has not the focus), what its element holds, and what the
// keyboard and the mouse do in it, with real input.
"use strict";

const lesson = require("./lesson.js");
const { check, equal } = require("./checks.js");

const hex = (v) => v.toString(16).padStart(6, "0");

// The automatic and the manual run of walkers A and B (the middles of their buttons).
const autoAB = [195, 498];
const manualAB = [72, 496];

// The overlay switches (Check1 to Check6): the middle of each box.
const overlays = [
  [112, 280],
  [240, 280],
  [112, 344],
  [240, 344],
  [112, 376],
  [240, 376],
];

// Every overlay on, so that both tags move and change with each step.
async function allOverlays(page) {
  for (const at of overlays) {
    const on = await page.evaluate(([x, y]) => document.elementFromPoint(x, y).closest("label").firstChild.checked, at);
    if (!on) await page.mouse.click(...at);
  }
}

// The three text boxes in the order the layer makes them (Text1, Text2, Text3), each with its
// element's value, its rectangle on the page, whether the element lets its container show
// through (its own text unseen) and the text its face shows.
async function boxes(page) {
  return page.evaluate(() =>
    LessonNatives.items
      .filter((item) => item && item.kind === LessonNatives.TEXTBOX)
      .map((item) => {
        const r = item.el.getBoundingClientRect();
        return {
          value: item.el.value,
          rect: [r.left, r.top, r.right, r.bottom],
          faced: getComputedStyle(item.el).color === "rgba(0, 0, 0, 0)",
          face: item.faceText,
          text: LessonNatives.text(item.id),
        };
      }),
  );
}

// The pixels of a screenshot inside `rect` ([left, top, right, bottom], page pixels) that differ
// from another's, and the largest difference of a colour channel.
// (`hidden`: rectangles left out)
function compare(a, b, rect, hidden = []) {
  let count = 0;
  let most = 0;
  const first = [];
  for (let y = Math.floor(rect[1]); y < Math.ceil(rect[3]); y++)
    for (let x = Math.floor(rect[0]); x < Math.ceil(rect[2]); x++) {
      if (hidden.some((h) => x >= h[0] && x < h[2] && y >= h[1] && y < h[3])) continue;
      const p = a.rgb[y * a.width + x];
      const q = b.rgb[y * b.width + x];
      if (p === q) continue;
      count++;
      most = Math.max(most, ...[16, 8, 0].map((s) => Math.abs(((p >> s) & 255) - ((q >> s) & 255))));
      if (first.length < 3) first.push(`(${x}, ${y}) ${hex(p)} not ${hex(q)}`);
    }
  return { count, most, first };
}

// The dark pixels (the ink of black text) and the half-tones (its smoothed edges) inside a
// rectangle of a screenshot, in its own pixels.
function tones(shot, rect) {
  let dark = 0;
  let half = 0;
  for (let y = Math.floor(rect[1]); y < Math.ceil(rect[3]); y++)
    for (let x = Math.floor(rect[0]); x < Math.ceil(rect[2]); x++) {
      const v = shot.rgb[y * shot.width + x] & 0xff;
      if (v < 0x40) dark++;
      else if (v < 0xc0) half++;
    }
  return { dark, half };
}

// Dark pixels (ink of black text) inside a rectangle of a screenshot.
function ink(shot, rect) {
  let n = 0;
  for (let y = Math.floor(rect[1]); y < Math.ceil(rect[3]); y++)
    for (let x = Math.floor(rect[0]); x < Math.ceil(rect[2]); x++) if ((shot.rgb[y * shot.width + x] & 0xff) < 0x80) n++;
  return n;
}

// Until the box `index` (0 Text1, 1 Text2, 2 Text3) shows `text` by its face.
async function facedWith(page, index, text) {
  await page.waitForFunction(
    ({ index, text }) => {
      const item = LessonNatives.items.filter((i) => i && i.kind === LessonNatives.TEXTBOX)[index];
      return item.faceText === text && getComputedStyle(item.el).color === "rgba(0, 0, 0, 0)";
    },
    { index, text },
    { timeout: 10000 },
  );
}

async function runEnded(page, caption) {
  await page.waitForFunction(
    (c) => [...document.querySelectorAll("#stage label")].some((l) => l.textContent === c && l.firstChild.checked),
    caption,
    { timeout: 60000 },
  );
}

// The elements' values and the program's texts at every display frame from now on, with
// whether a catching up of the values was on its way then.
async function watchValues(page) {
  await page.evaluate(() => {
    const items = LessonNatives.items.filter((i) => i && i.kind === LessonNatives.TEXTBOX);
    globalThis.faceFrames = [];
    const frame = () => {
      globalThis.faceFrames.push({
        values: items.map((i) => i.el.value),
        faces: items.map((i) => (i.clear ? i.faceText : null)),
        catchingUp: LessonNatives.lagTimer !== 0,
      });
      if (globalThis.faceFrames.length < 100000) requestAnimationFrame(frame);
    };
    requestAnimationFrame(frame);
  });
}

const tests = {
  async "at a run's stops the time box and the tags show the step's text, as their elements would, and hold it"(open) {
    const { context, page, problems } = await open();
    await allOverlays(page);
    await lesson.setSpeed(page, "0");
    // The manual run of walkers A and B: it waits at each whole minute until 次.
    await page.mouse.click(...manualAB);
    for (const stop of [1, 2]) {
      await page.waitForFunction(() => !document.elementFromPoint(88, 636).closest("button").disabled, null, { timeout: 20000 });
      const text = ` ${stop}.0`;
      await facedWith(page, 0, text);
      await facedWith(page, 1, text);
      const shown = await boxes(page);
      // Waiting for 次, the program is idle: every element holds its text, and its face shows
      // it, but where the gap tag lies over the time tag: the edge of that would show through
      // its middle, which is its own there.
      const meet = (a, b) => a[0] < b[2] && b[0] < a[2] && a[1] < b[3] && b[1] < a[3];
      for (const [i, b] of shown.entries()) {
        equal(b.value, b.text, `stop ${stop}: box ${i + 1}'s element against the program's text`);
        if (i === 2 && meet(b.rect, shown[1].rect)) {
          check(!b.faced, `stop ${stop}: the gap tag over the time tag is shown by its face`);
          continue;
        }
        equal(b.face, b.text, `stop ${stop}: box ${i + 1}'s face`);
        check(b.faced, `stop ${stop}: box ${i + 1} is shown by its element, not its face`);
      }
      equal(shown[0].text, text, `stop ${stop}: Text1`);
      const faces = await lesson.screen(page);
      // The same boxes as the elements show them, their faces put aside for the moment.
      await page.evaluate(() => {
        LessonNatives.keptFaceWanted = LessonNatives.faceWanted;
        LessonNatives.faceWanted = () => false;
        LessonNatives.items.forEach((i) => i && i.kind === LessonNatives.TEXTBOX && LessonNatives.unveil(i));
      });
      await page.waitForTimeout(200);
      const elements = await lesson.screen(page);
      await page.evaluate(() => {
        LessonNatives.faceWanted = LessonNatives.keptFaceWanted;
        LessonNatives.items.forEach((i) => i && i.kind === LessonNatives.TEXTBOX && LessonEvents.queue(LessonNatives.FACE, i.id, 0, 0, 0, 0, 0));
      });
      for (const [i, b] of shown.entries()) {
        const d = compare(faces, elements, b.rect);
        check(ink(elements, b.rect) > 20, `stop ${stop}: box ${i + 1} has no text to compare`);
        // (the same pixels in Chromium; Firefox smooths a glyph's edge a level or so otherwise)
        check(d.most <= 64 && d.count <= 0.05 * (b.rect[2] - b.rect[0]) * (b.rect[3] - b.rect[1]), `stop ${stop}: box ${i + 1} "${b.text}": ${d.count} pixels differ from the element's own text, by up to ${d.most}: ${d.first}`);
      }
      await page.mouse.click(...lesson.at.next);
    }
    equal(problems, [], "problems");
    await context.close();
  },

  async "at scales 1.25 and 1.5 and at two device pixels to a CSS pixel the faces are as sharp as the elements' text"(open) {
    for (const [width, height, deviceScaleFactor] of [
      [1280, 859, 1],
      [1536, 1031, 1],
      [1024, 687, 2],
    ]) {
      const { context, page, problems } = await open({ width, height, scale: deviceScaleFactor });
      const scale = await page.evaluate(() => LessonStage.scale);
      const at = ([x, y]) => [x * scale + (width - 1024 * scale) / 2, y * scale + (height - 687 * scale) / 2];
      for (const o of overlays) {
        const on = await page.evaluate(([x, y]) => document.elementFromPoint(x, y).closest("label").firstChild.checked, at(o));
        if (!on) await page.mouse.click(...at(o));
      }
      await page.mouse.click(...at(lesson.at.speed));
      await page.keyboard.press("Control+A");
      await page.keyboard.type("0");
      await page.mouse.click(...at(manualAB));
      await page.waitForFunction(() => LessonNatives.items.some((i) => i && i.kind === LessonNatives.TEXTBOX && i.faceText === " 1.0" && i.clear), null, { timeout: 20000 });
      await page.waitForTimeout(200);
      const where = `at ${width} x ${height}, ${deviceScaleFactor} device pixels a CSS pixel`;
      const faced = (await boxes(page)).filter((b) => b.faced);
      check(faced.length >= 2, `${where}: ${faced.length} boxes shown by their faces`);
      const faces = await lesson.screen(page);
      await page.evaluate(() => {
        LessonNatives.faceWanted = () => false;
        LessonNatives.items.forEach((i) => i && i.kind === LessonNatives.TEXTBOX && LessonNatives.unveil(i));
      });
      await page.waitForTimeout(200);
      const elements = await lesson.screen(page);
      for (const b of faced) {
        const r = b.rect.map((v) => v * deviceScaleFactor);
        const f = tones(faces, r);
        const e = tones(elements, r);
        // A text drawn at less than the screen's resolution and enlarged, or smoothed twice,
        // has fewer dark pixels and more half-tones than the element's. (At a fractional scale
        // the browser may set a glyph a fraction of a pixel from where the face has it, which
        // shares a stem between two columns of pixels.)
        check(e.dark > 20, `${where}: "${b.text}" has no ink to compare`);
        check(Math.abs(f.dark - e.dark) <= 0.3 * e.dark, `${where}: "${b.text}": ${f.dark} dark pixels in its face, ${e.dark} in its element's text`);
        check(f.half <= 1.3 * e.half + 10, `${where}: "${b.text}": ${f.half} half-tone pixels in its face, ${e.half} in its element's text`);
      }
      equal(problems, [], `${where}: problems`);
      await context.close();
    }
  },

  async "during a run the boxes' elements follow what their faces show, within a quarter of a second, and end with the last texts"(open) {
    const { context, page, problems } = await open();
    await allOverlays(page);
    await lesson.setSpeed(page, "20");
    const last = await page.evaluate(() => {
      globalThis.lastTexts = {};
      const set = LessonNatives.setText;
      LessonNatives.setText = function (id, text) {
        globalThis.lastTexts[id] = text;
        return set.apply(this, arguments);
      };
      return LessonNatives.lag;
    });
    check(last <= 250, `the values may lag ${last} ms`);
    await watchValues(page);
    await page.mouse.click(...autoAB);
    await runEnded(page, "Ｂさん");
    const frames = await page.evaluate(() => globalThis.faceFrames);
    // Whenever a face shows a text that its element does not hold yet, the catching up is on its way.
    const behind = frames.filter((f) => f.faces.some((face, i) => face !== null && face !== f.values[i]));
    check(behind.length > 0, "no frame in which a value was behind its face: the faces were not in use");
    equal(behind.filter((f) => !f.catchingUp).length, 0, "frames with a value behind its face and no catching up on its way");
    // The values moved on during the run, not only at its end.
    const times = new Set(frames.map((f) => f.values[0]));
    check(times.size > 3, `Text1's element held only ${[...times]} during the run`);
    // At the end of the run every element holds the program's last text.
    await page.waitForFunction(() => !document.elementFromPoint(195, 538).closest("button").disabled);
    const end = await page.evaluate(() =>
      LessonNatives.items.filter((i) => i && i.kind === LessonNatives.TEXTBOX).map((i) => [i.el.value, globalThis.lastTexts[i.id]]),
    );
    for (const [i, [value, text]] of end.entries()) equal(value, text, `box ${i + 1}'s element at the end`);
    equal(end[0][0], " 30.0", "Text1 at the end");
    equal(problems, [], "problems");
    await context.close();
  },

  async "Tab into a tag during a run, and what is typed there shows"(open) {
    const { context, page, problems } = await open();
    await lesson.setSpeed(page, "20");
    // Walker B alone: the gap tag (Text3) stays where it is, with nothing of the run's in it.
    await page.mouse.click(...lesson.at.autoB);
    await page.waitForFunction(() => /^ [1-9]\.[0-9]$/.test(LessonNatives.text(LessonNatives.items.filter((i) => i && i.kind === LessonNatives.TEXTBOX)[0].id)));
    // The control before Text3 in the Tab order takes the focus; then Tab, as a teacher presses it.
    await page.evaluate(() => {
      const tag = LessonNatives.items.filter((i) => i && i.kind === LessonNatives.TEXTBOX)[2].el;
      const before = [...document.querySelectorAll("#stage [tabindex]")]
        .filter((e) => e.tabIndex > 0 && e.tabIndex < tag.tabIndex && e.getClientRects().length > 0)
        .sort((a, b) => b.tabIndex - a.tabIndex)[0];
      before.focus();
    });
    await page.keyboard.press("Tab");
    const focused = await page.evaluate(() => document.activeElement === LessonNatives.items.filter((i) => i && i.kind === LessonNatives.TEXTBOX)[2].el);
    check(focused, "Tab did not bring the focus into the gap tag");
    await page.keyboard.type("12");
    const typed = await page.evaluate(() => {
      const tag = LessonNatives.items.filter((i) => i && i.kind === LessonNatives.TEXTBOX)[2];
      // (the blinking caret aside)
      tag.el.style.caretColor = "transparent";
      return [tag.el.value, LessonNatives.text(tag.id), getComputedStyle(tag.el).color];
    });
    equal(typed, ["12", "12", "rgb(0, 0, 0)"], "the tag's element, the program's reading and the element's own text colour");
    await page.waitForTimeout(100);
    const [, , tag] = await boxes(page);
    const whileFocused = await lesson.screen(page);
    check(ink(whileFocused, tag.rect) > 10, "no text in the focused tag on the screen");
    // Once the focus goes on, the face shows the same "12".
    await page.keyboard.press("Tab");
    await facedWith(page, 2, "12");
    const faced = await lesson.screen(page);
    // (inside its edge, where the focused element has the browser's focus ring)
    const inside = [tag.rect[0] + 4, tag.rect[1] + 4, tag.rect[2] - 4, tag.rect[3] - 4];
    const d = compare(faced, whileFocused, inside);
    check(d.most <= 64 && d.count <= 20, `the tag's face of "12" against its element's: ${d.count} differ by up to ${d.most}: ${d.first}`);
    await runEnded(page, "Ｂさん");
    equal(problems, [], "problems");
    await context.close();
  },

  async "a click into Text1 during a run places the caret where it was clicked"(open) {
    const { context, page, problems } = await open();
    await lesson.setSpeed(page, "50");
    await page.evaluate(() => {
      const text1 = LessonNatives.items.filter((i) => i && i.kind === LessonNatives.TEXTBOX)[0];
      globalThis.clicks = [];
      globalThis.texts = 0;
      const set = LessonNatives.setText;
      LessonNatives.setText = function () {
        globalThis.texts++;
        return set.apply(this, arguments);
      };
      // What the screen showed as the press came and the program's text then, and where the
      // caret was once it was placed.
      window.addEventListener(
        "pointerdown",
        () => globalThis.clicks.push({ shown: text1.faceText, faced: text1.clear, text: LessonNatives.text(text1.id), texts: globalThis.texts }),
        true,
      );
      window.addEventListener("pointerup", () => {
        const c = globalThis.clicks[globalThis.clicks.length - 1];
        c.value = text1.el.value;
        c.caret = [text1.el.selectionStart, text1.el.selectionEnd];
        c.textsMeanwhile = globalThis.texts - c.texts;
      });
    });
    await page.mouse.click(...lesson.at.autoB);
    // Between the second and the third character of a text like " 12.3" (right-aligned): the
    // boundary's place from the face's own font, three pixels right of it.
    let judged = 0;
    for (let attempt = 0; attempt < 10 && judged < 2; attempt++) {
      // (a text box has the focus only until the next press elsewhere: gamen takes it back)
      await page.mouse.click(...lesson.inGamen(300, 600));
      await page.waitForFunction(() => {
        const t = LessonNatives.items.filter((i) => i && i.kind === LessonNatives.TEXTBOX)[0];
        return t.clear && /^ [1-9][0-9]\.[0-9]$/.test(t.faceText);
      }, null, { timeout: 30000 });
      const target = await page.evaluate(() => {
        const t = LessonNatives.items.filter((i) => i && i.kind === LessonNatives.TEXTBOX)[0];
        const look = LessonNatives.lookOf(t);
        const c = document.createElement("canvas").getContext("2d");
        c.font = look.font;
        const text = t.faceText;
        const r = t.el.getBoundingClientRect();
        const right = r.right - look.right;
        const at = right - c.measureText(text.slice(2)).width;
        return { x: at + 3, y: r.top + r.height / 2, boundary: 2, text };
      });
      await page.mouse.click(target.x, target.y);
      const c = await page.evaluate(() => globalThis.clicks[globalThis.clicks.length - 1]);
      // A step that came between the press and the release moves the caret to the end: only
      // a click that met one text throughout is judged.
      if (!c || c.textsMeanwhile !== 0 || !c.faced) continue;
      judged++;
      // The press put the program's text into the element before the browser placed the caret.
      equal(c.value, c.text, `the element's value after a click on the face "${c.shown}"`);
      equal(c.caret, [target.boundary, target.boundary], `the caret in "${c.value}" after a click right of its character ${target.boundary}`);
    }
    check(judged > 0, "no click met the same text on its press and its release");
    equal(problems, [], "problems");
    await context.close();
  },

  async "a tag moving over the graph leaves nothing where it was"(open) {
    const { context, page, problems } = await open();
    await allOverlays(page);
    await lesson.setSpeed(page, "0");
    await page.evaluate(() => document.activeElement && document.activeElement.blur());
    await page.mouse.click(...manualAB);
    for (const stop of [1, 2, 3]) {
      await page.waitForFunction(() => !document.elementFromPoint(88, 636).closest("button").disabled, null, { timeout: 20000 });
      await facedWith(page, 1, ` ${stop}.0`);
      await page.waitForTimeout(100);
      const stepped = await lesson.screen(page);
      // Every canvas painted afresh, all of it, as after a change of scale: a step's repaint
      // must have left the same picture.
      const painted = await page.evaluate(() => {
        const count = { n: 0 };
        const end = LessonNatives.end;
        LessonNatives.end = function () {
          count.n++;
          return end.apply(this, arguments);
        };
        globalThis.freshPaints = count;
        LessonEvents.queue(LessonNatives.RESCALE, 1, 0, 0, 0, 0, 0);
        return true;
      });
      check(painted, "no repaint asked");
      await page.waitForFunction(() => globalThis.freshPaints.n >= 3, null, { timeout: 10000 });
      await page.waitForTimeout(100);
      const fresh = await lesson.screen(page);
      const d = compare(stepped, fresh, [0, 0, 1024, 687]);
      equal(d.count, 0, `stop ${stop}: pixels that differ from the same screen painted afresh (${d.first})`);
      await page.mouse.click(...lesson.at.next);
      await page.evaluate(() => document.activeElement && document.activeElement.blur());
    }
    equal(problems, [], "problems");
    await context.close();
  },

  async "after the window grows while the faces show, they still set the text as the elements do"(open) {
    const { context, page, problems } = await open();
    await allOverlays(page);
    await lesson.setSpeed(page, "0");
    await page.evaluate(() => document.activeElement && document.activeElement.blur());
    await page.mouse.click(...manualAB);
    await page.waitForFunction(() => !document.elementFromPoint(88, 636).closest("button").disabled, null, { timeout: 20000 });
    await facedWith(page, 0, " 1.0");
    await facedWith(page, 1, " 1.0");
    // Twice the design size: the faces are drawn again at scale 2, their look read afresh from
    // elements that let the faces through, and each glyph lands on whole pixels as the
    // element's own does.
    const painted = await page.evaluate(() => {
      const count = { n: 0 };
      const end = LessonNatives.end;
      LessonNatives.end = function () {
        count.n++;
        return end.apply(this, arguments);
      };
      globalThis.freshPaints = count;
      return true;
    });
    check(painted, "no repaint watched");
    await page.setViewportSize({ width: 2048, height: 1374 });
    await page.waitForFunction(() => LessonStage.scale === 2 && globalThis.freshPaints.n >= 3, null, { timeout: 10000 });
    await facedWith(page, 0, " 1.0");
    await facedWith(page, 1, " 1.0");
    await page.waitForTimeout(200);
    const shown = (await boxes(page)).filter((b) => b.faced);
    check(shown.length >= 2, `${shown.length} boxes shown by their faces at scale 2`);
    const faces = await lesson.screen(page);
    await page.evaluate(() => {
      LessonNatives.faceWanted = () => false;
      LessonNatives.items.forEach((i) => i && i.kind === LessonNatives.TEXTBOX && LessonNatives.unveil(i));
    });
    await page.waitForTimeout(200);
    const elements = await lesson.screen(page);
    for (const b of shown) {
      const d = compare(faces, elements, b.rect);
      check(ink(elements, b.rect) > 40, `box "${b.text}" has no text to compare`);
      check(d.most <= 64 && d.count <= 0.05 * (b.rect[2] - b.rect[0]) * (b.rect[3] - b.rect[1]), `box "${b.text}": ${d.count} pixels differ from the element's own text, by up to ${d.most}: ${d.first}`);
    }
    equal(problems, [], "problems");
    await context.close();
  },

  async "while the faces show, a screen reader still reads each box by its name and its text"(open) {
    const { context, page, problems } = await open();
    await allOverlays(page);
    await lesson.setSpeed(page, "0");
    await page.evaluate(() => document.activeElement && document.activeElement.blur());
    await page.mouse.click(...manualAB);
    await page.waitForFunction(() => !document.elementFromPoint(88, 636).closest("button").disabled, null, { timeout: 20000 });
    await facedWith(page, 0, " 1.0");
    await facedWith(page, 1, " 1.0");
    const boxesNow = await page.evaluate(() =>
      LessonNatives.items
        .filter((i) => i && i.kind === LessonNatives.TEXTBOX)
        .map((i) => ({ name: i.el.getAttribute("aria-label"), text: LessonNatives.text(i.id), faced: i.clear })),
    );
    check(boxesNow.filter((b) => b.faced).length >= 2, `${boxesNow.filter((b) => b.faced).length} boxes shown by their faces`);
    // What the browser hands to assistive technology: each text box with its name and value.
    const cdp = await page.context().newCDPSession(page);
    const { nodes } = await cdp.send("Accessibility.getFullAXTree");
    const read = nodes.filter((n) => !n.ignored && n.role && n.role.value === "textbox").map((n) => [n.name && n.name.value, n.value && n.value.value]);
    for (const b of boxesNow) {
      check(b.name, `a box without a name for a screen reader ("${b.text}")`);
      equal(read.find((r) => r[0] === b.name), [b.name, b.text], `what a screen reader reads of "${b.name}"${b.faced ? ", shown by its face" : ""}`);
    }
    equal(problems, [], "problems");
    await context.close();
  },

  // The window grows after the page has started (as a browser window reaches its size once the
  // page is already drawn): every text box, its face and every caption are then set as on a
  // page opened at the new size, letter for letter (the gap tag's bold spacing included).
  async "the screen after the window grows is the screen of a page opened at that size"(open) {
    const large = { width: 1536, height: 1031 };
    const settled = async (page) => {
      // (without the focus, so that Text1 too shows its face and no caret blinks)
      await page.evaluate(() => document.activeElement && document.activeElement.blur());
      await facedWith(page, 0, "0.0");
      await facedWith(page, 2, "0000");
      await page.waitForFunction(
        () => LessonNatives.items.every((i) => !i || i.kind !== LessonNatives.TEXTBOX || !i.look || i.look.key.includes(`,${LessonStage.scale},`)),
        null,
        { timeout: 10000 },
      );
      await page.waitForTimeout(200);
      return lesson.screen(page);
    };
    const grown = await open();
    await facedWith(grown.page, 2, "0000");
    await grown.page.setViewportSize(large);
    await grown.page.waitForFunction(() => LessonStage.scale === 1.5, null, { timeout: 10000 });
    const after = await settled(grown.page);
    const fresh = await open(large);
    const direct = await settled(fresh.page);
    const d = compare(after, direct, [0, 0, large.width, large.height]);
    equal(d.count, 0, `pixels that differ from the page opened at the size (${d.first})`);
    const spacing = await grown.page.evaluate(() => getComputedStyle(LessonNatives.items.filter((i) => i && i.kind === LessonNatives.TEXTBOX)[2].el).letterSpacing);
    equal(spacing, "1.5px", "the gap tag's spacing between letters");
    equal(grown.problems, [], "problems");
    equal(fresh.problems, [], "problems");
    await grown.context.close();
    await fresh.context.close();
  },
};

module.exports = { tests };
