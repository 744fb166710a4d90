// Where the browser's processor time goes during the lesson's 20-ms run of walker B and during
// the minimal page's 301 steps of 20 ms: every thread of every process of the browser's tree,
// read from /proc/PID/task/TID/stat just before the click that starts the run and again at its
// end (and every 100 ms between, so that a thread that ends meanwhile still counts), summed by
// the kind of process (browser, renderer, gpu-process, utility) and the thread's name, in ms of
// processor time a run; medians of the rounds, taken in turns.
//   tests/run-under-xvfb.sh node bench/web/thread-times.js WEB_FOLDER [ROUNDS] [MS]
"use strict";

const fs = require("fs");
const path = require("path");
const { spawnSync } = require("child_process");
const { launch } = require("../../tests/web/browser.js");
const lesson = require("../../tests/web/lesson.js");
const { median, timedLesson } = require("./run-web-bench.js");

const folder = path.resolve(process.argv[2] || "build-web/web");
const rounds = Number(process.argv[3] || 3);
const ms = Number(process.argv[4] || 20);
const tick = Number(spawnSync("getconf", ["CLK_TCK"]).stdout.toString().trim()) || 100;

function read(file) {
  try {
    return fs.readFileSync(file, "utf8");
  } catch {
    return null; // ended meanwhile
  }
}

// The fields of a stat line after the command's closing bracket, and the command itself.
function stat(text) {
  const close = text.lastIndexOf(")");
  return { comm: text.slice(text.indexOf("(") + 1, close), fields: text.slice(close + 2).split(" ") };
}

// Every thread of the browser's tree now: "kind/thread name/tid" -> ms of processor time so far.
function threads() {
  const parent = new Map();
  for (const name of fs.readdirSync("/proc")) {
    if (!/^[0-9]+$/.test(name)) continue;
    const s = read(`/proc/${name}/stat`);
    if (s) parent.set(Number(name), Number(stat(s).fields[1]));
  }
  const out = new Map();
  for (const pid of parent.keys()) {
    let ours = false;
    for (let p = parent.get(pid); p !== undefined && p > 1; p = parent.get(p)) {
      if (p === process.pid) {
        ours = true;
        break;
      }
    }
    if (!ours) continue;
    const cmdline = read(`/proc/${pid}/cmdline`) || "";
    const type = /--type=([a-z-]+)/.exec(cmdline);
    let kind = type ? type[1] : "browser";
    if (kind === "utility") {
      const sub = /--utility-sub-type=([A-Za-z.]+)/.exec(cmdline);
      if (sub) kind += " " + sub[1].split(".").slice(-2).join(".");
    }
    let tasks;
    try {
      tasks = fs.readdirSync(`/proc/${pid}/task`);
    } catch {
      continue;
    }
    for (const tid of tasks) {
      const s = read(`/proc/${pid}/task/${tid}/stat`);
      if (!s) continue;
      const { comm, fields } = stat(s);
      out.set(`${kind}\t${comm}\t${pid}/${tid}`, ((Number(fields[11]) + Number(fields[12])) * 1000) / tick);
    }
  }
  return out;
}

// Samples the tree until `done` resolves: per "kind\tthread" the ms each thread used meanwhile.
async function account(done) {
  const first = threads();
  const last = new Map(first);
  let finished = false;
  done.then(() => (finished = true));
  while (!finished) {
    await new Promise((r) => setTimeout(r, 100));
    for (const [key, t] of threads()) last.set(key, t);
  }
  for (const [key, t] of threads()) last.set(key, t);
  const sums = new Map();
  for (const [key, t] of last) {
    const used = t - (first.get(key) || 0);
    const name = key.split("\t").slice(0, 2).join("\t");
    sums.set(name, (sums.get(name) || 0) + used);
  }
  return sums;
}

async function lessonRun(browser) {
  const page = await timedLesson(browser, ms, folder);
  const ended = (async () => {
    await page.mouse.click(...lesson.at.autoB);
    await page.waitForFunction(() => globalThis.benchEnded !== null, null, { timeout: 301 * ms * 10 + 30000, polling: 20 });
  })();
  const sums = await account(ended);
  await page.close();
  return sums;
}

async function minimalRun(browser) {
  const page = await browser.newPage({ viewport: { width: 1024, height: 687 } });
  await page.goto(`file://${folder}/minimal.html?ms=${ms}&steps=301`);
  await page.waitForFunction(() => globalThis.benchReady !== undefined);
  const ended = (async () => {
    await page.mouse.click(50, 50);
    await page.waitForFunction(() => globalThis.benchResult !== undefined, null, { timeout: 301 * ms * 10 + 30000, polling: 100 });
  })();
  const sums = await account(ended);
  await page.close();
  return sums;
}

async function main() {
  const browser = await launch({ headless: !process.env.DISPLAY });
  try {
    const got = { lesson: [], minimal: [] };
    for (let i = 0; i < rounds; i++) {
      got.lesson.push(await lessonRun(browser));
      got.minimal.push(await minimalRun(browser));
    }
    const names = new Set();
    for (const list of Object.values(got)) for (const s of list) for (const k of s.keys()) names.add(k);
    const med = (list, k) => median(list.map((s) => s.get(k) || 0));
    const rows = [...names].map((k) => [k, med(got.lesson, k), med(got.minimal, k)]).filter((r) => r[1] >= 5 || r[2] >= 5);
    rows.sort((a, b) => b[1] - a[1]);
    const total = (list) => median(list.map((s) => [...s.values()].reduce((a, b) => a + b, 0)));
    console.log(`ms of processor time a run (${ms} ms x 301 steps; medians of ${rounds}), threads of 5 ms or more`);
    console.log("process\tthread\tlesson\tminimal\tdifference");
    for (const [k, a, b] of rows) console.log(`${k}\t${a.toFixed(0)}\t${b.toFixed(0)}\t${(a - b).toFixed(0)}`);
    const a = total(got.lesson);
    const b = total(got.minimal);
    console.log(`all\t\t${a.toFixed(0)}\t${b.toFixed(0)}\t${(a - b).toFixed(0)}\t(${(a / b).toFixed(2)}x)`);
  } finally {
    await browser.close();
  }
}

// (bench/web/canvas-costs.js samples its pages' threads the same way)
module.exports = { account };

if (require.main === module) {
  main().catch((error) => {
    console.error(error);
    process.exit(1);
  });
}
