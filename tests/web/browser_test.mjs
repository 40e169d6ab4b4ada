// SPDX-License-Identifier: MIT
// The page played in a real browser, as a player would, served on 127.0.0.1 under the site's
// Content-Security-Policy: one table of scenarios, run in the engine named on the command
// line. The game's random draws are fixed (every serve steps 1 down), so each game goes the
// same way: a ball the player does not steer hits the paddle and beeps; holding Up loses it.
//   node browser_test.mjs chromium|firefox SITE_DIR NODE_MODULES ZOVI_TRACE_JS
import {spawnSync} from 'node:child_process';
import {serveSite} from '../../web/serve.mjs';
import {launch} from './browsers.mjs';

const [engine, siteDir, nodeModules, traceTool] = process.argv.slice(2);

// Run in the page before its scripts: random bits of 0, and WebAudio counted: the contexts,
// the buffers started (the beep), and each oscillator started (the audio cues) with the pan
// it goes through and how long it plays (none for the guide tone, which plays on).
function fixRandomAndCountSound(withAudio) {
  crypto.getRandomValues = (array) => array.fill(0);
  window.audioCount = {contexts: 0, starts: 0, oscillators: []};
  if (!withAudio) {
    delete window.AudioContext;
    delete window.webkitAudioContext;
    return;
  }
  const Context = window.AudioContext;
  window.AudioContext = class extends Context {
    constructor(...args) {
      super(...args);
      ++window.audioCount.contexts;
    }
  };
  const start = AudioBufferSourceNode.prototype.start;
  AudioBufferSourceNode.prototype.start = function (...args) {
    ++window.audioCount.starts;
    return start.apply(this, args);
  };
  const connect = AudioNode.prototype.connect;
  AudioNode.prototype.connect = function (target, ...rest) {
    this.countedNext = target;
    return connect.call(this, target, ...rest);
  };
  const started = new WeakMap();
  const oscillatorStart = OscillatorNode.prototype.start;
  OscillatorNode.prototype.start = function (...args) {
    const panner = this.countedNext?.countedNext; // oscillator, gain, panner
    const entry = {pan: panner?.pan?.value, at: this.context.currentTime};
    window.audioCount.oscillators.push(entry);
    started.set(this, entry);
    return oscillatorStart.apply(this, args);
  };
  const oscillatorStop = OscillatorNode.prototype.stop;
  OscillatorNode.prototype.stop = function (when) {
    const entry = started.get(this);
    if (entry && entry.seconds === undefined) {
      entry.seconds = when - entry.at;
    }
    return oscillatorStop.call(this, when);
  };
}

// What the canvas shows: the white runs down a column through the left paddle and down the
// middle, and how many pixels are the ball's yellow.
function scanField() {
  const canvas = document.getElementById('canvas');
  const {width, height} = canvas;
  const data = canvas.getContext('2d').getImageData(0, 0, width, height).data;
  const whiteRuns = (x) => {
    const runs = [];
    let start = -1;
    for (let y = 0; y <= height; ++y) {
      const i = (y * width + x) * 4;
      const white = y < height && data[i] > 128 && data[i + 1] > 128 && data[i + 2] > 128;
      if (white && start < 0) {
        start = y;
      } else if (!white && start >= 0) {
        runs.push([start, y]);
        start = -1;
      }
    }
    return runs;
  };
  let yellow = 0;
  let pureWhiteInTopWall = 0;
  for (let i = 0; i < data.length; i += 4) {
    yellow += data[i] > 200 && data[i + 1] > 200 && data[i + 2] < 80 ? 1 : 0;
  }
  for (let y = 0; y < 8; ++y) {
    const i = (y * width + Math.round(width / 2)) * 4;
    pureWhiteInTopWall += data[i] === 255 && data[i + 1] === 255 && data[i + 2] === 255 ? 1 : 0;
  }
  return {width, height, cssWidth: canvas.getBoundingClientRect().width,
          paddleColumn: whiteRuns(Math.round(width * 0.06)),
          middleColumn: whiteRuns(Math.round(width / 2)), yellow, pureWhiteInTopWall};
}

