// SPDX-License-Identifier: MIT
// From the window's scale units to logical pixels, and the client area's size in pixels.
#pragma once

#include <cmath>

#include <QRectF>
#include <QSize>
#include <QTransform>

#include "playfield/layout.h"

namespace playfield::qt {

// Twips per scale unit across and down, as singles (10212/10215 and 6660/6675).
inline float twipsPerUnitX() {
    return kWindow.clientWidthTwips / kWindow.scaleWidth;
}
inline float twipsPerUnitY() {
    return kWindow.clientHeightTwips / kWindow.scaleHeight;
}

// Maps a place in scale units to logical pixels of the client area.
inline QTransform scaleToPixels() {
    const double twipsPerPixel = kWindow.twipsPerPixel;
    return QTransform::fromScale(static_cast<double>(twipsPerUnitX()) / twipsPerPixel,
                                 static_cast<double>(twipsPerUnitY()) / twipsPerPixel);
}

// The client area in whole logical pixels (681 x 444).
inline QSize clientSizePixels() {
    const double twipsPerPixel = kWindow.twipsPerPixel;
    return {static_cast<int>(
                std::lround(static_cast<double>(kWindow.clientWidthTwips) / twipsPerPixel)),
            static_cast<int>(
                std::lround(static_cast<double>(kWindow.clientHeightTwips) / twipsPerPixel))};
}

// An object's box in scale units, for scaleToPixels() to map.
inline QRectF box(const VisualObject& object) {
    return {static_cast<double>(object.Left), static_cast<double>(object.Top),
            static_cast<double>(object.Width), static_cast<double>(object.Height)};
}

// Twips to logical pixels and back, for the screen and the window's frame.
inline double twipsToPixels(double twips) {
    return twips / kWindow.twipsPerPixel;
}
inline float pixelsToTwips(int pixels) {
    return static_cast<float>(pixels) * static_cast<float>(kWindow.twipsPerPixel);
}

}  // namespace playfield::qt
