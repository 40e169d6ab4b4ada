// SPDX-License-Identifier: MIT
// The game's window: draws the shapes and labels straight from the form's objects, holds
// the two buttons as real push buttons, and passes on the keys the window itself receives.
// Screen readers find the painted labels through it (field_accessibility.h). A key's release
// that goes elsewhere, because the window lost the keyboard while the key was held, is passed
// on when the keyboard goes. It changes no object: the runtime delivers what it reports to
// the form's handlers.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include <QPushButton>
#include <QRect>
#include <QStaticText>
#include <QWidget>

#include "playfield/form.h"
#include "playfield/held_keys.h"
#include "playfield/layout.h"
#include "playfield/qt/field_accessibility.h"

namespace playfield::qt {

class FieldWindow final : public QWidget, public FieldView {
    Q_OBJECT

public:
    // The buttons start hidden; they and the repaints follow the objects from the first
    // syncWithObjects() on.
    explicit FieldWindow(const Form& form);

    QPushButton& exitButton() { return exitButton_; }
    QPushButton& playButton() { return playButton_; }
    // For the window's accessible interface (field_accessibility.h).
    const Form& form() const override { return form_; }
    const LabelSpeech& speech() const override { return speech_; }

    // Brings the buttons in line with their objects (shown, caption, place), moves the
    // keyboard to the window when no shown button can hold it, and asks for a repaint of
    // what changed: the old and the new place of each shape or label that moved, appeared,
    // went or changed its caption. A screen reader hears of each label drawn anew, and what
    // came up on the field is announced before the buttons come back.
    void syncWithObjects();
    // Words for a screen reader ahead of the labels, at the next syncWithObjects().
    void say(std::string_view words) { speech_.say(*this, words); }

signals:
    void keyDown(int16_t keyCode, int16_t shift);
    void keyUp(int16_t keyCode, int16_t shift);
    // A key pressed on a shown button that holds the focus, which the game does not get (not
    // a key's auto-repeat): the audio cues' key between games.
    void keyOnButton(int16_t keyCode, int16_t shift);
    void closeRequested();
    // Once, at the end of the window's first paint.
    void firstFramePainted();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void changeEvent(QEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    // The push button that stands for a command button's row.
    QPushButton& widgetOf(const LayoutRow& row);
    void followTabOrder();
    bool buttonHoldsFocus() const;
    void syncButton(QPushButton& widget, const CommandButton& object);
    // The logical pixels a shape or label (the layout's row `index`) covers as its object
    // stands now, rounded outwards with a margin for antialiasing; empty when nothing of it is
    // drawn.
    QRect paintedArea(std::size_t index, const VisualObject& object, const std::string* caption);
    // The label's caption laid out as text, once for each caption it shows: the layout is most
    // of what drawing a label costs, and the caption changes a few times a game.
    const QStaticText& captionText(std::size_t index, const std::string& caption);
    void paintLabel(QPainter& painter, const QTransform& toPixels, const QRegion& region,
                    std::size_t index, const Label& label);

    // What each shape and label was when last asked for: only to know what to repaint.
    // The paint itself always draws from the objects.
    struct Drawn {
        bool known = false;  // false until the first sync
        VisualObject box;
        std::string caption;
        QRect area;
    };

    // The window lost the keyboard: each key still held is reported as come up, once.
    void releaseHeldKeys();

    struct LaidOutCaption {
        bool known = false;
        std::string caption;
        QStaticText text;
    };

    const Form& form_;
    HeldKeys heldKeys_;
    std::array<Drawn, kLayout.size()> drawn_{};
    std::array<LaidOutCaption, kLayout.size()> captions_{};  // for the labels' rows
    bool painted_ = false;
    LabelSpeech speech_;
    QPushButton exitButton_;
    QPushButton playButton_;
};

}  // namespace playfield::qt
