// What the browser tests share: a static server for the built page, Debian's chromium in a
// phone's shape, the page's ready signal and its test hook, and a small PNG reader for
// looking at what was drawn.
import { before, after } from 'node:test';
import { createServer } from 'node:http';
import { readFile, mkdir, writeFile } from 'node:fs/promises';
import { existsSync } from 'node:fs';
import { extname, join, normalize, sep } from 'node:path';
import { inflateSync } from 'node:zlib';
import { createRequire } from 'node:module';

const require = createRequire(import.meta.url);

export const site = process.env.TATAMI_SITE;
export const screenshots = process.env.TATAMI_SCREENSHOTS;

export function loadPlaywright() {
  try {
    return require('playwright-core');
  } catch (error) {
    throw new Error('playwright-core is not installed: run "npm ci" in tests/web (scripts/run-tests.sh does)');
  }
}

const types = {
  '.html': 'text/html; charset=utf-8', '.js': 'text/javascript', '.wasm': 'application/wasm',
  '.data': 'application/octet-stream', '.webmanifest': 'application/manifest+json', '.png': 'image/png',
  '.txt': 'text/plain',
};

// Serves folder on 127.0.0.1 at a free port, as any static web server would; folder may be
// a function giving the folder to serve from at each request (a site being updated).
export async function serve(folder) {
  const current = typeof folder === 'function' ? folder : () => folder;
  if (!current() || !existsSync(join(current(), 'index.html')))
    throw new Error(`no built page at ${current()}: build the web preset first (cmake --build --preset web)`);
  const server = createServer(async (request, response) => {
    const folder = current();
    const path = decodeURIComponent(new URL(request.url, 'http://page').pathname);
    const file = normalize(join(folder, path.endsWith('/') ? path + 'index.html' : path));
    if (!file.startsWith(normalize(folder) + sep)) {
      response.writeHead(403).end();
      return;
    }
    try {
      const body = await readFile(file);
      response.writeHead(200, { 'Content-Type': types[extname(file)] || 'application/octet-stream' }).end(body);
    } catch {
      response.writeHead(404).end();
    }
  });
  await new Promise((resolve) => server.listen(0, '127.0.0.1', resolve));
  return { url: `http://127.0.0.1:${server.address().port}/`, close: () => new Promise((r) => server.close(r)) };
}

// A phone: 390 x 844 CSS pixels at 3 device pixels each, touch, mobile viewport rules.
export const phone = { viewport: { width: 390, height: 844 }, deviceScaleFactor: 3, isMobile: true, hasTouch: true };

// Chromium with WebGL2 on its software rasteriser. A phone has its GPU running before any
// page asks for it; here the first WebGL context of a fresh browser also starts the GPU
// process, so one is made and dropped before the tests measure anything.
export async function launch() {
  const { chromium } = loadPlaywright();
  const browser = await chromium.launch({
    executablePath: '/usr/bin/chromium',
    headless: true,
    // As a phone's browser: no sound before the player touches the page.
    args: ['--autoplay-policy=user-gesture-required', '--disable-gpu', '--enable-unsafe-swiftshader', '--use-angle=swiftshader', '--disable-quic',
      '--no-first-run', '--disable-background-networking', '--disable-component-update', '--disable-sync'],
  });
  const warmUp = await browser.newPage();
  const webgl2 = await warmUp.evaluate(() => !!document.createElement('canvas').getContext('webgl2'));
  await warmUp.close();
  if (!webgl2) throw new Error('this chromium offers no WebGL2, which the game needs');
  return browser;
}

// A page in a fresh phone context (or one of another shape), with its console kept for
// failure messages.
export async function openPhonePage(browser, shape = phone) {
  const context = await browser.newContext(shape);
  const page = await context.newPage();
  const consoleLines = [];
  page.on('console', (message) => consoleLines.push(`[${message.type()}] ${message.text()}`));
  page.on('pageerror', (error) => consoleLines.push(`[pageerror] ${error.message}`));
  return { context, page, consoleLines };
}

// Waits for the page's own ready signal (its first frame is on the canvas) and returns
// how long after the navigation started it came, in milliseconds.
export async function waitUntilReady(page, consoleLines, timeout = 30000) {
  try {
    await page.waitForFunction(() => document.documentElement.dataset.ready, null, { timeout });
  } catch (error) {
    throw new Error(`the page gave no ready signal in ${timeout} ms; its console:\n${consoleLines.join('\n')}`);
  }
  const state = await page.evaluate(() => document.documentElement.dataset.ready);
  if (state !== 'true') throw new Error(`the page could not start; its console:\n${consoleLines.join('\n')}`);
  return page.evaluate(() => Module.tatamiReadyAt);
}

// Runs driver script lines in the page; '' when every line held.
export function run(page, script) {
  return page.evaluate((text) => Module.tatamiTest.run(text), script);
}

export function scene(page) {
  return page.evaluate(() => Module.tatamiTest.scene());
}

// Taps the shown object with a real touch where the page says it is drawn.
export async function touch(page, name) {
  const at = await page.evaluate((n) => Module.tatamiTest.locate(n), name);
  if (!at) throw new Error(`${name} is not shown where a finger could tap it`);
  await page.touchscreen.tap(at.x, at.y);
}

