// The built page in Debian's chromium, shaped as a phone: it starts quickly and draws the
// title, a finger's tap starts a game, the save survives a reload through IndexedDB, the
// page neither zooms nor scrolls on a double tap, and the game's own privacy page opens in a new tab.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import {
  servedPage, waitUntilReady, run, scene, touch, screenshot, describeColours,
} from './support.mjs';

const game = servedPage();

// The time to the title's first frame is printed as a figure (the goal, 1 s, is followed in
// bench/README.md): a busy machine makes single loads slow, so the check here only catches a
// page that hangs or crawls, the best of three fresh visits.
const kHangMs = 5000;
test('the page draws the title, filling the phone at its pixel ratio', async () => {
  const times = [];
  for (let visit = 0; visit < 3; ++visit) {
    const { context, page, consoleLines } = await game.open();
    times.push(await waitUntilReady(page, consoleLines));
    if (visit < 2) {
      await context.close();
      continue;
    }
    assert.equal(await scene(page), 'TitleScene');
    const canvas = await page.evaluate(() => ({ width: Module.canvas.width, height: Module.canvas.height }));
    assert.deepEqual(canvas, { width: 390 * 3, height: 844 * 3 }, 'the canvas is the screen at devicePixelRatio 3');
    const image = await screenshot(page, 'title.png');
    const { colours, blackShare } = describeColours(image);
    assert.ok(colours >= 6 && blackShare < 0.5,
      `the title looks undrawn: ${colours} colours, ${(blackShare * 100).toFixed(0)}% black`);
    assert.deepEqual(consoleLines.filter((line) => line.startsWith('[error]') || line.startsWith('[pageerror]')), []);
    await context.close();
  }
  const best = Math.min(...times);
  console.log(`title's first frame after the navigation: ${times.map((t) => t.toFixed(0)).join(', ')} ms`);
  assert.ok(best <= kHangMs,
    `the title's first frame came ${best.toFixed(0)} ms after the navigation started at best ` +
    `(${times.map((t) => t.toFixed(0)).join(', ')} ms): the page hangs or crawls`);
});

test('a tap on StartButton starts the sound and a game, and after a reload the title offers to continue it', async () => {
  const { context, page, consoleLines } = await game.open();
  await waitUntilReady(page, consoleLines);
  assert.equal(await run(page, 'expect-hidden ContinueButton'), '', 'a fresh browser has no saved game');
  // The sound device opens after the first frame. (Whether it waits for a touch cannot be
  // seen here: the test's own calls into the page count as gestures.)
  await page.waitForFunction(() => Module.tatamiTest.audio() !== 'none', null, { timeout: 15000 })
    .catch(() => assert.fail('the sound device never opened'));

  await touch(page, 'StartButton');
  await page.waitForFunction(() => Module.tatamiTest.audio() === 'running', null, { timeout: 5000 })
    .catch(() => assert.fail('the first touch did not start the sound'));
  await page.waitForFunction(() => Module.tatamiTest.scene() === 'GameScene', null, { timeout: 10000 })
    .catch(async () => assert.fail(`no game scene after the tap (the scene is ${await scene(page)}); console:\n` +
      consoleLines.join('\n')));
  await page.waitForTimeout(1500);  // the white fade clears
  await screenshot(page, 'game.png');
  await page.evaluate(() => Module.tatamiTest.flushed());

  await page.reload();
  await waitUntilReady(page, consoleLines);
  assert.equal(await scene(page), 'TitleScene');
  assert.equal(await run(page, 'expect-shown ContinueButton'), '', 'the save did not survive the reload');
  await screenshot(page, 'title-continue.png');
  await context.close();
});

test('a double tap neither zooms, scrolls nor selects, and the game\'s own privacy page opens in a new tab', async () => {
  const { context, page, consoleLines } = await game.open();
  await waitUntilReady(page, consoleLines);
  await page.touchscreen.tap(40, 40);
  await page.touchscreen.tap(40, 40);
  const view = await page.evaluate(() => ({
    scale: visualViewport.scale, scrollY: window.scrollY, selected: String(getSelection()),
  }));
  assert.deepEqual(view, { scale: 1, scrollY: 0, selected: '' });

  // This network reaches no other site: any other address is answered here (and fails below).
  await context.route((url) => !url.href.startsWith(game.url),
    (route) => route.fulfill({ contentType: 'text/html', body: '<title>Privacy</title>' }));
  await touch(page, 'PrivacyButton');
  await page.waitForTimeout(500);  // the dialog opens
  const opened = context.waitForEvent('page', { timeout: 5000 });
  await touch(page, 'ButtonYes');
  const tab = await opened;
  await tab.waitForLoadState();
  // The game's own privacy page, served with the game's page.
  assert.equal(tab.url(), new URL('privacy.html', game.url).href);
  assert.match(await tab.title(), /privacy/i);
  assert.match(await tab.evaluate(() => document.body.innerText), /no account/i);
  assert.equal(await tab.evaluate(() => window.opener), null, 'the privacy page can reach back into the game');
  assert.equal(await scene(page), 'TitleScene', 'the game stays where it was');
  await context.close();
});

test('after one visit the page is installable and plays offline from its service worker', async () => {
  const { context, page, consoleLines } = await game.open();
  await waitUntilReady(page, consoleLines);
  const manifest = await page.evaluate(async () => {
    const link = document.querySelector('link[rel=manifest]');
    const data = await (await fetch(link.href)).json();
    const icons = await Promise.all(data.icons.map(async (icon) => {
      const image = new Image();
      image.src = new URL(icon.src, link.href).href;
      await image.decode();
      return `${image.naturalWidth}x${image.naturalHeight}`;
    }));
    return { display: data.display, start: data.start_url, icons: icons.map((size, i) => size === data.icons[i].sizes) };
  });
  assert.deepEqual(manifest, { display: 'fullscreen', start: './', icons: [true, true, true] });
  await page.evaluate(() => navigator.serviceWorker.ready);

  await context.setOffline(true);
  await page.reload();
  await waitUntilReady(page, consoleLines);
  assert.equal(await scene(page), 'TitleScene');
  await context.close();
});
