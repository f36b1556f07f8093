// A browser killed while the page copies a save into IndexedDB: reopened,
// the store holds the previous save or the new one, whole. The page's own
// code is not changed for it: a hook put into the page before it loads
// holds the copy's IndexedDB transaction open once the new save's bytes are
// in it (or waits for the transaction to finish), and the test then kills
// the whole browser. The bytes read back out of IndexedDB are handed to the
// desktop program, which must read them as a save with one of the two
// amounts of coins, and the page must play on from them.
//   node tab_closed.mjs --url URL --work DIR --desktop PROGRAM
import fs from 'node:fs';
import path from 'node:path';
import { check, desktopRun, evaluate, finish, json, launch, options, waitFor }
  from './page_lib.mjs';

const { url, work, desktop } = options(['url', 'work', 'desktop']);
const SAVE = '/save/playerV.data';

// In the page of the next win, before its own scripts: the moment the new
// save (bytes other than `previous`) is put into the store, either keep its transaction busy
// until the browser is killed, or say when it has finished.
function copyHook(previous, when) {
  const put = IDBObjectStore.prototype.put;
  let armed = location.search.includes('script=next_win.txt');
  IDBObjectStore.prototype.put = function (value, key) {
    const request = put.apply(this, arguments);
    const bytes = value && value.contents;
    const isNew = bytes && (bytes.length !== previous.length ||
      bytes.some((b, k) => b !== previous[k]));
    if (armed && key === '/save/playerV.data' && isNew) {
      armed = false;
      if (when === 'during') {
        const store = this;
        const until = Date.now() + 20000;
        const busy = () => {
          if (Date.now() < until) store.get('/save').onsuccess = busy;
        };
        busy();
        console.log('sightline-test: copy under way ' + JSON.stringify(Array.from(bytes)));
      } else {
        this.transaction.addEventListener('complete',
          () => console.log('sightline-test: copy done ' + JSON.stringify(Array.from(bytes))));
      }
    }
    return request;
  };
}

// The save's bytes straight out of IndexedDB (emscripten's store for /save),
// read from a plain file of the same origin so that no game runs meanwhile.
const readStore = `new Promise((resolve, reject) => {
  const open = indexedDB.open('/save');
  open.onerror = () => reject(open.error);
  open.onsuccess = () => {
    const db = open.result;
    if (!db.objectStoreNames.contains('FILE_DATA')) return resolve({ keys: [], save: null });
    const store = db.transaction('FILE_DATA').objectStore('FILE_DATA');
    const keys = store.getAllKeys();
    const save = store.get('${SAVE}');
    store.transaction.oncomplete = () => resolve({ keys: keys.result,
      save: save.result ? Array.from(save.result.contents) : null });
  };
})`;

// What the desktop program reads from these bytes: the profile's coins, and
// whether it kept them aside as damaged.
function desktopReads(bytes, name) {
  const data = fs.mkdtempSync(path.join(work, name + '-'));
  fs.writeFileSync(path.join(data, 'playerV.data'), Buffer.from(bytes));
  const r = desktopRun(desktop, data, path.join(work, 'site', 'read_profile.txt'));
  const state = r.lines.map(json).filter(Boolean)[0];
  return { coins: state && state.profile.coins, damaged: fs.existsSync(path.join(data, 'playerV.data.bad')) };
}

// The previous save: a desktop player who has won the first level (50 coins,
// on level 3). The new one: the page's first save with other bytes, on the
// way to that player's next win by the built-in player.
const previousData = fs.mkdtempSync(path.join(work, 'previous-'));
const winScript = path.join(work, 'first_win.txt');
fs.writeFileSync(winScript, 'bot on\nuntil win max 90\nseconds 6\nquit\n');
const firstWin = desktopRun(desktop, previousData, winScript);
const previous = Array.from(fs.readFileSync(path.join(previousData, 'playerV.data')));
const before = desktopReads(previous, 'previous');
fs.writeFileSync(path.join(work, 'site', 'next_win.txt'),
  'bot on\nuntil scene 3 max 30\nuntil win max 90\nseconds 6\nquit\n');

const profile = fs.mkdtempSync(path.join(work, 'profile-'));
try {
  check('the desktop writes the previous save: 50 coins, on level 3',
    firstWin.status === 0 && before.coins === 50, firstWin.stderr);
  for (const when of ['during', 'after']) {
    let browser = await launch(work, { profile });
    let page = await browser.newPage();
    await page.evaluateOnNewDocument(copyHook, previous, when);
    if (when === 'during') {
      // The previous save put into the page's store.
      await page.goto(url + '?script=read_profile.txt');
      await page.waitForFunction(() => document.title.startsWith('sightline: '),
        { timeout: 120000 });
      await page.evaluate(async (b) => {
        FS.writeFile('/save/playerV.data', new Uint8Array(b));
        await Module.savesSynced();
      }, previous);
    }
    const signal = new Promise((resolve) => page.on('console', (m) => {
      if (m.text().startsWith('sightline-test: ')) resolve(m.text());
    }));
    await page.goto(url + '?script=next_win.txt&seed=1');
    const said = await Promise.race([signal,
      new Promise((resolve) => setTimeout(() => resolve('nothing within 120 s'), 120000))]);
    // The whole browser, at once (it leads a process group of its own).
    const pid = browser.process().pid;
    process.kill(-pid, 'SIGKILL');
    await new Promise((resolve) => browser.process().once('exit', resolve));
    const copied = said.startsWith('sightline-test') ?
      desktopReads(JSON.parse(said.slice(said.indexOf('['))), 'new-' + when) : null;
    check(`the page copies a new save with more coins (killed ${when} the copy)`,
      copied && !copied.damaged && copied.coins > before.coins,
      said.slice(0, 200) + ' ' + JSON.stringify(copied));

    browser = await launch(work, { profile });
    page = await browser.newPage();
    const cdp = await page.createCDPSession();
    await page.goto(url + 'read_profile.txt');
    const stored = await evaluate(cdp, readStore);
    const read = stored.save ? desktopReads(stored.save, when) : null;
    const leftovers = stored.keys.filter((k) => k.startsWith(SAVE + '.tmp'));
    // A copy cut off holds the previous save; a finished one the new.
    const expect = when === 'during' ? before.coins : copied && copied.coins;
    check(`killed ${when} the copy, the store holds a whole save with ` +
      `${when === 'during' ? 'the previous' : 'the new'} coins`,
      read && !read.damaged && read.coins === expect,
      JSON.stringify({ read, expect, keys: stored.keys }));
    // The page plays on from what it finds (a temporary file left by the
    // interrupted write is cleared away, not read).
    await page.goto(url + '?script=read_profile.txt');
    await waitFor(cdp, "document.title.startsWith('sightline: ')", 120);
    const lines = (await evaluate(cdp, "document.getElementById('output').textContent")).split('\n');
    const state = lines.map(json).filter(Boolean)[0];
    check(`reopened after the kill ${when} the copy, the page plays on from that save`,
      state && read && state.profile.coins === read.coins,
      `${lines.join(' ').slice(0, 300)}; left over: ${leftovers.join(' ')}`);
    await browser.close();
  }
} catch (e) {
  check('the interrupted save test ran to its end', false, e.stack || String(e));
}
finish('interrupted save');