// Slides a finger from the shown object's place `dy` CSS pixels down (negative: up), with
// real touch events, a step a frame, and lifts it.
export async function swipe(page, name, dy, steps = 10) {
  const at = await page.evaluate((n) => Module.tatamiTest.locate(n), name);
  if (!at) throw new Error(`${name} is not shown where a finger could press it`);
  const cdp = await page.context().newCDPSession(page);
  const touchAt = (y) => [{ x: at.x, y, id: 1 }];
  await cdp.send('Input.dispatchTouchEvent', { type: 'touchStart', touchPoints: touchAt(at.y) });
  for (let i = 1; i <= steps; ++i) {
    await cdp.send('Input.dispatchTouchEvent', { type: 'touchMove', touchPoints: touchAt(at.y + (dy * i) / steps) });
    await page.waitForTimeout(20);
  }
  await cdp.send('Input.dispatchTouchEvent', { type: 'touchEnd', touchPoints: [] });
  await cdp.detach();
}

export async function screenshot(page, name) {
  const png = await page.screenshot();
  if (screenshots) {
    await mkdir(screenshots, { recursive: true });
    await writeFile(join(screenshots, name), png);
  }
  return decodePng(png);
}

// An 8-bit RGB or RGBA PNG, as Chromium writes its screenshots, to { width, height, rgba }.
export function decodePng(buffer) {
  let offset = 8;
  let width = 0, height = 0, channels = 0;
  const data = [];
  while (offset < buffer.length) {
    const length = buffer.readUInt32BE(offset);
    const type = buffer.toString('ascii', offset + 4, offset + 8);
    const body = buffer.subarray(offset + 8, offset + 8 + length);
    if (type === 'IHDR') {
      width = body.readUInt32BE(0);
      height = body.readUInt32BE(4);
      if (body[8] !== 8 || (body[9] !== 2 && body[9] !== 6) || body[12] !== 0)
        throw new Error('decodePng reads 8-bit RGB(A) PNGs without interlacing only');
      channels = body[9] === 6 ? 4 : 3;
    } else if (type === 'IDAT') {
      data.push(body);
    }
    offset += 12 + length;
  }
  const raw = inflateSync(Buffer.concat(data));
  const stride = width * channels;
  const pixels = Buffer.alloc(stride * height);
  for (let y = 0; y < height; ++y) {
    const filter = raw[y * (stride + 1)];
    const line = raw.subarray(y * (stride + 1) + 1, (y + 1) * (stride + 1));
    for (let x = 0; x < stride; ++x) {
      const a = x >= channels ? pixels[y * stride + x - channels] : 0;
      const b = y > 0 ? pixels[(y - 1) * stride + x] : 0;
      const c = x >= channels && y > 0 ? pixels[(y - 1) * stride + x - channels] : 0;
      let value = line[x];
      if (filter === 1) value += a;
      else if (filter === 2) value += b;
      else if (filter === 3) value += (a + b) >> 1;
      else if (filter === 4) {
        const p = a + b - c, pa = Math.abs(p - a), pb = Math.abs(p - b), pc = Math.abs(p - c);
        value += pa <= pb && pa <= pc ? a : pb <= pc ? b : c;
      }
      pixels[y * stride + x] = value & 0xff;
    }
  }
  const rgba = Buffer.alloc(width * height * 4, 255);
  for (let i = 0; i < width * height; ++i)
    for (let k = 0; k < 3; ++k) rgba[i * 4 + k] = pixels[i * channels + k];
  return { width, height, rgba };
}

// How many distinct colours (to 4 bits a channel) cover at least `minShare` of the image,
// and how much of it is black: a drawn title has art and text, a failed one is black.
export function describeColours(image, minShare = 0.002) {
  const counts = new Map();
  let black = 0;
  const total = image.width * image.height;
  for (let i = 0; i < total; ++i) {
    const r = image.rgba[i * 4], g = image.rgba[i * 4 + 1], b = image.rgba[i * 4 + 2];
    if (r < 8 && g < 8 && b < 8) ++black;
    const key = ((r >> 4) << 8) | ((g >> 4) << 4) | (b >> 4);
    counts.set(key, (counts.get(key) || 0) + 1);
  }
  const colours = [...counts.values()].filter((n) => n >= total * minShare).length;
  return { colours, blackShare: black / total };
}

// For a test file: the built page served and one browser, from before its first test to
// after its last. open() makes a fresh phone-shaped context (or one of `shape`) and navigates
// it to the page.
export function servedPage() {
  let server;
  let browser;
  before(async () => {
    server = await serve(site);
    browser = await launch();
  });
  after(async () => {
    await browser?.close();
    await server?.close();
  });
  return {
    get url() { return server.url; },
    // The shared browser, for a test that shapes its own context.
    async browser() { return browser; },
    // open(), open(shape) or open(prepare, shape): the page in a browser context of that
    // shape (a phone unless given). prepare(page), when given, runs first on a page of the
    // same origin that is not the game (its version.txt): there a test puts things in the
    // page's storage before it starts.
    async open(prepareOrShape, shapeGiven) {
      const prepare = typeof prepareOrShape === 'function' ? prepareOrShape : undefined;
      const shape = (typeof prepareOrShape === 'object' && prepareOrShape) || shapeGiven || phone;
      const opened = await openPhonePage(browser, shape);
      if (prepare) {
        await opened.page.goto(`${server.url}version.txt`);
        await prepare(opened.page);
      }
      await opened.page.goto(server.url);
      return opened;
    },
  };
}
