// The page's start-up as a phone's browser sees it: the time from the navigation to the
// title's first frame (the page's ready signal), in Debian's chromium shaped as a phone
// (390 x 844 CSS pixels, 3 device pixels each, touch), over fresh visits (a new browser
// context each: nothing cached, no service worker), with the median and where the time
// went (the page's own resource timings: the wasm, the data package, the script).
//   node bench/web/first-frame.mjs [SITE_FOLDER] [VISITS]
// SITE_FOLDER defaults to build/web/site-test (the test hook is not needed but harmless);
// needs playwright-core (npm ci in tests/web).
import { dirname, join } from 'node:path';
import { fileURLToPath } from 'node:url';

const here = dirname(fileURLToPath(import.meta.url));
const root = join(here, '..', '..');
const support = await import(join(root, 'tests', 'web', 'support.mjs'));
const folder = process.argv[2] || join(root, 'build', 'web', 'site-test');
const visits = Number(process.argv[3] || 5);

const server = await support.serve(folder);
const browser = await support.launch();
const rows = [];
try {
  for (let visit = 0; visit < visits; ++visit) {
    const { context, page, consoleLines } = await support.openPhonePage(browser);
    await page.goto(server.url);
    const ready = await support.waitUntilReady(page, consoleLines);
    const timings = await page.evaluate(() => {
      const of = (name) => performance.getEntriesByType('resource').find((e) => e.name.includes(name));
      const span = (e) => (e ? `${e.startTime.toFixed(0)}-${e.responseEnd.toFixed(0)}` : '-');
      return { js: span(of('tatami.js')), wasm: span(of('tatami.wasm')), data: span(of('tatami.data')) };
    });
    const loop = consoleLines.map((l) => /first frame drawn.* ([0-9.]+) s after the loop started/.exec(l)).find(Boolean);
    rows.push({ ready, ...timings, frame: loop ? Number(loop[1]) * 1000 : NaN });
    await context.close();
  }
} finally {
  await browser.close();
  await server.close();
}
console.log('visit  first frame  tatami.js    tatami.wasm  tatami.data  (ms after the navigation)  loop start to frame');
rows.forEach((r, i) => console.log(`${String(i + 1).padStart(5)}  ${r.ready.toFixed(0).padStart(11)}  ` +
  `${r.js.padEnd(11)}  ${r.wasm.padEnd(11)}  ${r.data.padEnd(11)}  ${' '.repeat(26)}${r.frame.toFixed(0).padStart(5)}`));
const sorted = rows.map((r) => r.ready).sort((a, b) => a - b);
const median = sorted[Math.floor(sorted.length / 2)];
console.log(`median first frame: ${median.toFixed(0)} ms over ${rows.length} fresh visits (goal 1000 ms)`);
