// Every screen by touch alone, in headless Chromium emulating a phone: from a
// fresh profile through the terms, the start screen, the shop (a cap got for
// a video, then worn), the skins scene, the lucky wheel, the pause menu's
// sound switch and the settings' slider, the first level with its first-kill
// message tapped away, the win panel's x3 video and collect, and the loss
// panel's retry and skip. The script only asks where each button is (`where`)
// and waits for the finger (`until released`); every press is a touch at
// that place. Sound is held until the first touch, as browsers require, and
// the sound switch silences what the page plays.
// Then a returning player with coins buys the cap with them, by touch too.
//   node touch_screens.mjs --url URL --work DIR --desktop PROGRAM
import fs from 'node:fs';
import path from 'node:path';
import { check, desktopRun, evaluate, finish, json, launch, options, waitFor, watchErrors }
  from './page_lib.mjs';

const { url, work, desktop } = options(['url', 'work', 'desktop']);

const SHOP = 'SkinMenu/Canvas/Shop';
const CAP = SHOP + '/List/Viewport/Content/Cap';
const START = 'GameControl/Canvas/StartScreen';
const WHEEL = START + '/WheelScreen';
const PAUSE = 'GameControl/Canvas/PauseMenu/Card';
const SETTINGS = 'GameControl/Canvas/Settings/Card';
const ADVERT = 'AdsManager/AdvertScreen/Playing/Close';
const WIN = 'GameControl/Canvas/WinPanel';
const LOSS = 'GameControl/Canvas/LoosePanel';
const active = (p, s = 10) => `until active ${p} max ${s}`;

