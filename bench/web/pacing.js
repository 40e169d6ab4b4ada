// SPDX-License-Identifier: MIT
// Which browser timer keeps the game's schedule better: deadlines at start + k * period,
// the period the game's module gives, a deadline missed by a whole period or more skipped.
// window.pace(kind, ms) records when each tick came, for 'timeout' (a setTimeout re-armed
// for the next deadline, as the page does) or 'frame' (requestAnimationFrame, delivering
// each deadline passed).
import createZovi from '../zovi.js';

const module = await createZovi({page: {}});
const period = JSON.parse(module.UTF8ToString(module._zovi_facts())).tickPeriodMs;

window.pace = (kind, ms) => new Promise((done) => {
  const ticks = [];
  const start = performance.now();
  let index = 1;
  const deadline = () => start + index * period;
  const advance = (now) => {
    ++index;
    if (deadline() <= now) {
      index = Math.floor((now - start) / period) + 1;
      while (deadline() <= now) {
        ++index;
      }
    }
  };
  const finished = (now) => now - start >= ms;
  if (kind === 'timeout') {
    const expire = () => {
      const now = performance.now();
      ticks.push(now);
      advance(now);
      if (finished(now)) {
        done(ticks);
        return;
      }
      setTimeout(expire, Math.max(1, Math.ceil(deadline() - performance.now())));
    };
    setTimeout(expire, Math.ceil(period));
  } else {
    const frame = () => {
      const now = performance.now();
      // Each deadline passed since the last frame, one or two at the display's rate; more
      // than two is a stall: then one tick, and on from now.
      if (deadline() <= now) {
        if (now - deadline() >= 2 * period) {
          ticks.push(now);
          advance(now);
        } else {
          while (deadline() <= now) {
            ticks.push(now);
            ++index;
          }
        }
      }
      if (finished(now)) {
        done(ticks);
        return;
      }
      requestAnimationFrame(frame);
    };
    requestAnimationFrame(frame);
  }
});
window.pacingReady = true;
