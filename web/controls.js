// SPDX-License-Identifier: MIT
// The player's ways into the game on the page, as on the desktop: Play and Exit as real
// buttons, Tab and Shift+Tab between them, Enter and Space pressing the one that has the
// keyboard, any other key on them to the module between games (C turns the audio cues on or
// off); the keys to the game while no shown button has it, auto-repeat included; and on a
// touch screen, holding the upper or lower half of the field as Up or Down held (anywhere on
// the page above or below its middle: on a phone held upright the field is a band across the
// screen, and a thumb rests wherever it likes). The game's module decides what each does; this
// only passes them on.

const kArrows = new Set(['ArrowUp', 'ArrowDown', 'ArrowLeft', 'ArrowRight']);
const kKeypad = 3; // KeyboardEvent.DOM_KEY_LOCATION_NUMPAD

function shiftBits(event) {
  return (event.shiftKey ? 1 : 0) | (event.ctrlKey ? 2 : 0) | (event.altKey ? 4 : 0);
}

export class Controls {
  constructor(module, field, buttons, onGesture) {
    this.module = module;
    this.field = field;
    this.buttons = buttons; // in tab order
    this.onGesture = onGesture; // Play, or the audio cues turned on or off
    this.stopped = false;
    this.touches = new Map(); // pointer -> the arrow it holds
    this.touchArea = document.body;
    this.keyName = module._malloc(64);
  }

  listen() {
    document.addEventListener('keydown', (event) => this.key(event, true));
    document.addEventListener('keyup', (event) => this.key(event, false));
    window.addEventListener('blur', () => this.release());
    document.addEventListener('visibilitychange', () => {
      if (document.hidden) {
        this.release();
      }
    });
    for (const button of this.buttons) {
      button.addEventListener('click', () => {
        if (button.dataset.play) {
          this.onGesture();
        }
        this.send(() => this.module._zovi_click(button.dataset.play ? 1 : 0));
      });
    }
    // The field itself never takes the keyboard from a button, as the desktop window does
    // not: a click on it leaves the focus where it was.
    this.field.addEventListener('mousedown', (event) => {
      if (!this.buttons.includes(event.target)) {
        event.preventDefault();
      }
    });
    this.touchArea.addEventListener('pointerdown', (event) => this.touch(event));
    this.touchArea.addEventListener('pointermove', (event) => this.touch(event));
    for (const type of ['pointerup', 'pointercancel', 'lostpointercapture']) {
      this.touchArea.addEventListener(type, (event) => this.untouch(event));
    }
  }

  // After the end of the game nothing is passed on.
  send(deliver) {
    if (!this.stopped) {
      deliver();
    }
  }

  buttonHoldsFocus() {
    return this.buttons.some((button) => !button.hidden && document.activeElement === button);
  }

  shown() {
    return this.buttons.filter((button) => !button.hidden);
  }

  // The module's word after each event: the buttons as their objects are; the keyboard to
  // Play when they come back, else to the field when no shown button can hold it.
  showButtons(shown, focusPlay) {
    this.buttons.forEach((button, i) => {
      button.hidden = !shown[i];
    });
    if (focusPlay) {
      this.buttons.find((button) => button.dataset.play).focus();
    } else if (!this.buttonHoldsFocus()) {
      this.field.focus({preventScroll: true});
    }
  }

  key(event, down) {
    if (event.isComposing) {
      return;
    }
    // A focused button takes no arrow key, so that a player still steering when a game ends
    // does not land on Exit; and the page never scrolls by one.
    if (kArrows.has(event.key)) {
      event.preventDefault();
    }
    if (this.buttonHoldsFocus()) {
      if (event.key === 'Tab' && down) {
        // Between the two buttons alone, as in the desktop window.
        const shown = this.shown();
        const at = shown.indexOf(document.activeElement);
        const next = shown[(at + (event.shiftKey ? shown.length - 1 : 1)) % shown.length];
        event.preventDefault();
        next.focus();
      } else if (down && !event.repeat) {
        this.keyOnButton(event);
      }
      return;
    }
    if (event.key === ' ') {
      event.preventDefault();
    }
    this.pressKey(down, event.key, event.location === kKeypad, shiftBits(event));
  }

  pressKey(down, name, keypad, shift) {
    this.send(() => {
      this.module.stringToUTF8(name, this.keyName, 64);
      this.module._zovi_key(down ? 1 : 0, this.keyName, keypad ? 1 : 0, shift);
    });
  }

  keyOnButton(event) {
    this.send(() => {
      this.module.stringToUTF8(event.key, this.keyName, 64);
      const toggled = this.module._zovi_key_on_button(this.keyName,
                                                      event.location === kKeypad ? 1 : 0,
                                                      shiftBits(event));
      if (toggled) {
        this.onGesture();
      }
    });
  }

  release() {
    this.touches.clear();
    this.send(() => this.module._zovi_release_keys());
  }

  // A finger (or pen) on the page: Up held above the field's middle, Down below it.
  touch(event) {
    if (event.pointerType === 'mouse' || this.stopped) {
      return;
    }
    event.preventDefault();
    if (event.type === 'pointerdown') {
      if (this.buttonHoldsFocus()) {
        return;
      }
      this.touchArea.setPointerCapture(event.pointerId);
    } else if (!this.touches.has(event.pointerId)) {
      return;
    }
    const area = this.field.getBoundingClientRect();
    const arrow = event.clientY < area.top + area.height / 2 ? 'ArrowUp' : 'ArrowDown';
    const held = this.touches.get(event.pointerId);
    if (held === arrow) {
      return;
    }
    if (held) {
      this.pressKey(false, held, false, 0);
    }
    this.touches.set(event.pointerId, arrow);
    this.pressKey(true, arrow, false, 0);
  }

  untouch(event) {
    const held = this.touches.get(event.pointerId);
    if (held) {
      this.touches.delete(event.pointerId);
      this.pressKey(false, held, false, 0);
    }
  }
}
