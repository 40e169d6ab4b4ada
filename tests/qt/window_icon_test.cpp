// SPDX-License-Identifier: MIT
// The window icon built into the game holds the pixels that Qt's SVG icon engine draws from
// the desktop's SVG icon, at each size the window manager is offered, at device pixel ratios
// of 1 and 2; at other ratios, pixels scaled from them that look the same.
#include "playfield/qt/window_icon.h"

#include <QImage>
#include <QPixmap>

#include <gtest/gtest.h>

namespace {

// What the X11 platform hands the window manager: unpremultiplied ARGB.
QImage asSent(const QIcon& icon, int side, qreal ratio) {
    return icon.pixmap(QSize(side, side), ratio).toImage().convertToFormat(QImage::Format_ARGB32);
}

// The largest difference of one channel between two images of the same size.
int largestDifference(const QImage& a, const QImage& b) {
    int largest = 0;
    for (int y = 0; y < a.height(); ++y) {
        for (int x = 0; x < a.width(); ++x) {
            const QRgb p = a.pixel(x, y);
            const QRgb q = b.pixel(x, y);
            for (const int d : {qRed(p) - qRed(q), qGreen(p) - qGreen(q), qBlue(p) - qBlue(q),
                                qAlpha(p) - qAlpha(q)}) {
                largest = std::max(largest, std::abs(d));
            }
        }
    }
    return largest;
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
            EXPECT_EQ(largestDifference(actual, expected), 0);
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
        EXPECT_LE(largestDifference(actual, expected), 48);
    }
}

}  // namespace
