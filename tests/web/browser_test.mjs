// The browser build as a player meets it, in headless Chromium (WebGL 2
// through SwiftShader): the built-in player wins the first level from the
// page's script, a screenshot of the level shows its colours, the coins
// survive a reload (saves kept in IndexedDB, byte for byte the desktop's
// file), a desktop save put into the page plays on, a damaged one is kept
// aside, a touch drag walks the player, the page fills a phone and keeps the
// aspect on a desktop, and nothing is logged as an error.
//   node browser_test.mjs --url URL --work DIR --desktop PROGRAM --check SCREENSHOT_CHECK
import { spawnSync } from 'node:child_process';
import fs from 'node:fs';
import path from 'node:path';
import { check, finish, json, launch, options, watchErrors } from './page_lib.mjs';

const { url, work, desktop, check: screenshotCheck } =
  options(['url', 'work', 'desktop', 'check']);
const here = path.dirname(new URL(import.meta.url).pathname);

const errors = [];
const browser = await launch(work);

// Opens the page with a query, waits for the script's outcome in the title
// and returns the output lines.
async function play(page, query, seconds = 180) {
  await page.goto(url + query);
  await page.waitForFunction(() => document.title.startsWith('sightline: '),
    { timeout: seconds * 1000 });
  const title = await page.title();
  const lines = (await page.$eval('#output', (e) => e.textContent)).split('\n').filter(Boolean);
  return { title, lines };
}

// The desktop program on the same script (screenshots need its window).
function desktopRun(script, data) {
  const file = path.join(work, 'desktop-script.txt');
  fs.writeFileSync(file, script.split('\n').filter((l) => !l.startsWith('screenshot')).join('\n'));
  const r = spawnSync(desktop, ['--headless', '--data-dir', data, '--script', file],
    { encoding: 'utf8', env: { ...process.env, SDL_AUDIODRIVER: 'dummy' } });
  return r.stdout.split('\n').filter(Boolean);
}

async function readSave(page, name) {
  return page.evaluate((n) => {
    try {
      return Array.from(FS.readFile('/save/' + n));
    } catch {
      return null;
    }
  }, name);
}

async function writeSave(page, name, bytes) {
  await page.evaluate(async (n, b) => {
    FS.writeFile('/save/' + n, new Uint8Array(b));
    await Module.savesSynced();
  }, name, bytes);
}

