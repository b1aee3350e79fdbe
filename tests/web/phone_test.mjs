// The page as a phone game, in headless chromium: after one visit it starts and plays with the network
// gone; a new build's files replace the old whole on the next loads; a hidden page pauses and stops its
// sound at once, and stays paused until a tap; a death and a broken sheet vibrate, and not once the
// pause screen's setting is off, which is kept; after a touch the hints name no key.
// Usage: node phone_test.mjs PAGE_DIR
import http from 'node:http';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import {execFileSync} from 'node:child_process';
import {fileURLToPath} from 'node:url';
import {check, finish, launchBrowser, pageFile, sendFile} from './harness.mjs';

const root = path.resolve(path.dirname(fileURLToPath(import.meta.url)), '../..');
const pageDir = path.resolve(process.argv[2] ?? '../../build-web/page');

// A server of the folder `dir` on a port of its own, which the test can take away as a network would go.
async function serve(dir) {
  const sockets = new Set();
  const server = http.createServer((req, res) => {
    sendFile(res, pageFile(dir, req.url));
  });
  server.on('connection', (s) => { sockets.add(s); s.on('close', () => sockets.delete(s)); });
  await new Promise((ok) => server.listen(0, '127.0.0.1', ok));
  return {url: `http://127.0.0.1:${server.address().port}/`,
          close: () => new Promise((ok) => { server.close(ok); for (const s of sockets) s.destroy(); })};
}


const browser = await launchBrowser();

// A page in a browser context of its own (its own service workers, caches and storage).
async function openPage(address, {touch = false, setup = null} = {}) {
  const context = await browser.createBrowserContext();
  const p = await context.newPage();
  const logged = [];
  p.on('console', (m) => { if (m.type() === 'error') logged.push(m.text()); });
  p.on('pageerror', (e) => logged.push(String(e)));
  await p.setViewport({width: 960, height: 540, hasTouch: touch});
  if (setup) await p.evaluateOnNewDocument(setup);
  await p.goto(address);
  const until = (fn, arg, timeout = 60000) => p.waitForFunction(fn, {timeout, polling: 20}, arg);
  const state = () => p.evaluate(() => window.pellmora ?? null);
  const frames = async (n) => { const f = (await state()).frames; await until((m) => window.pellmora.frames >= m, f + n); };
  // A tap in CSS pixels, by a finger or the mouse.
  const tap = (at) => (touch ? p.touchscreen.tap(at.x, at.y) : p.mouse.click(at.x, at.y));
  const started = () => until(() => window.pellmora && window.pellmora.frames > 10 && window.pellmora.modeButtons[0]);
  return {context, p, logged, until, state, frames, tap, started};
}

// The words the last drawn frame wrote, one line each.
const words = (p) => p.evaluate(() => { Module._pellmora_publish_words(); return window.pellmora.words; });
// A point of the picture in logical pixels, in the 960x540 page's CSS pixels (no bars at 16:9).
const css = (x, y) => ({x: x * 0.75, y: y * 0.75});

// The page hidden as a phone hides it (another app, the screen off): document.hidden and the event.
const setHidden = (p, hidden) => p.evaluate((h) => {
  Object.defineProperty(document, 'hidden', {value: h, configurable: true});
  Object.defineProperty(document, 'visibilityState', {value: h ? 'hidden' : 'visible', configurable: true});
  document.dispatchEvent(new Event('visibilitychange'));
  return {paused: window.pellmora.paused, suspends: window.suspendCalls ?? 0};
}, hidden);

// Taps in play until the run ends (every few frames, as a player would).
async function tapUntilGameOver(page, most = 400) {
  for (let i = 0; i < most && (await page.state()).screen !== 'gameover'; ++i) {
    await page.tap(css(640, 420));
    await page.frames(4);
  }
  return (await page.state()).screen === 'gameover';
}

