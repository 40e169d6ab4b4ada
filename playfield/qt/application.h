// SPDX-License-Identifier: MIT
// The game's QApplication: its name and desktop id, so the desktop matches the window to
// its entry, and a clean exit where no display can be opened.
#pragma once

#include <memory>

#include <QApplication>

namespace playfield::qt {

// Creates the application. Where no windowing system can be reached it writes one line
// on stderr and ends the process with status 1, instead of aborting as Qt would.
std::unique_ptr<QApplication> openApplication(int& argc, char** argv);

}  // namespace playfield::qt
