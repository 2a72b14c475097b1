// Drives the browser build (build/web, made by scripts/web) in Debian's headless chromium, as a
// player with a mouse and as one with a phone's touch screen: the start screen draws, the first
// tap starts the sound, Play and a drag fly the vehicle; with the mouse, an input script wins
// the first level and the won level is still stored after a reload; the page reports no error.
import { after, before, describe, test } from 'node:test';
import assert from 'node:assert/strict';
import fs from 'node:fs';
import http from 'node:http';
import path from 'node:path';
import { fileURLToPath } from 'node:url';
import puppeteer from 'puppeteer-core';

const here = path.dirname(fileURLToPath(import.meta.url));
const root = path.resolve(here, '../..');
const site = process.env.SKYHOOK_WEB_DIR || path.join(root, 'build/web');
const chromium = process.env.CHROMIUM || '/usr/bin/chromium';
// The first level's winning flight, then Next on the win screen once its coins have flown in
// (the level reached is stored when the player moves on).
const winScript = fs.readFileSync(path.join(root, 'tests/data/scripts/level01_win.jsonl'), 'utf8') +
  '{"frame": 1700, "tap": "Canvas/WinScreen/WinUI/NextButton"}\n';

// The start screen's Play button, as a fraction of the canvas (its centre on the 540 x 960
// window the input scripts are written for).
const playButton = { x: 0.5, y: 630 / 960 };

const profiles = [
  { name: 'a desktop with a mouse', touch: false,
    viewport: { width: 540, height: 960, deviceScaleFactor: 1 } },
  { name: 'a phone with touch', touch: true,
    viewport: { width: 360, height: 640, deviceScaleFactor: 2, isMobile: true, hasTouch: true } },
];

const types = { '.html': 'text/html', '.js': 'text/javascript', '.wasm': 'application/wasm',
  '.data': 'application/octet-stream' };

// Serves the built page on the loopback address only.
function serve() {
  const server = http.createServer((request, response) => {
    const name = new URL(request.url, 'http://localhost').pathname;
    const file = path.join(site, name === '/' ? 'index.html' : path.normalize(name));
    if (!file.startsWith(site + path.sep) || !fs.existsSync(file)) {
      response.writeHead(404).end();
      return;
    }
    response.writeHead(200, { 'Content-Type': types[path.extname(file)] || 'text/plain' });
    fs.createReadStream(file).pipe(response);
  });
  return new Promise((resolve) => server.listen(0, '127.0.0.1', () => resolve(server)));
}

// One page of the game: its trace events as they come, and every error it reports.
class GamePage {
  constructor(page) {
    this.page = page;
    this.events = [];
    this.errors = [];
    this.waiters = [];
    page.on('pageerror', (error) => this.errors.push(`page error: ${error.message}`));
    page.on('console', (message) => {
      const text = message.text();
      if (message.type() === 'error') {
        this.errors.push(`console: ${text}`);
      }
      if (!text.startsWith('{')) {
        return;
      }
      const event = JSON.parse(text);
      this.events.push(event);
      if (event.ev === 'error') {
        this.errors.push(`game error: ${text}`);
      }
      this.waiters = this.waiters.filter((waiter) => !waiter(event));
    });
  }

  // The first event (past or to come) for which match is true.
  waitFor(what, match, seconds = 30) {
    const seen = this.events.find(match);
    if (seen) {
      return Promise.resolve(seen);
    }
    return new Promise((resolve, reject) => {
      const timer = setTimeout(() => reject(new Error(
        `no ${what} within ${seconds} s; errors: ${this.errors.join('; ') || 'none'}; last ` +
        `events: ${this.events.slice(-5).map((e) => JSON.stringify(e)).join(' ')}`)),
        seconds * 1000);
      this.waiters.push((event) => {
        if (!match(event)) {
          return false;
        }
        clearTimeout(timer);
        resolve(event);
        return true;
      });
    });
  }

  // A point of the canvas, given as fractions of its size, in page coordinates.
  async canvasPoint(fraction) {
    const box = await (await this.page.$('#canvas')).boundingBox();
    return { x: box.x + box.width * fraction.x, y: box.y + box.height * fraction.y };
  }
}

// Opens the game in its own browser context's page; setup adds command-line arguments and files.
async function openGame(context, profile, address, setup = {}) {
  const page = await context.newPage();
  await page.setViewport(profile.viewport);
  await page.evaluateOnNewDocument((test) => { window.skyhookTest = test; }, setup);
  const game = new GamePage(page);
  const started = Date.now();
  await page.goto(address);
  await game.waitFor('scene', (e) => e.ev === 'scene_loaded');
  game.secondsToFirstFrame = (Date.now() - started) / 1000;
  return game;
}

// The number of distinct colours in a screenshot, decoded by the browser itself.
async function distinctColours(page) {
  const png = await page.screenshot({ encoding: 'base64' });
  return page.evaluate(async (data) => {
    const image = new Image();
    image.src = `data:image/png;base64,${data}`;
    await image.decode();
    const canvas = new OffscreenCanvas(image.width, image.height);
    const context = canvas.getContext('2d');
    context.drawImage(image, 0, 0);
    const pixels = context.getImageData(0, 0, image.width, image.height).data;
    const colours = new Set();
    for (let i = 0; i < pixels.length; i += 4 * 97) {
      colours.add((pixels[i] << 16) | (pixels[i + 1] << 8) | pixels[i + 2]);
    }
    return colours.size;
  }, png);
}

// The state of the audio context SDL's audio device plays into, or none when it opened none.
function soundState(page) {
  return page.evaluate(() => Module.SDL2?.audioContext?.state ?? 'none');
}

