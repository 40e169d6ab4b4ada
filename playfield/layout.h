// SPDX-License-Identifier: MIT
// The window's layout as data: one row per object, read by every runtime. No position,
// size, colour or text of an object is written anywhere else.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string_view>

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

struct LayoutRow {
    std::string_view name;
    ObjectKind kind;
    // Place and size in scale units (unused for the timer).
    float left;
    float top;
    float width;
    float height;
    std::string_view caption;
    Colour fill;                  // shapes: the inside; labels and buttons: the background
    Colour outline;               // shapes: the outline; labels: the text
    bool visible;                 // for the timer: enabled
    int32_t interval;             // the timer's period in milliseconds
    std::optional<int> tabIndex;  // only labels and buttons have one
};

// In the order of the layout data, which is also the order of drawing.
inline constexpr std::array<LayoutRow, 10> kLayout{{
    {"cmdExit", ObjectKind::CommandButton, 7800, 6120, 615, 255, "Exit", kBlack, kBlack, false, 0,
     2},
    {"cmdNewGame", ObjectKind::CommandButton, 7080, 6120, 615, 255, "Play", kBlack, kBlack, false,
     0, 3},
    {"Timer1", ObjectKind::Timer, 0, 0, 0, 0, "", kBlack, kBlack, true, 1, std::nullopt},
    {"Label2", ObjectKind::Label, 5400, 6120, 1095, 249, "Game Over!", kBlack, kWhite, true, 0, 1},
    {"Label1", ObjectKind::Label, 4320, 6120, 855, 255, "", kBlack, kWhite, true, 0, 0},
    {"shpPlayer1", ObjectKind::Rectangle, 480, 2760, 255, 973, "", kWhite, kWhite, true, 0,
     std::nullopt},
    {"shpPlayer2", ObjectKind::Rectangle, 9480, 2760, 255, 973, "", kWhite, kWhite, true, 0,
     std::nullopt},
    {"shpBall", ObjectKind::Circle, 4920, 3120, 255, 255, "", kYellow, kYellow, true, 0,
     std::nullopt},
    {"shpWallBottom", ObjectKind::Rectangle, 0, 6625, 10215, 25, "", kWhite, kBlack, true, 0,
     std::nullopt},
    {"shpWallTop", ObjectKind::Rectangle, 0, 0, 10215, 25, "", kWhite, kBlack, true, 0,
     std::nullopt},
}};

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
    // One id for the desktop entry, the icon, the metadata and the running window.
    std::string_view applicationId;
};

inline constexpr WindowSettings kWindow{"Zovi", kBlack, 10212, 6660,
                                        10215,  6675,   15,    "org.zovi.Zovi"};

}  // namespace playfield
