// The page draws what the native renderer draws: the same views (the title, the room's four
// walls, three close-ups, an item's close-up, the menu), played by the same driver script in
// the page at the 9:16 reference shape (360 x 640 CSS pixels at 3 device pixels each, 1080 x
// 1920) and by the headless game (its `screenshot` command, 1080 x 1920), must agree.
//
// Tolerance: a pixel differs when one of its channels differs by more than kChannelTolerance
// (of 255); a view agrees when at most kDifferingShare of its pixels differ. The two sides
// antialias edges differently and the page's clock runs on between script steps: the views
// agreed to within 0.07% when this was written. A view drawn wrong moves far more: the dark
// floor the page once drew in the view facing North put 5% of its pixels off.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { execFileSync } from 'node:child_process';
import { existsSync, mkdtempSync, readFileSync, rmSync, mkdirSync, copyFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { servedPage, waitUntilReady, run, decodePng, screenshots } from './support.mjs';

const kChannelTolerance = 40;
const kDifferingShare = 0.005;
const reference = { viewport: { width: 360, height: 640 }, deviceScaleFactor: 3, isMobile: true, hasTouch: true };

// The views, each the script lines that lead to it from the one before.
const views = [
  ['title', 'frames 3'],
  ['room-north', 'tap StartButton\nwait 2'],
  ['room-east', 'tap RightArrow\nwait 1'],
  ['room-south', 'tap RightArrow\nwait 1'],
  ['room-west', 'tap RightArrow\nwait 1'],
  ['closeup-table', 'tap RightArrow\nwait 1\ntap EnkaiTableTap\nwait 1'],
  ['closeup-dango', 'tap DangoCover\nwait 1'],
  ['closeup-plate', 'tap SharedBackButton\nwait 1\ntap PlateTop\nwait 1'],
  ['item-closeup', 'tap SharedBackButton\nwait 1\ntap FirstTap\nwait 1\ntap SecondTap\nwait 1\ntap MusicScore\nwait 1\n' +
    'tap BackButton\nwait 1\ntap BackButton\nwait 1\ntap BackArrow\nwait 1\ntap Slot0\ntap Slot0\nwait 1'],
  ['menu', 'tap Slot0\nwait 1\ntap MenuButton\nwait 1'],
];

const native = process.env.TATAMI_NATIVE;
const game = servedPage();

// The headless game's pictures of the views, in a fresh data folder.
function nativeViews(folder) {
  if (!native || !existsSync(native))
    throw new Error(`no headless game at ${native}: build the dev preset first (cmake --build --preset dev)`);
  const script = views.map(([name, lines]) => `${lines}\nscreenshot ${join(folder, name)}.png`).join('\n') + '\n';
  const data = join(folder, 'data');
  mkdirSync(data);
  const scriptFile = join(folder, 'views.script');
  execFileSync('sh', ['-c', 'cat > "$0"', scriptFile], { input: script });
  execFileSync(native, ['--headless', '--data-dir', data, '--script', scriptFile], { stdio: 'pipe', timeout: 240000 });
  return Object.fromEntries(views.map(([name]) => [name, decodePng(readFileSync(join(folder, `${name}.png`)))]));
}

export function differingShare(a, b) {
  assert.deepEqual([a.width, a.height], [b.width, b.height], 'the two pictures differ in size');
  let differing = 0;
  for (let i = 0; i < a.width * a.height; ++i)
    for (let k = 0; k < 3; ++k)
      if (Math.abs(a.rgba[i * 4 + k] - b.rgba[i * 4 + k]) > kChannelTolerance) {
        ++differing;
        break;
      }
  return differing / (a.width * a.height);
}

test('the page draws the title, the room, the close-ups, an item and the menu as the native renderer does', async () => {
  const folder = mkdtempSync(join(tmpdir(), 'tatami-parity-'));
  try {
    const expected = nativeViews(folder);
    const { context, page, consoleLines } = await game.open(null, reference);
    await waitUntilReady(page, consoleLines);
    const report = [];
    const saved = screenshots ? join(screenshots, 'parity') : null;
    if (saved) mkdirSync(saved, { recursive: true });
    for (const [name, lines] of views) {
      const drawn = await page.evaluate(() => Module.tatamiTest.framesDrawn());
      assert.equal(await run(page, lines), '', `the script to ${name} failed in the page`);
      // The page draws the new state in its next frame.
      await page.waitForFunction((n) => Module.tatamiTest.framesDrawn() > n, drawn, { timeout: 10000 });
      const png = await page.screenshot();
      const share = differingShare(decodePng(png), expected[name]);
      report.push({ name, share });
      if (saved) {
        execFileSync('sh', ['-c', 'cat > "$0"', join(saved, `${name}-page.png`)], { input: png });
        copyFileSync(join(folder, `${name}.png`), join(saved, `${name}-native.png`));
      }
    }
    console.log(report.map(({ name, share }) => `${name.padEnd(14)} ${(share * 100).toFixed(2)}% of pixels differ`).join('\n'));
    const failed = report.filter(({ share }) => share > kDifferingShare);
    assert.deepEqual(failed.map(({ name }) => name), [],
      `the page draws these views unlike the native renderer (more than ${kDifferingShare * 100}% of pixels off by more ` +
      `than ${kChannelTolerance}): ${failed.map(({ name, share }) => `${name} ${(share * 100).toFixed(1)}%`).join(', ')}`);
    assert.deepEqual(consoleLines.filter((line) => /\[(error|pageerror)\]|WebGL: /.test(line)), [],
      'the page reported errors or WebGL warnings');
    await context.close();
  } finally {
    rmSync(folder, { recursive: true, force: true });
  }
});
