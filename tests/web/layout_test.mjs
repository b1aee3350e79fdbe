// The page on screens of every shape: phones upright (390x844, 360x640, 9:21: touch, three device
// pixels to a CSS pixel) and across (844x390), a tablet upright (768x1024), a laptop (1280x720) and a
// 21:9 screen. On each, the start screen (with the day's course on and a gift waiting too), play in each
// mode, the pause screen (with VIBRATE where a finger plays), the game-over screen, the name's entry that
// SUBMIT opens and the BOARDS screen full (twenty runs of the longest names) are checked from
// the layout the page reports (window.pellmoraLayout, asked for with window.pellmoraLayoutWanted): the
// picture covers the screen (no bar wider than 2% of it on any side); on the phones every control is at
// least 44x44 CSS pixels and every text at least 12 tall; in play a tap anywhere but the pause button
// dashes.
// Usage: node layout_test.mjs PAGE_DIR [SHOT_DIR]
import http from 'node:http';
import path from 'node:path';
import {check, finish, launchBrowser, pageFile, sendFile} from './harness.mjs';

const pageDir = path.resolve(process.argv[2] ?? '../../build-web/page');
const shotDir = process.argv[3] ? path.resolve(process.argv[3]) : null;

// The page's board is its own origin: DAILY on asks it for the day's boards (their best runs are the
// ghosts). This one has no runs for the day, and all time a full board of the longest names and scores.
const fullBoard = JSON.stringify({runs: Array.from({length: 20}, (_, i) => ({
  rank: i + 1, name: `WWWWWWWWWW${String(i).padStart(2, '0')}`, score: 99999999 - i, date: '2027-01-02', id: i + 1}))});
const server = http.createServer((req, res) => {
  if (req.url.startsWith('/api/boards')) {
    const today = req.url.includes('daily=');
    res.writeHead(200, {'Content-Type': 'application/json'}).end(today ? '{"runs":[]}' : fullBoard);
    return;
  }
  sendFile(res, pageFile(pageDir, req.url));
});
await new Promise((ok) => server.listen(0, '127.0.0.1', ok));
const url = `http://127.0.0.1:${server.address().port}/`;


const browser = await launchBrowser();

const phone = (width, height) => ({width, height, deviceScaleFactor: 3, isMobile: true, hasTouch: true});
const screens = [
  {name: 'phone-390x844', viewport: phone(390, 844), phone: true},
  {name: 'phone-360x640', viewport: phone(360, 640), phone: true},
  {name: 'phone-844x390', viewport: phone(844, 390), phone: true},
  {name: 'tablet-768x1024', viewport: {width: 768, height: 1024, deviceScaleFactor: 2, isMobile: true, hasTouch: true}},
  {name: 'laptop-1280x720', viewport: {width: 1280, height: 720}},
  {name: 'phone-9x21', viewport: phone(360, 840), phone: true},
  {name: 'desktop-21x9', viewport: {width: 1680, height: 720}},
];

