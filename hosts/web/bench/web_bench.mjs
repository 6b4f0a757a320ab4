// The browser game's figures, by hand (not a test): in headless chromium, over rounds that take
// turns so that the machine's drift falls on both alike,
//  - page load to the first drawn frame, the game's page next to the bare SDL2 page of the same
//    canvas (build-web/site-bare: cmake --build build-web --target bare_page), medians and ratio;
//  - the main thread's time in the game's frames during the busy level (level 10 of truck 1
//    played by the bot's taps, from 30 s to 60 s of game time), mean and longest;
//  - the size of curbside.wasm, plain and gzipped, and of the pack (both its parts).
//
//   node hosts/web/bench/web_bench.mjs [BUILD_DIR] [ROUNDS] [OTHER_SITE]   (default build-web, 7)
//
// OTHER_SITE, another build's site (an older one kept aside), joins the page-load rounds in turn
// with the other two, so a change is measured against what it replaces in the same run.
// CURBSIDE_BENCH_LOAD_ONLY=1 stops after the page-load figures.
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import zlib from 'node:zlib';
import { execFileSync } from 'node:child_process';
import { fileURLToPath } from 'node:url';
import { createRequire } from 'node:module';

const here = path.dirname(fileURLToPath(import.meta.url));
const require = createRequire(path.join(here, '../test/package.json'));
const puppeteer = require('puppeteer-core');
const { serve } = await import(path.join(here, '../test/serve.mjs'));
const build = path.resolve(process.argv[2] || path.join(here, '../../../build-web'));
const rounds = Number(process.argv[3] || 7);
const otherSite = process.argv[4] ? path.resolve(process.argv[4]) : null;

const chromium = process.env.CHROMIUM || execFileSync('sh', ['-c', 'command -v chromium']).toString().trim();
async function launch() {
  const args = ['--disable-gpu', '--disable-quic', '--no-first-run', '--disable-background-networking',
                '--disable-component-update', '--disable-sync'];
  if (process.getuid?.() === 0) args.push('--no-sandbox');
  return puppeteer.launch({ executablePath: chromium, headless: true, args,
                            userDataDir: fs.mkdtempSync(path.join(os.tmpdir(), 'curbside-bench-')) });
}
async function firstFrame(url) {
  const browser = await launch();
  try {
    const page = await browser.newPage();
    await page.setViewport({ width: 1136, height: 640 });
    await page.goto(url);
    await page.waitForFunction('window.Module && Module.firstFrameAt', { timeout: 60000 });
    return await page.evaluate('Module.firstFrameAt');
  } finally { await browser.close(); }
}
const median = (xs) => { const s = [...xs].sort((a, b) => a - b); return s[Math.floor(s.length / 2)]; };

const game = await serve([path.join(build, 'site'), here]);
const bare = await serve([path.join(build, 'site-bare')]);
const other = otherSite ? await serve([otherSite]) : null;
const g = [], b = [], o = [];
for (let r = 0; r < rounds; ++r) {
  // Who goes first moves round by round, so none of the pages always loads on a cold machine.
  const turns = [() => firstFrame(game.url + 'index.html').then((t) => g.push(t)),
                 () => firstFrame(bare.url + 'index.html').then((t) => b.push(t))];
  if (other) turns.push(() => firstFrame(other.url + 'index.html').then((t) => o.push(t)));
  for (let i = 0; i < turns.length; ++i) await turns[(r + i) % turns.length]();
}
const list = (xs) => xs.map((x) => x.toFixed(0)).join(' ');
console.log(`first drawn frame after the page starts loading, median of ${rounds}: game ${median(g).toFixed(0)} ms, ` +
            `bare SDL2 page ${median(b).toFixed(0)} ms, ratio ${(median(g) / median(b)).toFixed(2)}`);
console.log(`  game ${list(g)}; bare ${list(b)}`);
if (other) {
  const ratios = o.map((x, i) => x / b[i]);
  console.log(`the other site (${otherSite}): ${median(o).toFixed(0)} ms, ratio ${(median(o) / median(b)).toFixed(2)}; ` +
              `game / other within rounds, median ${median(g.map((x, i) => x / o[i])).toFixed(2)}`);
  console.log(`  other ${list(o)}; its ratios to bare ${ratios.map((x) => x.toFixed(2)).join(' ')}`);
  other.server.close();
}
console.log(`  game's ratios to bare within rounds ${g.map((x, i) => (x / b[i]).toFixed(2)).join(' ')}`);
if (process.env.CURBSIDE_BENCH_LOAD_ONLY === '1') {
  game.server.close();
  bare.server.close();
  process.exit(0);
}

const browser = await launch();
try {
  const page = await browser.newPage();
  await page.setViewport({ width: 1136, height: 640 });
  await page.goto(game.url + 'index.html?level=1:10&seed=1&input=level_1_10_seed_1.txt');
  await page.waitForFunction('Module._curbside_frames && Module._curbside_frames() > 30 * 60', { timeout: 120000, polling: 500 });
  await page.evaluate('Module._curbside_frame_ms_mean(); Module._curbside_frame_ms_max()');
  const start = await page.evaluate('performance.now()');
  await page.waitForFunction('Module._curbside_frames() > 60 * 60', { timeout: 120000, polling: 500 });
  const [mean, longest, frames, wall] = await page.evaluate(
    `[Module._curbside_frame_ms_mean(), Module._curbside_frame_ms_max(), Module._curbside_frames(), performance.now() - ${start}]`);
  console.log(`busy level (truck 1, level 10, 30-60 s): main thread ${mean.toFixed(3)} ms a frame (longest ${longest.toFixed(2)} ms), ` +
              `${(30 * 60 / (wall / 1000)).toFixed(1)} frames a second`);
} finally { await browser.close(); }
game.server.close();
bare.server.close();

const wasm = fs.readFileSync(path.join(build, 'site', 'curbside.wasm'));
const gz = zlib.gzipSync(wasm, { level: 9 });
const mb = (n) => (n / 1048576).toFixed(2) + ' MB';
// The pack in its two parts: what the first screen may read, and the rest, fetched after its frame.
const parts = ['curbside.data', 'curbside-rest.data'].filter((f) => fs.existsSync(path.join(build, 'site', f)));
const bytes = parts.map((f) => fs.readFileSync(path.join(build, 'site', f)));
const total = bytes.reduce((n, b) => n + b.length, 0);
console.log(`curbside.wasm ${mb(wasm.length)} (${wasm.length} bytes), gzipped ${mb(gz.length)} (${gz.length} bytes); ` +
            `the pack ${mb(total)}, gzipped ${mb(bytes.reduce((n, b) => n + zlib.gzipSync(b).length, 0))} ` +
            `(${parts.map((f, i) => `${f} ${mb(bytes[i].length)}`).join(', ')})`);
