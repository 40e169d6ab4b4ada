// SPDX-License-Identifier: MIT
// Qt's keys as the game's key codes and shift bits (playfield/key_codes.h).
#pragma once

#include <cstdint>

#include <Qt>

namespace playfield::qt {

// The virtual key code of `key`, or 0 for a key that has none. `keypad` tells a key of
// the numeric keypad from its twin on the main keyboard.
int16_t virtualKeyCode(int key, bool keypad);

// The bits of the shift keys held: shift 1, control 2, alt 4.
int16_t shiftBits(Qt::KeyboardModifiers modifiers);

}  // namespace playfield::qt
