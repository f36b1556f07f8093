// The README's picture of the game in the browser: headless Chromium at
// 540 x 960 shows level 2 in play (the built-in player a second and a half
// in) and the page is shot as a person would see it.
//   node tools/web/screenshot.mjs URL OUTPUT.png   (with tools/web/*.txt served beside the page)
import { createRequire } from 'node:module';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';

const require = createRequire(import.meta.url);
const puppeteer = require('puppeteer-core');
const [url, output] = process.argv.slice(2);
const browser = await puppeteer.launch({
  executablePath: '/usr/bin/chromium',
  headless: true,
  userDataDir: fs.mkdtempSync(path.join(os.tmpdir(), 'sightline-shot-')),
  args: ['--use-angle=swiftshader', '--enable-unsafe-swiftshader',
    '--disable-background-networking', '--disable-component-update', '--disable-sync',
    '--no-first-run', ...(process.getuid() === 0 ? ['--no-sandbox'] : [])],
});
const page = await browser.newPage();
await page.setViewport({ width: 540, height: 960 });
await page.goto(url + '?script=in_play.txt');
// The script's state line says the level is in play; the next frames show it.
await page.waitForFunction(() => document.getElementById('output').textContent.includes('{'),
  { timeout: 120000 });
await page.screenshot({ path: output });
await browser.close();
