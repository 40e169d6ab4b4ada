// SPDX-License-Identifier: MIT
// Qt's keys and modifiers as the game's key codes and shift bits.
#include "playfield/qt/key_codes.h"
#include "tests/table_rows.h"

#include <string>

#include <gtest/gtest.h>

namespace {

using playfield::qt::shiftBits;
using playfield::qt::virtualKeyCode;
using zovi_test::kRowName;
using zovi_test::PrintTo;

// Checks the translation from Qt input to the game's numbers: each row gives one key with its
// keypad flag and the code virtualKeyCode must return, while a separate test covers the modifier
// mask from shiftBits.
struct KeyCase {
    const char* name;
    int key;
    // Qt uses the same key value for a digit on the keypad and in the top row, so only this flag
    // tells them apart.
    bool keypad;
    // 0 where the key has no code.
    int16_t code;
};

class KeyCodeTest : public ::testing::TestWithParam<KeyCase> {};

TEST_P(KeyCodeTest, MapsToTheDesktopCode) {
    EXPECT_EQ(virtualKeyCode(GetParam().key, GetParam().keypad), GetParam().code);
}

// The rows pin both ends of each run: F1 is 112, so F24 is 112 + 23 = 135, and F25 must give 0
// rather than 136. Key_Exclam must give 49, the code of the unshifted 1.
INSTANTIATE_TEST_SUITE_P(
    Keys, KeyCodeTest,
    ::testing::Values(
        KeyCase{"Up", Qt::Key_Up, false, 38}, KeyCase{"Down", Qt::Key_Down, false, 40},
        KeyCase{"Left", Qt::Key_Left, false, 37}, KeyCase{"Right", Qt::Key_Right, false, 39},
        KeyCase{"Space", Qt::Key_Space, false, 32}, KeyCase{"Return", Qt::Key_Return, false, 13},
        KeyCase{"Enter", Qt::Key_Enter, true, 13}, KeyCase{"Escape", Qt::Key_Escape, false, 27},
        KeyCase{"A", Qt::Key_A, false, 65}, KeyCase{"Z", Qt::Key_Z, false, 90},
        KeyCase{"Digit0", Qt::Key_0, false, 48}, KeyCase{"Digit9", Qt::Key_9, false, 57},
        KeyCase{"Keypad7", Qt::Key_7, true, 103},
        KeyCase{"ShiftedDigit1", Qt::Key_Exclam, false, 49}, KeyCase{"F1", Qt::Key_F1, false, 112},
        KeyCase{"F12", Qt::Key_F12, false, 123}, KeyCase{"F24", Qt::Key_F24, false, 135},
        KeyCase{"F25HasNone", Qt::Key_F25, false, 0}, KeyCase{"Shift", Qt::Key_Shift, false, 16},
        KeyCase{"Comma", Qt::Key_Comma, false, 188},
        KeyCase{"VolumeUpHasNone", Qt::Key_VolumeUp, false, 0},
        KeyCase{"UnknownHasNone", Qt::Key_unknown, false, 0}),
    kRowName);

TEST(ShiftBitsTest, ShiftControlAltAreOneTwoFour) {
    EXPECT_EQ(shiftBits(Qt::NoModifier), 0);
    EXPECT_EQ(shiftBits(Qt::ShiftModifier), 1);
    EXPECT_EQ(shiftBits(Qt::ControlModifier), 2);
    EXPECT_EQ(shiftBits(Qt::AltModifier), 4);
    // Bits combine as 1 + 4 = 5; the keypad modifier adds nothing.
    EXPECT_EQ(shiftBits(Qt::ShiftModifier | Qt::AltModifier | Qt::KeypadModifier), 5);
    EXPECT_EQ(shiftBits(Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier), 7);
    EXPECT_EQ(shiftBits(Qt::MetaModifier), 0);
}

}  // namespace
