// The page's download, gzipped as a web server would send it, against its budget: the
// .wasm, the .js and the .data together at most 1 MB. Prints the figures either way.
//   node payload-budget.mjs SITE_FOLDER
import { readFileSync } from 'node:fs';
import { join } from 'node:path';
import { gzipSync } from 'node:zlib';

const kBudget = 1024 * 1024;
const folder = process.argv[2];
if (!folder) {
  console.error('usage: node payload-budget.mjs SITE_FOLDER');
  process.exit(2);
}
let total = 0;
for (const name of ['tatami.wasm', 'tatami.js', 'tatami.data']) {
  const bytes = readFileSync(join(folder, name));
  const gzipped = gzipSync(bytes, { level: 9 }).length;
  total += gzipped;
  console.log(`${name.padEnd(12)} ${String(bytes.length).padStart(9)} bytes, ${String(gzipped).padStart(8)} gzipped`);
}
console.log(`${'total'.padEnd(12)} ${String(total).padStart(27)} gzipped of ${kBudget} (${(100 * total / kBudget).toFixed(0)}%)`);
if (total > kBudget) {
  console.error(`over budget by ${total - kBudget} bytes`);
  process.exit(1);
}
