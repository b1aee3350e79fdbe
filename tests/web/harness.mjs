// What the page tests share: the built page's files as a server sends them, a tally of checks, and
// headless chromium as the tests drive it.
import fs from 'node:fs';
import path from 'node:path';
import puppeteer from 'puppeteer-core';

const types = {'.html': 'text/html', '.js': 'text/javascript', '.wasm': 'application/wasm', '.png': 'image/png',
               '.json': 'application/json'};

// The file of `dir` that a request's path names (the folder itself: index.html), or null when there is
// none or the path leads out of `dir`.
export function pageFile(dir, address) {
  const name = path.join(dir, path.normalize(decodeURIComponent(address.split('?')[0])).replace(/^\/+$/, '/index.html'));
  if (!name.startsWith(dir) || !fs.existsSync(name) || fs.statSync(name).isDirectory()) return null;
  return name;
}

// Answers with the file (404 for null), its type from its extension, and `headers` beside.
export function sendFile(res, name, headers = {}) {
  if (!name) {
    res.writeHead(404).end();
    return;
  }
  res.writeHead(200, {'Content-Type': types[path.extname(name)] ?? 'application/octet-stream', ...headers});
  fs.createReadStream(name).pipe(res);
}

export const tally = {passed: 0, failed: 0};
export function check(what, ok, detail = '') {
  if (ok) ++tally.passed; else { ++tally.failed; console.log(`FAIL ${what} ${detail}`); }
}
// Prints the tally and ends the process, failed if any check failed.
export function finish() {
  console.log(`${tally.passed} passed, ${tally.failed} failed`);
  process.exit(tally.failed ? 1 : 0);
}

// Chromium's own sandbox will not start as root, so it is turned off only there.
export function launchBrowser() {
  const args = ['--enable-unsafe-swiftshader', '--use-angle=swiftshader', '--autoplay-policy=no-user-gesture-required'];
  if (process.getuid?.() === 0) args.unshift('--no-sandbox');
  return puppeteer.launch({executablePath: process.env.CHROMIUM ?? '/usr/bin/chromium', headless: true, args});
}

// The canvas's picture as the page drew it, copied onto a 2D canvas (window.pellmoraDrawn) inside the
// next animation frame the page draws in, right after its drawing: a WebGL canvas that does not keep
// its buffer reads blank once the frame is shown. The page's loop asked for the frame first, so it
// has drawn by then.
export function copyDrawnPicture(page, timeout = 60000) {
  return page.evaluate((timeout) => new Promise((done, fail) => {
    const c = document.getElementById('canvas');
    const give = setTimeout(() => fail(new Error('the page drew no frame')), timeout);
    let seen = window.pellmora.draws;
    const look = () => {
      if (window.pellmora.draws === seen) {
        requestAnimationFrame(look);
        return;
      }
      const copy = window.pellmoraDrawn = document.createElement('canvas');
      copy.width = c.width;
      copy.height = c.height;
      copy.getContext('2d').drawImage(c, 0, 0);
      clearTimeout(give);
      done();
    };
    requestAnimationFrame(look);
  }), timeout);
}