// Records what the live region says, and whether the page's default for each key was kept.
function listen() {
  window.heard = [];
  const region = document.getElementById('announcement');
  new MutationObserver(() => window.heard.push(region.textContent))
    .observe(region, {childList: true, characterData: true, subtree: true});
  window.scrolling = [];
  window.addEventListener('keydown', (event) => {
    if (!event.defaultPrevented) {
      window.scrolling.push(event.key);
    }
  });
}

const focused = () => document.activeElement?.id || document.activeElement?.tagName;
const shownButtons = () => ['cmdNewGame', 'cmdExit'].filter((id) => !document.getElementById(id).hidden);
const shownParts = () => ['game', 'ended', 'failure'].filter((id) => !document.getElementById(id).hidden);
// The paddle is the one long white run down its column: at the top, it runs into the wall's.
const paddleTop = (scan) => scan.paddleColumn.find(([start, end]) => end - start > scan.height / 10)?.[0];

function check(condition, what) {
  if (!condition) {
    throw new Error(what);
  }
}

function equal(actual, expected, what) {
  check(JSON.stringify(actual) === JSON.stringify(expected),
        `${what}: ${JSON.stringify(actual)}, expected ${JSON.stringify(expected)}`);
}

const pause = (ms) => new Promise((done) => setTimeout(done, ms));

// The paddle stands still over a few ticks, well before the ball it stopped for is lost.
async function expectThePaddleStill(page) {
  await pause(30);
  const first = paddleTop(await page.evaluate(scanField));
  await pause(60);
  equal(paddleTop(await page.evaluate(scanField)), first, 'the paddle after the key came up');
}

async function openGame(browser, url, options = {}) {
  const page = await browser.open({before: fixRandomAndCountSound, beforeArg: options.audio ?? true,
                                   ...options});
  await page.goto(url);
  await page.waitFor(() => performance.getEntriesByName('zovi-first-frame').length > 0);
  await page.evaluate(listen);
  return page;
}

// The field as laid out: both walls across it, the paddle between them, no ball, with black
// between them all, and the canvas at the device's pixels.
function expectTheStartScreen(scan, scale) {
  equal([scan.width, scan.height], [Math.round(681 * scale), Math.round(444 * scale)],
        'canvas pixels');
  equal(scan.middleColumn.length, 2, 'white runs down the middle (the walls)');
  equal(scan.paddleColumn.length, 3, 'white runs down the paddle (walls and paddle)');
  const [top, paddle, bottom] = scan.paddleColumn;
  check(top[0] === 0 && top[1] <= 3 * scale, `top wall thin, at the top: ${top}`);
  check(bottom[1] - bottom[0] <= 3 * scale && bottom[0] > scan.height * 0.98,
        `bottom wall thin, at the bottom: ${bottom}`);
  check(paddle[0] > scan.height * 0.4 && paddle[1] < scan.height * 0.57, `paddle mid-field: ${paddle}`);
  equal(scan.yellow, 0, 'yellow pixels before Play');
}