// Each step is one of:
//   tap: a touch at the centre of TARGET's place; `then` waits for its effect
//   drag: a finger from the lower half, pulled by [dx, dy] (fractions of the
//     canvas width, y down) and held until `hold` ends
//   slide: a finger on TARGET pulled sideways by `by` (of the canvas width)
//   run: script lines that must answer ok
//   look: a `state` or `get` line and what it must show
//   listen: a stretch of play and what the page's sound did in it
const steps = [
  { run: ['ads rewarded=ready,interstitial=ready,outcome=reward,duration=0.5', 'frames 1',
    'seconds 1'] },
  { listen: 'before any touch the page holds its sound',
    ok: (a, b) => b.state === 'suspended' && b.heard === a.heard },
  { tap: 'levelManagment.AcceptTerms', then: ['until scene 2 max 30', active(START + '/Play')] },
  { listen: 'the first touch starts the sound, and the start screen is heard',
    ok: (a, b) => b.state === 'running' && b.heard > a.heard },
  // The shop: the hats, the cap got for a video (closed after its countdown),
  // then worn.
  { tap: START + '/Shop', then: [active(SHOP + '/Back'), 'seconds 1'] },
  { tap: SHOP + '/Tabs/hatButton', then: [active(CAP + '/Watch'), 'seconds 1'] },
  { tap: CAP + '/Watch', then: [active(ADVERT), 'seconds 0.8'] },
  { tap: ADVERT, then: [active(CAP + '/Use'), 'seconds 1'] },
  { tap: CAP + '/Use', then: [active(CAP + '/Remove')] },
  { tap: SHOP + '/Back', then: [active(START + '/Skins')] },
  // The skins scene and back.
  { tap: START + '/Skins', then: ['until scene 1 max 20', active('Canvas/Shop/Back')] },
  { look: 'get ShopCharacter/Model/Rig/Body/Head/Hats/Cap',
    what: 'the skins scene shows the cap got for a video on its character',
    ok: (j) => j.activeInHierarchy === true },
  { tap: 'manegerSkins.LoadPlayScene', then: ['until scene 2 max 20', active(START + '/Wheel')] },
  // The lucky wheel's free spin, its coins collected.
  { tap: START + '/Wheel', then: [active(WHEEL + '/FreeSpin')] },
  { tap: WHEEL + '/FreeSpin', then: [active(WHEEL + '/AnimationMoney/Collect', 15)] },
  { tap: WHEEL + '/AnimationMoney/Collect', then: ['seconds 1.5'] },
  { look: 'state', what: 'the wheel paid coins', ok: (j) => j.profile.coins > 0, keep: 'wheel' },
  { tap: WHEEL + '/Close', then: [active(START + '/Play')] },
  // The level: the pause menu's sound switch, the settings' slider.
  { tap: START + '/Play', then: [active('GameControl/Canvas/Hud/TopBar/Pause'), 'seconds 0.5'] },
  { tap: 'GameControl/Canvas/Hud/TopBar/Pause', then: [active(PAUSE + '/Sound')] },
  { look: 'where GameControl/Canvas/Hud/TopBar/Pause',
    what: 'the pause menu covers the buttons beneath', ok: (j) => j.reaches === false },
  { tap: PAUSE + '/Sound', then: ['frames 2'] },
  { look: 'state', what: 'the sound switch turns the sound off', ok: (j) => j.profile.sound === false },
  { run: ['seconds 0.3'] },
  { listen: 'switched off, the page plays silence',
    ok: (a, b) => b.state === 'running' && b.blocks > a.blocks && b.heard === a.heard },
  { tap: PAUSE + '/Sound', then: ['frames 2'] },
  { look: 'state', what: 'and on again', ok: (j) => j.profile.sound === true },
  { listen: 'switched on, the page is heard again', ok: (a, b) => b.heard > a.heard },
  { tap: PAUSE + '/SettingsButton', then: [active(SETTINGS + '/Speed'), 'seconds 0.5'] },
  { look: 'get ' + SETTINGS + '/Speed', what: 'the speed slider starts at its default',
    ok: (j) => slider(j) === 8 },
  // The handle sits at the middle (8 of 4 to 12): a finger there and pulled right.
  { slide: SETTINGS + '/Speed', by: 0.15, then: ['frames 2'] },
  { look: 'get ' + SETTINGS + '/Speed', what: 'a finger drags the speed slider up',
    ok: (j) => slider(j) > 8 },
  { tap: SETTINGS + '/Ok', then: [active(PAUSE + '/Resume')] },
  { tap: PAUSE + '/Resume', then: ['seconds 0.5'] },
  // The first level: walked up to the guard, the first-kill message tapped away.
  { drag: [0, -0.3], hold: active('Levels/Level2/Tutorial/Message', 8) },
  { tap: 'Levels/Level2/Tutorial/Message', then: ['until win max 5', active(WIN + '/Bonus'),
    'seconds 1'] },
  // The win panel: the x3 video (closed after its countdown), then collect.
  { tap: WIN + '/Bonus', then: [active(ADVERT), 'seconds 0.8'] },
  { tap: ADVERT, then: ['seconds 2', active(WIN + '/Next')] },
  { look: 'state', what: 'the win with its x3 video pays 200 coins (50, and 150 for the video)',
    ok: (j, kept) => j.profile.coins === kept.wheel.profile.coins + 200 },
  { tap: WIN + '/Next', then: ['until scene 3 max 20', active(START + '/Play')] },
  { look: 'state', what: 'collected, the next level is level 3', ok: (j) => j.profile.level === 3 },
  // The loss panel: seen in level 3, retried, seen again, skipped.
  { tap: START + '/Play', then: ['seconds 0.5'] },
  { drag: [0.2, -0.2], hold: 'until loss max 8' },
  { run: ['seconds 1'] },
  { tap: LOSS + '/Retry', then: [active(START + '/Play', 20)] },
  { look: 'state', what: 'a retry plays level 3 again', ok: (j) => j.level.LevelIndex === 3 },
  { tap: START + '/Play', then: ['seconds 0.5'] },
  { drag: [0.2, -0.2], hold: 'until loss max 8' },
  { run: ['seconds 1'] },
  { tap: LOSS + '/Skip', then: [active(ADVERT), 'seconds 0.8'] },
  { tap: ADVERT, then: [active(START + '/Play', 20), 'seconds 0.5'] },
  { look: 'state', what: 'a skip moves on to level 4', ok: (j) => j.profile.level === 4 },
];

