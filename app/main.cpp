// SPDX-License-Identifier: MIT
// The zovi executable: reads its command line, builds the game's window, runs start-up, shows it
// and hands control to the event loop until Exit, a closed window or a run-time error ends the
// program.
#include <QApplication>

#include <optional>

#include "app/command_line.h"
#include "game/form1.h"
#include "playfield/qt/application.h"
#include "playfield/qt/qt_runtime.h"
#include "playfield/qt/window_icon.h"

int main(int argc, char** argv) {
    if (const std::optional<int> answered = app::answerCommandLine(argc, argv)) {
        return *answered;  // --help, --version or a wrong argument: no window
    }
    const auto application = playfield::qt::openApplication(argc, argv);
    QApplication::setWindowIcon(playfield::qt::windowIcon());

    playfield::qt::QtRuntime runtime;
    game::Form1 form(runtime);
    runtime.attach(form);
    QObject::connect(&runtime, &playfield::qt::QtRuntime::finished, application.get(),
                     &QCoreApplication::exit);
    if (!runtime.start()) {
        playfield::qt::endProcess(*runtime.exitStatus());  // ended during start-up
    }
    const int status = QApplication::exec();
    playfield::qt::endProcess(runtime.exitStatus().value_or(status));
}
