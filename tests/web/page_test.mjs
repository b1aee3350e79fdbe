// Plays the browser page in headless chromium: no console error; a tap on a mode button starts mode 0;
// taps play it and the score rises, with frames drawn between the steps; a death shows the game-over
// screen; each mode's picture is not one flat colour; a reload keeps the coins. A gamepad (the page's
// navigator.getGamepads made up before it loads) walks the start screen, plays and pauses. The address's
// flags play as the command line's do, and a bad one is refused with its message. A phone's portrait
// page is covered by the picture at the device's pixels and plays by touch. The stored progress: a damaged
// save set aside and said, storage full or turned off said, two tabs that lose nothing of each other's.
// Then the first-frame times of a few fresh loads.
// Usage: node page_test.mjs PAGE_DIR [SHOT_DIR]
import http from 'node:http';
import path from 'node:path';
import {check, copyDrawnPicture, finish, launchBrowser, pageFile, sendFile} from './harness.mjs';

const pageDir = path.resolve(process.argv[2] ?? '../../build-web/page');
const shotDir = process.argv[3] ? path.resolve(process.argv[3]) : null;

// The yardstick for a frame's cost: a page that only clears a WebGL canvas on every animation frame.
const emptyPage = `<!doctype html><canvas id="c" style="width:100vw;height:100vh"></canvas><script>
  const c = document.getElementById('c'), gl = c.getContext('webgl');
  window.pellmora = {frames: 0};
  (function frame() { c.width = innerWidth; c.height = innerHeight; gl.clearColor(0.3, 0.6, 0.9, 1);
    gl.clear(gl.COLOR_BUFFER_BIT); ++window.pellmora.frames; requestAnimationFrame(frame); })();
</script>`;

// Under /sandboxed/ the page is served as a sandbox without an origin of its own, where the browser gives
// it no localStorage (storage turned off); it fetches its wasm as from another origin.
const server = http.createServer((req, res) => {
  if (req.url === '/empty.html') {
    res.writeHead(200, {'Content-Type': 'text/html'}).end(emptyPage);
    return;
  }
  const sandboxed = req.url.startsWith('/sandboxed/');
  const address = sandboxed ? req.url.substring('/sandboxed'.length) : req.url;
  const headers = sandboxed ? {'Content-Security-Policy': 'sandbox allow-scripts', 'Access-Control-Allow-Origin': '*'} : {};
  sendFile(res, pageFile(pageDir, address), headers);
});
await new Promise((ok) => server.listen(0, '127.0.0.1', ok));
const url = `http://127.0.0.1:${server.address().port}/`;


const browser = await launchBrowser();
const errors = [];

// A page of its own, with console errors gathered; `setup` runs in the page before it loads. Pages of
// one browser context share its localStorage.
async function openPage(address, viewport = {width: 960, height: 540}, setup = null, context = browser) {
  const p = await context.newPage();
  const logged = [], thrown = [];
  p.on('console', (m) => { if (m.type() === 'error') logged.push(m.text()); });
  p.on('pageerror', (e) => { logged.push(String(e)); thrown.push(String(e)); });
  await p.setViewport(viewport);
  if (setup) await p.evaluateOnNewDocument(setup);
  await p.goto(address);
  return {p, logged, thrown, state: () => p.evaluate(() => window.pellmora ?? null),
          until: (fn, arg, timeout = 60000) => p.waitForFunction(fn, {timeout, polling: 20}, arg)};
}

// True once the page draws, false if it throws first (a page that stops before its first frame).
async function started(tab) {
  if (tab.thrown.length) return false;
  const drawing = tab.until(() => window.pellmora && window.pellmora.frames > 5, null, 120000).then(() => true, () => false);
  const threw = new Promise((ok) => tab.p.once('pageerror', () => ok(false)));
  return Promise.race([drawing, threw]);
}

