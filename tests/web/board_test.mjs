// The page and the board: the page served by the real pellmora-server (--page) on 127.0.0.1 with a fresh
// SQLite file plays a run, SUBMIT sends it through fetch to its own origin under a name typed on the
// name entry, and the board ranks it; BOARDS shows it. The same seed and taps played by the desktop's
// game get the same score from the server. With the server down the page says so and keeps the run
// waiting in its stored save, and sends it once the server is back.
// Usage: PELLMORA_SERVER_BINARY=... PELLMORA_GAME_BINARY=... node board_test.mjs PAGE_DIR
import {spawn, execFileSync} from 'node:child_process';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import {check, finish, launchBrowser} from './harness.mjs';

const pageDir = path.resolve(process.argv[2] ?? '../../build-web/page');
const serverBinary = process.env.PELLMORA_SERVER_BINARY, gameBinary = process.env.PELLMORA_GAME_BINARY;
if (!serverBinary || !gameBinary) {
  console.log('PELLMORA_SERVER_BINARY and PELLMORA_GAME_BINARY name the server and the game');
  process.exit(1);
}
const work = fs.mkdtempSync(path.join(os.tmpdir(), 'pellmora-board-page-'));

// The server on `port` (0: a free one), on the test's SQLite file; its first line names the port.
async function startServer(port) {
  const process = spawn(serverBinary, ['--listen', '127.0.0.1', '--port', String(port), '--db',
                                       path.join(work, 'runs.sqlite'), '--page', pageDir],
                        {stdio: ['ignore', 'pipe', 'inherit']});
  const at = await new Promise((ok, fail) => {
    let line = '';
    process.stdout.on('data', (d) => {
      line += d;
      const m = line.match(/http:\/\/127\.0\.0\.1:(\d+)/);
      if (m) ok(`http://127.0.0.1:${m[1]}`);
    });
    process.on('exit', () => fail(new Error('the server stopped before it listened')));
  });
  return {process, at};
}
const stopServer = (s) => new Promise((ok) => { s.process.on('exit', ok); s.process.kill('SIGTERM'); });
let server = await startServer(0);
const origin = server.at;
const board = async (mode) => (await (await fetch(`${origin}/api/boards?mode=${mode}`)).json()).runs;

const browser = await launchBrowser();
const p = await browser.newPage();
const errors = [];
p.on('console', (m) => { if (m.type() === 'error') errors.push(m.text()); });
p.on('pageerror', (e) => errors.push(String(e)));
await p.setViewport({width: 1280, height: 720});
const until = (fn, arg, timeout = 120000) => p.waitForFunction(fn, {timeout, polling: 20}, arg);

// The named control's centre in CSS pixels, from the layout the page reports.
async function control(name) {
  await p.evaluate(() => { window.pellmoraLayout = null; window.pellmoraLayoutWanted = true; });
  await until(() => window.pellmoraLayout);
  const l = await p.evaluate(() => window.pellmoraLayout);
  const c = l.controls.find((b) => b.name === name);
  if (!c) return null;
  const k = l.cssPerLogical;
  return {x: (c.box[0] + c.box[2] / 2) * k, y: (c.box[1] + c.box[3] / 2) * k};
}
async function press(name) {
  const at = await control(name);
  check(`${name} is on the screen`, !!at);
  if (at) await p.mouse.click(at.x, at.y);
  // The click is taken on the next animation frame.
  const f = await p.evaluate(() => window.pellmora.frames);
  await until((n) => window.pellmora.frames > n + 2, f);
}
const words = () => p.evaluate(() => { Module._pellmora_publish_words(); return window.pellmora.words; });

// A tap every 15 steps until the run ends on the game-over screen.
async function playToGameOver() {
  await until(() => window.pellmora && window.pellmora.screen !== 'start');
  for (let taps = 0; taps < 200 && (await p.evaluate(() => window.pellmora.screen)) === 'playing'; ++taps) {
    const steps = await p.evaluate(() => window.pellmora.steps);
    await until((n) => window.pellmora.steps >= n + 15 || window.pellmora.screen !== 'playing', steps);
    await p.mouse.click(640, 500);
  }
  await until(() => window.pellmora.screen === 'gameover');
  // SUBMIT waits out the screen's guard (0.4 s): half a second of frames.
  const f = await p.evaluate(() => window.pellmora.frames);
  await until((n) => window.pellmora.frames > n + 30, f);
}

