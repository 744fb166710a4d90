// The lesson's own page in Chromium, driven with the real mouse and keyboard at the design
// positions of its controls (the page is opened at 1024 x 687, where the stage has scale 1).
"use strict";

// Design positions (window pixels) of the controls the tests press, from the layout.
const at = {
  text1: [145, 72],
  autoA: [195, 458],
  autoB: [195, 538],
  speed: [982, 612],
  end: [962, 650],
  gamen: [450, 10],
};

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

async function checked(page, caption) {
  return page.evaluate(
    (c) => [...document.querySelectorAll("#stage label")].filter((l) => l.textContent === c).map((l) => l.firstChild.checked),
    caption,
  );
}

async function pixel(page, x, y) {
  const shot = await page.screenshot({ type: "png", clip: { x, y, width: 1, height: 1 } });
  return page.evaluate(async (png) => {
    const image = await createImageBitmap(new Blob([Uint8Array.from(atob(png), (c) => c.charCodeAt(0))]));
    const c = new OffscreenCanvas(1, 1).getContext("2d");
    c.drawImage(image, 0, 0);
    return Array.from(c.getImageData(0, 0, 1, 1).data.slice(0, 3));
  }, shot.toString("base64"));
}

async function setSpeed(page, text) {
  await page.mouse.click(...at.speed);
  await page.keyboard.press("Control+A");
  await page.keyboard.type(text);
}

module.exports = { at, texts, time, checked, pixel, setSpeed };
