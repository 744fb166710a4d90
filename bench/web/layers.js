// What the display gets in a frame of the lesson's run of walker B: the composited layers
// Chromium makes of the page (from the DevTools protocol's LayerTree domain, with the reasons
// it gives for each and the element it paints), and how many canvases the page drew on between
// two display frames while the run went on (each canvas drawn on is handed to the display anew).
// The layers are listed as they stand at the middle of the run.
//   tests/run-under-xvfb.sh node bench/web/layers.js WEB_FOLDER [MS]
"use strict";

const path = require("path");
const { launch } = require("../../tests/web/browser.js");
const lesson = require("../../tests/web/lesson.js");
const { timedLesson } = require("./run-web-bench.js");

const folder = path.resolve(process.argv[2] || "build-web/web");
const ms = Number(process.argv[3] || 20);

// In the page: every drawing call on a 2D context notes its canvas; each animation frame
// counts the canvases noted since the last one.
function countCanvases() {
  const drawn = new Set();
  const proto = CanvasRenderingContext2D.prototype;
  for (const name of ["fillRect", "clearRect", "fillText", "strokeText", "stroke", "fill", "drawImage", "putImageData"]) {
    const own = proto[name];
    proto[name] = function (...args) {
      drawn.add(this.canvas);
      return own.apply(this, args);
    };
  }
  globalThis.benchFrames = [];
  const frame = () => {
    if (globalThis.benchPressed !== null && globalThis.benchEnded === null) {
      const names = [...drawn].filter((c) => c.isConnected).map((c) => {
        const owner = c.parentElement;
        return (owner.id || owner.className || owner.tagName) + ":" + [...owner.children].indexOf(c);
      });
      globalThis.benchFrames.push(names.sort().join(" "));
    }
    drawn.clear();
    requestAnimationFrame(frame);
  };
  requestAnimationFrame(frame);
}

// In the page: an element as its place among its ancestors up to the stage, with a few
// characters of its text.
function describe() {
  if (!this.localName) return this.nodeName;
  const name = (e) => e.localName + (e.id ? "#" + e.id : "") + (e.className && typeof e.className === "string" ? "." + e.className.split(" ").join(".") : "");
  const names = [];
  for (let e = this; e && e !== document.body; e = e.parentElement) names.unshift(name(e));
  const text = (this.textContent || this.value || "").trim().slice(0, 12);
  return names.join(" > ") + (text ? ` "${text}"` : "");
}

async function main() {
  const browser = await launch({ headless: !process.env.DISPLAY });
  try {
    const page = await timedLesson(browser, ms, folder);
    await page.evaluate(countCanvases);
    const cdp = await page.context().newCDPSession(page);
    await cdp.send("DOM.getDocument", { depth: 0 });
    let layers = [];
    cdp.on("LayerTree.layerTreeDidChange", (e) => {
      if (e.layers) layers = e.layers;
    });
    await cdp.send("LayerTree.enable");
    await page.mouse.click(...lesson.at.autoB);
    await page.waitForTimeout((301 * ms) / 2);
    const middle = layers;
    await page.waitForFunction(() => globalThis.benchEnded !== null, null, { timeout: 301 * ms * 10 + 30000, polling: 50 });
    console.log(`composited layers at the middle of the run at ${ms} ms: ${middle.length}`);
    for (const l of middle) {
      let reasons = [];
      try {
        reasons = (await cdp.send("LayerTree.compositingReasons", { layerId: l.layerId })).compositingReasonIds || [];
      } catch {
        // (the layer went meanwhile)
      }
      let owner = "";
      if (l.backendNodeId) {
        try {
          const { object } = await cdp.send("DOM.resolveNode", { backendNodeId: l.backendNodeId });
          const { result } = await cdp.send("Runtime.callFunctionOn", { objectId: object.objectId, functionDeclaration: describe.toString(), returnByValue: true });
          owner = result.value;
        } catch {
          owner = "node " + l.backendNodeId;
        }
      }
      // (the layer's corner on the page: its offset, moved by its transform)
      const t = l.transform || [];
      const box = [l.offsetX + (t[12] || 0), l.offsetY + (t[13] || 0), l.width, l.height].map((v) => Math.round(v)).join(",");
      console.log(`${l.layerId}\t${l.drawsContent ? "draws" : "-"}\t${box}\t${owner}\t${reasons.join(" ")}\tpaints ${l.paintCount}`);
    }
    const frames = await page.evaluate(() => globalThis.benchFrames);
    const tally = new Map();
    for (const f of frames) tally.set(f, (tally.get(f) || 0) + 1);
    console.log(`display frames during the run: ${frames.length}; canvases drawn on between two of them:`);
    for (const [k, n] of [...tally].sort((a, b) => b[1] - a[1])) console.log(`${n}\t${k.split(" ").filter(Boolean).length}\t${k}`);
    await page.close();
  } finally {
    await browser.close();
  }
}

main().catch((error) => {
  console.error(error);
  process.exit(1);
});
