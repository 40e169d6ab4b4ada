// SPDX-License-Identifier: MIT
// The field for screen readers. Qt's accessibility knows the widgets: the window and its two
// buttons. The labels are painted, so the window's accessible interface lists them beside the
// buttons, each a static text named by what it shows, and one notification after them that
// announces a label when it comes up or its text changes: a screen reader speaks a
// notification that is shown, where it keeps quiet about a new name of an unfocused object.
// The window tells LabelSpeech of each label it draws anew; the interfaces read the form.
#pragma once

#include <array>
#include <cstddef>

#include <QString>

#include "playfield/layout.h"
#include "playfield/objects.h"

class QPushButton;
class QWidget;

namespace playfield::qt {

// Makes Qt give the game's window the interface that lists the labels. Call before the
// window is made: Qt keeps the first interface it makes for a widget.
void installFieldAccessibility();

// What a label says: its text as drawn, each run of blanks spoken as one ("Ball  2" says
// "Ball 2").
QString spokenText(const Label& label);
// Whether a screen reader finds the label showing: drawn, and with something to say.
bool isShown(const Label& label);

// Play and Exit say in a short description what they do.
void describeButtons(QPushButton& play, QPushButton& exit);

// What screen readers were last told of the labels, and the announcement that spoke them.
class LabelSpeech {
public:
    // The label of layout row `row` is drawn anew: its caption, visibility or place changed.
    // While a screen reader listens and the window is shown, it hears of a new name or
    // visibility at once, and the text of a label that came up or changed its text is kept
    // for announce(). Nothing is sent before the window is first shown, so the laid-out
    // state that start-up changes is never heard.
    void labelChanged(QWidget& window, std::size_t row, const Label& label);
    // Announces what labelChanged kept since the last call, in the field's reading order, as
    // one notification.
    void announce(QWidget& window);

    // The last announcement; empty before the first, while the notification is not shown.
    const QString& announcement() const { return announcement_; }

private:
    struct Told {
        QString name;
        bool shown = false;
    };
    std::array<Told, kLayout.size()> told_{};
    std::array<bool, kLayout.size()> toAnnounce_{};
    QString announcement_;
};

}  // namespace playfield::qt
