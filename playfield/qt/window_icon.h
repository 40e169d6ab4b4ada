// SPDX-License-Identifier: MIT
// The window's icon, made of pixels drawn from the desktop's SVG icon at build time, so that
// start-up loads no icon plugin and parses no SVG. The window manager is given the same
// pixels as the SVG drawn by Qt's own SVG icon engine, at device pixel ratios of 1 and 2.
#pragma once

#include <QIcon>

namespace playfield::qt {

// The icon for QApplication::setWindowIcon. Needs a QGuiApplication.
QIcon windowIcon();

}  // namespace playfield::qt