// A first load asks for index.wasm once, and before index.js has come (the page's head asks for it),
// not once index.js has run; and no console error (a preload the code did not take is fetched twice,
// and warned of).
async function codeAskedAtOnce() {
  const context = await browser.createBrowserContext();
  try {
    const tab = await openPage(url, undefined, null, context);
    await tab.until(() => window.pellmora && window.pellmora.frames > 5);
    const asked = await tab.p.evaluate(() => performance.getEntriesByType('resource')
      .filter((e) => /\/index\.(js|wasm)$/.test(e.name))
      .map((e) => ({name: e.name.split('/').pop(), start: e.startTime, end: e.responseEnd})));
    const wasm = asked.filter((e) => e.name === 'index.wasm'), js = asked.find((e) => e.name === 'index.js');
    check('index.wasm is asked for once, before index.js has come', wasm.length === 1 && js && wasm[0].start < js.end,
          `(${JSON.stringify(asked)})`);
    check('no console error on a first load', tab.logged.length === 0, tab.logged.join(' | '));
  } finally {
    await context.close();
  }
}

// The page's line on the topic (the notice's 'damaged' or 'storage'), or null.
const notice = (tab, topic) => tab.p.evaluate((t) => document.querySelector(`#notice [data-topic=${t}]`)?.textContent ?? null, topic);

// The origin's localStorage, key by key in order.
const stored = (tab) => tab.p.evaluate(() => Object.fromEntries(Object.keys(localStorage).sort().map((k) => [k, localStorage.getItem(k)])));

// Gift `g` on the start screen (0: +10, 1: +25), once the coins show it.
async function takeGift(tab, g) {
  const s = await tab.state();
  const b = s.giftButtons[g];
  check(`gift ${g} is shown`, !!b);
  if (!b) return;
  await tab.p.mouse.click(b.x, b.y);
  await tab.until((c) => window.pellmora.coins > c, s.coins);
}

// The browser's gamepads are made up: one standard pad whose buttons the test holds and lets go.
async function gamepadPlays() {
  const {p, logged, state, until} = await openPage(url, undefined, () => {
    const pad = {id: 'made-up pad', index: 0, connected: true, mapping: 'standard', timestamp: 0, axes: [0, 0, 0, 0],
                 buttons: Array.from({length: 17}, () => ({pressed: false, touched: false, value: 0}))};
    window.madeUpPad = pad;
    Object.defineProperty(Navigator.prototype, 'getGamepads', {value: () => [pad, null, null, null], configurable: true});
  });
  const hold = (b, down) => p.evaluate((i, d) => {
    const pad = window.madeUpPad;
    pad.buttons[i] = {pressed: d, touched: d, value: d ? 1 : 0};
    pad.timestamp = performance.now();
  }, b, down);
  const frames = async (n) => { const f = (await state()).frames; await until((m) => window.pellmora.frames >= m, f + n); };
  const press = async (b) => { await hold(b, true); await frames(3); await hold(b, false); await frames(3); };
  await until(() => window.pellmora && window.pellmora.frames > 30);
  await press(15);  // d-pad right: the focus comes onto the first control, the first mode's button
  check('the d-pad puts the focus on a mode button', (await state()).focused === 0, `(focus ${(await state()).focused})`);
  await press(15);
  check('the d-pad walks the buttons', (await state()).focused === 1, `(focus ${(await state()).focused})`);
  await press(0);  // A on the second mode's button
  await until(() => window.pellmora.screen === 'playing' && window.pellmora.mode === 1);
  check('a face button presses the focused mode button', true);
  const before = (await state()).dashes;
  await hold(2, true);  // X, held down for a while: one dash
  await frames(20);
  await hold(2, false);
  await frames(3);
  check('a face button held down is one dash', (await state()).dashes === before + 1,
        `(${before} -> ${(await state()).dashes})`);
  await press(9);
  check('Start pauses', (await state()).paused === true);
  await press(9);
  check('Start again goes on', (await state()).paused === false);
  check('no console error with a gamepad', logged.length === 0, logged.join(' | '));
  await p.close();
}

