// Loads the lesson's page again and again and sorts the loads by how the gap tag (Text3) looks:
// its pixels on the screen once it shows "0000" by its face, and whether its letters are spaced
// for the stage's present scale. Not a test: a tool for finding a look that only some loads have.
//   node tests/web/gaptag-loads.js PAGE N [--start] [--headful] [--window W,H] [--viewport W,H]
// --start starts Debian's Chromium on the page from its command line, as a teacher would, and
// looks at it through its debugging port (needs a display: tests/run-under-xvfb.sh --screen
// 2400x1800 ...); the window's size is --window's. Otherwise each load is a new playwright
// context of --viewport's size, headless unless --headful (under Xvfb).
"use strict";

const fs = require("fs");
const os = require("os");
const path = require("path");
const { spawn } = require("child_process");
const { chromium } = require("playwright-core");
const { launch, chromiumPath } = require("./browser.js");
const lesson = require("./lesson.js");

const args = process.argv.slice(2);
const file = path.resolve(args[0] || "build-web/web/proportion-lesson.html");
const loads = Number(args[1] || 20);
const option = (name, otherwise) => (args.includes(name) ? args[args.indexOf(name) + 1] : otherwise);
const [viewW, viewH] = option("--viewport", "1536,1031").split(",").map(Number);

// The gap tag once its face shows: its pixels (grey levels inside its edge) and its spacing.
async function look(page) {
  await page.waitForFunction(
    () => {
      const t = globalThis.LessonNatives && LessonNatives.items.filter((i) => i && i.kind === LessonNatives.TEXTBOX)[2];
      return t && t.faceText === "0000" && t.clear;
    },
    null,
    { timeout: 30000 },
  );
  await page.waitForTimeout(300);
  const tag = await page.evaluate(() => {
    const t = LessonNatives.items.filter((i) => i && i.kind === LessonNatives.TEXTBOX)[2];
    const r = t.el.getBoundingClientRect();
    return { rect: [r.left, r.top, r.right, r.bottom], spacing: getComputedStyle(t.el).letterSpacing, scale: LessonStage.scale, ratio: devicePixelRatio };
  });
  const shot = await lesson.screen(page);
  const r = tag.rect.map((v) => Math.round(v * tag.ratio));
  let pixels = "";
  for (let y = r[1] + 4; y < r[3] - 4; y++)
    for (let x = r[0] + 4; x < r[2] - 4; x++) pixels += (shot.rgb[y * shot.width + x] & 0xff).toString(16).padStart(2, "0");
  const spaced = Math.abs(parseFloat(tag.spacing) - tag.scale) < 0.01;
  return { pixels, spacing: tag.spacing, scale: tag.scale.toFixed(4), spaced };
}

// One load in a browser started on the page from its command line.
async function started() {
  const profile = fs.mkdtempSync(path.join(os.tmpdir(), "gaptag-"));
  const flags = ["--no-sandbox", "--no-first-run", "--remote-debugging-port=0", `--user-data-dir=${profile}`];
  flags.push(`--window-size=${option("--window", "1700,1160")}`, "file://" + file);
  // (in a process group of its own, so that its helpers end with it)
  const child = spawn(chromiumPath(), flags, { stdio: ["ignore", "ignore", "pipe"], detached: true });
  const ended = new Promise((r) => child.on("exit", r));
  try {
    const address = await new Promise((resolve, reject) => {
      let said = "";
      child.stderr.on("data", (d) => {
        said += d;
        const m = /DevTools listening on (ws:\S+)/.exec(said);
        if (m) resolve(m[1]);
      });
      setTimeout(() => reject(new Error(`no debugging port: ${said}`)), 20000);
    });
    const browser = await chromium.connectOverCDP(address);
    let page = null;
    for (let i = 0; i < 200 && !page; i++) {
      page = browser.contexts()[0].pages().find((p) => p.url().startsWith("file:"));
      if (!page) await new Promise((r) => setTimeout(r, 50));
    }
    const seen = await look(page);
    await browser.close().catch(() => {});
    return seen;
  } finally {
    process.kill(-child.pid, "SIGTERM");
    await ended;
    await new Promise((r) => setTimeout(r, 500));
    fs.rmSync(profile, { recursive: true, force: true, maxRetries: 10, retryDelay: 200 });
  }
}

async function main() {
  const browser = args.includes("--start") ? null : await launch({ headless: !args.includes("--headful") });
  const looks = new Map();
  for (let i = 0; i < loads; i++) {
    let seen;
    if (browser) {
      const context = await browser.newContext({ viewport: { width: viewW, height: viewH } });
      const page = await context.newPage();
      await page.goto("file://" + file);
      seen = await look(page);
      await context.close();
    } else seen = await started();
    if (!looks.has(seen.pixels)) looks.set(seen.pixels, { count: 0, name: `look ${looks.size + 1}`, spacings: new Set() });
    const l = looks.get(seen.pixels);
    l.count++;
    l.spacings.add(`${seen.spacing} at scale ${seen.scale}${seen.spaced ? "" : " (not the scale's)"}`);
    console.log(`load ${i + 1}: ${l.name}, spacing ${seen.spacing} at scale ${seen.scale}${seen.spaced ? "" : " (not the scale's)"}`);
  }
  if (browser) await browser.close();
  for (const l of looks.values()) console.log(`${l.name}: ${l.count} of ${loads} loads; ${[...l.spacings].join(", ")}`);
}

main().catch((error) => {
  console.error(error);
  process.exit(1);
});
