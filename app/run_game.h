// SPDX-License-Identifier: MIT
// The game's start-up on the desktop, shared by the zovi executable and the window benchmark's
// probe, which measures the game as it starts.
#pragma once

#include <functional>

#include <QApplication>

#include "game/form1.h"
#include "playfield/qt/qt_runtime.h"

namespace app {

// What a program adds to the game once its window is built, before start-up runs.
using BeforeStartUp = std::function<void(QApplication&, playfield::qt::QtRuntime&, game::Form1&)>;

// Opens the application (or ends the process with one line and status 1 where no window can
// be opened), builds the game's window with its icon, runs Form_Load, shows the window and
// runs the event loop until Exit, a closed window or a run-time error ends the program; then
// ends the process with the program's exit status.
[[noreturn]] void runGame(int argc, char** argv, const BeforeStartUp& beforeStartUp = {});

}  // namespace app