// Mode 0 of seed 7 at once.
await p.goto(`${origin}/?mode=0&seed=7`);
await playToGameOver();
const score = await p.evaluate(() => window.pellmora.score);
check('the game-over screen offers SUBMIT', !!(await control('SubmitBtn')));
await press('SubmitBtn');
check('the first SUBMIT asks for the name', !!(await control('NameOkBtn')));
for (const key of ['NameKeyP', 'NameKeyA', 'NameKeyG', 'NameKeyE']) await press(key);
await press('NameOkBtn');
await until(() => { Module._pellmora_publish_words(); return /RANK \d+ ON THE BOARD|REFUSED|NO NETWORK/.test(window.pellmora.words); });
const shown = await words();
check('the page shows the rank', /RANK 1 ON THE BOARD/.test(shown), shown);
const runs = await board(0);
check('the board ranks the page\'s run', runs.length === 1 && runs[0].name === 'PAGE' && runs[0].score === score,
      JSON.stringify(runs));

// BOARDS from the start screen lists it.
await press('HomeBtn');
await until(() => window.pellmora.screen === 'start');
await press('BoardsBtn');
await until(() => { Module._pellmora_publish_words(); return /PAGE/.test(window.pellmora.words); }, null, 30000).catch(() => {});
check('BOARDS shows the run', /PAGE/.test(await words()), await words());

// The desktop's game, the same seed and the same taps on the same frames (read from the page's replay),
// for as many frames: the server gives it the same score, or knows it for the page's own run, byte for
// byte.
if (runs.length === 1) {
  const replay = Buffer.from(await (await fetch(`${origin}/api/runs/${runs[0].id}/replay`)).arrayBuffer());
  // The header (app/tools/replay.h) is 44 bytes; then the spans' count and the spans: u32 frames, f32 dt,
  // u8 buttons, u8 menu.
  const spans = replay.readUInt32LE(44);
  let frames = 0;
  const taps = [];
  for (let i = 0; i < spans; ++i) {
    const count = replay.readUInt32LE(48 + 10 * i), buttons = replay.readUInt8(48 + 10 * i + 8);
    for (let f = 1; f <= count; ++f) if (buttons) taps.push(frames + f);
    frames += count;
  }
  check('the page\'s run holds taps', taps.length > 0, `${spans} spans`);
  const file = path.join(work, 'desktop.replay');
  execFileSync(gameBinary, ['--headless', '--mode', '0', '--seed', '7', '--frames', String(frames),
                            ...(taps.length ? ['--tap-at', taps.join(',')] : []), '--record', file]);
  const sent = await fetch(`${origin}/api/runs?name=DESKTOP`, {method: 'POST', body: fs.readFileSync(file),
                                                              headers: {'Content-Type': 'application/octet-stream'}});
  const answer = await sent.json();
  check('the desktop\'s run gets the page\'s score', sent.status === 201 ? answer.score === score
                                                                         : sent.status === 409 && answer.id === runs[0].id,
        `${sent.status} ${JSON.stringify(answer)} (page ${score})`);
}
// The server down: the page says "no network", keeps the run waiting in its stored save, and sends it
// once the server is back on its port.
const waitingInSave = () => p.evaluate(() => {
  const text = atob(localStorage.getItem('pellmora:progress.sav') ?? '');
  return /\npending0=./.test(text) || /\npending1=./.test(text) || /\npending2=./.test(text);
});
await press('BoardsBackBtn');
const port = Number(new URL(origin).port);
await stopServer(server);
await press('Mode1Btn');
await playToGameOver();
const offlineScore = await p.evaluate(() => window.pellmora.score);
await press('SubmitBtn');
await until(() => { Module._pellmora_publish_words(); return /NO NETWORK|RANK|REFUSED/.test(window.pellmora.words); });
check('the page says there is no network', /NO NETWORK: KEPT/.test(await words()), await words());
check('the run waits in the stored save', await waitingInSave());
server = await startServer(port);
await until(() => {
  const text = atob(localStorage.getItem('pellmora:progress.sav') ?? '');
  return !/\npending[012]=./.test(text);
}, null, 120000).catch(() => {});
check('the waiting run went once the server was up', !(await waitingInSave()));
const after = await board(0);
check('the board has it', after.some((r) => r.name === 'PAGE' && r.score === offlineScore) && after.length >= 2,
      JSON.stringify(after));
// The browser logs each request the stopped server refused; nothing else may be logged.
const unexpected = errors.filter((e) => !/ERR_CONNECTION_REFUSED/.test(e));
check('no console error', unexpected.length === 0, unexpected.join(' | '));

await browser.close();
await stopServer(server);
fs.rmSync(work, {recursive: true, force: true});
finish();