async function playOn({name, viewport, phone: isPhone}) {
  const p = await browser.newPage();
  const logged = [];
  p.on('console', (m) => { if (m.type() === 'error') logged.push(m.text()); });
  p.on('pageerror', (e) => logged.push(String(e)));
  await p.setViewport(viewport);
  await p.goto(url);
  const state = () => p.evaluate(() => window.pellmora ?? null);
  const until = (fn, arg, timeout = 60000) => p.waitForFunction(fn, {timeout, polling: 20}, arg);
  const frames = async (n) => { const f = (await state()).frames; await until((m) => window.pellmora.frames >= m, f + n); };
  // Game steps, not drawn frames: a busy machine draws fewer frames a step, or more.
  const steps = async (n) => { const s = (await state()).steps; await until((m) => window.pellmora.steps >= m, s + n); };
  const tap = (x, y) => (viewport.hasTouch ? p.touchscreen.tap(x, y) : p.mouse.click(x, y));
  // The layout of the next frame drawn, in CSS pixels.
  const layout = async () => {
    await p.evaluate(() => { window.pellmoraLayout = null; window.pellmoraLayoutWanted = true; });
    await until(() => window.pellmoraLayout);
    const l = await p.evaluate(() => window.pellmoraLayout);
    const c = l.cssPerLogical, css = ([x, y, w, h]) => ({x: x * c, y: y * c, w: w * c, h: h * c});
    return {picture: {w: l.picture[0] * c, h: l.picture[1] * c}, band: css(l.band),
            controls: l.controls.map((b) => ({name: b.name, ...css(b.box)})), texts: l.texts.map(css),
            demo: l.demo ? css(l.demo) : null};
  };
  const canvasBox = () => p.evaluate(() => {
    const r = document.getElementById('canvas').getBoundingClientRect();
    return {x: r.x, y: r.y, w: r.width, h: r.height};
  });

  // What every screen must hold: the picture over the whole screen, and on a phone a finger's sizes.
  const holds = async (screen) => {
    const l = await layout();
    const canvas = await canvasBox();
    const barX = Math.max(canvas.x, viewport.width - canvas.x - Math.min(canvas.w, l.picture.w));
    const barY = Math.max(canvas.y, viewport.height - canvas.y - Math.min(canvas.h, l.picture.h));
    check(`${name} ${screen}: the picture covers the screen`, barX <= viewport.width * 0.02 && barY <= viewport.height * 0.02,
          `(screen ${viewport.width}x${viewport.height}, canvas ${JSON.stringify(canvas)}, picture ${JSON.stringify(l.picture)})`);
    check(`${name} ${screen}: it has controls and texts`, l.texts.length > 0 && (screen.startsWith('mode') || l.controls.length > 0));
    for (const b of l.controls) {
      const inside = b.x >= -0.5 && b.y >= -0.5 && b.x + b.w <= viewport.width + 0.5 && b.y + b.h <= viewport.height + 0.5;
      check(`${name} ${screen}: ${b.name} is on the screen`, inside, `(${JSON.stringify(b)})`);
    }
    if (isPhone) {
      for (const b of l.controls)
        check(`${name} ${screen}: ${b.name} is at least 44x44`, b.w >= 44 && b.h >= 44, `(${b.w.toFixed(1)}x${b.h.toFixed(1)})`);
      const small = l.texts.filter((t) => t.h < 12);
      check(`${name} ${screen}: every text is at least 12 tall`, small.length === 0,
            `(${small.length} smaller, the least ${Math.min(...l.texts.map((t) => t.h)).toFixed(1)})`);
    }
    // Controls do not lie over one another.
    const over = [];
    for (let i = 0; i < l.controls.length; ++i)
      for (let j = i + 1; j < l.controls.length; ++j) {
        const a = l.controls[i], b = l.controls[j];
        if (a.x < b.x + b.w && b.x < a.x + a.w && a.y < b.y + b.h && b.y < a.y + a.h) over.push(`${a.name}/${b.name}`);
      }
    check(`${name} ${screen}: no control covers another`, over.length === 0, over.join(' '));
    // Nor a text another, but for its own drop shadow (the same size, a little off).
    const crossed = [];
    for (let i = 0; i < l.texts.length; ++i)
      for (let j = i + 1; j < l.texts.length; ++j) {
        const a = l.texts[i], b = l.texts[j];
        const shadow = Math.abs(a.w - b.w) < 0.5 && Math.abs(a.h - b.h) < 0.5 && Math.abs(a.x - b.x) < a.h / 2 && Math.abs(a.y - b.y) < a.h / 2;
        if (!shadow && a.x < b.x + b.w && b.x < a.x + a.w && a.y < b.y + b.h && b.y < a.y + a.h)
          crossed.push(`[${[a.x, a.y, a.w, a.h].map((v) => v.toFixed(0))}]/[${[b.x, b.y, b.w, b.h].map((v) => v.toFixed(0))}]`);
      }
    check(`${name} ${screen}: no text covers another`, crossed.length === 0, crossed.join(' '));
    // The demo behind the start screen plays in a window of its own, which no control or word reaches
    // into; only its DEMO label is written inside.
    if (l.demo) {
      const d = l.demo, meets = (a) => a.x < d.x + d.w && d.x < a.x + a.w && a.y < d.y + d.h && d.y < a.y + a.h;
      const inside = (a) => a.x >= d.x - 0.5 && a.y >= d.y - 0.5 && a.x + a.w <= d.x + d.w + 0.5 && a.y + a.h <= d.y + d.h + 0.5;
      check(`${name} ${screen}: no control reaches into the demo's window`, !l.controls.some(meets),
            l.controls.filter(meets).map((c) => c.name).join(' '));
      const texts = l.texts.filter(meets);
      check(`${name} ${screen}: only the DEMO label is written in the demo's window`,
            texts.length <= 1 && texts.every(inside), `(${texts.length} texts meet it)`);
    }
    if (shotDir) await p.screenshot({path: path.join(shotDir, `${name}-${screen}.png`)});
    return l;
  };
  const press = async (control) => {
    const l = await layout();
    const b = l.controls.find((c) => c.name === control);
    check(`${name}: ${control} is shown`, !!b);
    if (b) await tap(b.x + b.w / 2, b.y + b.h / 2);
  };

  await until(() => window.pellmora && window.pellmora.frames > 30);
  const start = await holds('start');
  check(`${name}: the start screen has buttons for sound and full screen`,
        ['SoundBtn', 'FullScreenBtn'].every((n) => start.controls.some((c) => c.name === n)));
  // The full-screen button asks the browser from inside the tap's own handler, which it grants there only.
  await press('FullScreenBtn');
  await until(() => !!document.fullscreenElement, null, 10000).catch(() => {});
  check(`${name}: FULL SCREEN goes full screen`, await p.evaluate(() => !!document.fullscreenElement));
  await frames(5);
  await holds('start-full-screen');
  await press('FullScreenBtn');
  await until(() => !document.fullscreenElement, null, 10000).catch(() => {});
  check(`${name}: and back`, await p.evaluate(() => !document.fullscreenElement));
  await frames(5);
  // The day's course on (its date, the day's bests) and a gift waiting (its button says when): the start
  // screen holds with them too. The gift, once taken, waits on the later screens' pages as well.
  await press('DailyBtn');
  const gift = (await layout()).controls.find((c) => c.name === 'ExtraCoinBtn1');
  if (gift) await tap(gift.x + gift.w / 2, gift.y + gift.h / 2);
  await frames(3);
  const daily = await p.evaluate(() => { Module._pellmora_publish_words(); return window.pellmora.words; });
  check(`${name}: DAILY shows the day's bests and a gift its wait`, daily.includes('DAY BEST') && /\+10 IN \d+H? ?\d*M?/.test(daily),
        daily.replace(/\n/g, ' | '));
  await holds('start-daily');
  await press('DailyBtn');
  await frames(3);
  for (const mode of [0, 1, 2]) {
    await press(`Mode${mode + 1}Btn`);
    await until((m) => window.pellmora.screen === 'playing' && window.pellmora.mode === m, mode);
    await frames(20);
    const l = await holds(`mode${mode}`);
    if (mode === 0) {
      // Taps over the whole screen, the world's view and the room around it: each is one dash. A run
      // that ends on the way is begun again.
      const pause = l.controls.find((c) => c.name === 'PauseBtn');
      const spots = [];
      for (const fy of [0.04, 0.3, 0.5, 0.7, 0.96]) for (const fx of [0.04, 0.5, 0.96]) spots.push([fx * viewport.width, fy * viewport.height]);
      const missed = [];
      for (const [x, y] of spots) {
        if (pause && x >= pause.x && x < pause.x + pause.w && y >= pause.y && y < pause.y + pause.h) continue;
        // A run that ended as the tap came (the game-over screen takes no dash) tries the spot again.
        for (let attempt = 0; attempt < 3; ++attempt) {
          if ((await state()).screen !== 'playing') {
            await p.keyboard.press('Enter');
            await until(() => window.pellmora.screen === 'playing');
          }
          // The last dash over and the cooldown past (a dash to the next column and 0.15 s take under
          // 15 steps), so a tap that makes no dash is a tap the game did not take.
          await steps(15);
          const before = await state();
          if (before.screen !== 'playing') continue;  // it ended while the cube got ready: begin again
          await tap(x, y);
          await steps(2);
          const after = await state();
          if (after.screen !== 'playing' && attempt < 2) continue;
          if (after.dashes !== before.dashes + 1) missed.push(`(${x.toFixed(0)},${y.toFixed(0)}) ${before.dashes}->${after.dashes}`);
          break;
        }
      }
      check(`${name}: a tap anywhere in play dashes`, missed.length === 0, missed.join(' '));
    }
    // Home through the pause screen, which must hold as well. The run may end just as the pause button
    // is pressed (the page plays on in real time while the test looks): then home from the game over.
    const before = await state();
    if (before.screen === 'playing') {
      const pauseButton = (await layout()).controls.find((c) => c.name === 'PauseBtn');
      if (pauseButton) await tap(pauseButton.x + pauseButton.w / 2, pauseButton.y + pauseButton.h / 2);
    }
    await until(() => window.pellmora.paused || window.pellmora.screen === 'gameover');
    if ((await state()).paused) {
      const paused = await holds(`mode${mode}-paused`);
      const phoneState = await state();
      if (phoneState.touch && phoneState.canVibrate)
        check(`${name}: a finger's pause screen has VIBRATE`, paused.controls.some((c) => c.name === 'VibrateBtn'));
      await press('HomeBtn');
    } else {
      await press('HomeBtn');
    }
    await until(() => window.pellmora.screen === 'start' && !window.pellmora.paused);
  }
  // A dash into nothing in the sheets' mode flies into the wall: the game-over screen.
  await press('Mode2Btn');
  await until(() => window.pellmora.screen === 'playing' && window.pellmora.mode === 1);
  await frames(5);
  for (let i = 0; i < 30 && (await state()).screen === 'playing'; ++i) {
    await tap(viewport.width * 0.5, viewport.height * 0.5);  // a sheet in the way scores: again
    await frames(15);
  }
  await until(() => window.pellmora.screen === 'gameover', null, 30000);
  await frames(20);
  await holds('gameover');
  // SUBMIT with no name yet asks for one first: its keys are a finger's size too.
  await press('SubmitBtn');
  await until(() => { Module._pellmora_publish_words(); return window.pellmora.words.includes('YOUR NAME'); });
  await frames(2);
  await holds('name');
  await press('NameBackBtn');
  await frames(2);
  await press('HomeBtn');
  await until(() => window.pellmora.screen === 'start' && !window.pellmora.paused);
  // The board full, all time, and the day's, empty.
  await press('BoardsBtn');
  await until(() => { Module._pellmora_publish_words(); return window.pellmora.words.includes('WWWWWWWWWW19'); });
  await frames(2);
  await holds('boards');
  await press('BoardDailyBtn');
  await until(() => { Module._pellmora_publish_words(); return window.pellmora.words.includes('NO RUNS YET'); });
  await frames(2);
  await holds('boards-today');
  check(`${name}: no console error`, logged.length === 0, logged.join(' | '));
  await p.close();
}

try {
  for (const s of screens) await playOn(s);
} catch (e) {
  check('the page plays on every screen', false, `${e}\n${e.stack}`);
} finally {
  await browser.close();
  server.close();
}
finish();
