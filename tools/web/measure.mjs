// The browser build's figures for docs/performance.md: headless Chromium
// (SwiftShader) plays shipped levels with the built-in player at 540 x 960
// and the window's statistics line is read from the console; the time from
// starting the load to the first frame of the start screen; the sizes of the
// program and its data package. Run Chromium pinned to two cores with
//   taskset -c 0,1 node tools/web/measure.mjs URL
// against a server of build-web/site with tools/web/levels.txt beside it
// (tools/web/measure.sh does all of it).
import { createRequire } from 'node:module';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';

const require = createRequire(import.meta.url);
const puppeteer = require('puppeteer-core');
const url = process.argv[2];

const browser = await puppeteer.launch({
  executablePath: '/usr/bin/chromium',
  headless: true,
  userDataDir: fs.mkdtempSync(path.join(os.tmpdir(), 'sightline-measure-')),
  args: ['--use-angle=swiftshader', '--enable-unsafe-swiftshader',
    '--disable-background-networking', '--disable-component-update', '--disable-sync',
    '--no-first-run', ...(process.getuid() === 0 ? ['--no-sandbox'] : [])],
});
const page = await browser.newPage();
await page.setViewport({ width: 540, height: 960 });
let stats = '';
page.on('console', (m) => {
  if (m.text().startsWith('window: ') && m.text().includes('frames in')) stats = m.text();
});
async function run(query) {
  const start = Date.now();
  await page.goto(url + query);
  await page.waitForFunction(() => document.title.startsWith('sightline: '), { timeout: 300000 });
  return { ms: Date.now() - start, title: await page.title() };
}
// The first frame: a script of one frame (fresh profile, the start screen).
const first = await run('?script=start_screen.txt');
const startStats = stats;
const played = await run('?script=levels.txt');
console.log(`start screen: ${first.title}, ${first.ms} ms from load to its first frame`);
console.log(`  ${startStats}`);
console.log(`levels: ${played.title}; ${stats}`);
await browser.close();
