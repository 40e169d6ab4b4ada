// SPDX-License-Identifier: MIT
// The window's layout as data: one row per object, read by every runtime. It is also the
// one list of the ten objects: each row names the member of Form that holds its object, so
// lookups by name, the trace and the fuzzers all go through it. No position, size, colour or
// text of an object is written anywhere else.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string_view>
#include <variant>

#include "playfield/form.h"

namespace playfield {

enum class ObjectKind { CommandButton, Timer, Label, Rectangle, Circle };

struct Colour {
    uint8_t red;
    uint8_t green;
    uint8_t blue;
};

inline constexpr Colour kBlack{0, 0, 0};
inline constexpr Colour kWhite{255, 255, 255};
inline constexpr Colour kYellow{255, 255, 0};

// The member of Form that holds an object, typed by what the object is.
using ObjectMember =
    std::variant<CommandButton Form::*, Timer Form::*, Label Form::*, Shape Form::*>;

// The timer has neither place nor look: its row gives only its name, its member and its
// period. Like every object it is enabled, and nothing can disable it: only an Interval
// of 0 stops it.
struct LayoutRow {
    std::string_view name;
    ObjectKind kind;
    ObjectMember member;
    // Place and size in scale units.
    float left = 0;
    float top = 0;
    float width = 0;
    float height = 0;
    std::string_view caption = {};
    // A label's black background never shows (it is transparent), and a button has the
    // platform's look: only shapes read the fill, only shapes and labels the outline.
    Colour fill = kBlack;              // shapes: the inside
    Colour outline = kBlack;           // shapes: the outline; labels: the text
    bool visible = false;              // shown when the window is created
    int32_t interval = 0;              // the timer's period in milliseconds
    std::optional<int> tabIndex = {};  // only labels and buttons have one
};

// In the order of the layout data, which is also the order of drawing.
inline constexpr std::array<LayoutRow, 10> kLayout{{
    {"cmdExit", ObjectKind::CommandButton, &Form::cmdExit, 7800, 6120, 615, 255, "Exit", kBlack,
     kBlack, false, 0, 2},
    {"cmdNewGame", ObjectKind::CommandButton, &Form::cmdNewGame, 7080, 6120, 615, 255, "Play",
     kBlack, kBlack, false, 0, 3},
    {.name = "Timer1", .kind = ObjectKind::Timer, .member = &Form::Timer1, .interval = 1},
    {"Label2", ObjectKind::Label, &Form::Label2, 5400, 6120, 1095, 249, "Game Over!", kBlack,
     kWhite, true, 0, 1},
    {"Label1", ObjectKind::Label, &Form::Label1, 4320, 6120, 855, 255, "", kBlack, kWhite, true, 0,
     0},
    {"shpPlayer1", ObjectKind::Rectangle, &Form::shpPlayer1, 480, 2760, 255, 973, "", kWhite,
     kWhite, true},
    {"shpPlayer2", ObjectKind::Rectangle, &Form::shpPlayer2, 9480, 2760, 255, 973, "", kWhite,
     kWhite, true},
    {"shpBall", ObjectKind::Circle, &Form::shpBall, 4920, 3120, 255, 255, "", kYellow, kYellow,
     true},
    {"shpWallBottom", ObjectKind::Rectangle, &Form::shpWallBottom, 0, 6625, 10215, 25, "", kWhite,
     kBlack, true},
    {"shpWallTop", ObjectKind::Rectangle, &Form::shpWallTop, 0, 0, 10215, 25, "", kWhite, kBlack,
     true},
}};

// The row of the object of that name, or nullptr.
constexpr const LayoutRow* layoutRow(std::string_view name) {
    for (const LayoutRow& row : kLayout) {
        if (row.name == name) {
            return &row;
        }
    }
    return nullptr;
}

// Calls visitor with the object that the row lays out, as its own type (Shape&, Label&,
// CommandButton& or Timer&, const when the form is), and returns what the visitor returns.
template <typename AnyForm, typename Visitor>
decltype(auto) visitObject(AnyForm& form, const LayoutRow& row, Visitor&& visitor) {
    return std::visit([&](auto member) -> decltype(auto) { return visitor(form.*member); },
                      row.member);
}

namespace detail {

constexpr bool kindMatchesMember(const LayoutRow& row) {
    switch (row.kind) {
        case ObjectKind::CommandButton:
            return std::holds_alternative<CommandButton Form::*>(row.member);
        case ObjectKind::Timer:
            return std::holds_alternative<Timer Form::*>(row.member);
        case ObjectKind::Label:
            return std::holds_alternative<Label Form::*>(row.member);
        case ObjectKind::Rectangle:
        case ObjectKind::Circle:
            return std::holds_alternative<Shape Form::*>(row.member);
    }
    return false;
}

// Each row is of the kind its member holds, and no name or member has two rows: with ten
// rows for the ten members, every object is laid out once.
constexpr bool rowsMatchTheObjects() {
    for (std::size_t i = 0; i < kLayout.size(); ++i) {
        if (!kindMatchesMember(kLayout[i])) {
            return false;
        }
        for (std::size_t j = 0; j < i; ++j) {
            if (kLayout[i].name == kLayout[j].name || kLayout[i].member == kLayout[j].member) {
                return false;
            }
        }
    }
    return true;
}

}  // namespace detail

static_assert(detail::rowsMatchTheObjects(), "a layout row does not match the object it names");

// The window itself.
struct WindowSettings {
    std::string_view title;
    Colour background;
    // The client area in twips (1/1440 of a logical inch).
    float clientWidthTwips;
    float clientHeightTwips;
    // The client area in the window's own scale units; the scale follows from the two sizes.
    float scaleWidth;
    float scaleHeight;
    // Twips to a logical pixel at 96 pixels per inch.
    int twipsPerPixel;
};

inline constexpr WindowSettings kWindow{"Zovi", kBlack, 10212, 6660, 10215, 6675, 15};

}  // namespace playfield