// The address's flags: a link that plays a mode with the autoplayer at 30 frames a second, and bad ones.
async function flagsPlay() {
  {
    const {p, logged, state, until} = await openPage(`${url}?mode=1&seed=7&fps=30&bot`);
    await until(() => window.pellmora && window.pellmora.screen === 'playing' && window.pellmora.mode === 1);
    const s0 = await state();
    await until((c) => window.pellmora.score > 0 && window.pellmora.steps > c + 30, s0.steps, 120000);
    const s1 = await state();
    check('?mode=1&bot plays mode 1 at once by the autoplayer', s1.score > 0 && s1.dashes === 0,
          `(score ${s1.score}, the player's dashes ${s1.dashes})`);
    check('?fps=30 draws each step as it stands', !s1.blends && s1.blendedDraws === 0 &&
          s1.draws - s0.draws <= s1.steps - s0.steps + 2,
          `(blends ${s1.blends}, ${s1.draws - s0.draws} drawn, ${s1.steps - s0.steps} steps, ${s1.blendedDraws} between)`);
    check('no console error with flags', logged.length === 0, logged.join(' | '));
    await p.close();
  }
  // ?daily=DATE plays that date's course, whose seed is FNV-1a 64 of the date's text on every build;
  // ?daily alone plays today's (UTC).
  const fnv1a64 = (text) => {
    let h = 0xcbf29ce484222325n;
    for (const ch of Buffer.from(text)) h = BigInt.asUintN(64, (h ^ BigInt(ch)) * 0x100000001b3n);
    return h.toString();
  };
  for (const [query, dates] of [['?daily=2027-01-02&mode=0&bot', () => ['2027-01-02']],
                                ['?daily&mode=2&bot', () => [new Date().toISOString().slice(0, 10)]]]) {
    const before = dates();
    const {p, logged, state, until} = await openPage(`${url}${query}`);
    await until(() => window.pellmora && window.pellmora.screen === 'playing' && window.pellmora.seed !== undefined);
    const s = await state();
    const days = [...before, ...dates()];  // a run started across midnight may have either day
    check(`${query} plays the day's course in its mode`, days.includes(s.daily) && s.seed === fnv1a64(s.daily) &&
          (s.daily !== '2027-01-02' || s.seed === '16555417674163481857') &&
          s.mode === Number(query.match(/mode=(\d)/)[1]), `(day ${s.daily}, seed ${s.seed}, mode ${s.mode})`);
    check(`${query}: no console error`, logged.length === 0, logged.join(' | '));
    await p.close();
  }
  const refusals = [
    ['?mode=3', 'pellmora: --mode must be 0, 1 or 2, not 3'],
    ['?speed=2', 'pellmora: unknown flag "--speed"'],
    ['?record=run.replay', 'pellmora: --record does not apply in the browser page'],
    ['?seed=%3Cimg%20src=x%20onerror=alert(1)%3E', 'pellmora: --seed needs a whole number >= 0, not "<img src=x onerror=alert(1)>"'],
  ];
  for (const [query, message] of refusals) {
    const {p, logged, until} = await openPage(`${url}${query}`);
    await until(() => window.pellmora && window.pellmora.refused !== undefined);
    const shown = await p.evaluate(() => ({text: document.getElementById('refusal')?.textContent,
                                            refused: window.pellmora.refused,
                                            images: document.querySelectorAll('img').length}));
    check(`${query} is refused on the page with its message`, shown.text === message && shown.refused === message,
          `(${JSON.stringify(shown)})`);
    check(`${query}: the message is text, not markup`, shown.images === 0);
    check(`${query}: the message is logged`, logged.some((l) => l.includes(message)), logged.join(' | '));
    await p.close();
  }
}

