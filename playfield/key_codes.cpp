// SPDX-License-Identifier: MIT
#include "playfield/key_codes.h"

#include <array>
#include <utility>

namespace playfield {

namespace {

using KeyPair = std::pair<std::string_view, int16_t>;

// Keys that type no character, by their names.
constexpr std::array kNamedKeys{
    KeyPair{"Backspace", 8},    KeyPair{"Tab", 9},          KeyPair{"Clear", 12},
    KeyPair{"Enter", 13},       KeyPair{"Shift", 16},       KeyPair{"Control", 17},
    KeyPair{"Alt", 18},         KeyPair{"Pause", 19},       KeyPair{"CapsLock", 20},
    KeyPair{"Escape", 27},      KeyPair{"PageUp", 33},      KeyPair{"PageDown", 34},
    KeyPair{"End", 35},         KeyPair{"Home", 36},        KeyPair{"ArrowLeft", 37},
    KeyPair{"ArrowUp", 38},     KeyPair{"ArrowRight", 39},  KeyPair{"ArrowDown", 40},
    KeyPair{"PrintScreen", 44}, KeyPair{"Insert", 45},      KeyPair{"Delete", 46},
    KeyPair{"Help", 47},        KeyPair{"Meta", 91},        KeyPair{"ContextMenu", 93},
    KeyPair{"NumLock", 144},    KeyPair{"ScrollLock", 145},
};

// Characters whose code is not their own: the shifted punctuation of a US keyboard maps to
// the code of the key it is printed on.
constexpr std::array kCharacterKeys{
    KeyPair{" ", 32},  KeyPair{"!", 49},  KeyPair{"@", 50},   KeyPair{"#", 51},  KeyPair{"$", 52},
    KeyPair{"%", 53},  KeyPair{"^", 54},  KeyPair{"&", 55},   KeyPair{"*", 56},  KeyPair{"(", 57},
    KeyPair{")", 48},  KeyPair{";", 186}, KeyPair{":", 186},  KeyPair{"=", 187}, KeyPair{"+", 187},
    KeyPair{",", 188}, KeyPair{"<", 188}, KeyPair{"-", 189},  KeyPair{"_", 189}, KeyPair{".", 190},
    KeyPair{">", 190}, KeyPair{"/", 191}, KeyPair{"?", 191},  KeyPair{"`", 192}, KeyPair{"~", 192},
    KeyPair{"[", 219}, KeyPair{"{", 219}, KeyPair{"\\", 220}, KeyPair{"|", 220}, KeyPair{"]", 221},
    KeyPair{"}", 221}, KeyPair{"'", 222}, KeyPair{"\"", 222},
};

// The keypad's own codes: digits 96 to 105, then * + (separator) - . /
constexpr int16_t kKeypadDigit0 = 96;
constexpr std::array kKeypadKeys{
    KeyPair{"*", 106}, KeyPair{"+", 107}, KeyPair{"-", 109},    KeyPair{".", 110},
    KeyPair{",", 110}, KeyPair{"/", 111}, KeyPair{"Enter", 13},
};

constexpr int16_t kFunctionKey1 = 112;
constexpr int kFunctionKeys = 24;

template <std::size_t N>
int16_t lookUp(const std::array<KeyPair, N>& table, std::string_view key) {
    for (const KeyPair& pair : table) {
        if (pair.first == key) {
            return pair.second;
        }
    }
    return 0;
}

// F1 to F24 as 1 to 24; 0 for any other key.
int functionKeyNumber(std::string_view key) {
    if (key.size() < 2 || key.size() > 3 || key[0] != 'F') {
        return 0;
    }
    int number = 0;
    for (const char c : key.substr(1)) {
        if (c < '0' || c > '9') {
            return 0;
        }
        number = number * 10 + (c - '0');
    }
    const bool leadingZero = key[1] == '0';
    return !leadingZero && number >= 1 && number <= kFunctionKeys ? number : 0;
}

}  // namespace

int16_t virtualKeyCode(std::string_view key, bool keypad) {
    const bool oneCharacter = key.size() == 1;
    const char c = oneCharacter ? key[0] : '\0';
    const bool digit = c >= '0' && c <= '9';
    if (keypad) {
        if (digit) {
            return static_cast<int16_t>(kKeypadDigit0 + (c - '0'));
        }
        if (const int16_t code = lookUp(kKeypadKeys, key)) {
            return code;
        }
    }
    // Digits and capital letters are their own codes; a small letter is its capital's key.
    if (digit || (c >= 'A' && c <= 'Z')) {
        return static_cast<int16_t>(c);
    }
    if (c >= 'a' && c <= 'z') {
        return static_cast<int16_t>(c - 'a' + 'A');
    }
    if (const int number = functionKeyNumber(key)) {
        return static_cast<int16_t>(kFunctionKey1 + number - 1);
    }
    return oneCharacter ? lookUp(kCharacterKeys, key) : lookUp(kNamedKeys, key);
}

}  // namespace playfield
