// A save in the browser's storage that is no save record: malformed, huge or deeply nested,
// as a damaged disk, an old build or a hostile hand may leave it in IndexedDB. The page must
// start all the same, keep the file aside byte for byte (SaveData.json.bad), offer no
// Continue, and play on: a new game's progress is saved in IndexedDB as a fresh record.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { servedPage, waitUntilReady, run, screenshot } from './support.mjs';

const game = servedPage();
const folder = '/persistent';  // where the page mounts its data folder (BrowserStorage.js)

const blank = (n) => Array(n).fill('false').join(',');
const record = `{"getItems":[${blank(17)}],"usedItems":[${blank(17)}],"gimmick":[${blank(23)}]}`;
const cases = [
  ['malformed', '{"getItems":[true,true,fal'],
  // Far past any save's size (a record is a few hundred bytes): a valid record with 2 MB of extras.
  ['huge', record.slice(0, -1) + `,"extra":[${Array(400000).fill('true').join(',')}]}`],
  ['deeply nested', `{"getItems":${'['.repeat(20000)}${']'.repeat(20000)},"usedItems":[],"gimmick":[]}`],
];

// The page's IndexedDB holds its files as the Emscripten file system keeps them: one store,
// keyed by path, each entry its time, mode and bytes.
function idbEntries([folder, files]) {
  return new Promise((resolve, reject) => {
    const open = indexedDB.open(folder, 21);
    open.onupgradeneeded = () => {
      const store = open.result.createObjectStore('FILE_DATA');
      store.createIndex('timestamp', 'timestamp', { unique: false });
    };
    open.onerror = () => reject(open.error);
    open.onsuccess = () => {
      const db = open.result;
      const write = files !== null;
      const transaction = db.transaction(['FILE_DATA'], write ? 'readwrite' : 'readonly');
      const store = transaction.objectStore('FILE_DATA');
      const read = {};
      if (write) {
        store.put({ timestamp: new Date(), mode: 0o40777 }, folder);
        for (const [name, text] of Object.entries(files))
          store.put({ timestamp: new Date(), mode: 0o100666, contents: new TextEncoder().encode(text) },
            `${folder}/${name}`);
      } else {
        const cursor = store.openCursor();
        cursor.onsuccess = () => {
          const at = cursor.result;
          if (!at) return;
          if (at.value.contents) read[String(at.key).slice(folder.length + 1)] = new TextDecoder().decode(at.value.contents);
          at.continue();
        };
      }
      transaction.oncomplete = () => { db.close(); resolve(read); };
      transaction.onerror = () => reject(transaction.error);
    };
  });
}

// The first lines of the whole-game script: a new game over nothing, the banquet table, the score taken.
const playOn = `expect-scene TitleScene
expect-hidden ContinueButton
tap StartButton
wait 2
expect-scene GameScene
tap EnkaiTableTap
tap DangoCover
tap SharedBackButton
tap FirstTap
tap SecondTap
tap MusicScore
expect-log アイテムMusicScoreを取得した`;

for (const [name, text] of cases) {
  test(`a ${name} save in IndexedDB (${text.length} bytes) is kept aside and the game plays on`, async () => {
    const { context, page, consoleLines } = await game.open(async (page) => {
      await page.evaluate(idbEntries, [folder, { 'SaveData.json': text }]);
    });
    await waitUntilReady(page, consoleLines);
    assert.equal(await run(page, playOn), '', `the game does not play on; console:\n${consoleLines.join('\n')}`);
    await page.evaluate(() => Module.tatamiTest.flushed());
    await screenshot(page, `hostile-save-${name.replace(/ /g, '-')}.png`);

    const stored = await page.evaluate(idbEntries, [folder, null]);
    assert.equal(stored['SaveData.json.bad'], text, 'the unusable save is not kept aside byte for byte');
    const saved = JSON.parse(stored['SaveData.json'] ?? 'null');
    assert.deepEqual(Object.keys(saved ?? {}), ['getItems', 'usedItems', 'gimmick'], 'no fresh save record');
    assert.ok(saved.getItems.includes(true), `the score taken is not in the save: ${stored['SaveData.json']}`);
    await context.close();
  });
}
