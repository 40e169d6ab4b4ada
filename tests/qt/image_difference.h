// SPDX-License-Identifier: MIT
// How far apart two images of one size are: what the window's and the icon's tests compare.
#pragma once

#include <algorithm>
#include <cstdlib>
#include <functional>

#include <QColor>
#include <QImage>
#include <QPoint>

namespace qt_test {

// The largest difference in any channel, alpha included, of any pixel of two images of one
// size, and where; pixels for which `skip` holds are left out.
struct Difference {
    int largest = 0;
    QPoint at;
};

inline Difference largestDifference(const QImage& a, const QImage& b,
                                    const std::function<bool(QPoint)>& skip = {}) {
    Difference d;
    for (int y = 0; y < a.height(); ++y) {
        for (int x = 0; x < a.width(); ++x) {
            if (skip && skip(QPoint(x, y))) {
                continue;
            }
            const QColor p = a.pixelColor(x, y);
            const QColor q = b.pixelColor(x, y);
            const int here =
                std::max({std::abs(p.red() - q.red()), std::abs(p.green() - q.green()),
                          std::abs(p.blue() - q.blue()), std::abs(p.alpha() - q.alpha())});
            if (here > d.largest) {
                d = {here, QPoint(x, y)};
            }
        }
    }
    return d;
}

}  // namespace qt_test
