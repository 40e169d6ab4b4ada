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
#include <type_traits>
#include <variant>

#include "playfield/form.h"

namespace playfield {

enum class ObjectKind { CommandButton, Timer, Label, Rectangle, Circle };

struct Colour {
    uint8_t red;
    uint8_t green;
    uint8_t blue;

    bool operator==(const Colour&) const = default;
};

inline constexpr Colour kBlack{0, 0, 0};
inline constexpr Colour kWhite{255, 255, 255};
inline constexpr Colour kYellow{255, 255, 0};

// The member of Form that holds an object, typed by what the object is.
using ObjectMember =
    std::variant<CommandButton Form::*, Timer Form::*, Label Form::*, Shape Form::*>;

// One object as the window is created. A row sets only the columns its kind reads, and
// leaves the others at their defaults (checked below):
//   buttons    place and size, caption, visible, tab index (the platform draws them);
//   labels     place and size, caption, outline (the text's colour), visible, tab index
//              (the background is transparent, so the fill never shows);
//   shapes     place and size, fill, outline, visible;
//   the timer  interval: it has neither place nor look. Like every object it is enabled,
//              and nothing can disable it: only an Interval of 0 stops it.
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
    Colour fill = kBlack;              // the inside
    Colour outline = kBlack;           // the outline, or the text
    bool visible = false;              // shown when the window is created
    int32_t interval = 0;              // the period in milliseconds
    std::optional<int> tabIndex = {};  // the keyboard's and the reading order
};

// In the order of the layout data, which is also the order of drawing.
inline constexpr std::array<LayoutRow, 10> kLayout{{
    {.name = "cmdExit",
     .kind = ObjectKind::CommandButton,
     .member = &Form::cmdExit,
     .left = 7800,
     .top = 6120,
     .width = 615,
     .height = 255,
     .caption = "Exit",
     .visible = false,
     .tabIndex = 2},
    {.name = "cmdNewGame",
     .kind = ObjectKind::CommandButton,
     .member = &Form::cmdNewGame,
     .left = 7080,
     .top = 6120,
     .width = 615,
     .height = 255,
     .caption = "Play",
     .visible = false,
     .tabIndex = 3},
    {.name = "Timer1", .kind = ObjectKind::Timer, .member = &Form::Timer1, .interval = 1},
    {.name = "Label2",
     .kind = ObjectKind::Label,
     .member = &Form::Label2,
     .left = 5400,
     .top = 6120,
     .width = 1095,
     .height = 249,
     .caption = "Game Over!",
     .outline = kWhite,
     .visible = true,
     .tabIndex = 1},
    {.name = "Label1",
     .kind = ObjectKind::Label,
     .member = &Form::Label1,
     .left = 4320,
     .top = 6120,
     .width = 855,
     .height = 255,
     .caption = "",
     .outline = kWhite,
     .visible = true,
     .tabIndex = 0},
    {.name = "shpPlayer1",
     .kind = ObjectKind::Rectangle,
     .member = &Form::shpPlayer1,
     .left = 480,
     .top = 2760,
     .width = 255,
     .height = 973,
     .fill = kWhite,
     .outline = kWhite,
     .visible = true},
    {.name = "shpPlayer2",
     .kind = ObjectKind::Rectangle,
     .member = &Form::shpPlayer2,
     .left = 9480,
     .top = 2760,
     .width = 255,
     .height = 973,
     .fill = kWhite,
     .outline = kWhite,
     .visible = true},
    {.name = "shpBall",
     .kind = ObjectKind::Circle,
     .member = &Form::shpBall,
     .left = 4920,
     .top = 3120,
     .width = 255,
     .height = 255,
     .fill = kYellow,
     .outline = kYellow,
     .visible = true},
    {.name = "shpWallBottom",
     .kind = ObjectKind::Rectangle,
     .member = &Form::shpWallBottom,
     .left = 0,
     .top = 6625,
     .width = 10215,
     .height = 25,
     .fill = kWhite,
     .outline = kBlack,
     .visible = true},
    {.name = "shpWallTop",
     .kind = ObjectKind::Rectangle,
     .member = &Form::shpWallTop,
     .left = 0,
     .top = 0,
     .width = 10215,
     .height = 25,
     .fill = kWhite,
     .outline = kBlack,
     .visible = true},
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

// The object that the row lays out if it is an Object (a Shape, a Label, ...), else nullptr;
// const when the form is.
template <typename Object, typename AnyForm>
auto objectAt(AnyForm& form, const LayoutRow& row)
    -> std::conditional_t<std::is_const_v<AnyForm>, const Object*, Object*> {
    const auto* member = std::get_if<Object Form::*>(&row.member);
    return member != nullptr ? &(form.**member) : nullptr;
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

// The columns a row's kind does not read are left at their defaults.
constexpr bool setsOnlyItsColumns(const LayoutRow& row) {
    const LayoutRow unset{.name = row.name, .kind = row.kind, .member = row.member};
    const bool noPlace = row.left == unset.left && row.top == unset.top &&
                         row.width == unset.width && row.height == unset.height;
    switch (row.kind) {
        case ObjectKind::CommandButton:
            return row.fill == unset.fill && row.outline == unset.outline &&
                   row.interval == unset.interval;
        case ObjectKind::Timer:
            return noPlace && row.caption == unset.caption && row.fill == unset.fill &&
                   row.outline == unset.outline && row.visible == unset.visible &&
                   row.tabIndex == unset.tabIndex;
        case ObjectKind::Label:
            return row.fill == unset.fill && row.interval == unset.interval;
        case ObjectKind::Rectangle:
        case ObjectKind::Circle:
            return row.caption == unset.caption && row.interval == unset.interval &&
                   row.tabIndex == unset.tabIndex;
    }
    return false;
}

// Each row is of the kind its member holds and sets only its kind's columns, and no name or
// member has two rows: with ten rows for the ten members, every object is laid out once.
constexpr bool rowsMatchTheObjects() {
    for (std::size_t i = 0; i < kLayout.size(); ++i) {
        if (!kindMatchesMember(kLayout[i]) || !setsOnlyItsColumns(kLayout[i])) {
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

static_assert(detail::rowsMatchTheObjects(),
              "a layout row does not match the object it names, or sets a column its kind "
              "does not read");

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

inline constexpr WindowSettings kWindow{.title = "Zovi",
                                        .background = kBlack,
                                        .clientWidthTwips = 10212,
                                        .clientHeightTwips = 6660,
                                        .scaleWidth = 10215,
                                        .scaleHeight = 6675,
                                        .twipsPerPixel = 15};

}  // namespace playfield
