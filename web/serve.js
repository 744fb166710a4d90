// Serves one folder on 127.0.0.1, read-only, for opening the lesson's page from a web server.
//   node web/serve.js FOLDER [PORT]     (PORT 0 or none: a free port)
// Prints "serving FOLDER at http://127.0.0.1:PORT/" once it listens. As a module:
// serve(folder, port) resolves to { server, url }.
"use strict";

const http = require("http");
const fs = require("fs");
const path = require("path");

const types = {
  ".html": "text/html; charset=utf-8",
  ".js": "text/javascript; charset=utf-8",
  ".wasm": "application/wasm",
  ".woff2": "font/woff2",
  ".png": "image/png",
  ".txt": "text/plain; charset=utf-8",
};

function serve(folder, port = 0) {
  const root = path.resolve(folder);
  const server = http.createServer((request, response) => {
    let name;
    try {
      name = decodeURIComponent(new URL(request.url, "http://127.0.0.1").pathname);
    } catch {
      response.writeHead(400).end();
      return;
    }
    const file = path.join(root, path.normalize(name));
    if (!file.startsWith(root + path.sep) && file !== root) {
      response.writeHead(403).end();
      return;
    }
    fs.stat(file, (error, stat) => {
      if (error || !stat.isFile() || (request.method !== "GET" && request.method !== "HEAD")) {
        response.writeHead(error ? 404 : 405).end();
        return;
      }
      response.writeHead(200, {
        "Content-Type": types[path.extname(file)] || "application/octet-stream",
        "Content-Length": stat.size,
        "Cache-Control": "no-cache",
      });
      if (request.method === "HEAD") response.end();
      else fs.createReadStream(file).pipe(response);
    });
  });
  return new Promise((resolve, reject) => {
    server.once("error", reject);
    server.listen(port, "127.0.0.1", () => {
      resolve({ server, url: `http://127.0.0.1:${server.address().port}/` });
    });
  });
}

module.exports = { serve };

if (require.main === module) {
  const folder = process.argv[2];
  if (!folder) {
    console.error("usage: node web/serve.js FOLDER [PORT]");
    process.exit(2);
  }
  serve(folder, Number(process.argv[3] || 0)).then(
    ({ url }) => console.log(`serving ${path.resolve(folder)} at ${url}`),
    (error) => {
      console.error(`serve.js: ${error.message}`);
      process.exit(1);
    },
  );
}
