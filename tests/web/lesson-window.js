// The lesson's page at another scale, and in a Chromium app window of its own.
"use strict";

const { spawn } = require("child_process");
const fs = require("fs");
const os = require("os");
const path = require("path");
const { chromium } = require("playwright-core");
const { chromiumPath } = require("./browser.js");
const lesson = require("./lesson.js");
const { check, equal } = require("./checks.js");

// Chromium started by hand with the lesson as an app window (--app=), which playwright's own
// launch cannot do; the test reaches it through the DevTools port Chromium names on stderr.
function startAppWindow(url) {
  const profile = fs.mkdtempSync(path.join(os.tmpdir(), "lesson-app-"));
  const args = [
    "--disable-gpu",
    "--disable-quic",
    "--no-first-run",
    "--no-default-browser-check",
    "--disable-background-networking",
    "--disable-component-update",
    "--disable-sync",
    `--user-data-dir=${profile}`,
    "--remote-debugging-port=0",
    "--window-size=1100,800",
    `--app=${url}`,
  ];
  if (typeof process.getuid === "function" && process.getuid() === 0) args.push("--no-sandbox");
  const child = spawn(chromiumPath(), args, { stdio: ["ignore", "ignore", "pipe"] });
  const exited = new Promise((resolve) => child.on("exit", (code, signal) => resolve({ code, signal })));
  const endpoint = new Promise((resolve, reject) => {
    let seen = "";
    child.stderr.on("data", (chunk) => {
      seen += chunk;
      const m = /DevTools listening on (ws:\/\/\S+)/.exec(seen);
      if (m) resolve(m[1]);
    });
    exited.then(() => reject(new Error(`chromium ended before it listened: ${seen}`)));
  });
  const cleanup = () => {
    if (child.exitCode === null && child.signalCode === null) child.kill("SIGKILL");
    fs.rmSync(profile, { recursive: true, force: true });
  };
  return { endpoint, exited, cleanup };
}

const tests = {
  async "at scale 1.5 a click lands on the same control and a stroke on the same design pixels"(open) {
    const { context, page, problems } = await open({ width: 1536, height: 1031, scale: 1 });
    const s = await page.evaluate(() => LessonStage.scale);
    equal(s, 1.5, "the stage's scale");
    const [left, top] = await page.evaluate(() => [LessonStage.left, LessonStage.top]);
    const on = ([x, y]) => [left + x * s, top + y * s];
    // Check5 (checked at start) cleared by a click at its design middle.
    await page.mouse.click(...on(lesson.at.check5));
    const check5 = await page.evaluate(([x, y]) => document.elementFromPoint(x, y).closest("label").firstChild.checked, on(lesson.at.check5));
    equal(check5, false, "Check5 after the click");
    // The speed typed into the speed box, a run of walker A by its button.
    await page.mouse.click(...on(lesson.at.speed));
    await page.keyboard.press("Control+A");
    await page.keyboard.type("0");
    await page.mouse.click(...on(lesson.at.autoA));
    await page.waitForFunction(
      ([x, y]) => document.elementFromPoint(x, y).value === " 10.0",
      on(lesson.at.text1),
      { timeout: 10000 },
    );
    equal(await lesson.completeGraphs(page), [false, false, false], "Check7 after the run with Check5 clear");
    // A stroke in the pen of the start (red, gamen's design width of 2 px) through the middles
    // of design pixels of gamen's row 450: design rows 449 and 450, each 1.5 device pixels.
    await page.mouse.move(...on(lesson.inGamen(150.5, 450.5)));
    await page.mouse.down();
    await page.mouse.move(...on(lesson.inGamen(250.5, 450.5)), { steps: 10 });
    await page.mouse.up();
    await page.waitForTimeout(100);
    const rows = [447.5, 448.5, 449.5, 450.5, 451.5, 452.5];
    const shown = await lesson.screenshotPixels(
      page,
      rows.map((y) => on(lesson.inGamen(200.5, y))),
    );
    const red = [255, 0, 0];
    const white = [255, 255, 255];
    equal(shown, [white, white, red, red, white, white], "design rows 447 to 452 at the stroke");
    equal(problems, [], "problems");
    await context.close();
  },

  async "終了 in a Chromium app window closes it, and Chromium ends with status 0"(open, browser, origins) {
    // Its own browser, under the display of the test (an app window is a real window).
    if (!process.env.DISPLAY) throw new Error("no DISPLAY for the app window");
    const app = startAppWindow(origins.file + "proportion-lesson.html");
    try {
      const cdp = await chromium.connectOverCDP(await app.endpoint);
      let page = null;
      for (let tries = 0; !page && tries < 100; tries++) {
        page = cdp.contexts().flatMap((c) => c.pages()).find((p) => p.url().endsWith("proportion-lesson.html")) || null;
        if (!page) await new Promise((r) => setTimeout(r, 50));
      }
      check(page, "no app window with the lesson");
      await page.waitForFunction(() => document.title.length > 0 && document.getElementById("stage").style.visibility === "visible");
      const [left, top, s] = await page.evaluate(() => [LessonStage.left, LessonStage.top, LessonStage.scale]);
      await page.mouse.click(...lesson.at.autoB.map((v, i) => (i ? top : left) + v * s));
      await page.mouse.click(...lesson.at.end.map((v, i) => (i ? top : left) + v * s));
      const ended = await Promise.race([app.exited, new Promise((r) => setTimeout(() => r("still running"), 10000))]);
      equal(ended, { code: 0, signal: null }, "Chromium's end");
    } finally {
      app.cleanup();
    }
  },
};

module.exports = { tests };
