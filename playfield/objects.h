// SPDX-License-Identifier: MIT
// The kinds of object that stand on the game's window. Each is a plain holder of the
// properties the game reads and writes; the view draws whatever they hold.
#pragma once

#include <cstdint>
#include <string>

namespace playfield {

// A filled rectangle or circle. Positions and sizes are in the window's scale units.
struct Shape {
    float Left = 0;
    float Top = 0;
    float Width = 0;
    float Height = 0;
    bool Visible = true;
};

// A line of text over a transparent background.
struct Label {
    float Left = 0;
    float Top = 0;
    float Width = 0;
    float Height = 0;
    bool Visible = true;
    std::string Caption;
};

// A push button. A hidden button takes no click and no keyboard focus.
struct CommandButton {
    float Left = 0;
    float Top = 0;
    float Width = 0;
    float Height = 0;
    bool Visible = true;
    std::string Caption;
};

// A timer with a period in milliseconds; 0 stops it.
struct Timer {
    int32_t Interval = 0;
};

}  // namespace playfield