async function tap(game, profile, point) {
  if (profile.touch) {
    await game.page.touchscreen.tap(point.x, point.y);
  } else {
    await game.page.mouse.click(point.x, point.y);
  }
}

// Presses at start and moves upwards in steps, one an animation frame or so, then lifts.
async function drag(game, profile, start, distance) {
  const steps = 20;
  const input = profile.touch ? game.page.touchscreen : game.page.mouse;
  if (profile.touch) {
    await input.touchStart(start.x, start.y);
  } else {
    await input.move(start.x, start.y);
    await input.down();
  }
  for (let i = 1; i <= steps; ++i) {
    const point = [start.x, start.y - (distance * i) / steps];
    await (profile.touch ? input.touchMove(...point) : input.move(...point));
    await new Promise((resolve) => setTimeout(resolve, 30));
  }
  await (profile.touch ? input.touchEnd() : input.up());
}

const tutorialSeen = { '/store/settings.json': '{"Tutorial": 1}' };

let server;
let browser;
let address;

before(async () => {
  assert.ok(fs.existsSync(path.join(site, 'skyhook.wasm')), `no build in ${site}: run scripts/web`);
  server = await serve();
  address = `http://127.0.0.1:${server.address().port}/`;
  browser = await puppeteer.launch({
    executablePath: chromium,
    headless: true,
    args: ['--no-sandbox', '--use-angle=swiftshader', '--enable-unsafe-swiftshader'],
  });
});

after(async () => {
  await browser?.close();
  server?.close();
});

test('a browser without WebGL 2 gets a page that says so', async () => {
  const plain = await puppeteer.launch({
    executablePath: chromium, headless: true, args: ['--no-sandbox', '--disable-webgl'],
  });
  try {
    const page = await plain.newPage();
    await page.goto(address);
    const message = await page.$eval('#message', (element) => ({
      text: element.textContent, shown: getComputedStyle(element).display !== 'none' }));
    assert.ok(message.shown);
    assert.match(message.text, /needs WebGL 2/);
  } finally {
    await plain.close();
  }
});

for (const profile of profiles) {
  describe(`on ${profile.name}`, () => {
    test('the start screen draws, and Play and a drag fly the vehicle', async () => {
      const context = await browser.createBrowserContext();
      try {
        const game = await openGame(context, profile, address,
          { arguments: ['--skip-logo'], files: tutorialSeen });
        console.log(`${profile.name}: ${game.secondsToFirstFrame.toFixed(2)} s to the first frame`);
        await game.waitFor('start state', (e) => e.ev === 'state' && e.state === 'Start');
        await new Promise((resolve) => setTimeout(resolve, 1000));  // a few frames drawn
        assert.ok(await distinctColours(game.page) > 20, 'the start screen is blank');

        // Headless chromium lets a page play before any input; a browser a player uses holds
        // the page's audio until the first tap, as this does.
        await game.page.evaluate(() => Module.SDL2.audioContext.suspend());
        assert.equal(await soundState(game.page), 'suspended');

        await tap(game, profile, await game.canvasPoint(playButton));
        await game.waitFor('play', (e) => e.ev === 'state' && e.state === 'InGame');
        await game.waitFor('a sound', (e) => e.ev === 'sound');
        // The tap let the page's audio run, and SDL's device is connected to it.
        await game.page.waitForFunction(() => {
          const context = Module.SDL2.audioContext;
          return context.state === 'running' && context.currentTime > 0.1 &&
            Module.SDL2.audio?.scriptProcessorNode !== undefined;
        }, { timeout: 10000 });
        await drag(game, profile, await game.canvasPoint({ x: 0.5, y: 0.8 }),
          (await game.canvasPoint({ x: 0, y: 0.3 })).y - (await game.canvasPoint({ x: 0, y: 0 })).y);
        const flight = await game.waitFor('flight', (e) => e.ev === 'flight' && e.moving === true);
        assert.ok(Array.isArray(flight.position));

        // The player switches to another tab: the level pauses, as a minimised window does.
        await game.page.evaluate(() => {
          Object.defineProperty(document, 'hidden', { value: true, configurable: true });
          Object.defineProperty(document, 'visibilityState', { value: 'hidden', configurable: true });
          document.dispatchEvent(new Event('visibilitychange'));
        });
        await game.waitFor('a pause', (e) => e.ev === 'state' && e.state === 'Paused');
        assert.deepEqual(game.errors, []);
      } finally {
        await context.close();
      }
    });
  });
}

// The long replay runs once, with the mouse: it draws some 1700 frames, and the phone's part in
// it (touch, its canvas's device pixels) is the tap and the drag above.
test('an input script wins the first level, and a reload keeps the progress', async () => {
  const [profile] = profiles;
  const context = await browser.createBrowserContext();
  try {
    const game = await openGame(context, profile, address, {
      arguments: ['--skip-logo', '--fixed-dt', '0.016666668', '--input', '/win.jsonl'],
      files: { ...tutorialSeen, '/win.jsonl': winScript },
    });
    const end = await game.waitFor('the end of the level', (e) => e.ev === 'game_end', 120);
    assert.equal(end.win, true);
    await game.waitFor('the stored level', (e) => e.ev === 'setting_written' &&
      e.key === 'Level' && e.value === 1, 60);
    assert.deepEqual(game.errors, []);
    await game.page.close();

    const again = await openGame(context, profile, address, { arguments: ['--skip-logo'] });
    const level = await again.waitFor('a level', (e) => e.ev === 'level_loaded');
    assert.equal(level.level, 1, 'the second level follows the won first one');
    assert.equal(level.template, 'levels/level02.json');
    assert.deepEqual(again.errors, []);
  } finally {
    await context.close();
  }
});