// A phone held upright: the picture covers the screen, drawn at three device pixels to a CSS pixel, with
// no black left anywhere, its buttons where a finger finds them, and a touch that plays.
async function portraitPlays() {
  const phone = {width: 390, height: 844, deviceScaleFactor: 3, isMobile: true, hasTouch: true};
  const {p, logged, state, until} = await openPage(url, phone);
  await until(() => window.pellmora && window.pellmora.frames > 30);
  const size = await p.evaluate(() => {
    const c = document.getElementById('canvas');
    const r = c.getBoundingClientRect();
    return {w: c.width, h: c.height, cssW: r.width, cssH: r.height, ratio: devicePixelRatio};
  });
  check('the canvas is drawn at the device pixel ratio', size.ratio === 3 && size.w === 390 * 3 && size.h === 844 * 3,
        `(${JSON.stringify(size)})`);
  const s = await state();
  const onScreen = (b) => b && b.x > 0 && b.x < 390 && b.y > 0 && b.y < 844;
  check('every mode button is on the screen', s.modeButtons.every(onScreen), `(${JSON.stringify(s.modeButtons)})`);
  // Down the middle and along both sides, from the top to the bottom: the picture, not a black bar.
  await copyDrawnPicture(p);
  const black = await p.evaluate(() => {
    const g = window.pellmoraDrawn.getContext('2d');
    const at = (x, y) => Array.from(g.getImageData(Math.floor(x * 3), Math.floor(y * 3), 1, 1).data.slice(0, 3)).join(',');
    const found = [];
    for (const x of [2, 195, 388]) for (let y = 2; y < 844; y += 20) if (at(x, y) === '0,0,0') found.push(`${x},${y}`);
    return found;
  });
  check('the picture covers the screen, no black bars', black.length === 0, `(black at ${black.join(' ')})`);
  await p.touchscreen.tap(s.modeButtons[0].x, s.modeButtons[0].y);
  await until(() => window.pellmora.screen === 'playing' && window.pellmora.mode === 0);
  check('a touch on the first mode button plays mode 0', true);
  const d0 = (await state()).dashes;
  await p.touchscreen.tap(195, 200);  // above the world's view: the whole screen takes a tap
  await until((d) => window.pellmora.dashes > d || window.pellmora.screen !== 'playing', d0);
  const f = (await state()).frames;
  await until((n) => window.pellmora.frames > n + 5, f);
  check('a touch in play is one dash', (await state()).dashes === d0 + 1, `(${d0} -> ${(await state()).dashes})`);
  check('no console error on the phone', logged.length === 0, logged.join(' | '));
  await p.close();
}

