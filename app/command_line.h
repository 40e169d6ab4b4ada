// SPDX-License-Identifier: MIT
// The zovi executable's command line, read before any display is opened: --help and
// --version are answered at once, Qt's own options (-platform, -display, ...) are left for
// Qt, and anything else is a usage error. The game itself takes no input from it.
#pragma once

#include <optional>

namespace app {

// Exit statuses of the executable.
inline constexpr int kExitPlayed = 0;    // Exit, a closed window, --help, --version
inline constexpr int kExitFailed = 1;    // the game could not start, or a run-time error
inline constexpr int kExitBadUsage = 2;  // a wrong command line

// Answers --help and --version on stdout, or a wrong argument with one line on stderr,
// and returns the status to exit with; nothing when the game is to start.
std::optional<int> answerCommandLine(int argc, char** argv);

}  // namespace app
