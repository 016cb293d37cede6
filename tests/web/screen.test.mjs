// The page fills the screen it is on: on a tall phone (390 x 844, 19.5:9) the canvas covers
// the whole viewport with no black bars, and the menu button and the item bar keep to the
// top and bottom edges inside the safe area the browser reports; on a tablet (768 x 1024,
// wider than the game) the game is centred with the scene's colours at its sides.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { servedPage, waitUntilReady, run, screenshot, openPhonePage } from './support.mjs';

const game = servedPage();

// What a phone with a notch and a home bar reports as env(safe-area-inset-*); headless
// Chromium reports none, so the page's probe is given these.
const kInsets = { top: 47, right: 0, bottom: 34, left: 0 };

function rowIsBlack(image, y) {
  let black = 0;
  for (let x = 0; x < image.width; ++x) {
    const i = (y * image.width + x) * 4;
    if (image.rgba[i] < 8 && image.rgba[i + 1] < 8 && image.rgba[i + 2] < 8) ++black;
  }
  return black > image.width * 0.9;
}

function columnIsBlack(image, x) {
  let black = 0;
  for (let y = 0; y < image.height; ++y) {
    const i = (y * image.width + x) * 4;
    if (image.rgba[i] < 8 && image.rgba[i + 1] < 8 && image.rgba[i + 2] < 8) ++black;
  }
  return black > image.height * 0.9;
}

async function locate(page, name) {
  const at = await page.evaluate((n) => Module.tatamiTest.locate(n), name);
  assert.ok(at, `${name} is not shown`);
  return at;
}

async function startGame(page) {
  assert.equal(await run(page, 'tap StartButton\nwait 3'), '');
  assert.equal(await run(page, 'expect-scene GameScene'), '');
}

test('on a 390 x 844 phone the canvas fills the viewport and the controls keep to the safe area', async () => {
  const { context, page, consoleLines } = await openPhonePage(await game.browser());
  await page.addInitScript((insets) => {
    document.addEventListener('DOMContentLoaded', () => {
      const probe = document.getElementById('safe-area');
      probe.style.padding = `${insets.top}px ${insets.right}px ${insets.bottom}px ${insets.left}px`;
    });
  }, kInsets);
  await page.goto(game.url);
  await waitUntilReady(page, consoleLines);
  const box = await page.evaluate(() => {
    const r = Module.canvas.getBoundingClientRect();
    return { x: r.x, y: r.y, width: r.width, height: r.height };
  });
  assert.deepEqual(box, { x: 0, y: 0, width: 390, height: 844 }, 'the canvas covers the whole viewport');

  await startGame(page);
  const image = await screenshot(page, 'game-390x844.png');
  for (const y of [0, 2, image.height - 3, image.height - 1])
    assert.ok(!rowIsBlack(image, y), `row ${y} of the screenshot is black: a bar`);
  // One reference unit is 390 / 1080 CSS pixels; the menu button's centre stands 95 units
  // below the safe top, the item bar's 190 above the safe bottom.
  const unit = 390 / 1080;
  const menu = await locate(page, 'MenuButton');
  const bar = await locate(page, 'PanelItemBoxParent');
  assert.ok(Math.abs(menu.y - (kInsets.top + 95 * unit)) < 1, `the menu button's centre is at ${menu.y}`);
  assert.ok(Math.abs(bar.y - (844 - kInsets.bottom - 190 * unit)) < 1, `the item bar's centre is at ${bar.y}`);
  assert.ok(menu.y - 70 * unit >= kInsets.top - 0.5, 'the menu button reaches under the notch');
  assert.ok(bar.y + 190 * unit <= 844 - kInsets.bottom + 0.5, 'the item bar reaches under the home bar');
  await context.close();
});

test('on a 768 x 1024 tablet the game is centred with the room and its colours at the sides', async () => {
  const context = await (await game.browser()).newContext({
    viewport: { width: 768, height: 1024 }, deviceScaleFactor: 2, isMobile: true, hasTouch: true,
  });
  const page = await context.newPage();
  const consoleLines = [];
  page.on('console', (message) => consoleLines.push(`[${message.type()}] ${message.text()}`));
  await page.goto(game.url);
  await waitUntilReady(page, consoleLines);
  const title = await screenshot(page, 'title-768x1024.png');
  await startGame(page);
  const room = await screenshot(page, 'game-768x1024.png');
  for (const image of [title, room])
    for (const x of [0, 3, image.width - 4, image.width - 1])
      assert.ok(!columnIsBlack(image, x), `column ${x} of a screenshot is black: a bar`);
  const menu = await locate(page, 'MenuButton');
  // The 9:16 game is 576 CSS pixels wide in the middle: the menu button sits inside it.
  assert.ok(menu.x > (768 - 576) / 2 && menu.x < 768 / 2, `the menu button's centre is at ${menu.x}`);
  await context.close();
});
