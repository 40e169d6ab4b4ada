// SPDX-License-Identifier: MIT
#include "app/run_game.h"

#include "playfield/qt/application.h"
#include "playfield/qt/window_icon.h"

namespace app {

void runGame(int argc, char** argv, const BeforeStartUp& beforeStartUp) {
    const auto application = playfield::qt::openApplication(argc, argv);
    QApplication::setWindowIcon(playfield::qt::windowIcon());

    // The form keeps to this runtime, so the runtime is built first; both come after the
    // application, which Qt needs before any widget.
    playfield::qt::QtRuntime runtime;
    game::Form1 form(runtime);
    runtime.attach(form);
    QObject::connect(&runtime, &playfield::qt::QtRuntime::finished, application.get(),
                     &QCoreApplication::exit);
    if (beforeStartUp) {
        beforeStartUp(*application, runtime, form);
    }
    // QCoreApplication::exit has no effect before exec() runs, so an end during start-up is read
    // from the runtime here.
    if (!runtime.start()) {
        playfield::qt::endProcess(*runtime.exitStatus());  // ended during start-up
    }
    const int status = QApplication::exec();
    playfield::qt::endProcess(runtime.exitStatus().value_or(status));
}

}  // namespace app