// A damaged save in the page's storage: set aside under a key of its own, so that nothing is lost; a line
// on the page says so; the game goes on from the save before it, or from nothing. The next load finds
// nothing more to set aside or say.
async function damagedSavesSetAside() {
  // Two saves of the page's own: 10 coins, then 35, the first of them now the backup.
  let good;
  {
    const context = await browser.createBrowserContext();
    const tab = await openPage(url, undefined, null, context);
    await started(tab);
    await takeGift(tab, 0);
    await takeGift(tab, 1);
    good = await stored(tab);
    await context.close();
  }
  const backup = good['pellmora:progress.sav.bak'];
  check('two gifts leave a save and a backup', !!good['pellmora:progress.sav'] && !!backup, `(${Object.keys(good)})`);
  const cases = [
    // the stored save, its stored backup (null: none), the coins the game starts with, the line's end
    ['not base64!!', backup, 10, 'GOING ON FROM THE ONE BEFORE'],
    ['not base64!!', null, 0, 'STARTING AFRESH'],
    ['not base64!!', 'nor this', 0, 'STARTING AFRESH'],  // atob would read it, dropping the space
    [btoa('base64, but no save'), backup, 10, 'GOING ON FROM THE ONE BEFORE'],
  ];
  const decoded = (text) => { try { return atob(text); } catch { return null; } };
  for (const [main, bak, coins, line] of cases) {
    const what = `a stored save of ${JSON.stringify(main)}, ${bak === null ? 'no backup' : bak === backup ? 'a good backup' : `a backup of ${JSON.stringify(bak)}`}`;
    const context = await browser.createBrowserContext();
    const tab = await openPage(`${url}empty.html`, undefined, null, context);
    await tab.p.evaluate((m, b) => {
      localStorage.setItem('pellmora:progress.sav', m);
      if (b !== null) localStorage.setItem('pellmora:progress.sav.bak', b);
    }, main, bak);
    await tab.p.goto(url);
    const plays = await started(tab);
    check(`${what}: the game starts`, plays, `(${tab.thrown.join(' | ')})`);
    if (!plays) {
      await context.close();
      continue;
    }
    const said = await notice(tab, 'damaged');
    check(`${what}: the page says so`, said !== null && said.endsWith(line), `(${said})`);
    const s = await tab.state();
    check(`${what}: the game starts with ${coins} coins`, s.coins === coins, `(${s.coins})`);
    const kept = await stored(tab);
    for (const damaged of [main, bak].filter((t) => t !== null && t !== backup)) {
      const where = Object.keys(kept).filter((k) => kept[k] === damaged || decoded(kept[k]) === damaged);
      check(`${what}: ${JSON.stringify(damaged)} is kept under a key of its own`,
            where.length === 1 && where[0] !== 'pellmora:progress.sav' && where[0] !== 'pellmora:progress.sav.bak',
            `(${JSON.stringify(kept)})`);
    }
    await tab.p.reload();
    await started(tab);
    const again = await stored(tab), saidAgain = await notice(tab, 'damaged');
    // The page saves when it is hidden, as it is on the way out of a reload, so only the keys set aside
    // are compared.
    const asideOf = (keys) => JSON.stringify(Object.entries(keys).filter(([k]) => k.includes('.bad-')).sort());
    check(`${what}: the next load sets nothing more aside and says nothing`,
          asideOf(again) === asideOf(kept) && saidAgain === null && (await tab.state()).coins === coins,
          `(${saidAgain}; ${JSON.stringify(kept)} -> ${JSON.stringify(again)})`);
    check(`${what}: nothing thrown`, tab.thrown.length === 0, tab.thrown.join(' | '));
    await context.close();
  }
}

// Progress the browser does not keep: its storage full, or turned off for the page. A line on the page
// says which, and the game plays on; once there is room again, the next save is kept and the line goes.
async function storageNotKept() {
  {
    const context = await browser.createBrowserContext();
    const tab = await openPage(`${url}empty.html`, undefined, null, context);
    await tab.p.evaluate(() => {
      let chunk = 'x'.repeat(1 << 20);
      for (let i = 0; chunk.length > 0;) {
        try {
          localStorage.setItem(`filler-${i}`, chunk);
          ++i;
        } catch {
          chunk = chunk.substring(0, chunk.length >> 1);
        }
      }
    });
    await tab.p.goto(url);
    await started(tab);
    check('full storage: nothing said before a save', (await notice(tab, 'storage')) === null);
    await takeGift(tab, 0);
    const said = await notice(tab, 'storage');
    check('full storage: the page says progress is not kept, for the storage is full',
          said === "PROGRESS NOT KEPT - THE BROWSER'S STORAGE IS FULL", `(${said})`);
    await tab.p.evaluate(() => localStorage.removeItem('filler-0'));
    await takeGift(tab, 1);
    check('full storage, then room: the line goes', (await notice(tab, 'storage')) === null);
    await tab.p.reload();
    await started(tab);
    check('full storage, then room: the next save is kept whole', (await tab.state()).coins === 35,
          `(${(await tab.state()).coins})`);
    check('full storage: nothing thrown', tab.thrown.length === 0, tab.thrown.join(' | '));
    await context.close();
  }
  {
    const tab = await openPage(`${url}sandboxed/`);
    const plays = await started(tab);
    check('storage turned off: the game starts', plays, `(${tab.thrown.join(' | ')})`);
    if (plays) {
      const said = await notice(tab, 'storage');
      check('storage turned off: the page says progress is not kept, for storage is off',
            said === 'PROGRESS NOT KEPT - THE BROWSER HAS STORAGE TURNED OFF', `(${said})`);
      await takeGift(tab, 0);
      check('storage turned off: the game plays on', (await tab.state()).coins === 10);
      check('storage turned off: nothing thrown', tab.thrown.length === 0, tab.thrown.join(' | '));
    }
    await tab.p.close();
  }
}

