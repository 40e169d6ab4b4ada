// SPDX-License-Identifier: MIT
// The page's benchmark (BENCHMARKS.md), in Debian's chromium, or firefox-esr with --firefox:
//   the site's bytes, raw and gzip;
//   navigation to the first complete frame, the game's page against a bare page that draws
//   one canvas frame, alternated in the same browser run;
//   ticks a second and frame times over SECONDS of play (Play pressed again at each game's
//   end);
//   the game's tick rate kept by a re-armed setTimeout against requestAnimationFrame.
// node bench/web/page.mjs [--firefox] [--seconds N] [--starts N] [SITE_DIR [NODE_MODULES]]
import {cpSync, mkdtempSync, readdirSync, readFileSync, rmSync} from 'node:fs';
import {tmpdir} from 'node:os';
import {dirname, join} from 'node:path';
import {fileURLToPath} from 'node:url';
import {gzipSync} from 'node:zlib';
import {serveSite} from '../../web/serve.mjs';
import {launch} from '../../tests/web/browsers.mjs';

const here = dirname(fileURLToPath(import.meta.url));
const args = process.argv.slice(2);
const option = (name, fallback) => {
  const at = args.indexOf(name);
  return at < 0 ? fallback : Number(args.splice(at, 2)[1]);
};
const firefox = args.includes('--firefox') ? args.splice(args.indexOf('--firefox'), 1) : null;
const seconds = option('--seconds', 30);
const starts = option('--starts', 20);
const [siteDir = join(here, '../../build-web/site'),
       nodeModules = join(here, '../../build/node/node_modules')] = args;

const median = (values) => {
  const sorted = [...values].sort((a, b) => a - b);
  const middle = Math.floor(sorted.length / 2);
  return sorted.length % 2 ? sorted[middle] : (sorted[middle - 1] + sorted[middle]) / 2;
};
const percentile = (values, p) => [...values].sort((a, b) => a - b)[
  Math.min(values.length - 1, Math.floor(values.length * p))];
const fixed = (value, digits = 1) => value.toFixed(digits);

// ---- Bytes
const kCode = /\.(html|js|wasm|css|webmanifest)$/;
let raw = 0;
let zipped = 0;
const rows = [];
for (const name of readdirSync(siteDir).sort()) {
  const bytes = readFileSync(join(siteDir, name));
  const gz = gzipSync(bytes, {level: 9}).length;
  rows.push(`  ${name.padEnd(22)} ${String(bytes.length).padStart(7)} ${String(gz).padStart(7)}`);
  if (kCode.test(name)) {
    raw += bytes.length;
    zipped += gz;
  }
}
console.log('site files                 bytes    gzip');
console.log(rows.join('\n'));
console.log(`the site's code (html, js, wasm, css, manifest): ` +
            `${raw} bytes, ${zipped} gzip (${fixed(zipped / 1024)} KiB)`);

// ---- The browser, on the site with the bench's pages beside it in bench/
const root = mkdtempSync(join(tmpdir(), 'zovi-bench-'));
cpSync(siteDir, root, {recursive: true});
for (const name of ['bare.html', 'bare.js', 'pacing.html', 'pacing.js']) {
  cpSync(join(here, name), join(root, 'bench', name));
}
const server = await serveSite(root);
const url = `http://127.0.0.1:${server.address().port}/`;
const browser = await launch(firefox ? 'firefox' : 'chromium', nodeModules);
console.log(`\n${browser.kind} ${browser.version}`);

async function firstFrame(path) {
  const page = await browser.open({width: 800, height: 600});
  await page.goto(url + path);
  await page.waitFor(() => performance.getEntriesByName('zovi-first-frame').length > 0);
  const ms = await page.evaluate(() => performance.getEntriesByName('zovi-first-frame')[0].startTime);
  await page.close();
  return ms;
}

const game = [];
const bare = [];
for (let i = 0; i < starts; ++i) {
  // ABBA, so that a drift of the machine touches each alike.
  if (i % 2 === 0) {
    bare.push(await firstFrame('bench/bare.html'));
    game.push(await firstFrame(''));
  } else {
    game.push(await firstFrame(''));
    bare.push(await firstFrame('bench/bare.html'));
  }
}
console.log(`first complete frame after navigation, median of ${starts}: game ${fixed(median(game))} ms, ` +
            `bare page ${fixed(median(bare))} ms, ratio ${fixed(median(game) / median(bare), 2)}`);

// ---- Play: the ticks as the page's timer delivers them, the frames as it draws them.
function countTicksAndFrames() {
  window.played = {ticks: [], frames: []};
  const setTimeoutOf = window.setTimeout.bind(window);
  window.setTimeout = (callback, ms, ...rest) => setTimeoutOf(() => {
    window.played.ticks.push(performance.now());
    callback(...rest);
  }, ms);
  const frameOf = window.requestAnimationFrame.bind(window);
  window.requestAnimationFrame = (callback) => frameOf((time) => {
    window.played.frames.push(performance.now());
    callback(time);
  });
}
const page = await browser.open({width: 800, height: 600, before: countTicksAndFrames});
await page.goto(url);
await page.waitFor(() => performance.getEntriesByName('zovi-first-frame').length > 0);
await page.evaluate(() => {
  window.played.ticks = [];
  window.played.frames = [];
  // A game over brings Play back with the keyboard: press it again at once.
  new MutationObserver(() => document.getElementById('cmdNewGame').click())
    .observe(document.getElementById('cmdNewGame'), {attributes: true});
});
await page.press('Enter');
await new Promise((done) => setTimeout(done, seconds * 1000));
const played = await page.evaluate(() => window.played);
await page.close();
const span = (times) => (times[times.length - 1] - times[0]) / 1000;
const gaps = (times) => times.slice(1).map((t, i) => t - times[i]);
const frameGaps = gaps(played.frames);
console.log(`${seconds} s of play: ${fixed((played.ticks.length - 1) / span(played.ticks), 2)} ticks a second; ` +
            `${fixed((played.frames.length - 1) / span(played.frames), 1)} frames a second, frame time median ` +
            `${fixed(median(frameGaps))} ms, 99th percentile ${fixed(percentile(frameGaps, 0.99))} ms, ` +
            `longest ${fixed(Math.max(...frameGaps))} ms`);

// ---- Which timer paces better
const pacing = await browser.open({width: 800, height: 600});
await pacing.goto(`${url}bench/pacing.html`);
await pacing.waitFor(() => window.pacingReady === true);
for (const kind of ['timeout', 'frame']) {
  const ticks = await pacing.evaluate((args) => window.pace(...args), [kind, 10000]);
  const intervals = gaps(ticks);
  const mean = intervals.reduce((a, b) => a + b, 0) / intervals.length;
  const spread = Math.sqrt(intervals.reduce((a, b) => a + (b - mean) ** 2, 0) / intervals.length);
  console.log(`${kind.padEnd(7)} over 10 s: ${fixed((ticks.length - 1) / span(ticks), 2)} ticks a second, ` +
              `interval ${fixed(mean, 2)} ± ${fixed(spread, 2)} ms, longest ${fixed(Math.max(...intervals))} ms, ` +
              `${intervals.filter((ms) => ms < 1).length} ticks within 1 ms of the one before`);
}
await pacing.close();
await browser.close();
server.close();
rmSync(root, {recursive: true, force: true});