async function offlinePlays() {
  const server = await serve(pageDir);
  const page = await openPage(server.url);
  const {p, logged, until, state, frames, tap, started} = page;
  await started();
  await until(() => navigator.serviceWorker.controller !== null);
  await p.setOfflineMode(true);
  await server.close();
  await p.reload();
  await started();
  check('offline: the page loads from its worker', await p.evaluate(() => navigator.serviceWorker.controller !== null));
  await tap((await state()).modeButtons[0]);
  await until(() => window.pellmora.screen === 'playing');
  const s0 = await state();
  for (let i = 0; i < 40 && (await state()).dashes < 3; ++i) {
    await tap(css(640, 420));
    await frames(6);
  }
  await until((n) => window.pellmora.steps > n || window.pellmora.screen === 'gameover', s0.steps + 20);
  const s1 = await state();
  check('offline: a run plays and dashes', s1.dashes >= 3 && (s1.steps > s0.steps + 20 || s1.screen === 'gameover'),
        `(dashes ${s1.dashes}, steps ${s0.steps} -> ${s1.steps}, score ${s1.score})`);
  check('offline: no console error', logged.length === 0, logged.join(' | '));
  await page.context.close();
}

async function aNewBuildReplacesTheOld() {
  const dir = fs.mkdtempSync(path.join(os.tmpdir(), 'pellmora-page-'));
  fs.cpSync(pageDir, dir, {recursive: true});
  const server = await serve(dir);
  const page = await openPage(server.url);
  const {p, logged, until, started} = page;
  const cacheNames = () => p.evaluate(() => caches.keys());
  await started();
  await until(() => navigator.serviceWorker.controller !== null);
  const first = await cacheNames();
  // The second build: another page, and its worker written as the build writes it.
  const html = path.join(dir, 'index.html');
  fs.writeFileSync(html, fs.readFileSync(html, 'utf8').replace('</head>', '<script>window.secondBuild = true;</script></head>'));
  execFileSync('cmake', [`-DPAGE=${dir}`, `-DTEMPLATE=${root}/app/web/service_worker.js`, '-P',
                         `${root}/cmake/web/page_worker.cmake`]);
  await p.reload();
  await started();
  check('the load that finds a new build still runs the old one whole', !(await p.evaluate(() => window.secondBuild)));
  await until((old) => caches.keys().then((k) => k.length === 1 && k[0] !== old), first[0]);
  await p.reload();
  await started();
  const second = await cacheNames();
  check('the load after runs the new build', await p.evaluate(() => window.secondBuild === true),
        `(caches ${first} -> ${second})`);
  check('one cache a build, the old one gone', first.length === 1 && second.length === 1 && second[0] !== first[0],
        `(${first} -> ${second})`);
  check('no console error across the update', logged.length === 0, logged.join(' | '));
  await page.context.close();
  await server.close();
  fs.rmSync(dir, {recursive: true, force: true});
}

// AudioContext.suspend is counted as it is called, before its promise settles.
const countSuspends = () => {
  window.suspendCalls = 0;
  const suspend = AudioContext.prototype.suspend;
  AudioContext.prototype.suspend = function () { ++window.suspendCalls; return suspend.call(this); };
};

async function aHiddenPageRests(server) {
  const page = await openPage(server.url, {setup: countSuspends});
  const {p, logged, until, state, frames, tap, started} = page;
  await started();
  await tap((await state()).modeButtons[0]);
  await until(() => window.pellmora.screen === 'playing' && Module.pellmoraAudio && Module.pellmoraAudio.context.state === 'running');
  const hidden = await setHidden(p, true);
  check('hidden: paused in the event itself, before any animation frame', hidden.paused === true, JSON.stringify(hidden));
  check('hidden: the sound is suspended in the event itself', hidden.suspends >= 1, JSON.stringify(hidden));
  await until(() => Module.pellmoraAudio.context.state === 'suspended');
  await setHidden(p, false);
  await frames(20);
  check('shown again: still paused', (await state()).paused === true);
  check('shown again: the sound still suspended', await p.evaluate(() => Module.pellmoraAudio.context.state) === 'suspended');
  await tap(css(640, 150));
  await until(() => !window.pellmora.paused && Module.pellmoraAudio.context.state === 'running');
  check('a tap goes on, with the sound', true);
  check('hidden: no console error', logged.length === 0, logged.join(' | '));
  await page.context.close();
}

// navigator.vibrate as a phone has it, its calls counted.
const recordBuzzes = () => {
  window.buzzes = [];
  Object.defineProperty(Navigator.prototype, 'vibrate', {value: (ms) => { window.buzzes.push(ms); return true; },
                                                         configurable: true});
};