// Mode 0 from the start screen, tapped until a run scores, which the stones then end.
async function playScoringRun(tab) {
  const s0 = await tab.state();
  await tab.p.mouse.click(s0.modeButtons[0].x, s0.modeButtons[0].y);
  await tab.until(() => window.pellmora.screen === 'playing');
  const deadline = Date.now() + 240000;
  while (Date.now() < deadline) {
    const s = await tab.state();
    if (s.screen === 'gameover') {
      if (s.score > 0) return s;
      await tab.p.keyboard.press('Enter');  // RESTART
      await tab.until(() => window.pellmora.screen === 'playing', null, 30000);
      continue;
    }
    if (s.score === 0) await tab.p.mouse.click(480, 300);
    await tab.until((n) => window.pellmora.frames >= n + 10, s.frames);
  }
  throw new Error('no run scored and ended in four minutes');
}

// Two tabs of the page at once, each saving over what the other wrote: no coin and no best of either is
// lost. Tab A takes both gifts and plays a run that scores; tab B, loaded before all that, takes both
// gifts; then A saves again (the sound turned off), then B. A third tab finds it all. Only the tab in front
// draws, so each is brought to the front for its turn (which sends the other to the background, where
// it saves too).
async function twoTabsKeepBoth() {
  const context = await browser.createBrowserContext();
  const a = await openPage(url, undefined, null, context), b = await openPage(url, undefined, null, context);
  await b.until(() => window.pellmora !== undefined);  // loaded, its progress read
  await a.p.bringToFront();
  check('two tabs: tab A starts', await started(a));
  await takeGift(a, 0);
  await takeGift(a, 1);
  const run = await playScoringRun(a);
  const aLast = (await stored(a))['pellmora:progress.sav'];
  await b.p.bringToFront();
  check('two tabs: tab B starts', await started(b));
  // B's first save (coming back from the background, or else the gift) finds A's as the save before it,
  // which it keeps as the backup, as in one folder on a disk.
  const gifted = (await stored(b))['pellmora:progress.sav'] === aLast;
  if (gifted) await takeGift(b, 0);
  check("two tabs: B's first save keeps A's last as the backup", (await stored(b))['pellmora:progress.sav.bak'] === aLast);
  if (!gifted) await takeGift(b, 0);
  await takeGift(b, 1);
  for (const tab of [a, b]) {  // A has not seen B's coins, B has not seen A's best
    await tab.p.bringToFront();
    const f = (await tab.state()).frames;
    await tab.p.keyboard.press('m');
    await tab.until((n) => window.pellmora.frames > n + 5, f);
  }
  const c = await openPage(url, undefined, null, context);
  await c.p.bringToFront();
  check('two tabs: a third tab starts', await started(c));
  const s = await c.state();
  check('two tabs: every coin of both is kept', s.coins === run.coins + 35,
        `(${s.coins}; tab A ended its run with ${run.coins}, tab B took 35)`);
  check("two tabs: tab A's best is kept", s.bests[0] === run.bests[0] && run.bests[0] > 0,
        `(${s.bests[0]}; tab A's ${run.bests[0]})`);
  for (const tab of [a, b, c]) check('two tabs: nothing thrown', tab.thrown.length === 0, tab.thrown.join(' | '));
  await context.close();
}

