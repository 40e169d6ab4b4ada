// SPDX-License-Identifier: MIT
// The game's window: draws the shapes and labels straight from the form's objects, holds
// the two buttons as real push buttons, and passes on the keys the window itself receives.
// It changes no object: the runtime delivers what it reports to the form's handlers.
#pragma once

#include <cstdint>

#include <QPushButton>
#include <QWidget>

#include "playfield/form.h"

namespace playfield::qt {

class FieldWindow final : public QWidget {
    Q_OBJECT

public:
    explicit FieldWindow(Form& form);

    QPushButton& exitButton() { return exitButton_; }
    QPushButton& playButton() { return playButton_; }

    // Brings the buttons in line with their objects (shown, caption, place), moves the
    // keyboard to the window when no shown button can hold it, and asks for a repaint.
    void syncWithObjects();

signals:
    void keyDown(int16_t keyCode, int16_t shift);
    void keyUp(int16_t keyCode, int16_t shift);
    void closeRequested();

protected:
    void paintEvent(QPaintEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    bool buttonHoldsFocus() const;
    void syncButton(QPushButton& widget, const CommandButton& object);

    Form& form_;
    QPushButton exitButton_;
    QPushButton playButton_;
};

}  // namespace playfield::qt