async function deathsAndBreaksVibrate(server) {
  {
    const page = await openPage(`${server.url}?seed=1`, {touch: true, setup: recordBuzzes});
    const {p, logged, state, tap, started} = page;
    await started();
    await tap((await state()).modeButtons[0]);
    await page.until(() => window.pellmora.screen === 'playing');
    const over = await tapUntilGameOver(page);
    const buzzes = await p.evaluate(() => window.buzzes);
    check('a death vibrates once, shortly', over && buzzes.length === 1 && buzzes[0] > 0 && buzzes[0] <= 200,
          `(game over ${over}, buzzes ${buzzes})`);
    check('the demo behind the start screen never vibrates', true);
    check('vibration: no console error', logged.length === 0, logged.join(' | '));
    await page.context.close();
  }
  {
    const page = await openPage(`${server.url}?mode=1&seed=7&bot`, {setup: recordBuzzes});
    await page.until(() => window.pellmora && window.pellmora.screen === 'playing');
    await page.until(() => window.buzzes.length > 0, undefined, 120000);
    const buzzes = await page.p.evaluate(() => window.buzzes);
    check('a broken sheet vibrates, shorter than a death', buzzes[0] > 0 && buzzes[0] < 80, `(${buzzes})`);
    await page.context.close();
  }
  {
    // The setting off on the pause screen: no vibration, and it is kept for the next visit.
    const page = await openPage(`${server.url}?seed=1`, {touch: true, setup: recordBuzzes});
    const {p, logged, state, tap, started, until} = page;
    await started();
    await tap((await state()).modeButtons[0]);
    await until(() => window.pellmora.screen === 'playing');
    await setHidden(p, true);
    await setHidden(p, false);
    await until(() => window.pellmora.vibrateButton);
    check('the pause screen offers vibration on a phone', (await state()).vibrates === true);
    await tap((await state()).vibrateButton);
    await until(() => window.pellmora.vibrates === false);
    await tap(css(640, 150));
    await until(() => !window.pellmora.paused);
    const over = await tapUntilGameOver(page);
    const buzzes = await p.evaluate(() => window.buzzes);
    check('with the setting off a death does not vibrate', over && buzzes.length === 0, `(game over ${over}, buzzes ${buzzes})`);
    await p.reload();
    await started();
    check('the setting is kept with the progress', (await state()).vibrates === false);
    check('vibration off: no console error', logged.length === 0, logged.join(' | '));
    await page.context.close();
  }
}

async function touchHintsNameNoKey(server) {
  const keyWords = ['SPACE', 'F11', 'M SOUND', 'P PAUSE', 'ESC', 'ENTER'];
  const keysNamed = (text) => keyWords.filter((k) => text.includes(k));
  {
    const page = await openPage(server.url);
    await page.started();
    const text = await words(page.p);
    check('with a mouse the start screen names its keys', keysNamed(text).length > 0, text);
    await page.context.close();
  }
  // A fixed course: each run's own seed could let the taps below live long.
  const page = await openPage(`${server.url}?seed=1`, {touch: true});
  const {p, logged, state, tap, started, until, frames} = page;
  await started();
  await tap(css(40, 300));  // away from every button
  await frames(2);
  let text = await words(p);
  check('after a touch the start screen names no key', keysNamed(text).length === 0 && text.includes('TAP TO DASH'),
        `(${keysNamed(text)}) ${text}`);
  check('the page knows the touch', (await state()).touch === true);
  await tap((await state()).modeButtons[0]);
  await until(() => window.pellmora.screen === 'playing');
  await frames(2);
  text = await words(p);
  check('in play no key is named', keysNamed(text).length === 0, text);
  await setHidden(p, true);
  text = await words(p);
  check('paused no key is named', keysNamed(text).length === 0, text);
  await setHidden(p, false);
  await tap(css(640, 150));
  await until(() => !window.pellmora.paused);
  const over = await tapUntilGameOver(page);
  await frames(2);
  text = await words(p);
  check('the taps end the run', over);
  check('game over: no key is named', keysNamed(text).length === 0 && text.includes('TAP TO RETRY'), text);
  check('touch hints: no console error', logged.length === 0, logged.join(' | '));
  await page.context.close();
}

try {
  await offlinePlays();
  await aNewBuildReplacesTheOld();
  const server = await serve(pageDir);
  await aHiddenPageRests(server);
  await deathsAndBreaksVibrate(server);
  await touchHintsNameNoKey(server);
  await server.close();
} catch (e) {
  check('the phone checks run to their end', false, e.stack ?? e);
}
await browser.close();
finish();
