// SPDX-License-Identifier: MIT
// Keeps the game's window, whose size is fixed, out of the maximised state. A title bar
// may offer to maximise it and a window manager or compositor may do so anyway; a window
// that cannot grow cannot fill the screen, so the guard takes the maximised state back as
// soon as the platform reports it. Full screen and tiled states need no answer: the window
// keeps its size in them and the platform shows it as it likes.
#pragma once

#include <QObject>

class QEvent;
class QWidget;

namespace playfield::qt {

class WindowStateGuard final : public QObject {
    Q_OBJECT

public:
    // Watches the top-level `window`, whose native window must exist. The window owns it.
    explicit WindowStateGuard(QWidget& window);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void answerReportedStates();
    void leaveMaximised(bool newSurface);

    QWidget& window_;
    // Whether the guard has already answered a maximised state since the last normal one.
    bool answered_ = false;
};

}  // namespace playfield::qt
