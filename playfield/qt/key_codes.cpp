// SPDX-License-Identifier: MIT
#include "playfield/qt/key_codes.h"

#include <array>
#include <utility>

namespace playfield::qt {

namespace {

using KeyPair = std::pair<int, int16_t>;

// Keys whose code is not their own character. The shifted punctuation of a US keyboard
// maps to the code of the key it is printed on.
constexpr std::array kNamedKeys{
    KeyPair{Qt::Key_Backspace, 8},    KeyPair{Qt::Key_Tab, 9},
    KeyPair{Qt::Key_Backtab, 9},      KeyPair{Qt::Key_Clear, 12},
    KeyPair{Qt::Key_Return, 13},      KeyPair{Qt::Key_Enter, 13},
    KeyPair{Qt::Key_Shift, 16},       KeyPair{Qt::Key_Control, 17},
    KeyPair{Qt::Key_Alt, 18},         KeyPair{Qt::Key_Pause, 19},
    KeyPair{Qt::Key_CapsLock, 20},    KeyPair{Qt::Key_Escape, 27},
    KeyPair{Qt::Key_Space, 32},       KeyPair{Qt::Key_PageUp, 33},
    KeyPair{Qt::Key_PageDown, 34},    KeyPair{Qt::Key_End, 35},
    KeyPair{Qt::Key_Home, 36},        KeyPair{Qt::Key_Left, 37},
    KeyPair{Qt::Key_Up, 38},          KeyPair{Qt::Key_Right, 39},
    KeyPair{Qt::Key_Down, 40},        KeyPair{Qt::Key_Print, 44},
    KeyPair{Qt::Key_Insert, 45},      KeyPair{Qt::Key_Delete, 46},
    KeyPair{Qt::Key_Help, 47},        KeyPair{Qt::Key_Meta, 91},
    KeyPair{Qt::Key_Menu, 93},        KeyPair{Qt::Key_NumLock, 144},
    KeyPair{Qt::Key_ScrollLock, 145}, KeyPair{Qt::Key_Exclam, 49},
    KeyPair{Qt::Key_At, 50},          KeyPair{Qt::Key_NumberSign, 51},
    KeyPair{Qt::Key_Dollar, 52},      KeyPair{Qt::Key_Percent, 53},
    KeyPair{Qt::Key_AsciiCircum, 54}, KeyPair{Qt::Key_Ampersand, 55},
    KeyPair{Qt::Key_Asterisk, 56},    KeyPair{Qt::Key_ParenLeft, 57},
    KeyPair{Qt::Key_ParenRight, 48},  KeyPair{Qt::Key_Semicolon, 186},
    KeyPair{Qt::Key_Colon, 186},      KeyPair{Qt::Key_Equal, 187},
    KeyPair{Qt::Key_Plus, 187},       KeyPair{Qt::Key_Comma, 188},
    KeyPair{Qt::Key_Less, 188},       KeyPair{Qt::Key_Minus, 189},
    KeyPair{Qt::Key_Underscore, 189}, KeyPair{Qt::Key_Period, 190},
    KeyPair{Qt::Key_Greater, 190},    KeyPair{Qt::Key_Slash, 191},
    KeyPair{Qt::Key_Question, 191},   KeyPair{Qt::Key_QuoteLeft, 192},
    KeyPair{Qt::Key_AsciiTilde, 192}, KeyPair{Qt::Key_BracketLeft, 219},
    KeyPair{Qt::Key_BraceLeft, 219},  KeyPair{Qt::Key_Backslash, 220},
    KeyPair{Qt::Key_Bar, 220},        KeyPair{Qt::Key_BracketRight, 221},
    KeyPair{Qt::Key_BraceRight, 221}, KeyPair{Qt::Key_Apostrophe, 222},
    KeyPair{Qt::Key_QuoteDbl, 222},
};

// The keypad's own codes: digits 96 to 105, then * + (separator) - . /
constexpr int16_t kKeypadDigit0 = 96;
// Searched only for keypad keys, ahead of kNamedKeys, so an asterisk gives 106 here but 56 from
// the main keyboard. Keypad digits are computed instead, and a keypad key in neither group, such
// as Home, falls through to its ordinary code, 36.
constexpr std::array kKeypadKeys{
    KeyPair{Qt::Key_Asterisk, 106}, KeyPair{Qt::Key_Plus, 107},  KeyPair{Qt::Key_Minus, 109},
    KeyPair{Qt::Key_Period, 110},   KeyPair{Qt::Key_Comma, 110}, KeyPair{Qt::Key_Slash, 111},
    KeyPair{Qt::Key_Enter, 13},
};

// F1 to F24 take the consecutive codes 112 to 135.
constexpr int16_t kFunctionKey1 = 112;
constexpr int kFunctionKeys = 24;

// Scans from the front, so the first entry for a key wins. The result 0 means not found, which is
// why no table entry may carry 0 as its code.
template <std::size_t N>
int16_t lookUp(const std::array<KeyPair, N>& table, int key) {
    for (const KeyPair& pair : table) {
        if (pair.first == key) {
            return pair.second;
        }
    }
    return 0;
}

}  // namespace

// Tries the keypad's own codes first, then the computed ranges, then kNamedKeys. The keypad step
// must come first, because Qt gives a keypad key the same key value as its twin, and the later
// steps would return the main keyboard's code.
int16_t virtualKeyCode(int key, bool keypad) {
    const bool digit = key >= Qt::Key_0 && key <= Qt::Key_9;
    if (keypad) {
        if (digit) {
            // Keypad 5 gives 96 + 5 = 101, where the main keyboard's 5 gives 53.
            return static_cast<int16_t>(kKeypadDigit0 + (key - Qt::Key_0));
        }
        // A result of 0 counts as false and lets the key go on to the general rules below.
        if (const int16_t code = lookUp(kKeypadKeys, key)) {
            return code;
        }
    }
    // Qt numbers digits and capital letters by their ASCII codes, which are also theirs.
    if (digit || (key >= Qt::Key_A && key <= Qt::Key_Z)) {
        return static_cast<int16_t>(key);
    }
    // The upper bound is exclusive: F24 gives 112 + 23 = 135, while F25 goes on to the table and
    // ends as 0. Qt's function key values do not fit in 16 bits, so the offset is taken before the
    // cast.
    if (key >= Qt::Key_F1 && key < Qt::Key_F1 + kFunctionKeys) {
        return static_cast<int16_t>(kFunctionKey1 + (key - Qt::Key_F1));
    }
    return lookUp(kNamedKeys, key);
}

// The bits add up, so shift with alt gives 1 + 4 = 5. Other modifiers, such as Meta or the keypad
// flag, leave the result unchanged.
int16_t shiftBits(Qt::KeyboardModifiers modifiers) {
    int16_t bits = 0;
    if (modifiers.testFlag(Qt::ShiftModifier)) {
        bits |= 1;
    }
    if (modifiers.testFlag(Qt::ControlModifier)) {
        bits |= 2;
    }
    if (modifiers.testFlag(Qt::AltModifier)) {
        bits |= 4;
    }
    return bits;
}

}  // namespace playfield::qt
