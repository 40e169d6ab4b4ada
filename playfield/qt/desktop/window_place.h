// SPDX-License-Identifier: MIT
// Where the desktop puts the window when start-up moves it. The game centres the window
// by its own numbers, which put a window larger than the screen above and left of it;
// the desktop keeps its top-left corner, and with it the title bar and the close box, on
// the screen. The game's numbers stay as it computed them.
#pragma once

#include <cstdint>
#include <optional>

#include <QPoint>
#include <QRect>
#include <QSize>

class QWidget;

namespace playfield::qt {

// The area the window's top-left corner must stay in, in logical pixels: the screen's
// available area; where the platform reports an empty screen (X11 with no active monitor),
// the root window at the origin; else nothing to keep it in.
QRect reachableArea(const QRect& available, const std::optional<QSize>& rootWindow);

// The window's outer top-left corner on the desktop, in logical pixels, for the place in
// twips that the game asked for on the screen whose top-left corner is `screenOrigin`:
// there, but never above or left of `area` (an empty area: exactly there).
QPoint desktopPlace(float left, int32_t top, const QPoint& screenOrigin, const QRect& area);

// The size of the X11 root window under `window` in its logical pixels, or nothing off X11.
// Asks the X server: one round trip.
std::optional<QSize> x11RootWindowSize(QWidget& window);

}  // namespace playfield::qt