// A returning player buys with coins: a short run from a fresh profile
// cannot earn an item's price (1000), so the desktop program spins the
// wheel's five daily videos for it (200 to 1200 each) and the page takes
// that save.
const BUYER_SCRIPT = ['ads rewarded=ready,interstitial=ready,outcome=reward,duration=0',
  'frames 1', 'tap levelManagment.AcceptTerms', 'until scene 2 max 5',
  active(START + '/Wheel', 5), 'tap ' + START + '/Wheel', 'frames 2',
  ...Array(5).fill(['tap Spin.OnclickVideo', 'seconds 8', 'tap Spin.Ok', 'frames 2']).flat(),
  'quit'];
const buying = [
  { run: [active(START + '/Shop', 20), 'seconds 0.5'] },
  { look: 'state', what: 'the returning player has the cap\'s price', keep: 'rich',
    ok: (j) => j.profile.coins >= 1000 },
  { tap: START + '/Shop', then: [active(SHOP + '/Back'), 'seconds 1'] },
  { tap: SHOP + '/Tabs/hatButton', then: [active(CAP + '/Buy'), 'seconds 1'] },
  { tap: CAP + '/Buy', then: [active(CAP + '/Use'), 'seconds 0.5'] },
  { look: 'state', what: 'buying the cap by touch takes its 1000 coins',
    ok: (j, kept) => j.profile.coins === kept.rich.profile.coins - 1000 },
  { tap: CAP + '/Use', then: [active(CAP + '/Remove')] },
  { tap: SHOP + '/Back', then: [active(START + '/Play')] },
];

function slider(j) {
  const s = j.components.find((c) => c.type === 'Slider');
  return s ? s.fields.value : NaN;
}

// The script of a table of steps: each step's lines, one output line each.
function scriptOf(steps) {
  const script = ['# written by touch_screens.mjs', 'input on'];
  for (const s of steps) {
    s.lines = [];
    if (s.tap) s.lines.push('where ' + s.tap, 'until released max 30', ...s.then);
    else if (s.slide) s.lines.push('where ' + s.slide, 'until released max 30', ...s.then);
    else if (s.drag) s.lines.push('frames 1', s.hold, 'until released max 10');
    else if (s.run) s.lines.push(...s.run);
    else if (s.look) s.lines.push(s.look);
    script.push(...s.lines);
  }
  script.push('quit');
  return script.join('\n') + '\n';
}

const errors = [];
const log = [];  // the page's last lines, shown when a step fails

