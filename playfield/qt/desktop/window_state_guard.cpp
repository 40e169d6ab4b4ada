// SPDX-License-Identifier: MIT
#include "playfield/qt/desktop/window_state_guard.h"

#include <QEvent>
#include <QGuiApplication>
#include <QWidget>
#include <QWindow>

namespace playfield::qt {

WindowStateGuard::WindowStateGuard(QWidget& window) : QObject(&window), window_(window) {
    window.windowHandle()->installEventFilter(this);
}

// The platform's report of a new state reaches the native window as an event; a state
// that the program or a title bar only asks for changes the window's state without one.
bool WindowStateGuard::eventFilter(QObject* /*watched*/, QEvent* event) {
    if (event->type() == QEvent::WindowStateChange) {
        answerReportedStates();
    }
    return false;
}

void WindowStateGuard::answerReportedStates() {
    if (!window_.windowHandle()->windowStates().testFlag(Qt::WindowMaximized)) {
        answered_ = false;
        return;
    }
    // Maximised again after an answer: the platform insists, and the game plays on in
    // the state it was given.
    if (answered_) {
        return;
    }
    answered_ = true;
    // On Wayland the maximised state has already been acknowledged, and from then on every
    // frame must fill the size it came with, or the compositor ends the connection. Asking
    // to leave the state is not enough: a compositor may answer only after a frame in it
    // (weston does). So the window draws nothing more and comes back as a new surface, whose
    // first state is the normal one, placed anew by the compositor.
    const bool newSurface = QGuiApplication::platformName() == QLatin1String("wayland");
    if (newSurface) {
        window_.setUpdatesEnabled(false);
    }
    // Once the report has reached the widget too, outside the platform's own handling.
    QMetaObject::invokeMethod(
        this, [this, newSurface] { leaveMaximised(newSurface); }, Qt::QueuedConnection);
}

void WindowStateGuard::leaveMaximised(bool newSurface) {
    if (newSurface) {
        window_.hide();
    }
    // Elsewhere the window manager is asked back to the normal state.
    window_.setWindowState(window_.windowState() & ~Qt::WindowMaximized);
    if (newSurface) {
        window_.show();
        window_.setUpdatesEnabled(true);
    }
}

}  // namespace playfield::qt
