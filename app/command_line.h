// SPDX-License-Identifier: MIT
// The zovi executable's command line, read before any display is opened: --help and
// --version are answered at once, Qt's own options (-platform, -display, ...) are left for
// Qt, and anything else is a usage error. The game itself takes no input from it.
#pragma once

#include <optional>

namespace app {

// Answers --help and --version on stdout, or a wrong argument with one line on stderr,
// and returns the status to exit with (playfield/qt/program.h); nothing when the game is to
// start.
std::optional<int> answerCommandLine(int argc, char** argv);

}  // namespace app
