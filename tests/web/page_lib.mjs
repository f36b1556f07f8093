// What the browser tests share: the command line, headless Chromium on its
// own profile, checks that count failures, the page's script outcome, and
// the desktop program on the same save.
import { spawnSync } from 'node:child_process';
import fs from 'node:fs';
import path from 'node:path';
import { createRequire } from 'node:module';

const require = createRequire(import.meta.url);
const puppeteer = require('puppeteer-core');

export function options(names) {
  const argv = process.argv.slice(2);
  const out = {};
  for (const name of names) {
    const i = argv.indexOf('--' + name);
    if (i < 0 || i + 1 >= argv.length) throw new Error('missing --' + name);
    out[name] = argv[i + 1];
  }
  return out;
}

let failures = 0;
export function check(what, ok, detail = '') {
  console.log((ok ? 'ok: ' : 'FAILED: ') + what + (ok || !detail ? '' : '\n  ' + detail));
  if (!ok) failures++;
  return ok;
}

export function finish(name) {
  console.log(failures ? `${failures} ${name} checks failed` : `all ${name} checks passed`);
  process.exit(failures ? 1 : 0);
}

/// Chromium headless with WebGL 2 through SwiftShader, on `profile` (a new
/// one in `work` when not given). `extra` adds switches.
export async function launch(work, { profile, extra = [], protocolTimeout } = {}) {
  return puppeteer.launch({
    executablePath: '/usr/bin/chromium',
    headless: true,
    userDataDir: profile || fs.mkdtempSync(path.join(work, 'profile-')),
    protocolTimeout,
    args: [
      '--use-angle=swiftshader', '--enable-unsafe-swiftshader',
      // A closed network: nothing fetched in the background.
      '--disable-background-networking', '--disable-component-update', '--disable-sync',
      '--no-first-run',
      // Chromium's sandbox cannot run as root; anyone else keeps it.
      ...(process.getuid() === 0 ? ['--no-sandbox'] : []),
      ...extra,
    ],
  });
}

/// Collects the page's console errors and uncaught exceptions into `errors`,
/// and (when given) the last lines of the page's log into `log`.
export function watchErrors(page, errors, log = null) {
  page.on('console', (m) => {
    if (m.type() === 'error') errors.push(m.text());
    if (log) {
      log.push(m.text());
      if (log.length > 60) log.shift();
    }
  });
  page.on('pageerror', (e) => errors.push(String(e)));
}

/// Evaluates `expression` in the page as the page itself would, not as a user
/// gesture (puppeteer's own evaluate counts as one, which would start the
/// page's sound before any touch).
export async function evaluate(cdp, expression) {
  const r = await cdp.send('Runtime.evaluate',
    { expression, awaitPromise: true, returnByValue: true, userGesture: false });
  if (r.exceptionDetails) throw new Error(expression + ': ' + r.exceptionDetails.text);
  return r.result.value;
}

/// Waits, without a user gesture, until `expression` is true in the page.
export async function waitFor(cdp, expression, seconds) {
  const end = Date.now() + seconds * 1000;
  while (!(await evaluate(cdp, expression))) {
    if (Date.now() > end) throw new Error(`timed out after ${seconds} s waiting for ${expression}`);
    await new Promise((r) => setTimeout(r, 50));
  }
}

export function json(line) {
  try {
    return JSON.parse(line);
  } catch {
    return null;
  }
}

/// The desktop program on a script file, on data folder `data`.
export function desktopRun(desktop, data, scriptFile) {
  const r = spawnSync(desktop, ['--headless', '--data-dir', data, '--script', scriptFile],
    { encoding: 'utf8', env: { ...process.env, SDL_AUDIODRIVER: 'dummy' } });
  return { status: r.status, lines: r.stdout.split('\n').filter(Boolean), stderr: r.stderr };
}