// Plays a table of steps in the page as script NAME.txt: every press a touch
// at the place `where` gives. Returns whether every step was passed.
async function drive(page, cdp, steps, name, what) {
  fs.writeFileSync(path.join(work, 'site', name + '.txt'), scriptOf(steps));
  await page.goto(url + '?script=' + name + '.txt&seed=1');
  // Everything read from the page goes through `evaluate`: nothing but the
  // touches may count as the user's.
  const box = await evaluate(cdp, `(() => { const r = document.getElementById('canvas')
    .getBoundingClientRect(); return { x: r.x, y: r.y, w: r.width, h: r.height }; })()`);
  const output = () => evaluate(cdp,
    "document.getElementById('output').textContent.split('\\n').filter(Boolean)");
  const touch = (type, points) => cdp.send('Input.dispatchTouchEvent', { type, touchPoints: points });
  const point = (x, y) => ({ id: 0, x, y });
  // The page's place of a rectangle the game gave in its own pixels.
  const centre = (where) => ({
    x: box.x + (where.x + where.w / 2) * box.w / where.screen[0],
    y: box.y + (where.y + where.h / 2) * box.h / where.screen[1],
  });

  // Output lines are read in order as the script prints them.
  let read = 0;
  const lines = [];
  async function next(seconds = 120) {
    const want = read + 1;
    await waitFor(cdp, `document.getElementById('output').textContent.split('\\n')
      .filter(Boolean).length >= ${want} || document.title.startsWith('sightline: ')`, seconds);
    const all = await output();
    if (all.length < want) throw new Error('the script ended early: ' + all.slice(read).join(' | '));
    lines.push(all[read]);
    return all[read++];
  }
  const sound = () => evaluate(cdp, 'Module.soundReport()');
  async function answers(texts, what) {
    for (const t of texts) {
      const got = await next();
      if (got !== 'ok') return check(what, false, `${t}: ${got}`);
    }
    return true;
  }

  await next();  // input on
  const kept = {};
  let reached = 0;
  for (const s of steps) {
    if (s.tap || s.slide) {
      const target = s.tap || s.slide;
      const where = json(await next());
      if (!check(`${target} is on the screen and a finger reaches it`, where && where.reaches,
        JSON.stringify(where) + ' ' + lines[lines.length - 1])) break;
      const at = centre(where);
      await touch('touchStart', [point(at.x, at.y)]);
      if (s.slide) {
        for (let i = 1; i <= 6; i++) await touch('touchMove', [point(at.x + box.w * s.by * i / 6, at.y)]);
      }
      await touch('touchEnd', []);
      if (!await answers(s.lines.slice(1), `a touch on ${target} does what it says`)) break;
    } else if (s.drag) {
      await next();  // the frame before the finger
      const from = { x: box.x + box.w * 0.5, y: box.y + box.h * 0.8 };
      await touch('touchStart', [point(from.x, from.y)]);
      for (let i = 1; i <= 6; i++) {
        await touch('touchMove', [point(from.x + box.w * s.drag[0] * i / 6,
          from.y + box.w * s.drag[1] * i / 6)]);
      }
      const held = await next();
      await touch('touchEnd', []);
      const up = await next();
      if (!check(`a finger held on the joystick plays until ${s.hold.replace(/^until /, '')}`,
        held === 'ok' && up === 'ok', `${held}, ${up}`)) break;
    } else if (s.run) {
      if (!await answers(s.lines, s.run.join('; '))) break;
    } else if (s.look) {
      const j = json(await next());
      if (s.keep) kept[s.keep] = j;
      check(s.what, j && s.ok(j, kept), lines[lines.length - 1].slice(0, 400) +
        (Object.keys(kept).length ? '\n  kept: ' + JSON.stringify(kept).slice(0, 400) : ''));
    } else if (s.listen) {
      const before = await sound();
      await new Promise((r) => setTimeout(r, 600));
      const after = await sound();
      check(s.listen, s.ok(before, after), JSON.stringify({ before, after }));
    }
    reached++;
  }
  check(what, reached === steps.length,
    `stopped at step ${reached + 1} of ${steps.length}: ${JSON.stringify(steps[reached] || {})}` +
    '\n  the page\'s log before:\n    ' + log.join('\n    '));
  if (reached === steps.length) {
    await next();  // quit
    await waitFor(cdp, "document.title.startsWith('sightline: ')", 30);
    check(`${name}.txt ends with sightline: done`,
      (await evaluate(cdp, 'document.title')) === 'sightline: done');
  }
  return reached === steps.length;
}

// Chromium's own policy, said outright: sound waits for the page's first
// activation by the user.
const browser = await launch(work,
  { extra: ['--autoplay-policy=document-user-activation-required'] });
try {
  const page = await browser.newPage();
  watchErrors(page, errors, log);
  await page.emulate({
    userAgent: await browser.userAgent(),
    viewport: { width: 540, height: 960, deviceScaleFactor: 1, isMobile: true, hasTouch: true },
  });
  const cdp = await page.createCDPSession();
  await cdp.send('Emulation.setTouchEmulationEnabled', { enabled: true, maxTouchPoints: 5 });
  await drive(page, cdp, steps, 'touch_screens', 'every screen was passed by touch');

  const buyer = fs.mkdtempSync(path.join(work, 'buyer-'));
  fs.writeFileSync(path.join(buyer, 'script.txt'), BUYER_SCRIPT.join('\n') + '\n');
  const spun = desktopRun(desktop, buyer, path.join(buyer, 'script.txt'));
  if (check('the desktop spins the wheel\'s videos for a returning player', spun.status === 0,
    spun.lines.join(' | ') + spun.stderr)) {
    await page.evaluate(async (b) => {
      FS.writeFile('/save/playerV.data', new Uint8Array(b));
      await Module.savesSynced();
    }, Array.from(fs.readFileSync(path.join(buyer, 'playerV.data'))));
    await drive(page, cdp, buying, 'touch_buying', 'the shop sells the cap for coins by touch');
  }
  check('no console errors', errors.length === 0, errors.join('\n  '));
} catch (e) {
  check('the touch test ran to its end', false, e.stack || String(e));
} finally {
  await browser.close();
}
finish('touch');
