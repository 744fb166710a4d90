// What a canvas that changes in every frame costs Chromium, apart from the lesson: small pages
// that each run 301 steps of 20 ms (a plain setTimeout, as bench/web/minimal.html), every step
// repainting a little of a canvas as the lesson repaints a part (a clip, the part cleared and
// filled, a disc of forty rows), and nothing else. They differ in one thing each:
//   small    a 200 x 100 canvas
//   big      a canvas of the whole window (1024 x 687), the same little repainted
//   two      two small canvases, each repainted
//   far      the big canvas with a second part repainted in the same step at the far corner
//   opaque   as far, on a canvas without transparency (filled with the window's colour)
// Processor time a run by process and thread (as bench/web/thread-times.js reads it), medians of
// the rounds taken in turns: the renderer's main thread, its compositor, the GPU process's viz
// thread, and all of the browser's processes.
//   tests/run-under-xvfb.sh node bench/web/canvas-costs.js [ROUNDS]
"use strict";

const fs = require("fs");
const os = require("os");
const path = require("path");
const { launch } = require("../../tests/web/browser.js");
const { median } = require("./run-web-bench.js");
const { account } = require("./thread-times.js");

const rounds = Number(process.argv[2] || 3);

// One part of a canvas repainted as the lesson repaints it, at (x, y).
const part = `
function part(c, x, y, rgb) {
  c.save();
  c.beginPath();
  c.rect(x, y, 40, 40);
  c.clip();
  c.clearRect(x, y, 40, 40);
  c.fillStyle = "#808080";
  c.fillRect(x, y, 40, 40);
  c.fillStyle = rgb;
  for (let r = 0; r < 40; r++) {
    const half = Math.round(Math.sqrt(400 - (r - 19.5) * (r - 19.5)));
    c.fillRect(x + 20 - half, y + r, 2 * half, 1);
  }
  c.restore();
}`;

// [canvases (width, height, left), options of their contexts, what a step repaints]
const pages = {
  small: [[[200, 100, 0]], {}, "part(cs[0], step % 150, 10, rgb);"],
  big: [[[1024, 687, 0]], {}, "part(cs[0], step % 150, 10, rgb);"],
  two: [
    [
      [200, 100, 0],
      [200, 100, 600],
    ],
    {},
    "for (const c of cs) part(c, step % 150, 10, rgb);",
  ],
  far: [[[1024, 687, 0]], {}, "part(cs[0], step % 150, 10, rgb); part(cs[0], 800 + (step % 150), 600, rgb);"],
  opaque: [[[1024, 687, 0]], { alpha: false }, "part(cs[0], step % 150, 10, rgb); part(cs[0], 800 + (step % 150), 600, rgb);"],
};

function page([canvases, options, step]) {
  const elements = canvases.map(([w, h, left]) => `<canvas width="${w}" height="${h}" style="position:absolute;left:${left}px;top:0"></canvas>`).join("");
  return `<!DOCTYPE html>
<html><head><meta charset="utf-8"><title>canvas costs</title></head>
<body style="margin:0;background:#C0FFC0">${elements}
<script>
"use strict";
${part}
const cs = [...document.querySelectorAll("canvas")].map((e) => e.getContext("2d", ${JSON.stringify(options)}));
for (const c of cs) {
  c.fillStyle = "#C0FFC0";
  if (${options.alpha === false}) c.fillRect(0, 0, c.canvas.width, c.canvas.height);
}
let step = 0;
function next() {
  if (step === 301) {
    globalThis.benchResult = true;
    return;
  }
  const rgb = step % 2 ? "#FF0000" : "#0000FF";
  ${step}
  step++;
  setTimeout(next, 20);
}
document.addEventListener("pointerdown", next);
globalThis.benchReady = true;
</script></body></html>`;
}

async function run(browser, file) {
  const p = await browser.newPage({ viewport: { width: 1024, height: 687 } });
  await p.goto(`file://${file}`);
  await p.waitForFunction(() => globalThis.benchReady === true);
  const ended = (async () => {
    await p.mouse.click(50, 50);
    await p.waitForFunction(() => globalThis.benchResult === true, null, { timeout: 60000, polling: 100 });
  })();
  const sums = await account(ended);
  await p.close();
  return sums;
}

async function main() {
  const dir = fs.mkdtempSync(path.join(os.tmpdir(), "canvas-costs-"));
  const files = {};
  for (const [name, layout] of Object.entries(pages)) {
    files[name] = path.join(dir, `${name}.html`);
    fs.writeFileSync(files[name], page(layout));
  }
  const browser = await launch({ headless: !process.env.DISPLAY });
  try {
    const got = {};
    for (const name of Object.keys(pages)) got[name] = [];
    for (let i = 0; i < rounds; i++) for (const name of Object.keys(pages)) got[name].push(await run(browser, files[name]));
    const threads = [
      ["renderer\tchromium", "renderer main"],
      ["renderer\tCompositor", "renderer compositor"],
      ["gpu-process\tVizCompositorTh", "viz"],
    ];
    console.log(`ms of processor time a run (20 ms x 301 steps; medians of ${rounds})`);
    console.log(["page", ...threads.map((t) => t[1]), "all"].join("\t"));
    for (const name of Object.keys(pages)) {
      const cells = threads.map(([key]) => median(got[name].map((s) => s.get(key) || 0)).toFixed(0));
      const all = median(got[name].map((s) => [...s.values()].reduce((a, b) => a + b, 0)));
      console.log([name, ...cells, all.toFixed(0)].join("\t"));
    }
  } finally {
    await browser.close();
    fs.rmSync(dir, { recursive: true, force: true });
  }
}

main().catch((error) => {
  console.error(error);
  process.exit(1);
});
