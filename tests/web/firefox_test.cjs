// The game's main cases in a second engine: Debian's Firefox ESR, driven
// through WebDriver BiDi by puppeteer-core (tools/web-test.sh installs the
// pinned version and names its folder in KF_NODE_MODULES). The start screen,
// a round with a catch, "fertig!" and the end notice, a reload with the
// server gone, a phone's size with touch, and the title bar's caption drawn
// as Chromium draws it. An engine that cannot start is a failure, never a skip.
//
// Usage: node firefox_test.cjs WEB_BUILD_DIR
'use strict';

const { spawn } = require('child_process');
const path = require('path');
const puppeteer = require(path.join(process.env.KF_NODE_MODULES || '', 'puppeteer-core'));

const ROOT = path.resolve(__dirname, '..', '..');
const FIREFOX = process.env.KF_FIREFOX || '/usr/bin/firefox-esr';
const CHROMIUM = process.env.KF_CHROMIUM || '/usr/bin/chromium';
const WIDTH = 565, HEIGHT = 381;
const GREEN = [0, 128, 0];
const START_BUTTON = [202, 240, 161, 49];
const ENDE_BUTTON = [116, 208, 165, 49];
const FERTIG = [208, 40, 145, 49];
const COUNTER = [504, 0, 57, 49];

let passed = 0, failed = 0;
function check(name, ok, detail) {
  if (ok) { ++passed; console.log(`ok   firefox: ${name}`); }
  else { ++failed; console.log(`FAIL firefox: ${name}: ${detail}`); }
  return ok;
}

// tools/serve-web.sh on a free port; resolves with its address and a stop.
function serve(site) {
  return new Promise((resolve, reject) => {
    const server = spawn(path.join(ROOT, 'tools', 'serve-web.sh'), ['0'], {
      env: Object.assign({}, process.env, { KF_WEB_SITE: site }), stdio: ['ignore', 'pipe', 'inherit'] });
    let first = '';
    server.stdout.on('data', (chunk) => {
      first += chunk;
      const found = /http:\/\/\S+/.exec(first);
      if (found) resolve({ url: found[0], stop: () => stopped(server) });
    });
    server.on('exit', (code) => reject(new Error(`serve-web.sh ended (${code}) before it served`)));
  });
}

function stopped(child) {
  return new Promise((resolve) => {
    if (child.exitCode !== null) return resolve();
    child.on('exit', () => resolve());
    child.kill('SIGTERM');
  });
}

// Polls `probe` (run in the page, with `args`) until it returns something
// true, or fails after `seconds` with `what`: nothing is judged after a
// fixed sleep.
async function waitFor(page, probe, seconds, what, ...args) {
  return waitUntil(() => page.evaluate(probe, ...args), seconds, what);
}

// The same with `test`, run here, on what the page's `pixelsIn(box)` gives.
async function waitForPixels(page, box, test, seconds, what) {
  return waitUntil(async () => { const p = await page.evaluate(pixelsIn, box); return p && test(p); }, seconds, what);
}

async function waitUntil(probe, seconds, what) {
  const deadline = Date.now() + seconds * 1000;
  for (;;) {
    let value = null;
    try { value = await probe(); } catch (error) { value = null; }  // a page on its way
    if (value) return value;
    if (Date.now() > deadline) throw new Error(`expected ${what} within ${seconds} s, it did not come`);
    await new Promise((resolve) => setTimeout(resolve, 50));
  }
}

// In the page: the main window's canvas pixels of a logical box, as numbers.
function pixelsIn(box) {
  const c = document.querySelector('.kf-window:not(.kf-dialog) canvas');
  if (!c) return null;
  const sx = c.width / 565, sy = c.height / 381;
  const d = c.getContext('2d').getImageData(Math.floor(box[0] * sx), Math.floor(box[1] * sy),
                                            Math.max(1, Math.round(box[2] * sx)), Math.max(1, Math.round(box[3] * sy))).data;
  let h = 0;
  for (let i = 0; i < d.length; ++i) h = (h * 31 + d[i]) | 0;
  return { first: [d[0], d[1], d[2]], print: h, red: countRed(d) };
  function countRed(data) {
    let n = 0;
    for (let i = 0; i < data.length; i += 4) if (data[i] === 255 && data[i + 1] === 0 && data[i + 2] === 0) ++n;
    return n;
  }
}

// The generator, as the game runs it: where the first view stands in `seconds`.
function firstView(seconds) {
  const MULTIPLIER = 0x0000015A00004E35n;
  let state = BigInt(seconds) & 0xFFFFFFFFn;
  const outputs = [];
  for (let i = 0; i < 2; ++i) {
    state = (state * MULTIPLIER + 1n) & 0xFFFFFFFFFFFFFFFFn;
    outputs.push(Number((state >> 32n) & 0x7FFFFFFFn));
  }
  return [outputs[0] % 520, outputs[1] % 360];
}

async function clientOrigin(page) {
  return page.evaluate(() => {
    const r = document.querySelector('.kf-window:not(.kf-dialog) canvas').getBoundingClientRect();
    return [r.left, r.top, r.width / 565];
  });
}

