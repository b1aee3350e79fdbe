// Plays the browser page in headless chromium: no console error; a tap on a mode button starts mode 0;
// taps play it and the score rises; a death shows the game-over screen; each mode's picture is not one
// flat colour; a reload keeps the coins. Then the first-frame times of a few fresh loads.
// Usage: node page_test.mjs PAGE_DIR [SHOT_DIR]
import http from 'node:http';
import fs from 'node:fs';
import path from 'node:path';
import puppeteer from 'puppeteer-core';

const pageDir = path.resolve(process.argv[2] ?? '../../build-web/page');
const shotDir = process.argv[3] ? path.resolve(process.argv[3]) : null;
const types = {'.html': 'text/html', '.js': 'text/javascript', '.wasm': 'application/wasm'};

// The yardstick for a frame's cost: a page that only clears a WebGL canvas on every animation frame.
const emptyPage = `<!doctype html><canvas id="c" style="width:100vw;height:100vh"></canvas><script>
  const c = document.getElementById('c'), gl = c.getContext('webgl');
  window.pellmora = {frames: 0};
  (function frame() { c.width = innerWidth; c.height = innerHeight; gl.clearColor(0.3, 0.6, 0.9, 1);
    gl.clear(gl.COLOR_BUFFER_BIT); ++window.pellmora.frames; requestAnimationFrame(frame); })();
</script>`;

const server = http.createServer((req, res) => {
  if (req.url === '/empty.html') {
    res.writeHead(200, {'Content-Type': 'text/html'}).end(emptyPage);
    return;
  }
  const name = path.join(pageDir, path.normalize(decodeURIComponent(req.url.split('?')[0])).replace(/^\/+$/, '/index.html'));
  if (!name.startsWith(pageDir) || !fs.existsSync(name) || fs.statSync(name).isDirectory()) {
    res.writeHead(404).end();
    return;
  }
  res.writeHead(200, {'Content-Type': types[path.extname(name)] ?? 'application/octet-stream'});
  fs.createReadStream(name).pipe(res);
});
await new Promise((ok) => server.listen(0, '127.0.0.1', ok));
const url = `http://127.0.0.1:${server.address().port}/`;

let passed = 0, failed = 0;
function check(what, ok, detail = '') {
  if (ok) ++passed; else { ++failed; console.log(`FAIL ${what} ${detail}`); }
}

