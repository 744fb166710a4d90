// The browser tests: the pages of the browser build in Debian's Chromium, opened from a file:
// address and from a server on 127.0.0.1, driven with real mouse and keyboard input (the
// browser's own input events, through the page's own listeners). What a test reads back is
// what the page logged, the state of its elements and the pixels of a screenshot.
//   node tests/web/run-page-tests.js WEB_FOLDER [--group pages|runs|pad|mouse|window|picture|pacing|canvases|faces]
//        [--browser chromium|firefox] [PART_OF_NAME...]
// Without --group every group runs; with names only the tests whose name holds one of them.
// Firefox (Debian's ESR, tests/web/firefox.js) needs node --experimental-websocket.
"use strict";

const path = require("path");
const chromium = require("./browser.js");
const firefox = require("./firefox.js");
const { serve } = require("../../web/serve.js");
const lesson = require("./lesson.js");
const { check, equal } = require("./checks.js");

// The lesson's behaviour, tested once, from the file: address (the tests below open the pages
// from both); each test is given a function that opens the lesson in a new browser context.
// CTest runs each group by itself, side by side with the others.
const lessonGroups = {
  runs: require("./lesson-runs.js").tests,
  pad: require("./lesson-pad.js").tests,
  mouse: require("./lesson-mouse.js").tests,
  window: require("./lesson-window.js").tests,
  picture: require("./lesson-picture.js").tests,
  pacing: require("./lesson-pacing.js").tests,
  canvases: require("./lesson-canvases.js").tests,
  faces: require("./lesson-faces.js").tests,
};

// What Firefox cannot take from these tests, and why.
const notInFirefox = {
  "the lesson: 終了 during a run ends it at once, and the page says how to start again":
    "a tab the test driver opened is one a script may close, so 終了 closes it instead of saying how to start again",
  "the stage fits the window, canvases at device resolution, presses map to design pixels":
    "its input over WebDriver BiDi lands on whole CSS pixels, and this test presses the middles of design pixels at fractional scales",
  "while the faces show, a screen reader still reads each box by its name and its text":
    "the accessibility tree is read through Chromium's own protocol",
};

const folder = path.resolve(process.argv[2] || "build-web/web");

// Opens `name` in a new context of the given size; collects page errors, console errors and any
// request that leaves the page (a single-file page makes none). `ready` tells when the page's
// program has started.
async function open(browser, origin, name, { width = 1024, height = 687, scale = 1 } = {}, ready = null) {
  const context = await browser.newContext({ viewport: { width, height }, deviceScaleFactor: scale });
  const page = await context.newPage();
  const problems = [];
  page.on("pageerror", (error) => problems.push(`page error: ${error.message}`));
  page.on("console", (message) => {
    if (message.type() === "error") problems.push(`console error: ${message.text()}`);
  });
  const url = origin + name;
  page.on("request", (request) => {
    const u = request.url();
    if (u !== url && !u.startsWith("data:")) problems.push(`request for ${u}`);
  });
  await page.goto(url);
  await page.waitForFunction(ready || (() => globalThis.pageLog && globalThis.pageLog[0] === "ready"));
  return { context, page, problems };
}

async function log(page) {
  return page.evaluate(() => globalThis.pageLog.slice(1));
}

async function waitForLog(page, line, timeout = 20000) {
  await page.waitForFunction((l) => globalThis.pageLog.includes(l), line, { timeout });
}

// The middle of an element on the screen, in page pixels.
async function middle(page, selector) {
  const box = await page.locator(selector).boundingBox();
  return [box.x + box.width / 2, box.y + box.height / 2];
}

async function click(page, selector) {
  const [x, y] = await middle(page, selector);
  await page.mouse.click(x, y);
}

const caption = "４.比例と反比例 (by z.Quorin)";

async function openLesson(browser, origin) {
  return open(browser, origin, "proportion-lesson.html", {}, () => document.title.length > 0);
}

