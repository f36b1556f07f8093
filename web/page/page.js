// The page around the game: the command line from the address
// (?script=NAME, ?seed=N, ?bot=1, ?msaa=N), the script's output lines into
// <pre id="output"> and the console, the outcome in the title, saves kept in
// the browser's IndexedDB, and sound started on the first touch or click.
'use strict';

(function () {
  const params = new URLSearchParams(location.search);
  const output = document.getElementById('output');
  const saveDir = '/save';
  const scriptPath = '/page-script.txt';

  function emit(line) {
    output.textContent += line + '\n';
    console.log(line);
  }

  function finish(ok) {
    document.title = ok ? 'sightline: done' : 'sightline: failed';
  }

  const args = ['--data-dir', saveDir, '--assets', '/assets'];
  if (params.has('seed')) args.push('--seed', params.get('seed'));
  if (params.get('bot') === '1') args.push('--bot');
  const scriptName = params.get('script');
  if (scriptName) args.push('--script', scriptPath);
  // ?msaa=N: the multisampling, as SIGHTLINE_MSAA sets it on the desktop
  // (1 = none); for measurements.
  const msaa = params.get('msaa');
  function setEnvironment() {
    if (msaa && /^[1-8]$/.test(msaa)) ENV.SIGHTLINE_MSAA = msaa;
  }

  // Saves live in memory and are copied to IndexedDB after each one (a save
  // is written whole and renamed into place; a preference file is closed),
  // and when the page is hidden. A copy runs at a time; a save during one
  // asks for another after it, so the last save always reaches the store.
  let syncing = false;
  let again = false;
  let failedInARow = 0;
  let synced = null;  // resolves when the stores agree (tests wait on it)
  function sync() {
    if (syncing) {
      again = true;
      return;
    }
    syncing = true;
    synced = new Promise((resolve) => {
      FS.syncfs(false, (err) => {
        syncing = false;
        // A copy fails when a file it listed went before it was read (a save's
        // temporary file renamed meanwhile): the next one will find it whole.
        // A store that keeps failing (no space, IndexedDB off) is left until
        // the next save rather than retried for ever.
        if (err) {
          failedInARow++;
          console.warn('sightline: saves not stored yet (' + err + ')');
          if (failedInARow < 5) again = true;
        } else {
          failedInARow = 0;
        }
        if (again) {
          again = false;
          sync();
          synced.then(resolve);
        } else {
          resolve();
        }
      });
    });
  }
  function underSaves(path) {
    return typeof path === 'string' && path.startsWith(saveDir + '/');
  }
  function watchSaves() {
    const rename = FS.rename;
    FS.rename = function (from, to) {
      const r = rename.apply(this, arguments);
      if (underSaves(to)) sync();
      return r;
    };
    const close = FS.close;
    FS.close = function (stream) {
      const wrote = stream && underSaves(stream.path) && (stream.flags & 3) !== 0;
      const r = close.apply(this, arguments);
      if (wrote) sync();
      return r;
    };
    const unlink = FS.unlink;
    FS.unlink = function (path) {
      const r = unlink.apply(this, arguments);
      if (underSaves(path)) sync();
      return r;
    };
  }
  document.addEventListener('visibilitychange', () => {
    if (document.visibilityState === 'hidden') sync();
  });
  window.addEventListener('pagehide', sync);

  function loadSaves() {
    Module.addRunDependency('saves');
    FS.mkdir(saveDir);
    FS.mount(IDBFS, {}, saveDir);
    FS.syncfs(true, (err) => {
      if (err) console.warn('sightline: no stored saves: ' + err);
      watchSaves();
      Module.removeRunDependency('saves');
    });
  }

  function loadScript() {
    if (!scriptName) return;
    Module.addRunDependency('script');
    fetch(scriptName)
      .then((r) => {
        if (!r.ok) throw new Error(r.status + ' ' + r.statusText);
        return r.text();
      })
      .then((text) => {
        FS.writeFile(scriptPath, text);
        Module.removeRunDependency('script');
      })
      .catch((err) => {
        console.warn('sightline: cannot read script ' + scriptName + ': ' + err.message);
        finish(false);
      });
  }

  // Browsers start sound only after the player touches the page. A finger
  // counts as the user's only when it is lifted (touchend, pointerup), a
  // mouse or a key when pressed: each of them asks, until the sound runs.
  function startSound() {
    const sdl = Module.SDL2;
    if (sdl && sdl.audioContext && sdl.audioContext.state !== 'running')
      sdl.audioContext.resume();
  }
  for (const kind of ['pointerdown', 'pointerup', 'touchend', 'mousedown', 'keydown'])
    window.addEventListener(kind, startSound, { capture: true });

  // What the page has played, for testers: the blocks of samples the game's
  // mix handed to the browser, and how many of them were not silent. SDL
  // fills each block in its processor's callback; the count is taken after.
  const sound = { blocks: 0, heard: 0 };
  function watchSound() {
    const audio = Module.SDL2 && Module.SDL2.audio;
    const node = audio && audio.scriptProcessorNode;
    if (!node || node.sightlineWatched) return;
    node.sightlineWatched = true;
    const fill = node.onaudioprocess;
    node.onaudioprocess = function (e) {
      fill.call(this, e);
      sound.blocks++;
      const out = e.outputBuffer;
      for (let c = 0; c < out.numberOfChannels; c++) {
        if (out.getChannelData(c).some((v) => Math.abs(v) > 1e-4)) {
          sound.heard++;
          break;
        }
      }
    };
  }
  setInterval(watchSound, 100);
  function soundReport() {
    watchSound();
    const sdl = Module.SDL2;
    const state = sdl && sdl.audioContext ? sdl.audioContext.state : 'none';
    return { state, blocks: sound.blocks, heard: sound.heard };
  }

  window.Module = {
    canvas: document.getElementById('canvas'),
    arguments: args,
    print: emit,
    printErr: (line) => console.warn(line),
    preRun: [setEnvironment, loadSaves, loadScript],
    onExit: (status) => {
      sync();
      finish(status === 0);
    },
    onAbort: (what) => {
      console.warn('sightline: stopped: ' + what);
      finish(false);
    },
    savesSynced: () => synced || Promise.resolve(),
    soundReport,
  };
})();
