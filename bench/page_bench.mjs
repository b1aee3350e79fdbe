// The page's figures in headless chromium (SwiftShader fills the pixels), each load in a browser of its own
// at 960x540 CSS pixels, one device pixel to each:
//   cpu: the CPU of every process of the browser (the browser itself, its renderer, the GPU process, the
//        utility processes: audio, network, storage), read from /proc/PID/stat over the whole process tree,
//        per drawn frame in steady play, the autoplayer playing (?mode=M&seed=S&bot&fps=F, a key pressed so
//        the sound runs as it does for a player), against bench/bare_webgl_page.html at the same size and
//        rate. Pairs alternate which side goes first. A run whose game is not still in play at its end fails.
//   first-frame: from navigation to the end of the animation frame that drew the first picture (the
//        frame's callback returned, its drawing handed to the GPU process), in a fresh browser (cold) and
//        then once more in the same browser (warm: the page's worker and the compiled code kept).
//   first-load: the bytes a server at URL sends a fresh browser for its first load of the page, until the
//        page's worker is installed (its files kept for offline play), counted on a relay in between.
// Usage: node page_bench.mjs cpu PAGE_DIR SECONDS FPS PAIRS "MODE:SEED,SEED MODE:SEED..."
//        node page_bench.mjs first-frame PAGE_DIR RUNS
//        node page_bench.mjs first-load URL
import fs from 'node:fs';
import http from 'node:http';
import net from 'node:net';
import path from 'node:path';
import {fileURLToPath} from 'node:url';
import {launchBrowser, pageFile, sendFile} from '../tests/web/harness.mjs';

const [what, dirArg] = process.argv.slice(2);
const pageDir = path.resolve(dirArg);  // or the server's address, for first-load
const barePage = fs.readFileSync(path.join(path.dirname(fileURLToPath(import.meta.url)), 'bare_webgl_page.html'));
const viewport = {width: 960, height: 540};
const ticksPerSecond = 100;  // USER_HZ, as /proc reports times on every Linux

const server = http.createServer((req, res) => {
  if (req.url.startsWith('/bare.html')) {
    res.writeHead(200, {'Content-Type': 'text/html'}).end(barePage);
    return;
  }
  sendFile(res, pageFile(pageDir, req.url));
});
if (what !== 'first-load') await new Promise((ok) => server.listen(0, '127.0.0.1', ok));
const origin = what === 'first-load' ? null : `http://127.0.0.1:${server.address().port}`;

// The CPU seconds of `root` and every process under it, by kind (chromium's --type, or the browser).
function treeCpu(root) {
  const parent = new Map(), stat = new Map();
  for (const name of fs.readdirSync('/proc')) {
    if (!/^\d+$/.test(name)) continue;
    try {
      const text = fs.readFileSync(`/proc/${name}/stat`, 'utf8');
      const f = text.slice(text.lastIndexOf(')') + 2).split(' ');  // f[0] is the state, field 3
      parent.set(Number(name), Number(f[1]));
      stat.set(Number(name), (Number(f[11]) + Number(f[12])) / ticksPerSecond);
    } catch { /* gone since the listing */ }
  }
  const byKind = {};
  const todo = [root];
  while (todo.length) {
    const pid = todo.pop();
    let kind = 'browser';
    try {
      // Chromium writes its arguments over its argv as one line, so they are not NUL-separated.
      const line = fs.readFileSync(`/proc/${pid}/cmdline`, 'utf8');
      const type = /--type=(\S+)/.exec(line), sub = /--utility-sub-type=(\w+)/.exec(line);
      if (type) kind = sub ? `${type[1]} ${sub[1]}` : type[1];
    } catch { continue; }
    byKind[kind] = (byKind[kind] ?? 0) + (stat.get(pid) ?? 0);
    for (const [child, p] of parent) if (p === pid) todo.push(child);
  }
  return byKind;
}

