// SPDX-License-Identifier: MIT
// The zovi executable: reads its command line, then runs the game (run_game.h), in the
// audio-cue mode where asked for, until Exit, a closed window or a run-time error ends the
// program.
#include <optional>

#include "app/command_line.h"
#include "app/run_game.h"

int main(int argc, char** argv) {
    const app::CommandLine line = app::readCommandLine(argc, argv);
    if (line.answered) {
        return *line.answered;  // --help, --version or a wrong argument: no window
    }
    const bool audioCues = line.audioCues;
    app::runGame(argc, argv,
                 [audioCues](QApplication& /*application*/, playfield::qt::QtRuntime& runtime,
                             game::Form1& /*form*/) { runtime.setAudioCues(audioCues); });
}
