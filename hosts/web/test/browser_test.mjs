// The browser game's tests: the built site (build-web/site) served on 127.0.0.1 by serve.mjs and
// played in Debian's chromium, headless, over the DevTools protocol (puppeteer-core), by taps,
// touches and time as a player would. Prints one line a test and "N passed, N failed".
//
//   node browser_test.mjs SITE_DIR        (CHROMIUM=path picks the browser; default: chromium on PATH)
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import { execFileSync } from 'node:child_process';
import { fileURLToPath } from 'node:url';
import puppeteer from 'puppeteer-core';
import { serve } from './serve.mjs';
import { decodePng, averageNear, notBlack, busy, colourCount } from './png.mjs';

const here = path.dirname(fileURLToPath(import.meta.url));
const site = path.resolve(process.argv[2] || path.join(here, '../../../build-web/site'));
if (!fs.existsSync(path.join(site, 'index.html'))) {
  console.error(`browser_test: no site in ${site} (build it with hosts/web/build.sh)`);
  process.exit(2);
}

function findChromium() {
  if (process.env.CHROMIUM) return process.env.CHROMIUM;
  for (const name of ['chromium', 'chromium-browser']) {
    try { return execFileSync('sh', ['-c', `command -v ${name}`]).toString().trim(); } catch { /* next */ }
  }
  throw new Error('no chromium on PATH (set CHROMIUM)');
}

// A fresh profile (the browser's storage, where the save lives) unless one is handed back in.
async function launch(profile) {
  const args = ['--disable-gpu', '--disable-quic', '--no-first-run', '--disable-background-networking',
                '--disable-component-update', '--disable-sync', '--autoplay-policy=no-user-gesture-required'];
  // Chromium will not start as root with its sandbox; a user's run keeps it.
  if (process.getuid?.() === 0) args.push('--no-sandbox');
  const userDataDir = profile || fs.mkdtempSync(path.join(os.tmpdir(), 'curbside-chromium-'));
  const browser = await puppeteer.launch({ executablePath: findChromium(), headless: true, userDataDir, args });
  return { browser, userDataDir };
}

const sleep = (ms) => new Promise((r) => setTimeout(r, ms));

// A page of the game with its console and errors kept (`prepare` sees the page before it loads).
async function openGame(browser, url, viewport = { width: 1136, height: 640 }, prepare = null) {
  const page = await browser.newPage();
  await page.setViewport(viewport);
  if (prepare) await prepare(page);
  const log = [], errors = [];
  page.on('console', (m) => log.push(m.text()));
  page.on('pageerror', (e) => errors.push(e.message));
  await page.goto(url);
  await page.waitForFunction('window.Module && Module.firstFrameAt', { timeout: 60000 });
  return { page, log, errors };
}

// The page as shown; with CURBSIDE_WEB_SHOTS=DIR and a name, also kept there as NAME.png.
async function shot(page, name) {
  const png = Buffer.from(await page.screenshot({ type: 'png' }));
  if (name && process.env.CURBSIDE_WEB_SHOTS) {
    fs.mkdirSync(process.env.CURBSIDE_WEB_SHOTS, { recursive: true });
    fs.writeFileSync(path.join(process.env.CURBSIDE_WEB_SHOTS, name + '.png'), png);
  }
  return decodePng(png);
}

// Waits (up to `seconds`) until every check of the screen holds; throws with what still fails.
// A screen shown only briefly is looked for with no pause between pictures.
async function waitFor(page, what, checks, seconds = 10, pauseMs = 250) {
  const until = Date.now() + seconds * 1000;
  let failing = [];
  for (;;) {
    const img = await shot(page);
    failing = checks(img).filter((f) => f);
    if (failing.length === 0) return img;
    if (Date.now() > until) throw new Error(`${what}: ${failing.join('; ')}`);
    await sleep(pauseMs);
  }
}

