// The hints and the notebook on the phone: a hint's tiers, a picture of a close-up and the
// text size are kept in the browser's storage, survive a reload, and the picture is drawn by WebGL; the
// live region gives a screen reader the view entered and the hint shown. A finger swipes the
// walkthrough, too long for large text, to its end.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import {
  servedPage, waitUntilReady, run, scene, touch, swipe, screenshot, describeColours,
} from './support.mjs';

const game = servedPage();

async function waitForScene(page, name, consoleLines) {
  await page.waitForFunction((n) => Module.tatamiTest.scene() === n, name, { timeout: 10000 })
    .catch(async () => assert.fail(`no ${name} (the scene is ${await scene(page)}); console:\n` + consoleLines.join('\n')));
  await page.waitForTimeout(1500);  // the white fade clears
}

// A real touch, then the frames that deliver it.
async function tap(page, name) {
  await touch(page, name);
  await page.waitForTimeout(250);
}

test('hint tiers, notebook pictures and the text size are kept over a reload, and a picture fills the screen', async () => {
  const { context, page, consoleLines } = await game.open();
  await waitUntilReady(page, consoleLines);
  await tap(page, 'StartButton');
  await waitForScene(page, 'GameScene', consoleLines);

  await tap(page, 'LeftArrow');
  await tap(page, 'MonoireTap');
  // The page's live region tells a screen reader where the player is.
  await page.waitForFunction(() => document.getElementById('announcer').textContent === 'Closet\n物入れ', null,
    { timeout: 3000 }).catch(async () => assert.fail('the live region says ' +
      JSON.stringify(await page.evaluate(() => document.getElementById('announcer').textContent))));
  assert.equal(await page.evaluate(() => document.getElementById('announcer').getAttribute('aria-live')), 'polite');
  await tap(page, 'HintButton');
  await page.waitForFunction(() => document.getElementById('announcer').textContent.includes('Closet / 物入れ'), null,
    { timeout: 3000 }).catch(() => assert.fail('the hint was not given to the live region'));
  await tap(page, 'HintNextButton');
  assert.equal(await run(page, 'expect-log Hint Monoire: tier 2 of 3'), '');
  await tap(page, 'HintCloseButton');
  await tap(page, 'CameraButton');
  await tap(page, 'CameraButton');
  assert.equal(await run(page, 'expect-log Notebook: kept picture 2.jpg'), '', consoleLines.join('\n'));
  // Large text, kept beside the sound switches.
  await tap(page, 'MenuButton');
  await tap(page, 'TextSizeSwitch');
  assert.equal(await run(page, 'expect-log TextSize: Large'), '');
  await tap(page, 'MenuButton');
  await page.evaluate(() => Module.tatamiTest.flushed());

  await page.reload();
  await waitUntilReady(page, consoleLines);
  assert.equal(await run(page, 'expect-log TextSize: Large'), '', 'the text size did not survive the reload');
  await tap(page, 'ContinueButton');
  await waitForScene(page, 'GameScene', consoleLines);
  await tap(page, 'MenuButton');
  // The walkthrough, too long for large text, after its advertisement: a finger swipes it to
  // its end.
  await page.waitForFunction(() => Module.tatamiTest.run('expect-log Success Load Ad? : True') === '', null,
    { timeout: 10000 }).catch(() => assert.fail('no advertisement was loaded'));
  // The advertisement's countdown played on the game's clock at once; its close button by a finger.
  assert.equal(await run(page, 'tap WalkthroughButton\ntap ButtonYes\nwait 5.5\nexpect-shown Step1'), '');
  await tap(page, 'AdCloseButton');
  assert.equal(await run(page, 'expect-hidden Step4\nexpect-hidden ScrollUpButton'), '');
  await swipe(page, 'Step2', -400);
  await page.waitForTimeout(250);
  assert.equal(await run(page, 'expect-hidden Step1\nexpect-shown Step4\nexpect-shown ScrollUpButton\n' +
    'expect-hidden ScrollDownButton'), '', 'the swipe did not scroll the page to its end');
  await screenshot(page, 'walkthrough-swiped.png');
  await tap(page, 'BackButton');
  await tap(page, 'HintButton');
  assert.equal(await run(page, 'expect-log Hint MusicScore: tier 1 of 3'), '');
  await tap(page, 'HintCloseButton');
  await tap(page, 'NotebookButton');
  assert.equal(await run(page, 'expect-log Notebook: 2 pictures\nexpect-shown NotebookPhoto1\nexpect-hidden NotebookPhoto2'), '');
  await screenshot(page, 'notebook.png');
  await tap(page, 'NotebookPhoto0');
  assert.equal(await run(page, 'expect-shown NotebookViewer'), '');
  const image = await screenshot(page, 'notebook-picture.png');
  const { colours, blackShare } = describeColours(image);
  assert.ok(colours >= 6 && blackShare < 0.5,
    `the picture looks undrawn: ${colours} colours, ${(blackShare * 100).toFixed(0)}% black`);
  await tap(page, 'NotebookViewerClose');
  await tap(page, 'NotebookCloseButton');
  await tap(page, 'MenuButton');
  // The closet's hint opens where it was left.
  await tap(page, 'LeftArrow');
  await tap(page, 'MonoireTap');
  await tap(page, 'HintButton');
  assert.equal(await run(page, 'expect-log Hint Monoire: tier 2 of 3'), '');
  assert.deepEqual(consoleLines.filter((line) => line.startsWith('[error]') || line.startsWith('[pageerror]')), []);
  await context.close();
});
