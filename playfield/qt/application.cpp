// SPDX-License-Identifier: MIT
#include "playfield/qt/application.h"

#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include <QGuiApplication>

#include "playfield/app_id.h"
#include "playfield/qt/platform_failure.h"
#include "playfield/qt/program.h"
#include "playfield/qt/qt_messages.h"
#include "playfield/qt/qt_text.h"

namespace playfield::qt {

namespace {

// The platform asked for, as Qt reads it: the last -platform option, else QT_QPA_PLATFORM;
// without its options (linuxfb:fb=/dev/fb1 is linuxfb).
QString platformAskedFor(int argc, char** argv) {
    QString asked = qEnvironmentVariable("QT_QPA_PLATFORM");
    for (int i = 1; i + 1 < argc; ++i) {
        const std::string_view argument = argv[i];
        if (argument == "-platform" || argument == "--platform") {
            asked = QString::fromLocal8Bit(argv[++i]);
        }
    }
    return asked.section(QLatin1Char(':'), 0, 0);
}

// Writes the line that says why, and ends the process before Qt aborts it.
[[noreturn]] void endWithoutWindow(const std::string& line) {
    std::fprintf(stderr, "%s\n", line.c_str());
    std::fflush(stderr);
    std::_Exit(kExitFailed);
}

// Qt names the platform in use only once it has opened; before, the one asked for.
[[noreturn]] void failToStart(const QString& asked, const std::vector<QtMessage>& held,
                              const QtMessage& fatal) {
    const QString inUse = qApp != nullptr ? QGuiApplication::platformName() : QString();
    const QString platform = inUse.isEmpty() ? asked : inUse;
    endWithoutWindow(cannotOpenWindow(held, fatal.text, platform));  // Qt would abort next
}

}  // namespace

std::unique_ptr<QApplication> openApplication(int& argc, char** argv) {
    QGuiApplication::setApplicationName(titleText());
    QGuiApplication::setDesktopFileName(toQString(kApplicationId));
    // The desktop's scale as it is, 1.25 or 1.5 too, not rounded to a whole factor: the window
    // has the size on the screen that the desktop's scale asks for, and the field, drawn
    // through a transform, needs no whole pixels. Qt 6's default, set so the size does not
    // rest on a default.
    QGuiApplication::setHighDpiScaleFactorRoundingPolicy(
        Qt::HighDpiScaleFactorRoundingPolicy::PassThrough);

    // Qt's messages while the platform opens are held back until it is known whether it
    // did: then they are written, or one line replaces them.
    installMessageHandler([asked = platformAskedFor(argc, argv)](const std::vector<QtMessage>& held,
                                                                 const QtMessage& fatal) {
        failToStart(asked, held, fatal);
    });
    HeldMessages held;
    auto application = std::make_unique<QApplication>(argc, argv);
    if (QGuiApplication::primaryScreen() == nullptr) {
        // A window would abort Qt.
        endWithoutWindow(
            cannotOpenWindow(held.take(), std::nullopt, QGuiApplication::platformName()));
    }
    return application;
}

void endProcess(int status) {
    std::fflush(nullptr);
    std::_Exit(status);
}

}  // namespace playfield::qt