// What each screen shows, in the page's pixels at the design size (1136 x 640).
const screens = {
  title: (img) => [colourCount(img) >= 500 ? '' : `only ${colourCount(img)} colours`,
                   busy(img, [600, 10, 300, 160]),                       // the game's name
                   averageNear(img, [790, 385, 180, 60], [98, 179, 88], 45),  // the green Play
                   notBlack(img, [0, 0, 40, 640]), notBlack(img, [1096, 0, 40, 640])],
  trucks: (img) => [averageNear(img, [330, 215, 120, 25], [239, 172, 84], 40)],   // the orange truck
  levelMap: (img) => [averageNear(img, [300, 220, 100, 60], [85, 155, 223], 40),  // level 1 open
                      averageNear(img, [250, 150, 640, 20], [238, 207, 187], 30)], // the cream panel
  startScreen: (img) => [averageNear(img, [440, 130, 280, 30], [201, 96, 74], 35),  // LEVEL banner
                         averageNear(img, [570, 455, 60, 30], [137, 178, 115], 40)], // its Play
  // The level opening: its Target board over the kitchen (red banner, plain cream board).
  levelTarget: (img) => [averageNear(img, [460, 172, 220, 40], [208, 108, 87], 35),
                         averageNear(img, [300, 400, 540, 50], [237, 226, 206], 25)],
  won: (img) => [averageNear(img, [380, 280, 380, 30], [241, 223, 189], 30),  // the Success panel
                 averageNear(img, [520, 455, 110, 25], [89, 168, 93], 40)],   // its Next
};

// Taps on the design screen's points, as screen pixels (y down from the top).
const mouseTap = async (page, x, y) => { await page.mouse.click(x, y); };
const touchTap = async (page, x, y) => { await page.touchscreen.tap(x, y); };

// Taps until the screen that tap leads to shows, as a player taps again when a button still
// sliding in took no notice (at most `tries` taps, a second and a half apart).
async function tapUntil(page, tap, what, checks, tries = 6) {
  for (let i = 1; ; ++i) {
    await tap();
    try {
      return await waitFor(page, what, checks, 1.5, 0);
    } catch (e) {
      if (i >= tries) throw e;
    }
  }
}

// From the title to the level map of truck 1, alternating the mouse and fingers.
async function toLevelMap(page) {
  await waitFor(page, 'title', screens.title, 15);
  await tapUntil(page, () => mouseTap(page, 880, 415), 'truck selection', screens.trucks);
  await tapUntil(page, () => touchTap(page, 568, 320), 'level map', screens.levelMap);
}

// The coin and diamond counts in the header of the menus.
const WALLET = [[370, 52, 90, 28], [530, 52, 90, 28]];
// Pixels of the regions that differ clearly (by more than 30 in a channel) between two pictures.
function differs(a, b, regions) {
  let n = 0;
  for (const [x, y, w, h] of regions)
    for (let j = y; j < y + h; ++j)
      for (let i = x; i < x + w; ++i) {
        const o = (j * a.width + i) * 4;
        if ([0, 1, 2].some((k) => Math.abs(a.data[o + k] - b.data[o + k]) > 30)) ++n;
      }
  return n;
}

const tests = [];
const test = (name, fn) => tests.push({ name, fn });

let server, base;

test('the page boots with no page error and draws the title', async () => {
  const { browser } = await launch();
  try {
    const game = await openGame(browser, base + 'index.html');
    await waitFor(game.page, 'title', screens.title, 15);
    if (game.errors.length) throw new Error('page errors: ' + game.errors.join(' | '));
    const firstFrame = await game.page.evaluate('Module.firstFrameAt');
    console.log(`   first frame drawn ${Math.round(firstFrame)} ms after the page started loading`);
  } finally { await browser.close(); }
});