try {
  const page = await browser.newPage();
  await page.setViewport({ width: 540, height: 960 });
  watchErrors(page, errors);

  // --- The first level, won by the built-in player from the page's script.
  const winScript = fs.readFileSync(path.join(here, 'scripts/win_level.txt'), 'utf8');
  const won = await play(page, '?script=win_level.txt&seed=1');
  check('the win script ends with the title sightline: done', won.title === 'sightline: done',
    won.title + '\n  ' + won.lines.join('\n  '));
  const states = won.lines.map(json).filter(Boolean);
  const atWin = states[0], paid = states[1];
  check('the built-in player wins level 2 by killing its enemy',
    atWin && atWin.level && atWin.level.LevelIndex === 2 && atWin.level.NBkill === 1,
    JSON.stringify(atWin && atWin.level));
  check('the win pays 50 coins and moves on to level 3',
    paid && paid.profile.coins === 50 && paid.profile.level === 3,
    JSON.stringify(paid && paid.profile));
  const desktopData = fs.mkdtempSync(path.join(work, 'desktop-'));
  const desktopLines = desktopRun(winScript, desktopData).map(json).filter(Boolean);
  check('the desktop build reaches the same profile on the same script',
    desktopLines[1] && paid &&
      JSON.stringify(desktopLines[1].profile) === JSON.stringify(paid.profile),
    JSON.stringify(desktopLines[1] && desktopLines[1].profile));

  // --- The screenshot the script took in play.
  const png = await page.evaluate(() => Array.from(FS.readFile('/level.png')));
  const shot = path.join(work, 'level.png');
  fs.writeFileSync(shot, Buffer.from(png));
  const shown = spawnSync(screenshotCheck, [shot, '--size', '540', '960',
    // Where the follow camera puts them at 540 x 960, as on the desktop: the
    // guard and his cone ahead in the upper half, the player below them (the
    // framing moves with the play, so the regions are generous).
    '--expect', 'floor', '0.02', '0.58', '0.40', '0.75', 'e6dcc3', '0.7',
    '--expect', 'cone', '0.0', '0.05', '1.0', '0.5', '9dd093', '0.05',
    '--expect', 'player', '0.3', '0.15', '0.7', '0.45', '2f7fe6', '0.01',
    '--expect', 'guard', '0.2', '0.0', '0.7', '0.3', 'de4a3d|c0392b', '0.005'], { encoding: 'utf8' });
  check('a screenshot of the level is not blank and shows its floor, cone, guard and player',
    shown.status === 0, shown.stdout + shown.stderr);

  // --- Saves: in IndexedDB, whole, the desktop's bytes.
  await page.evaluate(() => Module.savesSynced());
  const reread = await play(page, '?script=read_profile.txt');
  const after = reread.lines.map(json).filter(Boolean)[0];
  check('a reload keeps the coins and the level',
    after && after.profile.coins === 50 && after.profile.level === 3,
    reread.title + ' ' + reread.lines.join(' '));
  const stored = await readSave(page, 'playerV.data');
  const desktopSave = Array.from(fs.readFileSync(path.join(desktopData, 'playerV.data')));
  check('the save read back from IndexedDB is byte for byte the desktop\'s',
    stored && stored.length === desktopSave.length && stored.every((b, i) => b === desktopSave[i]),
    `page ${stored && stored.length} bytes, desktop ${desktopSave.length} bytes`);

  // A desktop save two levels on, put into the page, plays on from there.
  const further = fs.mkdtempSync(path.join(work, 'desktop-'));
  desktopRun('bot on\nuntil win max 90\nseconds 6\nuntil scene 3 max 20\nframes 2\n' +
    'until win max 90\nseconds 6\nquit\n', further);
  await writeSave(page, 'playerV.data', Array.from(fs.readFileSync(path.join(further, 'playerV.data'))));
  const fromDesktop = await play(page, '?script=read_profile.txt');
  const desk = fromDesktop.lines.map(json).filter(Boolean)[0];
  check('a desktop save put into the page plays on from its level and coins',
    desk && desk.profile.level === 4 && desk.profile.coins === 100,
    fromDesktop.lines.join(' '));

  // A damaged save is kept aside and the game starts afresh.
  await writeSave(page, 'playerV.data', Array.from(Buffer.from('not a save at all')));
  const fresh = await play(page, '?script=read_profile.txt');
  const freshState = fresh.lines.map(json).filter(Boolean)[0];
  const aside = await readSave(page, 'playerV.data.bad');
  check('a damaged save is kept aside and a fresh profile starts',
    freshState && freshState.profile.coins === 0 && aside &&
      Buffer.from(aside).toString() === 'not a save at all',
    fresh.lines.join(' '));

  // --- Touch: a finger dragged up from the lower half walks the player; a
  // second finger going down and up on the upper half meanwhile leaves the
  // first one walking.
  const waitStates = (n) => page.waitForFunction((k) =>
    document.getElementById('output').textContent.split('\n')
      .filter((l) => l.startsWith('{')).length >= k, { timeout: 120000 }, n);
  await page.goto(url + '?script=touch_walk.txt');
  await waitStates(1);
  const box = await page.$eval('#canvas', (c) => {
    const r = c.getBoundingClientRect();
    return { x: r.x, y: r.y, w: r.width, h: r.height };
  });
  const cdp = await page.createCDPSession();
  const at = (id, fx, fy) => ({ id, x: box.x + box.w * fx, y: box.y + box.h * fy });
  const send = (type, points) => cdp.send('Input.dispatchTouchEvent', { type, touchPoints: points });
  await send('touchStart', [at(0, 0.5, 0.8)]);
  for (let i = 1; i <= 5; i++) await send('touchMove', [at(0, 0.5, 0.8 - 0.024 * i)]);
  await waitStates(2);
  const held = at(0, 0.5, 0.68);
  await send('touchStart', [held, at(1, 0.8, 0.3)]);
  await send('touchMove', [held, at(1, 0.75, 0.35)]);
  // The points listed are those still down: the second finger goes up.
  await send('touchMove', [held]);
  await waitStates(3);
  await send('touchEnd', []);
  await page.waitForFunction(() => document.title.startsWith('sightline: '), { timeout: 120000 });
  const touchLines = (await page.$eval('#output', (e) => e.textContent)).split('\n');
  const [p0, p1, p2] = touchLines.map(json).filter(Boolean).map((st) => st.player.position);
  const walked = (a, b) => (a && b ? Math.hypot(b[0] - a[0], b[2] - a[2]) : 0);
  check('a finger dragged on the lower half walks the player',
    (await page.title()) === 'sightline: done' && walked(p0, p1) > 0.8,
    `walked ${walked(p0, p1)}: ${touchLines.join(' ')}`);
  check('a second finger on the upper half leaves the first one walking',
    walked(p1, p2) > 0.8, `walked ${walked(p1, p2)} after the second finger`);

  // --- The page's layout: a phone held upright is filled (at its pixel
  // density), a desktop window keeps the game's portrait aspect.
  const layouts = [
    { what: 'a phone held upright', view: { width: 390, height: 844, deviceScaleFactor: 2,
      isMobile: true, hasTouch: true }, css: [390, 844], pixels: [780, 1688] },
    { what: 'a desktop window', view: { width: 1280, height: 720, deviceScaleFactor: 1 },
      css: [405, 720], pixels: [405, 720] },
  ];
  for (const l of layouts) {
    await page.setViewport(l.view);
    await page.goto(url + '?script=layout.txt');
    await page.waitForFunction(() => document.getElementById('output').textContent.includes('{'),
      { timeout: 120000 });
    const got = await page.$eval('#canvas', (c) => {
      const b = c.getBoundingClientRect();
      return [Math.round(b.width), Math.round(b.height), c.width, c.height];
    });
    const want = [...l.css, ...l.pixels];
    check(`the game fills ${l.what} as laid out (${want.join(' ')})`,
      got.every((v, i) => Math.abs(v - want[i]) <= 1), `got ${got.join(' ')}`);
    await page.waitForFunction(() => document.title.startsWith('sightline: '), { timeout: 120000 });
  }

  check('no console errors', errors.length === 0, errors.join('\n  '));
} catch (e) {
  check('the browser test ran to its end', false, e.stack || String(e));
} finally {
  await browser.close();
}
finish('browser');
