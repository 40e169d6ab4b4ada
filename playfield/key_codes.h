// SPDX-License-Identifier: MIT
// The game's key codes, for every runtime: the usual desktop virtual key codes (Up 38, Down
// 40, letters 65 to 90, ...) and the shift bits (shift 1, control 2, alt 4). A runtime names
// a key as the browsers' KeyboardEvent.key does, which is also how Qt numbers its keys: the
// character it types (a letter as its capital), or the name of a key that types none
// ("ArrowUp", "Enter", "F1"); and it says whether the key is on the numeric keypad.
#pragma once

#include <cstdint>
#include <string_view>

namespace playfield {

// The keys the game steers by.
inline constexpr int16_t kKeyUp = 38;
inline constexpr int16_t kKeyDown = 40;

// The virtual key code of the key named `key`, or 0 for a key that has none. `keypad` tells
// a key of the numeric keypad from its twin on the main keyboard.
int16_t virtualKeyCode(std::string_view key, bool keypad);

// The bits of the shift keys held.
constexpr int16_t shiftBits(bool shift, bool control, bool alt) {
    return static_cast<int16_t>((shift ? 1 : 0) | (control ? 2 : 0) | (alt ? 4 : 0));
}

}  // namespace playfield
