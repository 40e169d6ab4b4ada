// SPDX-License-Identifier: MIT
// Where the desktop puts the window that start-up centres: the game computes its place by
// its own numbers, negative for a window larger than the screen, and the desktop keeps the
// window's top-left corner, with the title bar, on the screen's available area.
#include <cstdint>
#include <optional>

#include <QPoint>
#include <QRect>
#include <QSize>

#include <gtest/gtest.h>

#include "game/form1.h"
#include "playfield/headless/headless_runtime.h"
#include "playfield/qt/desktop/window_place.h"
#include "tests/table_rows.h"

namespace {

using playfield::qt::desktopPlace;
using playfield::qt::reachableArea;
using zovi_test::kRowName;
using zovi_test::PrintTo;

struct PlaceCase {
    const char* name;
    QRect screen;               // in device pixels, as the platform reports it
    double scale;               // device pixels per logical pixel
    QRect available;            // the screen's available area, in logical pixels
    std::optional<QSize> root;  // the X11 root window, in logical pixels
    QSize outer;                // the window with its frame, in logical pixels
    float gameLeft;             // the place start-up computes, in twips
    int32_t gameTop;
    QPoint desktop;  // where the outer top-left corner goes, in logical pixels
};

class WindowPlace : public ::testing::TestWithParam<PlaceCase> {};

TEST_P(WindowPlace, TopLeftStaysOnTheScreenWhileTheGamesPlaceIsItsOwn) {
    const PlaceCase& c = GetParam();
    // As Qt has it: the screen's size in logical pixels, its place as the platform's.
    const QRect screen(c.screen.topLeft(), c.screen.size() / c.scale);
    constexpr float kTwipsPerPixel = 15;

    playfield::headless::HeadlessRuntime runtime;
    game::Form1 form(runtime);
    runtime.attach(form);
    runtime.setScreenSize(kTwipsPerPixel * static_cast<float>(screen.width()),
                          kTwipsPerPixel * static_cast<float>(screen.height()));
    runtime.setWindowSize(kTwipsPerPixel * static_cast<float>(c.outer.width()),
                          kTwipsPerPixel * static_cast<float>(c.outer.height()));
    runtime.queueRandom(0.5f);
    ASSERT_TRUE(runtime.load());
    EXPECT_EQ(runtime.windowLeft(), c.gameLeft);
    EXPECT_EQ(runtime.windowTop(), c.gameTop);

    const QRect area = reachableArea(c.available, c.root);
    const QPoint place =
        desktopPlace(runtime.windowLeft(), runtime.windowTop(), screen.topLeft(), area);
    EXPECT_EQ(place, c.desktop);
    if (!area.isEmpty()) {
        EXPECT_TRUE(area.contains(place));
    }
}

// The frame: a title bar of 29 pixels and a border of 1, so the outer window is 683 x 474.
const QSize kOuter(683, 474);
const std::optional<QSize> kNoRoot;  // off X11, or a screen that is not empty

const PlaceCase kPlaceCases[] = {
    {"FitsAndIsCentred", QRect(0, 0, 1920, 1080), 1, QRect(0, 0, 1920, 1080), kNoRoot, kOuter, 9277,
     4545, QPoint(618, 303)},
    {"LargerThanAScreenAtScaleTwo", QRect(0, 0, 800, 600), 2, QRect(0, 0, 400, 300), kNoRoot,
     kOuter, -2122, -1305, QPoint(0, 0)},
    {"TallerThanTheScreenOnly", QRect(0, 0, 1280, 400), 1, QRect(0, 0, 1280, 400), kNoRoot, kOuter,
     4477, -555, QPoint(298, 0)},
    {"BelowAPanelAtTheTop", QRect(0, 0, 800, 480), 1, QRect(0, 32, 800, 448), kNoRoot, kOuter, 877,
     45, QPoint(58, 32)},
    {"OnAScreenRightOfAnother", QRect(1920, 0, 1280, 1024), 1, QRect(1920, 0, 1280, 1024), kNoRoot,
     kOuter, 4477, 4125, QPoint(2218, 275)},
    {"LargerAtScaleTwoOnTheRightScreen", QRect(1920, 0, 800, 600), 2, QRect(1920, 0, 400, 300),
     kNoRoot, kOuter, -2122, -1305, QPoint(1920, 0)},
    {"X11WithNoActiveMonitor", QRect(0, 0, 0, 0), 1, QRect(), QSize(1280, 1024), kOuter, -5122,
     -3555, QPoint(0, 0)},
    {"EmptyScreenAndNothingElseKnown", QRect(0, 0, 0, 0), 1, QRect(), kNoRoot, kOuter, -5122, -3555,
     QPoint(-341, -237)},
};

INSTANTIATE_TEST_SUITE_P(Desktop, WindowPlace, ::testing::ValuesIn(kPlaceCases), kRowName);

}  // namespace