// One steady stretch of SECONDS in a fresh browser: CPU per drawn frame, whole and by kind, and the drops.
async function measure(address, isGame, seconds, fps) {
  const browser = await launchBrowser();
  try {
    const p = await browser.newPage();
    await p.setViewport(viewport);
    const errors = [];
    p.on('pageerror', (e) => errors.push(String(e)));
    await p.goto(address);
    const state = () => p.evaluate(() => ({...window.pellmora, now: performance.now()}));
    await p.waitForFunction(() => window.pellmora && window.pellmora.draws > 0, {timeout: 120000, polling: 50});
    if (isGame) await p.keyboard.press('ShiftLeft');  // starts the sound, as a player's first tap does
    // Two seconds in: the sounds are made, the code is warm.
    const settled = (await state()).now + 2000;
    await p.waitForFunction((t) => performance.now() >= t, {timeout: 120000, polling: 100}, settled);
    if (isGame && (await state()).screen !== 'playing') throw new Error(`${address}: not in play before measuring`);
    const pid = browser.process().pid;
    const c0 = treeCpu(pid), s0 = await state();
    await new Promise((ok) => setTimeout(ok, seconds * 1000));
    const c1 = treeCpu(pid), s1 = await state();
    if (errors.length) throw new Error(`${address}: ${errors.join(' | ')}`);
    if (isGame && s1.screen !== 'playing') throw new Error(`${address}: the run left play (${s1.screen}) while measured`);
    const drawn = s1.draws - s0.draws;
    const due = Math.round((s1.now - s0.now) / 1000 * fps);
    const ms = (k) => ((c1[k] ?? 0) - (c0[k] ?? 0)) * 1000 / drawn;
    const kinds = Object.fromEntries(Object.keys(c1).map((k) => [k, ms(k)]));
    const total = Object.values(kinds).reduce((a, b) => a + b, 0);
    const sound = isGame ? await p.evaluate(() => Module.pellmoraAudio?.context?.state ?? 'none') : null;
    return {total, kinds, drawn, dropped: Math.max(0, due - drawn), sound};
  } finally {
    await browser.close();
  }
}

// A browser that stalls once on a busy machine (a load that never settles) gets one more go, said aloud.
async function measureAgain(address, isGame, seconds, fps) {
  try {
    return await measure(address, isGame, seconds, fps);
  } catch (e) {
    if (String(e).includes('left play') || String(e).includes('not in play')) throw e;
    console.log(`page_bench: ${address} once more, after ${String(e).split('\n')[0]}`);
    return measure(address, isGame, seconds, fps);
  }
}

const median = (v) => { const s = [...v].sort((a, b) => a - b); const n = s.length;
  return n % 2 ? s[(n - 1) / 2] : (s[n / 2 - 1] + s[n / 2]) / 2; };
const spread = (v) => `${median(v).toFixed(2)} (${Math.min(...v).toFixed(2)}-${Math.max(...v).toFixed(2)})`;
const range = (v) => `${Math.min(...v)}-${Math.max(...v)}`;
const kindsText = (k) => Object.entries(k).sort((a, b) => b[1] - a[1]).map(([n, v]) => `${n} ${v.toFixed(2)}`).join(', ');

async function cpu(seconds, fps, pairs, plan) {
  let dropped = false;
  for (const [mode, seeds] of plan) {
    const ratios = new Map(seeds.map((s) => [s, []])), games = new Map(seeds.map((s) => [s, []]));
    const drops = new Map(seeds.map((s) => [s, []]));
    const bares = [];
    for (let pair = 1; pair <= pairs; ++pair) {
      // The bare page first in odd pairs, last in even ones, so a drift in the machine's load evens out.
      const order = pair % 2 ? [null, ...seeds] : [...seeds].reverse().concat([null]);
      const got = new Map();
      for (const seed of order) {
        const address = seed === null ? `${origin}/bare.html?fps=${fps}`
                                      : `${origin}/?mode=${mode}&seed=${seed}&bot&fps=${fps}`;
        got.set(seed, await measureAgain(address, seed !== null, seconds, fps));
      }
      const bare = got.get(null);
      bares.push(bare.total);
      console.log(`mode ${mode} pair ${pair}: bare page ${bare.total.toFixed(2)} ms CPU a drawn frame ` +
                  `(${bare.drawn} drawn, ${bare.dropped} dropped; ${kindsText(bare.kinds)})`);
      for (const seed of seeds) {
        const g = got.get(seed);
        const ratio = g.total / bare.total;
        ratios.get(seed).push(ratio);
        games.get(seed).push(g.total);
        drops.get(seed).push(g.dropped);
        console.log(`mode ${mode} pair ${pair} seed ${seed}: game ${g.total.toFixed(2)} ms (${g.drawn} drawn, ` +
                    `${g.dropped} dropped, sound ${g.sound}; ${kindsText(g.kinds)}), ratio ${ratio.toFixed(2)}`);
        if (g.dropped * 100 > g.drawn + g.dropped) {
          console.log(`page_bench: mode ${mode} seed ${seed} pair ${pair} dropped more than 1% of its frames`);
          dropped = true;
        }
      }
    }
    let worst = seeds[0];
    for (const seed of seeds) {
      console.log(`mode ${mode} seed ${seed}: ratio median ${spread(ratios.get(seed))}, game ms a drawn frame ` +
                  `median ${spread(games.get(seed))}, dropped ${range(drops.get(seed))}`);
      if (median(ratios.get(seed)) > median(ratios.get(worst))) worst = seed;
    }
    console.log(`mode ${mode} at ${fps} fps, worst seed ${worst}: ratio median ${spread(ratios.get(worst))}, ` +
                `game ${spread(games.get(worst))} ms, bare page ${spread(bares)} ms, ` +
                `dropped ${range(drops.get(worst))} of ${seconds * fps}, ${pairs} pairs of ${seconds} s`);
  }
  return dropped;
}