try {
  const page = await browser.newPage();
  await page.setViewport({width: 960, height: 540});
  page.on('console', (m) => { if (m.type() === 'error') errors.push(m.text()); });
  page.on('pageerror', (e) => errors.push(String(e)));
  const state = () => page.evaluate(() => window.pellmora ?? null);
  const until = (fn, arg, timeout = 120000) => page.waitForFunction(fn, {timeout, polling: 50}, arg);
  // Distinct colours in a grid over the canvas, read back from WebGL.
  const colours = async (on = page) => (await copyDrawnPicture(on), on.evaluate(() => {
    const c = window.pellmoraDrawn;
    const g = c.getContext('2d');
    const seen = new Set();
    for (let y = 0; y < 16; ++y)
      for (let x = 0; x < 16; ++x) {
        const p = g.getImageData(Math.floor((x + 0.5) * c.width / 16), Math.floor((y + 0.5) * c.height / 16), 1, 1).data;
        seen.add(`${p[0]},${p[1]},${p[2]}`);
      }
    return seen.size;
  }));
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
  const gift = (await state()).giftButtons[0];
  check('the gift button is shown', !!gift);
  if (gift) await page.mouse.click(gift.x, gift.y);
  await until((c) => window.pellmora.coins > c, coinsAtStart, 30000);

  await press(0);
  await until(() => window.pellmora.screen === 'playing' && window.pellmora.mode === 0, null, 30000);
  check('a tap on the first mode button plays mode 0', true);
  // Taps in the middle of the picture dash, about three a second (a mouse click or a finger in turn);
  // a run that dies without a point is restarted, a few times at most, until one scores and dies.
  let best = 0, deaths = 0;
  const drawnAtStart = await state();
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
  // The first tap started the sound: an AudioWorklet plays what the game mixes, and its clock runs.
  const sound = await page.evaluate(() => ({kind: Module.pellmoraAudio?.kind, played: Module.pellmoraAudio?.played,
                                            starved: Module.pellmoraAudio?.starved, state: Module.pellmoraAudio?.context.state}));
  console.log(`sound: ${sound.played} frames played, ${sound.starved} frames of silence for want of a block`);
  check('the sound plays through an AudioWorklet', sound.kind === 'worklet' && sound.played > 44100 && sound.state === 'running',
        `(${JSON.stringify(sound)})`);
  // The browser draws each animation frame, the game steps 30 times a second: the frames between steps
  // place the cube between where the last two steps left it. How many frames the browser gives is the
  // machine's (a busy one gives fewer than the steps), so the check asks only that most drawn frames blend.
  const drawnAtEnd = await state();
  const draws = drawnAtEnd.draws - drawnAtStart.draws, blended = drawnAtEnd.blendedDraws - drawnAtStart.blendedDraws;
  const steps = drawnAtEnd.steps - drawnAtStart.steps;
  check('the page blends frames between steps', drawnAtEnd.blends && blended > 0 && blended * 2 >= draws,
        `(blends ${drawnAtEnd.blends}, ${draws} drawn, ${blended} between steps, ${steps} steps)`);
  console.log(`drawn frames in play: ${draws}, between steps ${blended}, steps ${steps}`);
  check('a death shows the game-over screen', deaths > 0);
  await shoot('mode0-gameover');
  const coinsAfterRun = (await state()).coins;

  await page.reload();
  await until(() => window.pellmora && window.pellmora.frames > 5);
  const coinsAfterReload = (await state()).coins;
  check('a reload keeps the coins', coinsAfterReload === coinsAfterRun && coinsAfterRun > coinsAtStart,
        `(start ${coinsAtStart}, after the run ${coinsAfterRun}, after the reload ${coinsAfterReload})`);

  for (const mode of [1, 2]) {
    await until(() => window.pellmora && window.pellmora.modeButtons && window.pellmora.modeButtons[0] !== null, null, 30000);
    await press(mode);
    await until((m) => window.pellmora.screen === 'playing' && window.pellmora.mode === m, mode, 30000);
    const f = (await state()).frames;
    await until((n) => window.pellmora.frames > n + 60, f);
    await shoot(`mode${mode}`);
    await page.reload();
  }
  check('no console error', errors.length === 0, errors.join(' | '));

  await codeAskedAtOnce();
  await gamepadPlays();
  await flagsPlay();
  await portraitPlays();
  await damagedSavesSetAside();
  await storageNotKept();
  await twoTabsKeepBoth();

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
  check('the page plays', false, `${e}\n${e.stack}`);
  if (errors.length) console.log(`console errors: ${errors.join(' | ')}`);
} finally {
  await browser.close();
  server.close();
}
finish();
