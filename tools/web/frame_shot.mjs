// One frame of a level as the page draws it, read back with the program's
// own screenshot (tools/web/level_frame.txt, seed 7), so that two builds can
// be compared pixel for pixel: the frame depends on the game's fixed frame
// time, not on how fast the browser draws.
//   node tools/web/frame_shot.mjs URL OUTPUT.png [QUERY]   (QUERY: e.g. msaa=1)
import { createRequire } from 'node:module';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';

const require = createRequire(import.meta.url);
const puppeteer = require('puppeteer-core');
const [url, output, query = ''] = process.argv.slice(2);
if (!url || !output) {
  console.error('usage: node frame_shot.mjs URL OUTPUT.png [QUERY]');
  process.exit(2);
}
const profile = fs.mkdtempSync(path.join(os.tmpdir(), 'sightline-frame-'));
const browser = await puppeteer.launch({
  executablePath: '/usr/bin/chromium',
  headless: true,
  userDataDir: profile,
  args: ['--use-angle=swiftshader', '--enable-unsafe-swiftshader',
    '--disable-background-networking', '--disable-component-update', '--disable-sync',
    '--no-first-run', ...(process.getuid() === 0 ? ['--no-sandbox'] : [])],
});
const page = await browser.newPage();
await page.setViewport({ width: 540, height: 960 });
await page.goto(url + '?seed=7&script=level_frame.txt' + (query ? '&' + query : ''));
const file = '/level_frame.png';
await page.waitForFunction((f) => {
  try {
    return Module.FS.stat(f).size > 0;
  } catch {
    return false;
  }
}, { polling: 200, timeout: 120000 }, file);
const bytes = await page.evaluate((f) => Array.from(Module.FS.readFile(f)), file);
fs.writeFileSync(output, Buffer.from(bytes));
await browser.close();
fs.rmSync(profile, { recursive: true, force: true });
console.log(`${output}: ${bytes.length} bytes`);