async function firstFrame(runs) {
  // The end of the animation frame callback that drew the first picture, and that frame's own timestamp
  // (its start), both from navigation start. Put in before the page's own script runs.
  const timer = () => {
    const ask = window.requestAnimationFrame.bind(window);
    window.requestAnimationFrame = (callback) => ask((t) => {
      callback(t);
      if (!window.firstDrawnMs && window.pellmora && window.pellmora.draws > 0)
        window.firstDrawnMs = {start: t, end: performance.now()};
    });
  };
  const cold = [], warm = [], starts = [];
  for (let run = 0; run < runs; ++run) {
    const browser = await launchBrowser();
    try {
      for (const into of [cold, warm]) {
        const p = await browser.newPage();
        await p.setViewport(viewport);
        await p.evaluateOnNewDocument(timer);
        await p.goto(`${origin}/`);
        await p.waitForFunction(() => window.firstDrawnMs, {timeout: 60000, polling: 20});
        const t = await p.evaluate(() => window.firstDrawnMs);
        into.push(t.end);
        if (into === cold) starts.push(t.end - t.start);
        await p.close();
      }
    } finally {
      await browser.close();
    }
  }
  console.log(`first frame drawn, ms from navigation: cold ${spread(cold)}, warm ${spread(warm)}, over ${runs} runs; ` +
              `the first drawing's frame took ${spread(starts)} ms from its start`);
}

async function firstLoad(address) {
  const target = new URL(address);
  let sent = 0;
  const relay = net.createServer((client) => {
    const up = net.connect(Number(target.port), target.hostname);
    up.on('data', (d) => { sent += d.length; client.write(d); });
    client.on('data', (d) => up.write(d));
    up.on('end', () => client.end());
    client.on('end', () => up.end());
    up.on('error', () => client.destroy());
    client.on('error', () => up.destroy());
  });
  await new Promise((ok) => relay.listen(0, '127.0.0.1', ok));
  const browser = await launchBrowser();
  try {
    const p = await browser.newPage();
    const asked = [];
    p.on('request', (r) => asked.push(new URL(r.url()).pathname));
    await p.setViewport(viewport);
    await p.goto(`http://127.0.0.1:${relay.address().port}/`);
    await p.waitForFunction(async () => !!(await navigator.serviceWorker?.getRegistration())?.active,
                            {timeout: 60000, polling: 100});
    console.log(`a browser's first load: ${(sent / 1000).toFixed(1)} KB sent, headers and all, until the worker ` +
                `is installed; the page itself asked for ${asked.join(' ')}`);
  } finally {
    await browser.close();
    relay.close();
  }
}

// Exit 3 when the only fault is frames dropped (a busy machine), 1 for anything else.
let failed = false, dropped = false;
try {
  if (what === 'cpu') {
    const [seconds, fps, pairs] = process.argv.slice(4, 7).map(Number);
    const plan = process.argv[7].trim().split(/\s+/).map((m) => {
      const [mode, seeds] = m.split(':');
      return [Number(mode), seeds.split(',').map(Number)];
    });
    dropped = await cpu(seconds, fps, pairs, plan);
  } else if (what === 'first-frame') {
    await firstFrame(Number(process.argv[4]));
  } else if (what === 'first-load') {
    await firstLoad(dirArg);
  } else {
    throw new Error(`unknown figure ${what}: cpu, first-frame or first-load`);
  }
} catch (e) {
  console.log(`page_bench: ${e.stack ?? e}`);
  failed = true;
} finally {
  server.close();
}
process.exit(failed ? 1 : dropped ? 3 : 0);
