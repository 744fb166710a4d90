// Starting Debian's Chromium for the browser tests and benchmarks, through playwright-core.
"use strict";

const fs = require("fs");
const path = require("path");
const { chromium } = require("playwright-core");

// chromium from LESSON_CHROMIUM, else from PATH, else Debian's place for it.
function chromiumPath() {
  if (process.env.LESSON_CHROMIUM) return process.env.LESSON_CHROMIUM;
  for (const dir of (process.env.PATH || "").split(path.delimiter)) {
    const candidate = path.join(dir || ".", "chromium");
    try {
      fs.accessSync(candidate, fs.constants.X_OK);
      return candidate;
    } catch {
      // not here
    }
  }
  return "/usr/bin/chromium";
}

// With nothing that reaches out to the network on its own. Playwright gives every
// launch a new, empty profile folder (--user-data-dir) and passes --no-sandbox unless the
// sandbox is asked for; the sandbox cannot start as root, so only root goes without it.
// Headful where a display is given (the benchmarks under Xvfb), else headless.
async function launch({ headless = true } = {}) {
  return chromium.launch({
    executablePath: chromiumPath(),
    headless,
    chromiumSandbox: typeof process.getuid === "function" && process.getuid() !== 0,
    args: [
      "--disable-gpu",
      "--disable-quic",
      "--no-first-run",
      "--disable-background-networking",
      "--disable-component-update",
      "--disable-sync",
    ],
  });
}

module.exports = { launch, chromiumPath };
