// The lesson's own page in Chromium, driven with the real mouse and keyboard at the design
// positions of its controls (the page is opened at 1024 x 687, where the stage has scale 1).
"use strict";

// Design positions (window pixels) of the controls the tests press, from the layout: the
// middle of each control.
const at = {
  text1: [145, 72],
  reset: [68, 152],
  check5: [112, 280],
  manualA: [72, 456],
  next: [88, 636],
  autoA: [195, 458],
  autoB: [195, 538],
  // the speed box's field, left of the arrow that opens its list (as on the desktop)
  speed: [972, 612],
  end: [962, 650],
  cls: [970, 230],
  gamen: [450, 10],
};

// The pens in gamen, by their element of Option1: the middle of each option button.
const penBoxes = {
  0: [528, 112, 41],
  1: [480, 136, 41],
  2: [528, 136, 41],
  3: [480, 184, 65],
  4: [528, 8, 41],
  5: [480, 32, 41],
  6: [528, 32, 41],
  7: [480, 80, 65],
  8: [480, 160, 41],
  9: [528, 160, 41],
  10: [480, 56, 41],
  11: [528, 56, 41],
};
function pen(element) {
  const [x, y, w] = penBoxes[element];
  return [450 + x + w / 2, 10 + y + 8];
}

// Window pixels of a point in gamen's client area.
function inGamen(x, y) {
  return [at.gamen[0] + x, at.gamen[1] + y];
}

// The elapsed time as a run step shows it at t tenths of a minute (the reset shows "0.0",
// without the blank).
function timeText(t) {
  return t === 0 ? " 0.0" : t < 10 ? `0.${t}` : ` ${Math.floor(t / 10)}.${t % 10}`;
}

async function texts(page) {
  // Text1, Text2, Text3 and the speed box, in the order the layer creates them.
  return page.evaluate(() => [...document.querySelectorAll("#stage input[type=text]")].map((e) => e.value));
}

async function time(page) {
  return page.evaluate(() => {
    const boxes = [...document.querySelectorAll("#stage input[type=text]")];
    const text1 = boxes.find((e) => {
      const r = e.getBoundingClientRect();
      return r.left <= 145 && r.right >= 145 && r.top <= 72 && r.bottom >= 72;
    });
    return text1 ? text1.value : null;
  });
}

// The text of the text box (or the speed box) at a window point.
async function valueAt(page, [x, y]) {
  return page.evaluate(([x, y]) => document.elementFromPoint(x, y).value, [x, y]);
}

async function checked(page, caption) {
  return page.evaluate(
    (c) => [...document.querySelectorAll("#stage label")].filter((l) => l.textContent === c).map((l) => l.firstChild.checked),
    caption,
  );
}

// The three complete-graph boxes, Check7 elements 0 to 2.
async function completeGraphs(page) {
  return page.evaluate(() =>
    ["Ａさん", "Ｂさん", "Ｃさん"].map((c) =>
      [...document.querySelectorAll("#stage label")].some((l) => l.textContent === c && l.firstChild.checked),
    ),
  );
}

async function nextEnabled(page) {
  return page.evaluate(() => !document.elementFromPoint(88, 636).closest("button").disabled);
}

// Every text the program gives Text1 from now on, in order, collected in the page as the layer
// hands it over (the run's steps come faster than the screen shows them); the layer passes on
// only texts that differ from the one shown.
async function recordTime(page) {
  await page.evaluate(() => {
    const text1 = document.elementFromPoint(145, 72);
    const set = LessonNatives.setText;
    globalThis.timeLog = [];
    LessonNatives.setText = function (id, text) {
      if (LessonNatives.items[id].el === text1) globalThis.timeLog.push(text);
      return set.apply(this, arguments);
    };
  });
}

async function recorded(page) {
  return page.evaluate(() => globalThis.timeLog.filter((t, i, all) => i === 0 || t !== all[i - 1]));
}

// Waits until Text1 has been given `text` `count` times since the recording began.
async function waitForTime(page, text, { count = 1, timeout = 30000 } = {}) {
  await page.waitForFunction(({ text, count }) => globalThis.timeLog.filter((t) => t === text).length >= count, { text, count }, { timeout });
}

async function screenshotPixels(page, points) {
  const shot = await page.screenshot({ type: "png" });
  return page.evaluate(
    async ({ png, points }) => {
      const image = await createImageBitmap(new Blob([Uint8Array.from(atob(png), (c) => c.charCodeAt(0))]));
      const c = new OffscreenCanvas(image.width, image.height).getContext("2d");
      c.drawImage(image, 0, 0);
      const all = c.getImageData(0, 0, image.width, image.height).data;
      return points.map(([x, y]) => {
        const i = (Math.floor(y) * image.width + Math.floor(x)) * 4;
        return [all[i], all[i + 1], all[i + 2]];
      });
    },
    { png: shot.toString("base64"), points },
  );
}

async function pixel(page, x, y) {
  return (await screenshotPixels(page, [[x, y]]))[0];
}

// Reads with `read` until `shows` holds for what was read, at most `timeout` ms, and returns the
// last reading: what the page shows once it has handled the input and painted, however long a
// busy machine makes that take. The caller still checks what it got.
async function readWhen(page, read, shows, { timeout = 10000 } = {}) {
  const until = Date.now() + timeout;
  let value = await read();
  while (!shows(value) && Date.now() < until) {
    await page.waitForTimeout(20);
    value = await read();
  }
  return value;
}

// The screenshot's pixels as 0xRRGGBB numbers with its size, and the stage's corner and scale.
async function screen(page) {
  const shot = await page.screenshot({ type: "png" });
  const got = await page.evaluate(
    async (png) => {
      const image = await createImageBitmap(new Blob([Uint8Array.from(atob(png), (c) => c.charCodeAt(0))]));
      const c = new OffscreenCanvas(image.width, image.height).getContext("2d");
      c.drawImage(image, 0, 0);
      const data = c.getImageData(0, 0, image.width, image.height).data;
      // (handed over as text: a long array of numbers crosses far more slowly)
      let text = "";
      for (let i = 0; i < data.length; i += 0x8000) text += String.fromCharCode.apply(null, data.subarray(i, i + 0x8000));
      return { width: image.width, height: image.height, rgba: btoa(text), left: LessonStage.left, top: LessonStage.top, scale: LessonStage.scale };
    },
    shot.toString("base64"),
  );
  const bytes = Buffer.from(got.rgba, "base64");
  const rgb = new Uint32Array(got.width * got.height);
  for (let i = 0; i < rgb.length; i++) rgb[i] = (bytes[4 * i] << 16) | (bytes[4 * i + 1] << 8) | bytes[4 * i + 2];
  return { ...got, rgba: undefined, rgb };
}

async function setSpeed(page, text) {
  await page.mouse.click(...at.speed);
  await page.keyboard.press("Control+A");
  await page.keyboard.type(text);
}

module.exports = {
  at,
  pen,
  inGamen,
  timeText,
  texts,
  time,
  valueAt,
  checked,
  completeGraphs,
  nextEnabled,
  recordTime,
  recorded,
  waitForTime,
  screenshotPixels,
  pixel,
  readWhen,
  screen,
  setSpeed,
};
