// SPDX-License-Identifier: MIT
// The game's key table, as every runtime names its keys: characters, named keys, the keypad.
#include "playfield/key_codes.h"

#include <string>

#include <gtest/gtest.h>

#include "tests/table_rows.h"

namespace {

using playfield::shiftBits;
using playfield::virtualKeyCode;
using zovi_test::kRowName;
using zovi_test::PrintTo;

// One key press as a runtime reports it, and the code the game must receive for it.
struct KeyCase {
    const char* name;
    const char* key;
    // Needed because the key's text alone can be ambiguous: "7" gives 55 from the main row but 103
    // from the keypad, while Enter gives 13 from both.
    bool keypad;
    // 0 stands for a key that has no code.
    int16_t code;
};

class SharedKeyCodeTest : public ::testing::TestWithParam<KeyCase> {};

TEST_P(SharedKeyCodeTest, MapsToTheDesktopCode) {
    EXPECT_EQ(virtualKeyCode(GetParam().key, GetParam().keypad), GetParam().code);
}

// Codes name the key, not the character typed: "a" gives 65, the code of capital A, and ")" gives
// 48, the code of the digit 0. Function keys run from F1 at 112 to F24 at 112 + 23 = 135; F0, F25
// and the zero-padded F01 fall outside and give 0, as does the empty string.
INSTANTIATE_TEST_SUITE_P(
    Keys, SharedKeyCodeTest,
    ::testing::Values(
        KeyCase{"Up", "ArrowUp", false, 38}, KeyCase{"Down", "ArrowDown", false, 40},
        // Keypad 8 and 2 with Num Lock off steer as the arrows do.
        KeyCase{"KeypadUp", "ArrowUp", true, 38}, KeyCase{"KeypadDown", "ArrowDown", true, 40},
        KeyCase{"Space", " ", false, 32}, KeyCase{"Enter", "Enter", false, 13},
        KeyCase{"KeypadEnter", "Enter", true, 13}, KeyCase{"SmallLetter", "a", false, 65},
        KeyCase{"Capital", "Z", false, 90}, KeyCase{"Digit", "7", false, 55},
        KeyCase{"KeypadDigit", "7", true, 103}, KeyCase{"KeypadPlus", "+", true, 107},
        KeyCase{"ShiftedPlus", "+", false, 187}, KeyCase{"ShiftedDigit0", ")", false, 48},
        KeyCase{"Quote", "\"", false, 222}, KeyCase{"F1", "F1", false, 112},
        KeyCase{"F24", "F24", false, 135}, KeyCase{"F25HasNone", "F25", false, 0},
        KeyCase{"F0HasNone", "F0", false, 0}, KeyCase{"F01HasNone", "F01", false, 0},
        KeyCase{"Menu", "ContextMenu", false, 93}, KeyCase{"AccentedHasNone", "\xc3\xa9", false, 0},
        KeyCase{"UnknownHasNone", "Unidentified", false, 0}, KeyCase{"EmptyHasNone", "", false, 0}),
    kRowName);

// The arguments are shift, control, alt in that order. Each sets a bit of its own, so held
// together they add up: 1 + 2 + 4 = 7.
TEST(SharedShiftBitsTest, ShiftControlAltAreOneTwoFour) {
    EXPECT_EQ(shiftBits(false, false, false), 0);
    EXPECT_EQ(shiftBits(true, false, false), 1);
    EXPECT_EQ(shiftBits(false, true, false), 2);
    EXPECT_EQ(shiftBits(false, false, true), 4);
    EXPECT_EQ(shiftBits(true, true, true), 7);
}

}  // namespace