async function launchFirefox() {
  return puppeteer.launch({
    browser: 'firefox', executablePath: FIREFOX, headless: true, protocol: 'webDriverBiDi',
    // This machine's network is closed: no background connections.
    extraPrefsFirefox: { 'network.captive-portal-service.enabled': false, 'network.connectivity-service.enabled': false,
                         'app.update.enabled': false, 'browser.safebrowsing.update.enabled': false },
  });
}

async function open(page, url) {
  await page.goto(url);
  await waitFor(page, () => document.body.dataset.kfState === 'running', 30, 'the game to start');
  await waitForPixels(page, [2, 2, 1, 1], (p) => p.first.join() === '0,128,0', 15, 'the green start screen');
}

async function play(page, url) {
  await open(page, url);
  const start = await page.evaluate(() => {
    const c = document.querySelector('.kf-window canvas');
    return [document.title, c.width, c.height];
  });
  check('the start screen: the title, 565 x 381 unscaled, the green window',
        start.join() === ['Kistenflitz', WIDTH, HEIGHT].join(), `got ${start}`);
  const face = await page.evaluate(pixelsIn, [START_BUTTON[0] + 6, START_BUTTON[1] + 6, 1, 1]);
  check('the start screen shows the Start button', face.first.join() === '192,192,192', `got ${face.first}`);

  await page.keyboard.press(' ');
  await waitForPixels(page, [2, 2, 1, 1], (p) => p.first.join() !== '0,128,0', 10, 'the photo after Space');
  check('Space presses Start', true);

  // A catch: the first view where the generator puts it in this second.
  let caught = false;
  for (let attempt = 0; attempt < 5 && !caught; ++attempt) {
    await waitFor(page, () => { const m = Date.now() % 1000; return m >= 250 && m <= 450; }, 10, 'the middle of a second');
    const seconds = Math.floor((await page.evaluate(() => Date.now())) / 1000);
    const [x, y] = firstView(seconds);
    const before = (await page.evaluate(pixelsIn, COUNTER)).print;
    const [left, top, scale] = await clientOrigin(page);
    await page.mouse.click(left + (x + 25) * scale, top + (y + 18) * scale);
    if (Math.floor((await page.evaluate(() => Date.now())) / 1000) !== seconds) continue;
    try {
      await waitForPixels(page, COUNTER, (p) => p.print !== before, 5, 'the counter to change');
      caught = true;
    } catch (error) { /* the next try */ }
  }
  check('a click on the parcel where the generator puts it counts', caught, 'expected the counter to change');

  await waitForPixels(page, FERTIG, (p) => p.red > 50, 45, '"fertig!"');
  check('the round ends with "fertig!"', true);
  const [left, top, scale] = await clientOrigin(page);
  await page.mouse.click(left + (ENDE_BUTTON[0] + 80) * scale, top + (ENDE_BUTTON[1] + 24) * scale);
  const notice = await waitFor(page, () => {
    const n = document.getElementById('kf-ended');
    const text = Array.from(n.querySelectorAll('p, button')).map((e) => e.textContent).join('\n');
    return document.body.dataset.kfState === 'ended' && !n.hidden && n.offsetWidth > 0 &&
           document.querySelectorAll('.kf-window').length === 0 && /zu Ende/.test(text) &&
           /Nochmal spielen/.test(text) && text;
  }, 20, 'the end notice after "Ende" and the farewell');
  check('"Ende", the farewell, then the page says the game has ended and offers another', !!notice, notice);
}

async function offline(page, url, server) {
  await page.goto(url);
  await waitFor(page, () => navigator.serviceWorker.ready.then((r) => !!r.active && r.active.state === 'activated'),
                30, 'the service worker to be active');
  await server.stop();
  await open(page, url);
  await page.keyboard.press(' ');
  await waitForPixels(page, [2, 2, 1, 1], (p) => p.first.join() !== '0,128,0', 10, 'the photo after Space, offline');
  check('with the server gone, a reload plays from the worker\'s copy', true);
}

async function phone(browser, url) {
  const page = await browser.newPage();
  try {
    await page.setViewport({ width: 390, height: 844, deviceScaleFactor: 3, hasTouch: true, isMobile: true });
    await open(page, url);
    const g = await page.evaluate(() => {
      const f = document.querySelector('.kf-window').getBoundingClientRect();
      const c = document.querySelector('.kf-window canvas'), r = c.getBoundingClientRect();
      return { frame: [f.left, f.top, f.right, f.bottom], view: [innerWidth, innerHeight], ratio: devicePixelRatio,
               backing: [c.width, c.height], css: [r.width, r.height] };
    });
    const whole = g.frame[0] >= -0.5 && g.frame[1] >= -0.5 && g.frame[2] <= g.view[0] + 0.5 && g.frame[3] <= g.view[1] + 0.5;
    const dense = Math.abs(g.backing[0] - g.css[0] * g.ratio) <= 1 && Math.abs(g.backing[1] - g.css[1] * g.ratio) <= 1;
    check('a phone upright: the whole window on the screen, its canvas in device pixels',
          whole && dense && g.ratio === 3 && g.view[0] === 390, `got ${JSON.stringify(g)}`);
    const [left, top, scale] = await clientOrigin(page);
    await page.touchscreen.tap(left + (START_BUTTON[0] + 80) * scale, top + (START_BUTTON[1] + 24) * scale);
    await waitForPixels(page, [2, 2, 1, 1], (p) => p.first.join() !== '0,128,0', 10, 'the photo after a tap on Start');
    check('a tap on Start starts the round', true);
  } finally {
    await page.close();
  }
}