test('taps and touches go from the title through the trucks, the level map and the start screen into a level', async () => {
  const { browser } = await launch();
  try {
    const game = await openGame(browser, base + 'index.html');
    await toLevelMap(game.page);
    await tapUntil(game.page, () => mouseTap(game.page, 354, 255), 'start screen', screens.startScreen);  // level 1
    // Its Play, by a finger.
    await tapUntil(game.page, () => touchTap(game.page, 643, 472), 'the level\'s Target board', screens.levelTarget);
    if (game.errors.length) throw new Error('page errors: ' + game.errors.join(' | '));
  } finally { await browser.close(); }
});

test('a tap made while the other screens\' pictures are on their way waits for them, then goes through', async () => {
  const { browser } = await launch();
  try {
    // The pack's second part is kept back until the tap has been made.
    let letGo;
    const kept = new Promise((resolve) => { letGo = resolve; });
    const game = await openGame(browser, base + 'index.html', undefined, async (page) => {
      await page.setRequestInterception(true);
      page.on('request', (req) => {
        if (new URL(req.url()).pathname.endsWith('/curbside-rest.data')) kept.then(() => req.continue());
        else req.continue();
      });
    });
    await waitFor(game.page, 'title', screens.title, 15);
    await mouseTap(game.page, 880, 415);  // Play
    await sleep(1000);
    await waitFor(game.page, 'the title while the tap waits', screens.title, 1);
    if (!(await game.page.evaluate('Module.restPending'))) throw new Error('the second part came in too soon');
    letGo();
    await waitFor(game.page, 'truck selection, once the pictures are in', screens.trucks, 10);
    if (game.errors.length) throw new Error('page errors: ' + game.errors.join(' | '));
  } finally { await browser.close(); }
});

test('a level played by an input script is won, and what it paid is kept after a reload and a browser restart', async () => {
  // The wallet in the map's header as a new player has it (100 coins, 20 diamonds).
  let { browser } = await launch();
  let fresh;
  try {
    const game = await openGame(browser, base + 'index.html');
    await toLevelMap(game.page);
    fresh = await shot(game.page, 'wallet_fresh');
  } finally { await browser.close(); }

  // The script plays from a new player's first start, as it was made.
  let userDataDir;
  ({ browser, userDataDir } = await launch());
  try {
    let game = await openGame(browser, base + 'index.html?level=1:3&seed=1&input=level_1_3_seed_1.txt');
    // The level lasts about 47 s of game time, stepped 1/60 s a frame; then the script taps Next.
    await waitFor(game.page, 'the Success popup', screens.won, 120);
    await game.page.waitForFunction('Module._curbside_frames() > 60 * 54', { timeout: 30000 });
    // Loaded anew: nothing but the page's own write-back has taken the save to the browser's
    // storage.
    await game.page.goto(base + 'index.html');
    await game.page.waitForFunction('window.Module && Module.firstFrameAt', { timeout: 60000 });
    await toLevelMap(game.page);
    const reloaded = await shot(game.page, 'wallet_reloaded');
    const changed = differs(fresh, reloaded, WALLET);
    if (changed < 40) throw new Error(`after a reload the wallet reads as a new player's (${changed} pixels differ)`);
    await browser.close();
    ({ browser } = await launch(userDataDir));
    game = await openGame(browser, base + 'index.html');
    await toLevelMap(game.page);
    const restarted = await shot(game.page, 'wallet_restarted');
    const same = differs(reloaded, restarted, WALLET);
    if (same > 10) throw new Error(`after a browser restart the wallet reads otherwise than after the reload (${same} pixels differ)`);
    console.log(`   the wallet: ${changed} pixels differ from a new player's after the reload, ${same} after the restart`);
    if (game.errors.length) throw new Error('page errors: ' + game.errors.join(' | '));
  } finally { await browser.close(); }
});

