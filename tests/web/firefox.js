// Debian's Firefox ESR for the browser tests, driven over WebDriver BiDi with node's own
// WebSocket (node --experimental-websocket). playwright-core's Firefox over BiDi asks for
// commands this ESR does not have yet, so the little the tests use of a page is spoken here:
// open a page at a size and scale, evaluate a function in it, wait for one to hold, a
// screenshot, and real mouse and keyboard input through input.performActions.
"use strict";

const { spawn } = require("child_process");
const fs = require("fs");
const os = require("os");
const path = require("path");

function firefoxPath() {
  return process.env.LESSON_FIREFOX || "/usr/bin/firefox-esr";
}

// The keys the tests press, as WebDriver names them.
const keyValues = {
  Enter: "\uE007",
  Tab: "\uE004",
  Backspace: "\uE003",
  Delete: "\uE017",
  End: "\uE010",
  Home: "\uE011",
  PageDown: "\uE00F",
  PageUp: "\uE00E",
  ArrowLeft: "\uE012",
  ArrowUp: "\uE013",
  ArrowRight: "\uE014",
  ArrowDown: "\uE015",
  Escape: "\uE00C",
  Space: " ",
  Shift: "\uE008",
  Control: "\uE009",
  Alt: "\uE00A",
};
const keyValue = (name) => keyValues[name] || name;

class Session {
  constructor(socket) {
    this.socket = socket;
    this.next = 1;
    this.waiting = new Map();
    this.listeners = [];
    socket.addEventListener("message", (event) => {
      const message = JSON.parse(event.data);
      if (message.id !== undefined && this.waiting.has(message.id)) {
        const { resolve, reject, method } = this.waiting.get(message.id);
        this.waiting.delete(message.id);
        if (message.type === "error") reject(new Error(`${method}: ${message.error}: ${message.message}`));
        else resolve(message.result);
      } else if (message.method) {
        for (const listener of this.listeners) listener(message.method, message.params);
      }
    });
    socket.addEventListener("close", () => {
      for (const { reject, method } of this.waiting.values()) reject(new Error(`${method}: Firefox went away`));
      this.waiting.clear();
    });
  }
  send(method, params = {}) {
    const id = this.next++;
    return new Promise((resolve, reject) => {
      this.waiting.set(id, { resolve, reject, method });
      this.socket.send(JSON.stringify({ id, method, params }));
    });
  }
}

class Page {
  constructor(session, context) {
    this.session = session;
    this.context = context;
    this.handlers = { pageerror: [], console: [], request: [] };
    this.pointer = [0, 0];
    // WebDriver numbers the buttons as the DOM does: 0 left, 1 middle, 2 right.
    const number = (button = "left") => ({ left: 0, middle: 1, right: 2 })[button];
    this.mouse = {
      move: (x, y, { steps = 1 } = {}) => this._move(x, y, steps),
      down: ({ button } = {}) => this._pointer([{ type: "pointerDown", button: number(button) }]),
      up: ({ button } = {}) => this._pointer([{ type: "pointerUp", button: number(button) }]),
      click: async (x, y, { button } = {}) => {
        this.pointer = [x, y];
        await this._pointer([
          { type: "pointerMove", x: Math.floor(x), y: Math.floor(y) },
          { type: "pointerDown", button: number(button) },
          { type: "pointerUp", button: number(button) },
        ]);
      },
    };
    this.keyboard = {
      press: (combination) => this._press(combination),
      type: (text) => this._keys([...text].flatMap((c) => [{ type: "keyDown", value: c }, { type: "keyUp", value: c }])),
    };
  }
  on(what, handler) {
    this.handlers[what].push(handler);
  }
  event(method, params) {
    if (method === "log.entryAdded" && params.source && params.source.context === this.context) {
      if (params.type === "javascript") for (const h of this.handlers.pageerror) h({ message: params.text });
      else if (params.type === "console") {
        const type = params.level === "error" ? "error" : params.level;
        for (const h of this.handlers.console) h({ type: () => type, text: () => params.text });
      }
    } else if (method === "network.beforeRequestSent" && params.context === this.context) {
      for (const h of this.handlers.request) h({ url: () => params.request.url });
    }
  }
  async goto(url) {
    await this.session.send("browsingContext.navigate", { context: this.context, url, wait: "complete" });
  }
  // The function runs in the page with `arg` (JSON), and its result comes back as JSON.
  async evaluate(fn, arg) {
    const functionDeclaration = `async function (json) { const value = await (${fn.toString()})(json === undefined ? undefined : JSON.parse(json)); return value === undefined ? undefined : JSON.stringify(value); }`;
    const result = await this.session.send("script.callFunction", {
      functionDeclaration,
      arguments: arg === undefined ? [] : [{ type: "string", value: JSON.stringify(arg) }],
      target: { context: this.context },
      awaitPromise: true,
      resultOwnership: "none",
    });
    if (result.type === "exception") throw new Error(`in the page: ${result.exceptionDetails.text}`);
    return result.result.type === "string" ? JSON.parse(result.result.value) : undefined;
  }
  async waitForFunction(fn, arg, { timeout = 30000 } = {}) {
    const until = Date.now() + timeout;
    for (;;) {
      if (await this.evaluate(fn, arg === null ? undefined : arg)) return;
      if (Date.now() > until) throw new Error(`waited ${timeout} ms in vain for ${fn.toString().slice(0, 200)}`);
      await new Promise((r) => setTimeout(r, 20));
    }
  }
  waitForTimeout(ms) {
    return new Promise((r) => setTimeout(r, ms));
  }
  // The element's box in page pixels (the first that matches).
  locator(selector) {
    return {
      boundingBox: () =>
        this.evaluate((s) => {
          const r = document.querySelector(s).getBoundingClientRect();
          return { x: r.x, y: r.y, width: r.width, height: r.height };
        }, selector),
    };
  }
  async setViewportSize(viewport) {
    await this.session.send("browsingContext.setViewport", { context: this.context, viewport, devicePixelRatio: this.scale });
  }
  title() {
    return this.evaluate(() => document.title);
  }
  async screenshot() {
    const { data } = await this.session.send("browsingContext.captureScreenshot", { context: this.context, origin: "viewport" });
    return Buffer.from(data, "base64");
  }
  async _move(x, y, steps) {
    const [x0, y0] = this.pointer;
    const moves = [];
    for (let i = 1; i <= steps; i++)
      moves.push({ type: "pointerMove", x: Math.floor(x0 + ((x - x0) * i) / steps), y: Math.floor(y0 + ((y - y0) * i) / steps) });
    this.pointer = [x, y];
    await this._pointer(moves);
  }
  _pointer(actions) {
    return this.session.send("input.performActions", {
      context: this.context,
      actions: [{ type: "pointer", id: "mouse", parameters: { pointerType: "mouse" }, actions }],
    });
  }
  _keys(actions) {
    return this.session.send("input.performActions", { context: this.context, actions: [{ type: "key", id: "keyboard", actions }] });
  }
  // "Control+A": the modifiers down, the key pressed, the modifiers up.
  _press(combination) {
    const keys = combination.split("+").map(keyValue);
    const last = keys.pop();
    return this._keys([
      ...keys.map((value) => ({ type: "keyDown", value })),
      { type: "keyDown", value: last },
      { type: "keyUp", value: last },
      ...keys.reverse().map((value) => ({ type: "keyUp", value })),
    ]);
  }
}

