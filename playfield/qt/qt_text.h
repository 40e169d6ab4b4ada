// SPDX-License-Identifier: MIT
// The game's text on Qt: the layout's names and the objects' captions are UTF-8 bytes, and
// Qt shows a QString.
#pragma once

#include <string_view>

#include <QString>

#include "playfield/layout.h"

namespace playfield::qt {

inline QString toQString(std::string_view utf8) {
    return QString::fromUtf8(utf8.data(), static_cast<qsizetype>(utf8.size()));
}

// The window's title, which is also the application's name and the error report's title.
inline QString titleText() {
    return toQString(kWindow.title);
}

}  // namespace playfield::qt