test('a second finger taps while the first rests on the screen', async () => {
  const { browser } = await launch();
  try {
    const game = await openGame(browser, base + 'index.html');
    await waitFor(game.page, 'title', screens.title, 15);
    const cdp = await game.page.createCDPSession();
    const rest = { x: 150, y: 600, id: 0 }, play = { x: 880, y: 415, id: 1 };
    await cdp.send('Input.dispatchTouchEvent', { type: 'touchStart', touchPoints: [rest] });
    await sleep(100);
    await cdp.send('Input.dispatchTouchEvent', { type: 'touchStart', touchPoints: [rest, play] });
    await sleep(100);
    await cdp.send('Input.dispatchTouchEvent', { type: 'touchEnd', touchPoints: [rest] });
    await waitFor(game.page, 'truck selection from the second finger', screens.trucks);
    await cdp.send('Input.dispatchTouchEvent', { type: 'touchEnd', touchPoints: [] });
  } finally { await browser.close(); }
});

test('a hidden page sends the game to the background and its save out at once', async () => {
  const { browser } = await launch();
  try {
    const game = await openGame(browser, base + 'index.html');
    await waitFor(game.page, 'title', screens.title, 15);
    const away = () => game.log.filter((l) => l.includes('game in the background')).length;
    const before = { away: away(), saves: await game.page.evaluate('Module.savesWritten') };
    // What the browser does when the tab goes out of sight.
    const setHidden = (hidden) => game.page.evaluate((h) => {
      Object.defineProperty(document, 'hidden', { value: h, configurable: true });
      Object.defineProperty(document, 'visibilityState', { value: h ? 'hidden' : 'visible', configurable: true });
      document.dispatchEvent(new Event('visibilitychange'));
    }, hidden);
    await setHidden(true);
    await game.page.waitForFunction(`Module.savesWritten > ${before.saves}`, { timeout: 5000 })
      .catch(() => { throw new Error('the save was not written out when the page was hidden'); });
    await setHidden(false);
    const until = Date.now() + 5000;
    while (away() === before.away && Date.now() < until) await sleep(100);
    if (away() === before.away) throw new Error('the game did not go to the background');
  } finally { await browser.close(); }
});

for (const [name, viewport, edges] of [
  ['19:9', { width: 1386, height: 640 }, [[0, 0, 40, 640], [1346, 0, 40, 640]]],
  ['4:3', { width: 1024, height: 768 }, [[0, 0, 1024, 40], [0, 728, 1024, 40], [0, 0, 40, 768]]],
]) {
  test(`the title fits a ${name} page with no black border`, async () => {
    const { browser } = await launch();
    try {
      const game = await openGame(browser, base + 'index.html', viewport);
      await waitFor(game.page, `title at ${name}`, (img) => [
        img.width === viewport.width && img.height === viewport.height ? '' : `picture ${img.width}x${img.height}`,
        colourCount(img) >= 500 ? '' : 'too few colours',
        ...edges.map((r) => notBlack(img, r))], 15);
    } finally { await browser.close(); }
  });
}

test('a phone held upright is asked to turn it', async () => {
  const { browser } = await launch();
  try {
    const game = await openGame(browser, base + 'index.html', { width: 390, height: 844, isMobile: true, hasTouch: true });
    const shown = await game.page.evaluate(() => getComputedStyle(document.getElementById('turn')).display);
    if (shown === 'none') throw new Error('no landscape notice in portrait');
    await game.page.setViewport({ width: 844, height: 390, isMobile: true, hasTouch: true });
    const after = await game.page.evaluate(() => getComputedStyle(document.getElementById('turn')).display);
    if (after !== 'none') throw new Error('the notice stays in landscape');
  } finally { await browser.close(); }
});

({ server, url: base } = await serve([site, here]));
let passed = 0, failed = 0;
for (const t of tests) {
  const started = Date.now();
  try {
    await t.fn();
    ++passed;
    console.log(`ok   ${t.name} (${((Date.now() - started) / 1000).toFixed(1)} s)`);
  } catch (e) {
    ++failed;
    console.log(`FAIL ${t.name}: ${e.message}`);
  }
}
server.close();
console.log(`${passed} passed, ${failed} failed`);
process.exit(failed ? 1 : 0);
