// SPDX-License-Identifier: MIT
// The window icon built into the game holds the pixels that Qt's SVG icon engine draws from
// the desktop's SVG icon, at each size the window manager is offered, at device pixel ratios
// of 1 and 2; at other ratios, pixels scaled from them that look the same.
#include "playfield/qt/window_icon.h"

#include <QImage>
#include <QPixmap>

#include <gtest/gtest.h>

#include "image_difference.h"

namespace {

using qt_test::largestDifference;

// What the X11 platform hands the window manager: unpremultiplied ARGB.
QImage asSent(const QIcon& icon, int side, qreal ratio) {
    return icon.pixmap(QSize(side, side), ratio).toImage().convertToFormat(QImage::Format_ARGB32);
}

TEST(WindowIconTest, HoldsTheSvgEnginesPixelsAtTheSizesAWindowManagerIsOffered) {
    const QIcon fromSvg(QStringLiteral(ZOVI_ICON_SVG));
    const QIcon built = playfield::qt::windowIcon();
    ASSERT_FALSE(built.isNull());
    // Neither names sizes, so the window manager is offered the platform's usual ones.
    EXPECT_EQ(built.availableSizes(), fromSvg.availableSizes());
    for (const qreal ratio : {1.0, 2.0}) {
        for (const int side : {16, 32, 64, 128}) {
            SCOPED_TRACE(testing::Message() << side << " px at ratio " << ratio);
            const QImage expected = asSent(fromSvg, side, ratio);
            ASSERT_EQ(expected.size(), QSize(side, side) * ratio) << "no SVG icon engine";
            const QImage actual = asSent(built, side, ratio);
            ASSERT_EQ(actual.size(), expected.size());
            EXPECT_EQ(largestDifference(actual, expected).largest, 0);
        }
    }
}

TEST(WindowIconTest, AtOtherRatiosIsScaledFromTheNextLargerSize) {
    const QIcon fromSvg(QStringLiteral(ZOVI_ICON_SVG));
    const QIcon built = playfield::qt::windowIcon();
    for (const qreal ratio : {1.5, 3.0}) {
        SCOPED_TRACE(testing::Message() << "ratio " << ratio);
        const QImage expected = asSent(fromSvg, 64, ratio);
        const QImage actual = asSent(built, 64, ratio);
        ASSERT_EQ(actual.size(), expected.size());
        // Antialiased edges fall a little differently; the picture is the same.
        EXPECT_LE(largestDifference(actual, expected).largest, 48);
    }
}

}  // namespace
