// SPDX-License-Identifier: MIT
// The page's start: loads the game's module, gives it the page it renders to (the field's
// view, the buttons and keys, the sound and the audio cues, the timer, what a screen reader
// hears), and starts the game. The module decides; this script and its helpers only render and pass on.
import createZovi from './zovi.js';
import {Controls} from './controls.js';
import {FieldView} from './field_view.js';
import {Sounds} from './sound.js';

const element = (id) => document.getElementById(id);

function fail(text) {
  element('game').hidden = true;
  element('failure-text').textContent = text;
  element('failure').hidden = false;
}

// The labels' texts as a screen reader reading the page finds them, in reading order.
function showLabels(module, facts) {
  const texts = facts.labelRows
    .filter((row) => module._zovi_spoken_shown(row))
    .map((row) => module.UTF8ToString(module._zovi_spoken(row)))
    .join(' ');
  const labels = element('labels');
  if (labels.textContent !== texts) {
    labels.textContent = texts;
  }
}

async function start() {
  let module = null;
  let view = null;
  let controls = null;
  let sounds = null;
  let cueSound = null;
  let timer = 0;
  let announced = null;
  const randomBits = new Uint32Array(1);
  const page = {
    screenWidth: () => window.screen.width,
    screenHeight: () => window.screen.height,
    now: () => performance.now(),
    randomBits: () => crypto.getRandomValues(randomBits)[0],
    drawField: () => {
      view.requestDraw();
      showLabels(module, facts);
    },
    showButtons: (exitShown, playShown, focusPlay) => {
      const shown = controls.buttons.map((button) => (button.dataset.play ? playShown : exitShown));
      controls.showButtons(shown, focusPlay);
    },
    announce: (text) => {
      // A new text node each time, so that a reader speaks a repeated text too.
      const region = element('announcement');
      if (announced) {
        region.removeChild(announced);
      }
      announced = region.appendChild(document.createTextNode(text));
    },
    armTimer: (delayMs) => {
      clearTimeout(timer);
      timer = setTimeout(() => {
        timer = 0;
        module._zovi_timer_expired();
      }, delayMs);
    },
    stopTimer: () => clearTimeout(timer),
    beep: () => sounds.play('beep'),
    // The audio cues' script comes when they are first turned on; nothing plays before it.
    playCue: (kind, pan, pitchRatio) => cueSound?.play(kind, pan, pitchRatio),
    setGuide: (sounding, pan, hz) => cueSound?.setGuide(sounding, pan, hz),
    ended: () => {
      controls.stopped = true;
      element('game').hidden = true;
      element('ended').hidden = false;
    },
    failed: (text) => {
      controls.stopped = true;
      fail(text);
    },
  };
  let facts;
  try {
    module = await createZovi({page});
    facts = JSON.parse(module.UTF8ToString(module._zovi_facts()));
  } catch (error) {
    fail(`The game could not start: ${error.message}`);
    return;
  }
  document.title = facts.title;
  const field = element('field');
  view = new FieldView(module, facts, field, element('canvas'));
  // The buttons in the layout's tab order, each with its description.
  const buttonRows = facts.rows
    .map((row, index) => ({...row, index}))
    .filter((row) => row.kind === 'button')
    .sort((a, b) => a.tabIndex - b.tabIndex);
  const buttons = buttonRows.map((row) => {
    const button = document.createElement('button');
    button.type = 'button';
    button.hidden = true;
    button.id = row.name;
    if (row.name === 'cmdNewGame') {
      button.dataset.play = 'yes';
    }
    const description = document.createElement('span');
    description.id = `${row.name}-description`;
    description.className = 'reader-only';
    description.textContent = facts.descriptions[row.name];
    button.setAttribute('aria-describedby', description.id);
    field.append(button, description);
    view.addButton(row.index, button);
    return button;
  });
  sounds = new Sounds(facts.tone);
  // Play, or C turning the audio cues on or off: a gesture, after which the page may sound.
  controls = new Controls(module, field, buttons, () => {
    sounds.open();
    if (module._zovi_audio_cues() && !cueSound) {
      import('./cue_sound.js').then(({CueSound}) => {
        cueSound ??= new CueSound(sounds, facts.cues);
      }).catch(() => {});
    }
  });
  controls.listen();
  window.addEventListener('resize', () => view.fit());
  view.onFirstFrame = () => {
    performance.mark('zovi-first-frame');
    if ('serviceWorker' in navigator) {
      navigator.serviceWorker.register('sw.js').catch(() => {});
    }
  };
  view.fit();
  module._zovi_start();
}

start();
