// SPDX-License-Identifier: MIT
// Notices that another X11 client destroyed the game's window (xdotool windowclose, a
// session tool cleaning up). Qt does not tell: the program would live on with no window and
// no way to end it, so the watch reports it and the runtime ends the program as for a
// closed window.
#pragma once

#include <QAbstractNativeEventFilter>
#include <QObject>

class QWidget;

namespace playfield::qt {

class WindowGoneWatch final : public QObject, public QAbstractNativeEventFilter {
    Q_OBJECT

public:
    // Watches the top-level `window`, whose native window must exist. The window owns it.
    explicit WindowGoneWatch(QWidget& window);
    ~WindowGoneWatch() override;

    bool nativeEventFilter(const QByteArray& eventType, void* message, qintptr* result) override;

signals:
    // The native window is gone; once.
    void windowGone();

private:
    quintptr windowId_;
    bool gone_ = false;
};

}  // namespace playfield::qt
