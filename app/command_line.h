// SPDX-License-Identifier: MIT
// The zovi executable's command line, read before any display is opened: --help and
// --version are answered at once, --audio-cues starts the game in its audio-cue mode, Qt's own
// options (-platform, -display, ...) are left for Qt, and anything else is a usage error. The
// game itself takes no input from it.
#pragma once

#include <optional>

namespace app {

struct CommandLine {
    // --help or --version answered on stdout, or a wrong argument with one line on stderr: the
    // status to exit with (playfield/qt/program.h). Empty when the game is to start.
    std::optional<int> answered;
    bool audioCues = false;  // --audio-cues
};

CommandLine readCommandLine(int argc, char** argv);

}  // namespace app