// The caption's look in an engine: its text's advance, the weight asked
// for, and the columns its ink covers in a screenshot of the bar.
async function caption(page) {
  const box = await page.evaluate(() => {
    const c = document.querySelector('.kf-caption'), range = document.createRange();
    range.selectNodeContents(c);
    const r = range.getBoundingClientRect(), s = getComputedStyle(c);
    return { x: r.left, y: r.top, width: r.width, height: r.height, weight: s.fontWeight, family: s.fontFamily };
  });
  const shot = await page.screenshot({ clip: { x: Math.floor(box.x) - 2, y: Math.floor(box.y), width: Math.ceil(box.width) + 8,
                                               height: Math.ceil(box.height) }, encoding: 'base64' });
  return { width: Math.round(box.width * 10) / 10, weight: box.weight, family: box.family.split(',')[0],
           ink: await inkColumns(page, shot) };
}

// Decoded in the page itself: columns of the picture with light (caption) ink.
function inkColumns(page, png) {
  return page.evaluate((data) => new Promise((resolve) => {
    const image = new Image();
    image.onload = () => {
      const c = document.createElement('canvas');
      c.width = image.width; c.height = image.height;
      const x = c.getContext('2d');
      x.drawImage(image, 0, 0);
      const d = x.getImageData(0, 0, c.width, c.height).data;
      let columns = 0, ink = 0;
      for (let px = 0; px < c.width; ++px) {
        let any = false;
        for (let py = 0; py < c.height; ++py) {
          const i = 4 * (py * c.width + px);
          if (d[i] > 160 && d[i + 1] > 160 && d[i + 2] > 160) { any = true; ++ink; }
        }
        if (any) ++columns;
      }
      resolve([columns, ink]);
    };
    image.src = 'data:image/png;base64,' + data;
  }), png);
}

async function chromiumCaption(url) {
  const args = ['--headless', '--disable-gpu', '--disable-quic', '--no-first-run', '--disable-background-networking',
                '--disable-component-update', '--disable-sync'];
  if (process.getuid && process.getuid() === 0) args.push('--no-sandbox');
  const browser = await puppeteer.launch({ browser: 'chrome', executablePath: CHROMIUM, headless: true, args });
  try {
    const page = await browser.newPage();
    await open(page, url);
    return await caption(page);
  } finally {
    await browser.close();
  }
}

async function main() {
  const build = process.argv[2];
  if (!build) {
    console.log('Usage: node firefox_test.cjs WEB_BUILD_DIR');
    return 2;
  }
  const site = path.resolve(build, 'site');
  let browser = null, server = null;
  try {
    try {
      browser = await launchFirefox();
      check(`Firefox starts (${await browser.version()})`, true);
    } catch (error) {
      check('Firefox starts', false, `it could not be started here: ${error.message}`);
      return 1;
    }
    server = await serve(site);
    const page = await browser.newPage();
    const steps = [['the round', () => play(page, server.url)],
                   ['the caption', async () => {
                     await open(page, server.url);
                     const mine = await caption(page), theirs = await chromiumCaption(server.url);
                     console.log(`     caption: Firefox ${JSON.stringify(mine)}, Chromium ${JSON.stringify(theirs)}`);
                     check('the title bar\'s caption is drawn as in Chromium: the same face, weight, advance and ink',
                           mine.family === theirs.family && mine.weight === theirs.weight &&
                           Math.abs(mine.width - theirs.width) <= 0.5 && Math.abs(mine.ink[0] - theirs.ink[0]) <= 2 &&
                           Math.abs(mine.ink[1] - theirs.ink[1]) <= 0.1 * theirs.ink[1],
                           `Firefox ${JSON.stringify(mine)}, Chromium ${JSON.stringify(theirs)}`);
                   }],
                   ['the phone', () => phone(browser, server.url)],
                   ['offline', () => offline(page, server.url, server)]];
    for (const [name, step] of steps) {
      try { await step(); } catch (error) { check(name, false, error.message); }
    }
  } finally {
    if (browser) await browser.close().catch(() => {});
    if (server) await server.stop();
  }
  return failed ? 1 : 0;
}

main().then((status) => {
  console.log(`${passed} passed, ${failed} failed`);
  process.exit(status);
}, (error) => {
  console.log(`FAIL firefox: ${error.stack || error}`);
  console.log(`${passed} passed, ${failed + 1} failed`);
  process.exit(1);
});
