// The whole-game driver script run inside the page, on the page's own clock-free steps:
// the same script the executable runs headless must hold in the browser build too.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { readFileSync } from 'node:fs';
import { join } from 'node:path';
import { servedPage, waitUntilReady, run, screenshot } from './support.mjs';

const folder = process.env.TATAMI_SCRIPTS;
const scriptPath = join(folder, 'playthrough.script');

const game = servedPage();

test(`the driver script ${scriptPath} holds in the page`, async () => {
  const { context, page, consoleLines } = await game.open();
  await waitUntilReady(page, consoleLines);
  const failure = await run(page, readFileSync(scriptPath, 'utf8'));
  await screenshot(page, 'script-end.png');
  assert.equal(failure, '', `${scriptPath} failed in the page`);
  await context.close();
});
