// SPDX-License-Identifier: MIT
// Why no window could be opened, in one line, from what Qt said while it tried. Qt tells
// only in its messages, in English, so this reads them as Qt 6 words them: the platform
// plugins it gave up on and the reasons it gave for each.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include <QString>

#include "playfield/qt/qt_messages.h"

namespace playfield::qt {

// That line, "zovi: cannot open a window: ...", from what Qt said while it tried: its
// messages, then `fatal`, its last word, if it had one (none: the platform opened but has no
// screen). Names the platform and keeps Qt's reasons; says "no display could be reached"
// only when that is what every platform tried reported. `platform`: the one in use or asked
// for, empty when not known.
std::string cannotOpenWindow(const std::vector<QtMessage>& said,
                             const std::optional<QString>& fatal, const QString& platform);

}  // namespace playfield::qt
