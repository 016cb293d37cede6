// A new build served to a page installed from an older one: the open page goes on with the
// old build's files when the new one installs beside it, the next start takes the new page,
// tatami.js, .wasm and .data together, and the saved game survives it.
// The second build is the first with a changed tatami.js, packed again by PackageSite.cmake
// (so it has its own build id and hashes), as a real new release would be.
import { test, before, after } from 'node:test';
import assert from 'node:assert/strict';
import { execFileSync } from 'node:child_process';
import { appendFileSync, cpSync, mkdtempSync, readFileSync, rmSync } from 'node:fs';
import { createHash } from 'node:crypto';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { site, serve, launch, openPhonePage, waitUntilReady, run } from './support.mjs';

const [cmake, pageSource, icons, content] = (process.env.TATAMI_PACKAGE || '').split('|');
const gameFiles = ['tatami.js', 'tatami.wasm', 'tatami.data'];

let folder, builds, served, server, browser;
before(async () => {
  assert.ok(cmake && pageSource && icons && content,
    'TATAMI_PACKAGE (cmake|page source|icons|content) is not set: run this from ctest');
  folder = mkdtempSync(join(tmpdir(), 'tatami-update-'));
  builds = { first: join(folder, 'first'), second: join(folder, 'second') };
  cpSync(site, builds.first, { recursive: true });
  cpSync(site, builds.second, { recursive: true });
  appendFileSync(join(builds.second, 'tatami.js'), '\n// the next release\n');
  execFileSync(cmake, [`-DSITE=${builds.second}`, `-DPAGE_SOURCE=${pageSource}`, `-DICONS=${icons}`, `-DCONTENT=${content}`, '-P',
    join(pageSource, 'PackageSite.cmake')]);
  served = builds.first;
  server = await serve(() => served);
  browser = await launch();
});
after(async () => {
  await browser?.close();
  await server?.close();
  if (folder) rmSync(folder, { recursive: true, force: true });
});

const buildId = (name) => readFileSync(join(builds[name], 'version.txt'), 'utf8').trim();
const sha256 = (bytes) => createHash('sha256').update(bytes).digest('hex');

// The hashes of the game's three files as this page gets them now (through its worker, asked
// for as the page asks for them: with its build id).
function filesAsFetched(page) {
  return page.evaluate(async (names) => {
    const hex = (b) => Array.from(new Uint8Array(b), (x) => x.toString(16).padStart(2, '0')).join('');
    const build = document.documentElement.dataset.build;
    const out = {};
    for (const name of names)
      out[name] = hex(await crypto.subtle.digest('SHA-256', await (await fetch(`${name}?v=${build}`)).arrayBuffer()));
    return out;
  }, gameFiles);
}
const filesOf = (name) => Object.fromEntries(gameFiles.map((f) => [f, sha256(readFileSync(join(builds[name], f)))]));

test('a new build takes over whole at the next start, and the saved game stays', async () => {
  assert.notEqual(buildId('first'), buildId('second'), 'the second build has the first one\'s id');
  const { context, page, consoleLines } = await openPhonePage(browser);
  await page.goto(server.url);
  await waitUntilReady(page, consoleLines);
  await page.waitForFunction(() => navigator.serviceWorker.controller !== null, null, { timeout: 15000 })
    .catch(() => assert.fail('the service worker never took the page'));
  assert.equal(await page.evaluate(() => document.documentElement.dataset.build), buildId('first'));
  assert.equal(await run(page, 'tap StartButton\nwait 2\nexpect-scene GameScene'), '');
  await page.evaluate(() => Module.tatamiTest.flushed());

  // The server now has the next release; the open page's worker finds it and installs it.
  served = builds.second;
  await page.evaluate(async () => {
    const registration = await navigator.serviceWorker.getRegistration();
    const changed = new Promise((resolve) => navigator.serviceWorker.addEventListener('controllerchange', resolve));
    await registration.update();
    await changed;
  });
  assert.deepEqual(await filesAsFetched(page), filesOf('first'),
    'the open page was handed files of the next release while it ran the first');

  // The next start takes the new build, all of it.
  await page.reload();
  await waitUntilReady(page, consoleLines);
  assert.equal(await page.evaluate(() => document.documentElement.dataset.build), buildId('second'),
    'the next start still shows the first build');
  assert.deepEqual(await filesAsFetched(page), filesOf('second'), 'the new page runs with files of another build');
  assert.equal(await run(page, 'expect-shown ContinueButton'), '', 'the saved game was lost in the update');
  assert.deepEqual(await page.evaluate(async () => (await caches.keys()).filter((k) => k.startsWith('tatami-'))),
    [`tatami-${buildId('first')}`, `tatami-${buildId('second')}`], 'the two builds are not both kept');
  await context.close();
});

test('a half-updated server (one file of another build) installs nothing', async () => {
  // The first build's page and worker, with the second build's tatami.js beside them.
  const mixed = join(folder, 'mixed');
  cpSync(builds.first, mixed, { recursive: true });
  cpSync(join(builds.second, 'tatami.js'), join(mixed, 'tatami.js'));
  served = mixed;
  const { context, page, consoleLines } = await openPhonePage(browser);
  await page.goto(server.url);
  await waitUntilReady(page, consoleLines).catch(() => {});  // the page itself may or may not start
  // Once the worker's install has ended, one way or the other.
  await page.waitForFunction(async () => {
    const registration = await navigator.serviceWorker.getRegistration();
    return !registration || !registration.installing;
  }, null, { timeout: 15000, polling: 100 });
  const state = await page.evaluate(async () => {
    const registration = await navigator.serviceWorker.getRegistration();
    return {
      installed: !!(registration && (registration.waiting || registration.active)),
      caches: (await caches.keys()).filter((k) => k.startsWith('tatami-')),
    };
  });
  assert.deepEqual(state, { installed: false, caches: [] }, 'a build of mixed files was installed');
  await context.close();
});