const scenarios = [
  ['draws the field under the Content-Security-Policy, Play having the keyboard', async ({browser, url}) => {
    const page = await openGame(browser, url);
    expectTheStartScreen(await page.evaluate(scanField), 1);
    equal(await page.evaluate(focused), 'cmdNewGame', 'focus');
    await page.click('#canvas');  // the field does not take the keyboard from Play
    equal(await page.evaluate(focused), 'cmdNewGame', 'focus after a click on the field');
    equal(await page.evaluate(() => document.title), 'Zovi', 'title');
    const descriptions = await page.evaluate(() => ['cmdNewGame', 'cmdExit'].map((id) =>
      document.getElementById(document.getElementById(id).getAttribute('aria-describedby'))
        .textContent));
    check(descriptions[0].includes('three balls') && descriptions[1] === 'Ends the program.',
          `descriptions: ${descriptions}`);
    equal(page.errors, [], 'errors');
    await page.close();
  }],
  ['is drawn at the device pixel ratio of 2', async ({browser, url}) => {
    const page = await openGame(browser, url, {scale: 2});
    const scan = await page.evaluate(scanField);
    expectTheStartScreen(scan, 2);
    check(scan.pureWhiteInTopWall >= 2, `a crisp top wall: ${scan.pureWhiteInTopWall} white rows`);
    await page.close();
  }],
  ['plays with Enter, steers with Up, reads each ball and "Game Over!", ends with Exit', async ({browser, url}) => {
    const page = await openGame(browser, url);
    await page.press('Enter');
    await page.waitFor(() => window.heard.includes('Ball 1'));
    equal(await page.evaluate(shownButtons), [], 'buttons during the game');
    const before = paddleTop(await page.evaluate(scanField));
    await page.keyDown('ArrowUp');
    await pause(150);
    await page.keyDown('ArrowUp');  // auto-repeat: the key goes down again, not up
    await pause(150);
    const after = paddleTop(await page.evaluate(scanField));
    check(after < before, `the paddle went up: ${before} -> ${after}`);
    check((await page.evaluate(scanField)).yellow > 0, 'the ball is drawn');
    // Up held, every ball is lost; "Game Over!" comes before Play takes the keyboard.
    await page.waitFor(() => window.heard.includes('Game Over!'), undefined, 20000);
    await page.keyUp('ArrowUp');
    equal(await page.evaluate(() => window.heard), ['Ball 1', 'Ball 2', 'Ball 3', 'Game Over!'],
          'heard');
    equal(await page.evaluate(() => document.getElementById('labels').textContent),
          'Ball 3 Game Over!', 'the labels as read');
    equal(await page.evaluate(focused), 'cmdNewGame', 'focus after the game');
    equal(await page.evaluate(() => window.scrolling.filter((key) => key.startsWith('Arrow'))), [],
          'arrow keys left to the browser');
    await page.press('Tab');
    equal(await page.evaluate(focused), 'cmdExit', 'focus after Tab');
    await page.press('Shift+Tab');
    equal(await page.evaluate(focused), 'cmdNewGame', 'focus after Shift+Tab');
    await page.press('Tab');
    await page.press('ArrowLeft');  // an arrow on a button moves nothing
    equal(await page.evaluate(focused), 'cmdExit', 'focus after an arrow');
    await page.press('Enter');
    await page.waitFor(() => !document.getElementById('ended').hidden);
    equal(await page.evaluate(shownParts), ['ended'], 'the end');
    equal(await page.evaluate(shownButtons), [], 'buttons after the end');
    equal(page.errors, [], 'errors');
    await page.close();
  }],
  ['beeps through WebAudio only from the first Play, and plays on without it', async ({browser, url}) => {
    const page = await openGame(browser, url);
    equal(await page.evaluate(() => window.audioCount), {contexts: 0, starts: 0, oscillators: []},
          'sound before Play');
    await page.press(' ');
    // Unsteered, the ball meets the paddle half a second into the game.
    await page.waitFor(() => window.audioCount.starts > 0);
    equal(await page.evaluate(() => window.audioCount.contexts), 1, 'audio contexts');
    await page.close();
    const silent = await openGame(browser, url, {audio: false});
    await silent.press('Enter');
    await silent.waitFor(() => window.heard.includes('Ball 1'));
    await pause(800);
    equal(silent.errors, [], 'errors without WebAudio');
    await silent.close();
  }],
  ['plays by ear once C turns the audio cues on, and says who lost each ball', async ({browser, url}) => {
    const page = await openGame(browser, url);
    await page.press('c');
    await page.waitFor(() => window.heard.includes('Audio cues on'));
    equal(await page.evaluate(() => window.audioCount.contexts), 1, 'C opens the sound');
    await page.press('Enter');
    // Unsteered, the ball meets the paddle half a second into the game: the player's hit,
    // 70 ms long, on the left.
    await page.waitFor(() => window.audioCount.oscillators.some(
      ({pan, seconds}) => pan < -0.8 && Math.abs(seconds - 0.07) < 0.001));
    const sound = await page.evaluate(() => window.audioCount);
    equal(sound.starts, 0, 'beeps besides the cues');
    check(sound.oscillators.some(({seconds}) => seconds === undefined), 'no guide tone');
    await page.keyDown('ArrowUp');
    await page.waitFor(() => window.heard.includes('You lost the ball, Game Over!'), undefined, 20000);
    await page.keyUp('ArrowUp');
    equal(await page.evaluate(() => window.heard),
          ['Audio cues on', 'Ball 1', 'You lost the ball, Ball 2', 'You lost the ball, Ball 3',
           'You lost the ball, Game Over!'], 'heard');
    await page.press('c');
    await page.waitFor(() => window.heard.includes('Audio cues off'));
    equal(await page.evaluate(focused), 'cmdNewGame', 'focus after C');
    equal(page.errors, [], 'errors');
    await page.close();
  }],
  ['stops the paddle when the page loses the keyboard', async ({browser, url}) => {
    const page = await openGame(browser, url);
    await page.press('Enter');
    await page.waitFor(() => window.heard.includes('Ball 1'));
    await page.keyDown('ArrowUp');
    await pause(150);
    await page.evaluate(() => window.dispatchEvent(new Event('blur')));
    await expectThePaddleStill(page);
    await page.keyUp('ArrowUp');
    await page.close();
  }],
  ['plays by touch on a phone-sized screen', async ({browser, url}) => {
    const page = await openGame(browser, url, {width: 390, height: 844, scale: 3, touch: true});
    const scan = await page.evaluate(scanField);
    check(scan.cssWidth <= 390, `the field fits the screen: ${scan.cssWidth}`);
    await page.tap('#cmdNewGame');
    await page.waitFor(() => window.heard.includes('Ball 1'));
    const before = paddleTop(await page.evaluate(scanField));
    // Above the field, on the black of a screen held upright: the page's upper half is Up.
    const area = await page.evaluate(() => {
      const box = document.getElementById('field').getBoundingClientRect();
      return {x: box.left + box.width / 4, y: box.top / 2};
    });
    await page.touchStart(area.x, area.y);
    await pause(150);
    const held = paddleTop(await page.evaluate(scanField));
    check(held < before, `the paddle went up while the page above the field was held: ${before} -> ${held}`);
    await page.touchEnd();
    await expectThePaddleStill(page);
    equal(page.errors, [], 'errors');
    await page.close();
  }],
  ['shows a run-time error and stops', async ({browser, url}) => {
    // A screen too tall for the centring's 32-bit arithmetic: the game's overflow at start-up.
    const height = 2e8;
    const trace = spawnSync('node', [traceTool], {input: `screen 28800 ${height * 15}\nload\n`,
                                                  encoding: 'utf8'});
    const expected = JSON.parse(trace.stdout.trim().split('\n').pop()).error;
    check(typeof expected === 'string' && expected !== '', `zovi-trace's error: ${trace.stdout}`);
    const page = await browser.open({
      before: (tall) => Object.defineProperty(Screen.prototype, 'height', {get: () => tall}),
      beforeArg: height,
    });
    await page.goto(url);
    await page.waitFor(() => !document.getElementById('failure').hidden);
    equal(await page.evaluate(() => document.getElementById('failure-text').textContent), expected,
          'the message');
    equal(await page.evaluate(shownParts), ['failure'], 'what the page shows');
    equal(await page.evaluate(shownButtons), [], 'buttons after the error');
    await page.close();
  }],
  ['loads and plays with no network after one visit', async ({browser}) => {
    const server = await serveSite(siteDir);
    const url = `http://127.0.0.1:${server.address().port}/`;
    const page = await openGame(browser, url);
    await page.waitFor(() => navigator.serviceWorker.controller !== null, undefined, 15000);
    server.closeAllConnections();
    await new Promise((done) => server.close(done));
    await page.reload();
    await page.waitFor(() => performance.getEntriesByName('zovi-first-frame').length > 0);
    await page.evaluate(listen);
    await page.press('Enter');
    await page.waitFor(() => window.heard.includes('Ball 1'));
    await page.close();
  }],
];

const server = await serveSite(siteDir);
const url = `http://127.0.0.1:${server.address().port}/`;
const browser = await launch(engine, nodeModules);
console.log(`${engine} ${browser.version}, site on ${url}`);
let failed = 0;
for (const [name, run] of scenarios) {
  const started = Date.now();
  try {
    await run({browser, url});
    console.log(`ok   ${name} (${Date.now() - started} ms)`);
  } catch (error) {
    ++failed;
    console.log(`FAIL ${name}: ${error.message}`);
  }
}
await browser.close();
server.close();
console.log(`${engine}: ${scenarios.length - failed} passed, ${failed} failed`);
process.exit(failed === 0 ? 0 : 1);