class Context {
  constructor(browser, userContext, viewport, scale) {
    this.browser = browser;
    this.userContext = userContext;
    this.viewport = viewport;
    this.scale = scale;
    this.pages = [];
  }
  async newPage() {
    const session = this.browser.session;
    const { context } = await session.send("browsingContext.create", { type: "tab", userContext: this.userContext });
    await session.send("browsingContext.setViewport", { context, viewport: this.viewport, devicePixelRatio: this.scale });
    const page = new Page(session, context);
    page.scale = this.scale;
    this.browser.pages.add(page);
    this.pages.push(page);
    return page;
  }
  async close() {
    for (const page of this.pages) {
      this.browser.pages.delete(page);
      await this.browser.session.send("browsingContext.close", { context: page.context }).catch(() => {});
    }
    await this.browser.session.send("browser.removeUserContext", { userContext: this.userContext });
  }
}

class Browser {
  constructor(child, session, profile, version) {
    this.child = child;
    this.session = session;
    this.profile = profile;
    this.pages = new Set();
    this._version = version;
    session.listeners.push((method, params) => {
      for (const page of this.pages) page.event(method, params);
    });
  }
  version() {
    return this._version;
  }
  async newContext({ viewport = { width: 1024, height: 687 }, deviceScaleFactor = 1 } = {}) {
    const { userContext } = await this.session.send("browser.createUserContext", {});
    return new Context(this, userContext, viewport, deviceScaleFactor);
  }
  async close() {
    await this.session.send("browser.close", {}).catch(() => {});
    await new Promise((resolve) => {
      if (this.child.exitCode !== null) resolve();
      else {
        this.child.once("exit", resolve);
        setTimeout(() => this.child.kill("SIGKILL"), 5000).unref();
      }
    });
    fs.rmSync(this.profile, { recursive: true, force: true });
  }
}

// A headless Firefox on a new, empty profile; Firefox's remote agent sets its own preferences
// for automation (no updates, no telemetry, no first-run pages).
async function launch() {
  if (typeof WebSocket !== "function") throw new Error("node has no WebSocket: run it with --experimental-websocket");
  const profile = fs.mkdtempSync(path.join(os.tmpdir(), "lesson-firefox-"));
  const child = spawn(firefoxPath(), ["--headless", "--no-remote", "--remote-debugging-port=0", "--profile", profile, "about:blank"], {
    stdio: ["ignore", "ignore", "pipe"],
    env: { ...process.env, MOZ_CRASHREPORTER_DISABLE: "1" },
  });
  const endpoint = await new Promise((resolve, reject) => {
    let seen = "";
    const timer = setTimeout(() => reject(new Error(`Firefox did not start: ${seen}`)), 60000);
    child.stderr.on("data", (chunk) => {
      seen += chunk;
      const match = seen.match(/WebDriver BiDi listening on (ws:\/\/\S+)/);
      if (match) {
        clearTimeout(timer);
        resolve(match[1]);
      }
    });
    child.once("exit", (code) => reject(new Error(`Firefox ended with ${code}: ${seen}`)));
  });
  child.stderr.resume();
  const socket = new WebSocket(endpoint + "/session");
  await new Promise((resolve, reject) => {
    socket.addEventListener("open", resolve, { once: true });
    socket.addEventListener("error", () => reject(new Error(`no WebDriver BiDi at ${endpoint}`)), { once: true });
  });
  const session = new Session(socket);
  const { capabilities } = await session.send("session.new", { capabilities: {} });
  await session.send("session.subscribe", { events: ["log.entryAdded", "network.beforeRequestSent"] });
  return new Browser(child, session, profile, capabilities.browserVersion);
}

module.exports = { launch, firefoxPath };
