// The whole-game driver script run inside the page, on the page's own clock-free steps:
// the same script the executable runs headless must hold in the browser build too.
import { test, before, after } from 'node:test';
import assert from 'node:assert/strict';
import { existsSync, readFileSync } from 'node:fs';
import { join } from 'node:path';
import { site, serve, launch, openPhonePage, waitUntilReady, run, screenshot } from './support.mjs';

const folder = process.env.TATAMI_SCRIPTS;
// The whole game once it is written; until then the scene flows.
const scriptPath = ['playthrough.script', 'flows.script'].map((name) => join(folder, name)).find(existsSync);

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

test(`the driver script ${scriptPath} holds in the page`, async () => {
  assert.ok(scriptPath, `no playthrough.script or flows.script in ${folder}`);
  const { context, page, consoleLines } = await openPhonePage(browser);
  await page.goto(server.url);
  await waitUntilReady(page, consoleLines);
  const failure = await run(page, readFileSync(scriptPath, 'utf8'));
  await screenshot(page, 'script-end.png');
  assert.equal(failure, '', `${scriptPath} failed in the page`);
  await context.close();
});
