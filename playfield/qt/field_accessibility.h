// SPDX-License-Identifier: MIT
// The field for screen readers. Qt's accessibility knows the widgets: the window and its two
// buttons. The labels are painted, so the window's accessible interface lists them beside the
// buttons, each a static text named by what it shows, and one notification after them that
// announces a label when it comes up or its text changes: a screen reader speaks a
// notification that is shown, where it keeps quiet about a new name of an unfocused object.
// The window tells LabelSpeech of each label it draws anew; the interfaces read the form.
#pragma once

#include <cstddef>
#include <string_view>

#include <QString>

#include "playfield/form.h"
#include "playfield/label_speech.h"
#include "playfield/objects.h"

class QPushButton;
class QWidget;

namespace playfield::qt {

// Makes Qt give the game's window the interface that lists the labels. Call before the
// window is made: Qt keeps the first interface it makes for a widget.
void installFieldAccessibility();

// What a label says (playfield/label_speech.h, which also says whether it is showing).
QString spokenText(const Label& label);

// Play and Exit say in a short description what they do.
void describeButtons(QPushButton& play, QPushButton& exit);

// Tells screen readers what the field's speech (playfield/label_speech.h) decides.
class LabelSpeech {
public:
    // The label of layout row `row` is drawn anew: its caption, visibility or place changed.
    // While a screen reader listens and the window is shown, it hears of a new name or
    // visibility at once, and the text of a label that came up or changed its text is kept
    // for announce(). Nothing is sent before the window is first shown, so the laid-out
    // state that start-up changes is never heard.
    void labelChanged(QWidget& window, std::size_t row, const Label& label);
    // Words of the view's own (the audio cues'), kept for announce() ahead of the labels, also
    // only while a screen reader listens and the window is shown.
    void say(QWidget& window, std::string_view words);
    // Announces what say() and labelChanged kept since the last call, the words first and
    // the labels in the field's reading order, as one notification.
    void announce(QWidget& window);

    // The last announcement; empty before the first, while the notification is not shown.
    const QString& announcement() const { return announcement_; }

private:
    playfield::LabelSpeech speech_;
    QString announcement_;  // the notification's name
};

// What the field's interface reads of the window it is made for: the form whose labels it
// lists, and what the labels' speech last announced. The game's window (field_window.h) is one; the
// interface finds it among Qt's widgets by this type, so that this code needs nothing else of the
// window.
class FieldView {
public:
    virtual const Form& form() const = 0;
    virtual const LabelSpeech& speech() const = 0;

protected:
    FieldView() = default;
    ~FieldView() = default;
    FieldView(const FieldView&) = default;
    FieldView& operator=(const FieldView&) = default;
};

}  // namespace playfield::qt