const browser = await puppeteer.launch({
  executablePath: process.env.CHROMIUM ?? '/usr/bin/chromium',
  headless: true,
  args: ['--no-sandbox', '--enable-unsafe-swiftshader', '--use-angle=swiftshader', '--autoplay-policy=no-user-gesture-required'],
});
const errors = [];
try {
  const page = await browser.newPage();
  await page.setViewport({width: 960, height: 540});
  page.on('console', (m) => { if (m.type() === 'error') errors.push(m.text()); });
  page.on('pageerror', (e) => errors.push(String(e)));
  const state = () => page.evaluate(() => window.pellmora ?? null);
  const until = (fn, arg, timeout = 120000) => page.waitForFunction(fn, {timeout, polling: 50}, arg);
  // Distinct colours in a grid over the canvas, read back from WebGL.
  const colours = () => page.evaluate(() => {
    const c = document.getElementById('canvas');
    const copy = document.createElement('canvas');
    copy.width = c.width; copy.height = c.height;
    const g = copy.getContext('2d');
    g.drawImage(c, 0, 0);
    const seen = new Set();
    for (let y = 0; y < 16; ++y)
      for (let x = 0; x < 16; ++x) {
        const p = g.getImageData(Math.floor((x + 0.5) * c.width / 16), Math.floor((y + 0.5) * c.height / 16), 1, 1).data;
        seen.add(`${p[0]},${p[1]},${p[2]}`);
      }
    return seen.size;
  });
  const shoot = async (name) => {
    const n = await colours();
    check(`${name} is not one flat colour`, n > 4, `(${n} colours)`);
    if (shotDir) await page.screenshot({path: path.join(shotDir, `${name}.png`)});
  };
  const press = async (mode) => {
    const s = await state();
    const b = s.modeButtons[mode];
    check(`mode ${mode} button shown on ${s.screen}`, !!b);
    if (b) await page.mouse.click(b.x, b.y);
  };

  await page.goto(url);
  await until(() => window.pellmora && window.pellmora.frames > 30);
  await shoot('start');
  // Coins from the start screen's gift, so that the reload below has coins to keep.
  const coinsAtStart = (await state()).coins;
  const gift = (await state()).giftButton;
  check('the gift button is shown', !!gift);
  if (gift) await page.mouse.click(gift.x, gift.y);
  await until((c) => window.pellmora.coins > c, coinsAtStart, 30000);

  await press(0);
  await until(() => window.pellmora.screen === 'playing' && window.pellmora.mode === 0, null, 30000);
  check('a tap on the first mode button plays mode 0', true);
  // Taps in the middle of the picture dash, about three a second (a mouse click or a finger in turn);
  // a run that dies without a point is restarted, a few times at most, until one scores and dies.
  let best = 0, deaths = 0;
  const deadline = Date.now() + 240000;
  for (let i = 0; Date.now() < deadline && deaths < 8; ++i) {
    const s = await state();
    best = Math.max(best, s.score);
    if (s.screen === 'gameover') {
      ++deaths;
      if (best > 0) break;
      await page.keyboard.press('Enter');  // RESTART
      await until(() => window.pellmora.screen === 'playing', null, 30000);
      continue;
    }
    if (i % 2) await page.touchscreen.tap(480, 300); else await page.mouse.click(480, 300);
    const f = s.frames;
    await until((n) => window.pellmora.frames >= n + 10, f);  // about a third of a second of play
    const after = await state();
    if (i === 1 && after.screen === 'playing')  // a finger's tap, and the mouse events the browser makes of it
      check('one touch is one dash', after.dashes === s.dashes + 1, `(${s.dashes} -> ${after.dashes})`);
  }
  check('the score rises with taps', best > 0, `(best ${best})`);
  check('a death shows the game-over screen', deaths > 0);
  await shoot('mode0-gameover');
  const coinsAfterRun = (await state()).coins;

  await page.reload();
  await until(() => window.pellmora && window.pellmora.frames > 5);
  const coinsAfterReload = (await state()).coins;
  check('a reload keeps the coins', coinsAfterReload === coinsAfterRun && coinsAfterRun > coinsAtStart,
        `(start ${coinsAtStart}, after the run ${coinsAfterRun}, after the reload ${coinsAfterReload})`);

  for (const mode of [1, 2]) {
    await until(() => window.pellmora.modeButtons[0] !== null, null, 30000);
    await press(mode);
    await until((m) => window.pellmora.screen === 'playing' && window.pellmora.mode === m, mode, 30000);
    const f = (await state()).frames;
    await until((n) => window.pellmora.frames > n + 60, f);
    await shoot(`mode${mode}`);
    await page.reload();
  }
  check('no console error', errors.length === 0, errors.join(' | '));

  // Time from navigation to the first drawn frame, over fresh loads.
  const times = [];
  for (let i = 0; i < 7; ++i) {
    const p = await browser.newPage();
    await p.setViewport({width: 960, height: 540});
    await p.goto(url);
    await p.waitForFunction(() => window.pellmora && window.pellmora.firstFrameMs > 0, {timeout: 60000, polling: 20});
    times.push(await p.evaluate(() => window.pellmora.firstFrameMs));
    await p.close();
  }
  times.sort((a, b) => a - b);
  console.log(`first frame ms: median ${times[3].toFixed(0)}, min ${times[0].toFixed(0)}, max ${times[6].toFixed(0)}`);

  // The main thread's busy time per frame over the same stretch, the game's start screen (demo and
  // all) against the empty page, each in a page of its own.
  const cost = async (address) => {
    const p = await browser.newPage();
    await p.setViewport({width: 960, height: 540});
    await p.goto(address);
    await p.waitForFunction(() => window.pellmora && window.pellmora.frames > 30, {timeout: 60000, polling: 20});
    const m0 = await p.metrics(), f0 = await p.evaluate(() => window.pellmora.frames);
    await p.waitForFunction((n) => window.pellmora.frames > n + 180, {timeout: 120000, polling: 50}, f0);
    const m1 = await p.metrics(), f1 = await p.evaluate(() => window.pellmora.frames);
    await p.close();
    return (m1.TaskDuration - m0.TaskDuration) * 1000 / (f1 - f0);
  };
  const game = await cost(url), empty = await cost(`${url}empty.html`);
  console.log(`main thread ms a frame: game ${game.toFixed(2)}, empty page ${empty.toFixed(2)}, ratio ${(game / empty).toFixed(1)}`);
} catch (e) {
  check('the page plays', false, String(e));
  if (errors.length) console.log(`console errors: ${errors.join(' | ')}`);
} finally {
  await browser.close();
  server.close();
}
console.log(`${passed} passed, ${failed} failed`);
process.exit(failed ? 1 : 0);
