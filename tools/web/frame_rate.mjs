// Frame rate of the browser build as a player gets it: headless Chromium
// (WebGL 2 through SwiftShader) at 540 x 960 plays a served page's script
// (the built-in player on shipped levels), and this prints the window's
// statistics line, the CPU time each of Chromium's processes and the GPU
// process's threads spent per frame, and how the canvas was set up.
//   node tools/web/frame_rate.mjs URL [SCRIPT [QUERY]]   (SCRIPT: levels.txt;
//   QUERY: more of the page's address, e.g. msaa=1)
// Run under `taskset -c` to pin Chromium; tools/web/frame_rate.sh does it.
import { createRequire } from 'node:module';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';

const require = createRequire(import.meta.url);
const puppeteer = require('puppeteer-core');
const [url, script = 'levels.txt', query = ''] = process.argv.slice(2);
if (!url) {
  console.error('usage: node frame_rate.mjs URL [SCRIPT [QUERY]]');
  process.exit(2);
}

const profile = fs.mkdtempSync(path.join(os.tmpdir(), 'sightline-fps-'));
const browser = await puppeteer.launch({
  executablePath: '/usr/bin/chromium',
  headless: true,
  userDataDir: profile,
  // A long script is one long wait: no limit on a call to the page.
  protocolTimeout: 0,
  args: ['--use-angle=swiftshader', '--enable-unsafe-swiftshader',
    '--disable-background-networking', '--disable-component-update', '--disable-sync',
    '--no-first-run', ...(process.getuid() === 0 ? ['--no-sandbox'] : [])],
});

const ticksPerMs = 100 / 1000;  // /proc counts CPU time in 1/100 s

function readProc(file) {
  try {
    return fs.readFileSync(file, 'utf8');
  } catch {
    return null;  // gone meanwhile
  }
}

// utime + stime of a /proc stat line, in ticks (the name may hold spaces).
function cpuTicks(stat) {
  const f = stat.slice(stat.lastIndexOf(')') + 2).split(' ');
  return Number(f[11]) + Number(f[12]);
}

// Every process under the browser's, by its --type (the browser itself has none),
// and for the GPU process each thread by its name.
function sample() {
  const root = browser.process().pid;
  const parent = new Map();
  for (const d of fs.readdirSync('/proc')) {
    if (!/^\d+$/.test(d)) continue;
    const stat = readProc(`/proc/${d}/stat`);
    if (!stat) continue;
    parent.set(Number(d), Number(stat.slice(stat.lastIndexOf(')') + 2).split(' ')[1]));
  }
  const under = (pid) => {
    for (let p = pid; p > 1; p = parent.get(p) ?? 0) if (p === root) return true;
    return false;
  };
  const byType = {};
  const gpuThreads = {};

  for (const pid of parent.keys()) {
    if (!under(pid)) continue;
    const cmd = readProc(`/proc/${pid}/cmdline`);
    const stat = readProc(`/proc/${pid}/stat`);
    if (!cmd || !stat) continue;
    const type = (/--type=([a-z-]+)/.exec(cmd) || [null, 'browser'])[1];
    byType[type] = (byType[type] ?? 0) + cpuTicks(stat);
    if (type !== 'gpu-process') continue;
    for (const t of fs.readdirSync(`/proc/${pid}/task`)) {
      const ts = readProc(`/proc/${pid}/task/${t}/stat`);
      if (!ts) continue;
      const name = ts.slice(ts.indexOf('(') + 1, ts.lastIndexOf(')')).replace(/[\d.:_-]+$/, '');
      gpuThreads[name] = (gpuThreads[name] ?? 0) + cpuTicks(ts);
    }
  }
  return { byType, gpuThreads };
}

function perFrame(after, before, frames) {
  return Object.entries(after)
    .map(([k, v]) => [k, (v - (before[k] ?? 0)) / ticksPerMs / frames])
    .filter(([, ms]) => ms >= 0.05)
    .sort((a, b) => b[1] - a[1])
    .map(([k, ms]) => `${k} ${ms.toFixed(2)}`)
    .join(', ');
}

const page = await browser.newPage();
await page.setViewport({ width: 540, height: 960 });
let stats = '';
const notes = [];
page.on('console', (m) => {
  const t = m.text();
  if (t.startsWith('window: ') && t.includes('frames in')) stats = t;
  else if (t.startsWith('render: ') || t.startsWith('window: ')) notes.push(t);
});
page.on('pageerror', (e) => notes.push('page error: ' + e.message));

// Once the program runs, its canvas and WebGL context can be read.
await page.goto(url + '?script=' + encodeURIComponent(script) + (query ? '&' + query : ''));
// Polled twice a second, not every frame: the page's own frames are measured.
const poll = { polling: 500 };
await page.waitForFunction(() => window.Module && Module.calledRun, { ...poll, timeout: 60000 });
const canvas = await page.evaluate(() => {
  const c = document.getElementById('canvas');
  const gl = c.getContext('webgl2');
  return {
    backing: `${c.width} x ${c.height}`,
    css: `${c.clientWidth} x ${c.clientHeight}`,
    dpr: window.devicePixelRatio,
    attributes: gl ? gl.getContextAttributes() : null,
    renderer: gl ? gl.getParameter(gl.RENDERER) : null,
  };
});
const before = sample();
await page.waitForFunction(() => document.title.startsWith('sightline: '), { ...poll, timeout: 0 });
const after = sample();
const title = await page.title();
await browser.close();
fs.rmSync(profile, { recursive: true, force: true });

const m = /window: (\d+) frames/.exec(stats);
const frames = m ? Number(m[1]) : 0;
console.log(`${script}: ${title}`);
console.log(`  ${stats || 'no statistics line (did the script run a window?)'}`);
for (const n of notes) console.log(`  ${n}`);
console.log(`  canvas ${canvas.backing} pixels for ${canvas.css} CSS pixels at ` +
  `devicePixelRatio ${canvas.dpr}; ${canvas.renderer}`);
console.log(`  context ${JSON.stringify(canvas.attributes)}`);
if (frames > 0) {
  console.log(`  CPU ms per frame by process: ${perFrame(after.byType, before.byType, frames)}`);
  console.log(`  GPU process threads: ${perFrame(after.gpuThreads, before.gpuThreads, frames)}`);
}
process.exit(title === 'sightline: done' ? 0 : 1);