const tests = {
  async "the lesson's page: its caption as title, Text1 holding the focus, the initial screen"(browser, origin) {
    const { context, page, problems } = await openLesson(browser, origin);
    equal(await page.title(), caption, "title");
    const focus = await page.evaluate(() => {
      const r = document.activeElement.getBoundingClientRect();
      return [document.activeElement.tagName, r.left <= 145 && r.right >= 145 && r.top <= 72 && r.bottom >= 72];
    });
    equal(focus, ["INPUT", true], "the focus on Text1");
    equal(await lesson.time(page), "0.0", "Text1");
    equal(await lesson.checked(page, "Ａさん"), [false], "Check7 element 0");
    const next = await page.evaluate(() => [...document.querySelectorAll("#stage button")].find((b) => b.textContent === "次").disabled);
    equal(next, true, "次 disabled");
    equal(problems, [], "problems");
    await context.close();
  },

  async "the lesson's run of walker A by the mouse, with the speed typed as 0"(browser, origin) {
    const { context, page, problems } = await openLesson(browser, origin);
    // Walker A's marker stands at the school, nothing at the park yet.
    const park = [295, 56];
    const before = await lesson.pixel(page, ...park);
    await lesson.setSpeed(page, "0");
    await page.mouse.click(...lesson.at.autoA);
    await page.waitForFunction(() => document.querySelectorAll("#stage input[type=text]").length > 0);
    await page.waitForTimeout(300);
    equal(await lesson.time(page), " 10.0", "Text1 after the run");
    equal(await lesson.checked(page, "Ａさん"), [true], "Check7 element 0 after the run");
    const after = await lesson.pixel(page, ...park);
    check(JSON.stringify(before) !== JSON.stringify(after), `walker A's marker is not at the park: ${after}`);
    equal(problems, [], "problems");
    await context.close();
  },

  async "the lesson: a run started during another run's wait runs at once, then the first goes on"(browser, origin) {
    const { context, page, problems } = await openLesson(browser, origin);
    await lesson.setSpeed(page, "5");
    await page.mouse.click(...lesson.at.autoB);
    // Once walker B's run is past its first minute, walker A's run is started inside a wait.
    await page.waitForFunction(() =>
      [...document.querySelectorAll("#stage input[type=text]")].some((e) => /^ ([1-9]|1[0-9])\.[0-9]$/.test(e.value)),
    );
    await page.mouse.click(...lesson.at.autoA);
    // The nested run of walker A ends with its complete graph: Check7 element 0 checked.
    await page.waitForFunction(
      () => [...document.querySelectorAll("#stage label")].some((l) => l.textContent === "Ａさん" && l.firstChild.checked),
      null,
      { timeout: 20000 },
    );
    // Then the run of walker B goes on over the reset time and ends at 30 minutes.
    await page.waitForFunction(
      () => [...document.querySelectorAll("#stage label")].some((l) => l.textContent === "Ｂさん" && l.firstChild.checked),
      null,
      { timeout: 30000 },
    );
    equal(await lesson.time(page), " 30.0", "Text1 at the end of walker B's run");
    equal(problems, [], "problems");
    await context.close();
  },

  async "the lesson: 終了 during a run ends it at once, and the page says how to start again"(browser, origin) {
    const { context, page, problems } = await openLesson(browser, origin);
    await page.mouse.click(...lesson.at.autoB);
    await page.waitForFunction(() =>
      [...document.querySelectorAll("#stage input[type=text]")].some((e) => /^ [1-9]\.[0-9]$/.test(e.value)),
    );
    await page.mouse.click(...lesson.at.end);
    // A page the browser lets close is gone; this one is a tab, which it does not.
    await page.waitForFunction(() => !document.getElementById("stage"), null, { timeout: 5000 });
    const line = await page.evaluate(() => document.body.innerText.trim());
    equal(line, "授業は終わりました。もう一度始めるには、このページを読み込み直してください。", "the page after the end");
    await page.waitForTimeout(300);
    equal(problems, [], "problems");
    await context.close();
  },

  async "the lesson: a stroke on the graph with the mouse draws in the red pen"(browser, origin) {
    const { context, page, problems } = await openLesson(browser, origin);
    const [gx, gy] = lesson.at.gamen;
    const from = [gx + 150, gy + 450];
    const to = [gx + 250, gy + 450];
    equal(await lesson.pixel(page, gx + 200, gy + 450), [255, 255, 255], "the graph before the stroke");
    await page.mouse.move(...from);
    await page.mouse.down();
    await page.mouse.move(...to, { steps: 10 });
    await page.mouse.up();
    await page.waitForTimeout(200);
    const red = await lesson.pixel(page, gx + 200, gy + 450);
    check(red[0] > 200 && red[1] < 80 && red[2] < 80, `no red stroke on the graph: ${red}`);
    equal(problems, [], "problems");
    await context.close();
  },

  async "the page is whole by itself: title, font, nothing fetched"(browser, origin) {
    const { context, page, problems } = await open(browser, origin, "pagecheck.html");
    equal(await page.title(), "pagecheck", "title");
    await page.evaluate(() => document.fonts.ready);
    const faces = await page.evaluate(() => [...document.fonts].map((f) => [f.family.replace(/"/g, ""), f.status]));
    equal(faces, [["LessonGothic", "loaded"]], "font faces");
    // Text in the embedded face differs from the fallback for the captions' characters, and
    // only for those: a character the lesson never shows is not in it.
    const widths = await page.evaluate(() => {
      const c = document.createElement("canvas").getContext("2d");
      const width = (font, text) => {
        c.font = font;
        return c.measureText(text).width;
      };
      return ["Ａさん表示速度", "20", "鬱"].map((t) => [width('16px "LessonGothic", serif', t), width("16px serif", t)]);
    });
    check(widths[0][0] !== widths[0][1], `the captions are not set in the embedded face: ${widths[0]}`);
    check(widths[1][0] !== widths[1][1], `digits are not set in the embedded face: ${widths[1]}`);
    equal(widths[2][0], widths[2][1], "a character outside the lesson's set (fallback)");
    const fontFamily = await page.evaluate(() => getComputedStyle(document.getElementById("runA")).fontFamily);
    check(fontFamily.replace(/"/g, "").startsWith("LessonGothic"), `buttons in ${fontFamily}`);
    equal(problems, [], "problems");
    await context.close();
  },

  async "a run started during another run's wait nests and the first resumes after it"(browser, origin) {
    const { context, page, problems } = await open(browser, origin, "pagecheck.html");
    await click(page, "#runA");
    await waitForLog(page, "A1");
    // The step run A was in when the click on B reached the page: a loaded machine may deliver
    // it several steps after A1 (run A is long enough for that), and B must start in that very
    // wait.
    await page.evaluate(() => {
      const b = document.getElementById("runB");
      b.addEventListener("click", () => (globalThis.clickedIn = globalThis.pageLog[globalThis.pageLog.length - 1]), {
        capture: true,
        once: true,
      });
    });
    await click(page, "#runB");
    await waitForLog(page, "A end");
    const lines = await log(page);
    const clickedIn = await page.evaluate(() => globalThis.clickedIn);
    const b = lines.indexOf("B0");
    check(b > 0, `run B never started: ${lines}`);
    equal(lines.slice(b, b + 4), ["B0", "B1", "B2", "B end"], "run B, whole, inside run A");
    equal(lines.filter((l) => l.startsWith("A")), [...Array(10).keys()].map((i) => `A${i}`).concat("A end"), "run A");
    check(/^A[0-9]$/.test(clickedIn), `the click reached the page in step ${clickedIn}, not in a wait of run A`);
    equal(lines[b - 1], clickedIn, `the step run B started in (clicked in ${clickedIn}): ${lines}`);
    equal(problems, [], "problems");
    await context.close();
  },

  async "the text box has the focus, takes typing, and Tab and Return reach the buttons"(browser, origin) {
    const { context, page, problems } = await open(browser, origin, "pagecheck.html");
    equal(await page.evaluate(() => document.activeElement.id), "text", "focus at start");
    await page.keyboard.press("End");
    await page.keyboard.press("Backspace");
    await page.keyboard.press("Backspace");
    await page.keyboard.type("35");
    for (const id of ["runA", "runB", "read"]) {
      await page.keyboard.press("Tab");
      equal(await page.evaluate(() => document.activeElement.id), id, "Tab order");
    }
    await page.keyboard.press("Enter");
    await waitForLog(page, "text 35");
    equal(await log(page), ["text 35"], "log");
    equal(problems, [], "problems");
    await context.close();
  },

  async "the stage fits the window, canvases at device resolution, presses map to design pixels"(browser, origin) {
    const windows = [
      { width: 1024, height: 687, scale: 1 },
      { width: 1536, height: 1031, scale: 1 },
      { width: 1300, height: 700, scale: 2 },
      { width: 800, height: 600, scale: 1 },
      { width: 1111, height: 900, scale: 1.25 },
      { width: 1024, height: 687, scale: 2 },
      { width: 2048, height: 1374, scale: 1 },
    ];
    const points = [
      [0, 0],
      [100, 200],
      [564, 668],
      [281, 333],
    ];
    for (const w of windows) {
      const what = `${w.width}x${w.height} at ${w.scale}`;
      const { context, page, problems } = await open(browser, origin, "pagecheck.html", w);
      const s = Math.min(w.width / 1024, w.height / 687);
      const stage = await page.evaluate(() => [LessonStage.scale, LessonStage.left, LessonStage.top]);
      check(Math.abs(stage[0] - s) < 1e-12, `${what}: scale ${stage[0]}, expected ${s}`);
      if (w.width >= 1024 && w.height >= 687) check(stage[0] >= 1, `${what}: scale below 1`);
      const box = await page.locator("#stage").boundingBox();
      // (to within the browser's layout unit, 1/64 of a CSS pixel)
      const layoutUnit = 1 / 64 + 1e-6;
      check(
        Math.abs(box.width - 1024 * s) <= layoutUnit && Math.abs(box.height - 687 * s) <= layoutUnit,
        `${what}: stage ${box.width}x${box.height}`,
      );
      check(Math.abs(box.x - (w.width - box.width) / 2) <= 0.5 / w.scale + layoutUnit, `${what}: not centred across`);
      check(Math.abs(box.y - (w.height - box.height) / 2) <= 0.5 / w.scale + layoutUnit, `${what}: not centred down`);
      const backing = await page.evaluate(() => [pad.width, pad.height]);
      // Its edges on the device pixels nearest to design x 450 and 1015, y 10 and 679.
      const k = s * w.scale;
      const edges = (from, size) => Math.round((from + size) * k) - Math.round(from * k);
      equal(backing, [edges(450, 565), edges(10, 669)], `${what}: canvas backing store`);
      // The canvas covers its store's pixels on the screen.
      const shown = await page.locator("#pad").boundingBox();
      const unit = w.scale * layoutUnit;
      check(
        Math.abs(shown.width * w.scale - backing[0]) <= unit && Math.abs(shown.height * w.scale - backing[1]) <= unit,
        `${what}: canvas shown at ${shown.width * w.scale}x${shown.height * w.scale} device pixels`,
      );
      check(Math.abs(shown.x * w.scale - Math.round(shown.x * w.scale)) <= unit, `${what}: canvas between device pixels`);

      for (const [px, py] of points) {
        // The middle of design pixel (px, py) of the drawing area on the page.
        const x = stage[1] + (450 + px + 0.5) * s;
        const y = stage[2] + (10 + py + 0.5) * s;
        await page.mouse.click(x, y);
        await waitForLog(page, `down 0 ${px} ${py}`, 5000).catch(async () => {
          throw new Error(`${what}: press at design (${px}, ${py}) logged ${JSON.stringify(await log(page))}`);
        });
      }
      // The marks on the screen: each press's pixel is black, one four design pixels off white.
      // Where a design pixel is a whole number of device pixels, the 3 x 3 square is sharp:
      // black right up to its edges, white right beyond them, nothing blurred in between.
      const ox = stage[1] * w.scale;
      const oy = stage[2] * w.scale;
      // At a fractional scale the area's last row or column may lie partly beyond its edge
      // (or the canvas's, rounded to a device pixel): only device pixels wholly inside count.
      const inside = (v, from, size) => {
        const p = Math.floor((v + 0.5) * k);
        const first = Math.max(from * k, Math.round(from * k));
        const last = Math.min((from + size) * k, Math.round((from + size) * k));
        return p >= first && p + 1 <= last;
      };
      const samples = [];
      for (const [px, py] of points) {
        if (!inside(450 + px, 450, 565) || !inside(10 + py, 10, 669)) continue;
        const mid = (dx, dy) => [ox + (450 + px + dx + 0.5) * k, oy + (10 + py + dy + 0.5) * k];
        samples.push({ at: mid(0, 0), rgb: [0, 0, 0], what: `the mark at (${px}, ${py})` });
        samples.push({ at: mid(px < 300 ? 4 : -4, 0), rgb: [255, 255, 255], what: `beside the mark at (${px}, ${py})` });
        const sharp = Number.isInteger(k) && px > 1 && py > 1 && px < 563 && py < 667;
        if (sharp) {
          const left = ox + (450 + px - 1) * k;
          const right = ox + (450 + px + 2) * k;
          const y = oy + (10 + py + 0.5) * k;
          samples.push({ at: [left, y], rgb: [0, 0, 0], what: `the mark's left column at (${px}, ${py})` });
          samples.push({ at: [left - 1, y], rgb: [255, 255, 255], what: `left of the mark at (${px}, ${py})` });
          samples.push({ at: [right - 1, y], rgb: [0, 0, 0], what: `the mark's right column at (${px}, ${py})` });
          samples.push({ at: [right, y], rgb: [255, 255, 255], what: `right of the mark at (${px}, ${py})` });
        }
      }
      const shot = await page.screenshot({ type: "png" });
      const pixels = await page.evaluate(
        async ({ png, at }) => {
          const image = await createImageBitmap(new Blob([Uint8Array.from(atob(png), (c) => c.charCodeAt(0))]));
          const c = new OffscreenCanvas(image.width, image.height).getContext("2d");
          c.drawImage(image, 0, 0);
          return at.map(([x, y]) => Array.from(c.getImageData(Math.floor(x), Math.floor(y), 1, 1).data.slice(0, 3)));
        },
        { png: shot.toString("base64"), at: samples.map((sample) => sample.at) },
      );
      samples.forEach((sample, i) => equal(pixels[i], sample.rgb, `${what}: ${sample.what} on the screen`));
      equal(problems, [], `${what}: problems`);
      await context.close();
    }
  },
};

async function main() {
  const { server, url } = await serve(folder);
  const origins = { file: "file://" + folder + "/", server: url };
  const args = process.argv.slice(3);
  const g = args.indexOf("--group");
  const group = g >= 0 ? args.splice(g, 2)[1] : null;
  const b = args.indexOf("--browser");
  const browserName = b >= 0 ? args.splice(b, 2)[1] : "chromium";
  const browser = await (browserName === "firefox" ? firefox : chromium).launch();
  const only = args;
  const wanted = (name) => only.length === 0 || only.some((part) => name.includes(part));
  let failed = 0;
  let passed = 0;
  const run = async (where, name, test) => {
    if (!wanted(name)) return;
    if (browserName === "firefox" && notInFirefox[name]) {
      console.log(`skip ${where}: ${name} (in Firefox ${notInFirefox[name]})`);
      return;
    }
    const started = Date.now();
    try {
      await test();
      passed++;
      console.log(`ok   ${where}: ${name} (${Date.now() - started} ms)`);
    } catch (error) {
      failed++;
      console.log(`FAIL ${where}: ${name}\n     ${error.stack || error}`);
    }
  };
  try {
    if (!group || group === "pages") {
      for (const [where, origin] of Object.entries(origins)) {
        for (const [name, test] of Object.entries(tests)) await run(where, name, () => test(browser, origin));
      }
    }
    const openLessonFile = (size) => open(browser, origins.file, "proportion-lesson.html", size, () => document.title.length > 0);
    for (const [name, lessonTests] of Object.entries(lessonGroups)) {
      if (group && group !== name) continue;
      for (const [name, test] of Object.entries(lessonTests)) await run("file", name, () => test(openLessonFile, browser, origins));
    }
  } finally {
    await browser.close();
    server.close();
  }
  console.log(`${passed} passed, ${failed} failed (${browserName === "firefox" ? "Firefox" : "Chromium"} ${browser.version()})`);
  process.exit(failed === 0 && passed > 0 ? 0 : 1);
}

main().catch((error) => {
  console.error(error);
  process.exit(1);
});
