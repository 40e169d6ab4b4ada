// SPDX-License-Identifier: MIT
// The game's real window as a native client of a Wayland compositor (run under a private
// weston by qt.wayland_window): the outer size it reports, its frame drawn by Qt included,
// and the maximised state a title bar's button asks for during a game, in which a frame of
// the window's fixed size is a protocol error that would end the program.
#include <cstdint>

#include <QEvent>
#include <QGuiApplication>
#include <QObject>
#include <QTest>
#include <QWidget>
#include <QWindow>

#include <gtest/gtest.h>

#include "playfield/qt/scale_transform.h"
#include "qt_test_support.h"
#include "window_fixture.h"

namespace {

using playfield::qt::clientSizePixels;
using playfield::qt::pixelsToTwips;
using qt_test::waitUntil;

// Counts the window's paints.
class PaintCounter final : public QObject {
public:
    explicit PaintCounter(QWidget& widget) { widget.installEventFilter(this); }
    int paints = 0;

protected:
    bool eventFilter(QObject* /*watched*/, QEvent* event) override {
        paints += event->type() == QEvent::Paint ? 1 : 0;
        return false;
    }
};

class WaylandWindowTest : public qt_test::WindowFixture {
protected:
    void SetUp() override {
        ASSERT_EQ(QGuiApplication::platformName().toStdString(), "wayland");
        ASSERT_NO_FATAL_FAILURE(WindowFixture::SetUp());
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&window()));
    }
};

// Qt draws the title bar and the frame here, and the game's Width is the window with them.
TEST_F(WaylandWindowTest, OuterSizeHoldsTheFrameQtDraws) {
    const QRect outer = window().frameGeometry();
    EXPECT_EQ(window().size(), clientSizePixels());
    EXPECT_GT(outer.width(), clientSizePixels().width());
    EXPECT_GT(outer.height(), clientSizePixels().height());
    EXPECT_EQ(runtime.windowWidth(), pixelsToTwips(outer.width()));
    EXPECT_EQ(runtime.windowHeight(), pixelsToTwips(outer.height()));
}

// The title bar's maximise button asks the compositor, which configures the window
// maximised; the game goes on drawing at its fixed size, in its normal state, with the same
// outer size for the lost-ball test. A frame committed in the maximised state would have
// ended this program with a protocol error.
TEST_F(WaylandWindowTest, MaximisedDuringAGamePlaysOnAtItsFixedSize) {
    window().playButton().click();
    ASSERT_TRUE(playing());
    const float width = runtime.windowWidth();
    const float height = runtime.windowHeight();
    handle()->setWindowStates(Qt::WindowMaximized);
    ASSERT_TRUE(waitUntil(
        [&] { return handle()->windowStates() == Qt::WindowNoState && handle()->isExposed(); },
        10000));

    PaintCounter counter(window());
    const uint64_t ticks = runtime.ticks();
    ASSERT_TRUE(waitUntil([&] { return counter.paints >= 10 && runtime.ticks() > ticks + 10; }));
    EXPECT_EQ(window().size(), clientSizePixels());
    EXPECT_EQ(window().windowState(), Qt::WindowNoState);
    EXPECT_EQ(runtime.windowWidth(), width);
    EXPECT_EQ(runtime.windowHeight(), height);
    EXPECT_TRUE(reported.empty());
}

}  // namespace
