// The level checker in the page (levels.html): the built-in player plays
// shipped levels under WebAssembly, and the tables it prints may differ from
// docs/levels.md only in game time (floating point and the maths library may
// differ in the browser; the outcome may not).
//   node levels_table.mjs --url URL --work DIR --table docs/levels.md [--levels "2 6 ..."]
// Without --levels the whole check runs in one page (every level, the
// chapters, the weapons) and every table must match.
import fs from 'node:fs';
import { check, evaluate, finish, launch, options, waitFor, watchErrors } from './page_lib.mjs';

const { url, work, table } = options(['url', 'work', 'table']);
const i = process.argv.indexOf('--levels');
const levels = i > 0 ? process.argv[i + 1].split(/\s+/).filter(Boolean) : null;

const cells = (row) => row.split('|').slice(1, -1).map((c) => c.trim());

// Markdown tables by their header row; game time columns read as '*'.
function tables(text) {
  const out = new Map();
  let header = null, timed = [], rows = null;
  for (const line of text.split('\n')) {
    if (!line.startsWith('|')) {
      header = null;
      continue;
    }
    if (!header) {
      header = line;
      timed = cells(line).map((c) => /game time/i.test(c));
      rows = [];
      out.set(header, rows);
    } else if (!/^\|[-| ]+\|$/.test(line)) {
      rows.push(cells(line).map((c, k) => (timed[k] ? '*' : c)).join(' | '));
    }
  }
  return out;
}

const expected = tables(fs.readFileSync(table, 'utf8'));
const errors = [];
// The checker holds the page for the whole run: allow the browser's answers that long.
const browser = await launch(work, { protocolTimeout: 900000 });
try {
  const page = await browser.newPage();
  watchErrors(page, errors);
  const cdp = await page.createCDPSession();
  async function run(query, seconds) {
    await page.goto(url + 'levels.html' + query);
    await waitFor(cdp, "document.title.startsWith('sightline: ')", seconds);
    return {
      title: await evaluate(cdp, 'document.title'),
      text: await evaluate(cdp, "document.getElementById('output').textContent"),
    };
  }
  if (levels) {
    const [header, docRows] = [...expected][0];
    for (const n of levels) {
      const { title, text } = await run('?level=' + n, 120);
      const got = tables(text).get(header) || [];
      const want = docRows.filter((r) => r.startsWith(n + ' | '));
      check(`level ${n} in the browser plays to its row of the table, game time aside`,
        title === 'sightline: done' && got.length === 1 && want.length === 1 && got[0] === want[0],
        `${title}\n  browser: ${got.join('\n  ')}\n  table:   ${want.join('\n  ')}`);
    }
  } else {
    const { title, text } = await run('', 900);
    check('the whole check passes in the browser', title === 'sightline: done',
      title + '\n  ' + text.split('\n').filter((l) => l.startsWith('problem')).join('\n  '));
    const got = tables(text);
    for (const [header, want] of expected) {
      const rows = got.get(header) || [];
      const differ = want.map((w, k) => [w, rows[k]]).filter(([w, r]) => w !== r);
      check(`the browser's table "${cells(header).slice(0, 3).join(', ')}, ..." is the ` +
        `committed one, game time aside (${want.length} rows)`,
        rows.length === want.length && differ.length === 0,
        `${rows.length} rows; differing:\n  ` +
        differ.map(([w, r]) => `table:   ${w}\n  browser: ${r}`).join('\n  '));
    }
  }
  check('no console errors', errors.length === 0, errors.join('\n  '));
} catch (e) {
  check('the level checker ran to its end in the browser', false, e.stack || String(e));
} finally {
  await browser.close();
}
finish('level table');
