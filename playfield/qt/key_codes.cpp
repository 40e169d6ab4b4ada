// SPDX-License-Identifier: MIT
#include "playfield/qt/key_codes.h"

#include <array>
#include <string>
#include <string_view>
#include <utility>

#include "playfield/key_codes.h"

namespace playfield::qt {

namespace {

// Qt's keys that type no character, by the names the game's key table knows them by. Qt
// numbers the keys that type one by that character (its capital, for a letter).
constexpr std::array kNamedKeys{
    std::pair<int, std::string_view>{Qt::Key_Backspace, "Backspace"},
    std::pair<int, std::string_view>{Qt::Key_Tab, "Tab"},
    std::pair<int, std::string_view>{Qt::Key_Backtab, "Tab"},
    std::pair<int, std::string_view>{Qt::Key_Clear, "Clear"},
    std::pair<int, std::string_view>{Qt::Key_Return, "Enter"},
    std::pair<int, std::string_view>{Qt::Key_Enter, "Enter"},
    std::pair<int, std::string_view>{Qt::Key_Shift, "Shift"},
    std::pair<int, std::string_view>{Qt::Key_Control, "Control"},
    std::pair<int, std::string_view>{Qt::Key_Alt, "Alt"},
    std::pair<int, std::string_view>{Qt::Key_Pause, "Pause"},
    std::pair<int, std::string_view>{Qt::Key_CapsLock, "CapsLock"},
    std::pair<int, std::string_view>{Qt::Key_Escape, "Escape"},
    std::pair<int, std::string_view>{Qt::Key_PageUp, "PageUp"},
    std::pair<int, std::string_view>{Qt::Key_PageDown, "PageDown"},
    std::pair<int, std::string_view>{Qt::Key_End, "End"},
    std::pair<int, std::string_view>{Qt::Key_Home, "Home"},
    std::pair<int, std::string_view>{Qt::Key_Left, "ArrowLeft"},
    std::pair<int, std::string_view>{Qt::Key_Up, "ArrowUp"},
    std::pair<int, std::string_view>{Qt::Key_Right, "ArrowRight"},
    std::pair<int, std::string_view>{Qt::Key_Down, "ArrowDown"},
    std::pair<int, std::string_view>{Qt::Key_Print, "PrintScreen"},
    std::pair<int, std::string_view>{Qt::Key_Insert, "Insert"},
    std::pair<int, std::string_view>{Qt::Key_Delete, "Delete"},
    std::pair<int, std::string_view>{Qt::Key_Help, "Help"},
    std::pair<int, std::string_view>{Qt::Key_Meta, "Meta"},
    std::pair<int, std::string_view>{Qt::Key_Menu, "ContextMenu"},
    std::pair<int, std::string_view>{Qt::Key_NumLock, "NumLock"},
    std::pair<int, std::string_view>{Qt::Key_ScrollLock, "ScrollLock"},
};

constexpr int kFunctionKeys = 35;  // Qt's F1 to F35

// The key's name in the game's key table; empty for a key the table cannot know.
std::string keyName(int key) {
    // These bounds are printable ASCII, 0x20 to 0x7E, so the cast to char loses nothing: Qt::Key_A
    // is 0x41 and gives "A". A letter beyond them, such as Qt::Key_Adiaeresis, matches no branch
    // and ends with the empty name.
    if (key >= Qt::Key_Space && key <= Qt::Key_AsciiTilde) {
        return {static_cast<char>(key)};
    }
    // Qt numbers the function keys in sequence, so the distance from F1 gives the number:
    // Qt::Key_F5 is four past F1, and 4 + 1 makes "F5". The upper bound is exclusive, one past
    // F35.
    if (key >= Qt::Key_F1 && key < Qt::Key_F1 + kFunctionKeys) {
        return "F" + std::to_string(key - Qt::Key_F1 + 1);
    }
    // Several Qt keys may share a name. Shift+Tab reaches Qt programs as Key_Backtab, and here it
    // becomes the same "Tab" as the plain key.
    for (const auto& [qtKey, name] : kNamedKeys) {
        if (qtKey == key) {
            return std::string(name);
        }
    }
    return {};
}

}  // namespace

// The name alone cannot tell the keypad's 5 from the main keyboard's, as Qt gives both Key_5, so
// `keypad` travels beside it. The call must stay qualified: inside this namespace the bare name
// finds this function, which takes no string.
int16_t virtualKeyCode(int key, bool keypad) {
    return playfield::virtualKeyCode(keyName(key), keypad);
}

// Each modifier is tested by itself, so they combine: Shift with Control gives 1 + 2 = 3. Others,
// such as Meta or the keypad flag, are ignored.
int16_t shiftBits(Qt::KeyboardModifiers modifiers) {
    return playfield::shiftBits(modifiers.testFlag(Qt::ShiftModifier),
                                modifiers.testFlag(Qt::ControlModifier),
                                modifiers.testFlag(Qt::AltModifier));
}

}  // namespace playfield::qt
