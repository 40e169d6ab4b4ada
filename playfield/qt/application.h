// SPDX-License-Identifier: MIT
// The game's QApplication: its name and desktop id, so the desktop matches the window to
// its entry, and a clean exit when no window can be opened.
#pragma once

#include <memory>

#include <QApplication>

namespace playfield::qt {

// Creates the application. Where the platform cannot be opened, or has no screen to put a
// window on, or a window cannot be made before the event loop runs, it writes one line on
// stderr and ends the process with kExitFailed (program.h), instead of aborting as Qt would.
std::unique_ptr<QApplication> openApplication(int& argc, char** argv);

// Ends the process with `status`, its output flushed, without tearing the application down:
// at exit Qt 6.4's Wayland plugin can hang for good, its event thread left waiting on a read
// that never comes, or crash. Call it once the event loop is over; the system frees the rest.
// With a newer Qt the configure step asks whether this is still needed (CMakeLists.txt).
[[noreturn]] void endProcess(int status);

}  // namespace playfield::qt
