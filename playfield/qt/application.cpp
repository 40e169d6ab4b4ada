// SPDX-License-Identifier: MIT
#include "playfield/qt/application.h"

#include <cstdio>
#include <cstdlib>
#include <utility>
#include <vector>

#include <QGuiApplication>
#include <QString>

#include "playfield/layout.h"

namespace playfield::qt {

namespace {

// Qt's messages while the application is being built, held back until it is known
// whether a display could be opened: either they are replayed or one line replaces them.
std::vector<std::pair<QtMsgType, QString>> heldMessages;

void holdMessage(QtMsgType type, const QMessageLogContext& /*context*/, const QString& text) {
    if (type == QtFatalMsg) {
        std::fputs("zovi: cannot open a window: no display could be reached\n", stderr);
        std::fflush(stderr);
        std::_Exit(EXIT_FAILURE);  // Qt would abort next
    }
    heldMessages.emplace_back(type, text);
}

QString fromView(std::string_view text) {
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

}  // namespace

std::unique_ptr<QApplication> openApplication(int& argc, char** argv) {
    QGuiApplication::setApplicationName(fromView(kWindow.title));
    QGuiApplication::setDesktopFileName(fromView(kWindow.applicationId));
    QGuiApplication::setHighDpiScaleFactorRoundingPolicy(
        Qt::HighDpiScaleFactorRoundingPolicy::PassThrough);

    const QtMessageHandler previous = qInstallMessageHandler(holdMessage);
    auto application = std::make_unique<QApplication>(argc, argv);
    qInstallMessageHandler(previous);
    for (const auto& [type, text] : heldMessages) {
        if (previous != nullptr) {
            previous(type, QMessageLogContext(), text);
        } else {
            std::fprintf(stderr, "%s\n", qPrintable(text));
        }
    }
    heldMessages.clear();
    return application;
}

}  // namespace playfield::qt
