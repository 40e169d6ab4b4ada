// SPDX-License-Identifier: MIT
// The kinds of object that stand on the game's window. Each is a plain holder of the
// properties the game reads and writes; the view draws whatever they hold.
#pragma once

#include <cstdint>
#include <string>

namespace playfield {

// What every object on view (all but the timer) has: its box in the window's scale units, and
// whether it is shown.
struct VisualObject {
    float Left = 0;
    float Top = 0;
    float Width = 0;
    float Height = 0;
    bool Visible = true;

    bool operator==(const VisualObject&) const = default;
};

// A filled rectangle or circle.
struct Shape : VisualObject {};

// A line of text over a transparent background.
struct Label : VisualObject {
    std::string Caption;

    bool operator==(const Label&) const = default;
};

// A push button. A hidden button takes no click and no keyboard focus.
struct CommandButton : VisualObject {
    std::string Caption;

    bool operator==(const CommandButton&) const = default;
};

// A timer with a period in milliseconds; 0 stops it.
struct Timer {
    int32_t Interval = 0;

    bool operator==(const Timer&) const = default;
};

}  // namespace playfield
