// Screenshots of the built page in Debian's chromium, as a player sees it: the title and
// the room on a 390 x 844 phone and on a 768 x 1024 tablet (scripts/screenshots.sh runs it).
//
//   node tests/web/shoot-page.mjs SITE OUT    SITE: a built page (build/web/site-test); OUT: a folder
import { mkdir, writeFile } from 'node:fs/promises';
import { join } from 'node:path';
import { serve, launch, waitUntilReady, run } from './support.mjs';

const [site, out] = process.argv.slice(2);
if (!site || !out) {
  console.error('usage: node tests/web/shoot-page.mjs SITE OUT');
  process.exit(2);
}

const shapes = [
  { name: '390x844', viewport: { width: 390, height: 844 }, deviceScaleFactor: 3 },
  { name: '768x1024', viewport: { width: 768, height: 1024 }, deviceScaleFactor: 2 },
];

const server = await serve(site);
const browser = await launch();
let failed = false;
try {
  await mkdir(out, { recursive: true });
  for (const shape of shapes) {
    const context = await browser.newContext({
      viewport: shape.viewport, deviceScaleFactor: shape.deviceScaleFactor, isMobile: true, hasTouch: true,
    });
    const page = await context.newPage();
    const consoleLines = [];
    page.on('console', (message) => consoleLines.push(`[${message.type()}] ${message.text()}`));
    await page.goto(server.url);
    await waitUntilReady(page, consoleLines);
    await writeFile(join(out, `page-title-${shape.name}.png`), await page.screenshot());
    // The script lines need the test build's hook (site-test); the plain site has none.
    if (await page.evaluate(() => !!Module.tatamiTest)) {
      const failure = await run(page, 'tap StartButton\nwait 3');
      if (failure) {
        console.error(`shoot-page: ${shape.name}: ${failure}`);
        failed = true;
      }
      await writeFile(join(out, `page-room-${shape.name}.png`), await page.screenshot());
    }
    await context.close();
  }
} finally {
  await browser.close();
  await server.close();
}
process.exit(failed ? 1 : 0);
