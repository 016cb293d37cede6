// The walkthrough's advertisement as a player on the phone watches it: real touches and the
// page's own loop only, no driver waits. Its countdown runs on the game's clock, which the
// page advances by the real time between its frames, and gives the reward (the walkthrough)
// once it has run out, neither sooner nor never.
//
// The game's clock takes at most a tenth of a second past the planned frame from one frame
// (so that a stall does not leap the game ahead); chromium's software rasteriser here needs
// some 0.3 to 0.7 s a frame for a phone's 1170 x 2532 pixels, where the game then runs at a
// third of its speed and the countdown takes 15 s or more. A phone's GPU draws a frame in
// milliseconds; the page is shown at one pixel per CSS pixel so that this browser, too, draws
// in time (some 60 ms a frame), and the frame gaps are told when the reward is late.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { servedPage, waitUntilReady, run, scene, touch, screenshot, phone } from './support.mjs';

const game = servedPage();

const kCountdownMs = 5000;
const lightPhone = { ...phone, deviceScaleFactor: 1 };

// The browser's frame callbacks (the page's loop runs in them) from now on, kept in the page.
function recordFrames(page) {
  return page.evaluate(() => {
    window.frameTimes = [];
    const note = (t) => { window.frameTimes.push(t); requestAnimationFrame(note); };
    requestAnimationFrame(note);
  });
}

// The gaps over 20 ms between them (the frames that drew), rounded to ms.
function slowFrameGaps(page) {
  return page.evaluate(() => window.frameTimes.slice(1).map((t, i) => Math.round(t - window.frameTimes[i]))
    .filter((gap) => gap > 20));
}

async function tap(page, name) {
  await touch(page, name);
  await page.waitForTimeout(250);
}

// Resolves with the time (ms, the page's clock) the log line arrived, or fails after timeout ms.
async function waitForLog(page, line, timeout, consoleLines) {
  await page.waitForFunction((l) => Module.tatamiTest.run(`expect-log ${l}`) === '', line, { timeout, polling: 50 })
    .catch(() => assert.fail(`no "${line}" within ${timeout} ms; console:\n${consoleLines.join('\n')}`));
  return page.evaluate(() => performance.now());
}

test('a rewarded ad watched in real time gives the walkthrough when its countdown ends', async () => {
  const { context, page, consoleLines } = await game.open(lightPhone);
  await waitUntilReady(page, consoleLines);
  await tap(page, 'StartButton');
  await page.waitForFunction(() => Module.tatamiTest.scene() === 'GameScene', null, { timeout: 10000 })
    .catch(async () => assert.fail(`no GameScene (the scene is ${await scene(page)})`));
  await page.waitForTimeout(1500);  // the white fade clears
  await tap(page, 'MenuButton');
  await waitForLog(page, 'Success Load Ad? : True', 10000, consoleLines);
  await tap(page, 'WalkthroughButton');
  await touch(page, 'ButtonYes');
  await recordFrames(page);
  const opened = await waitForLog(page, 'Rewarded ad full screen content opened.', 3000, consoleLines);
  // Part way through, the ad is still up and the walkthrough still locked. (Both times below
  // are seen by polling, a little after the page logged them.)
  await page.waitForTimeout(kCountdownMs / 2);
  assert.equal(await run(page, 'expect-hidden Step1'), '', 'the walkthrough opened before the countdown ended');
  await screenshot(page, 'rewarded-ad-counting.png');
  // Late by up to 25 s: a loaded machine (CI's two cores, other browsers beside) draws slower,
  // and the game's clock with it; "never" is what this catches, and "sooner" below.
  const lateBy = kCountdownMs + 25000;
  const left = opened + lateBy - await page.evaluate(() => performance.now());
  const rewarded = await page.waitForFunction(() => Module.tatamiTest.run('expect-log Rewarded ad rewarded the user.') === '',
    null, { timeout: Math.max(left, 1), polling: 50 }).then(() => page.evaluate(() => performance.now()))
    .catch(async () => assert.fail(`no reward ${lateBy} ms after the ad opened; the frames drawn came ` +
      `${(await slowFrameGaps(page)).join(', ')} ms apart`));
  const seconds = (rewarded - opened) / 1000;
  assert.ok(seconds >= (kCountdownMs - 500) / 1000, `the reward came after only ${seconds.toFixed(2)} s`);
  assert.equal(await run(page, 'expect-shown Step1'), '');
  await tap(page, 'AdCloseButton');
  assert.equal(await run(page, 'expect-log Rewarded ad full screen content closed.\nexpect-shown Step1'), '');
  assert.deepEqual(consoleLines.filter((line) => line.startsWith('[error]') || line.startsWith('[pageerror]')), []);
  await context.close();
});
