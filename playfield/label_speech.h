// SPDX-License-Identifier: MIT
// What a screen reader is told of the field, for every runtime: each label by what it says,
// the announcement of a label that comes up or changes its text, and what the two buttons
// do. Each runtime renders it its own way (Qt's accessibility on the desktop, a live region
// on the page); what is said, and when, is decided here.
#pragma once

#include <array>
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include "playfield/layout.h"
#include "playfield/objects.h"

namespace playfield {

// What a label says: its text as drawn, each run of blanks spoken as one and none at either
// end ("Ball  2" says "Ball 2").
std::string spokenText(std::string_view caption);
// Whether a screen reader finds the label showing: drawn, and with something to say.
bool isShown(const Label& label);

// Play's and Exit's short descriptions of what they do.
inline constexpr std::string_view kPlayDescription =
    "Starts a game of three balls. During the game, Up and Down move your paddle, the left one. "
    "Between games, C turns the audio cues for playing by ear on or off.";
inline constexpr std::string_view kExitDescription = "Ends the program.";

inline constexpr std::size_t kLabelCount = [] {
    std::size_t count = 0;
    for (const LayoutRow& row : kLayout) {
        count += row.kind == ObjectKind::Label ? 1 : 0;
    }
    return count;
}();

// The labels' layout rows in tab order, which is also the order in which the field reads,
// left to right: the ball's number, then "Game Over!".
inline constexpr std::array<std::size_t, kLabelCount> kLabelRows = [] {
    std::array<std::size_t, kLabelCount> rows{};
    std::size_t found = 0;
    for (std::size_t i = 0; i < kLayout.size(); ++i) {
        if (kLayout[i].kind == ObjectKind::Label) {
            rows[found++] = i;
        }
    }
    for (std::size_t i = 1; i < rows.size(); ++i) {  // few rows: insertion sort
        for (std::size_t j = i; j > 0 && kLayout[rows[j]].tabIndex < kLayout[rows[j - 1]].tabIndex;
             --j) {
            std::swap(rows[j], rows[j - 1]);
        }
    }
    return rows;
}();

// What screen readers were last told of the labels, and the announcement that spoke them.
class LabelSpeech {
public:
    // What a reader was last told of a label.
    struct Told {
        std::string name;
        bool shown = false;
    };
    // What changed in it when it was drawn anew.
    struct Change {
        bool renamed = false;
        bool shownChanged = false;
    };

    // The label of layout row `row` is drawn anew: its caption, visibility or place changed.
    // While `listening` (a screen reader listens and the field is on the screen), the text
    // of a label that came up or changed its text is kept for announce(); before that
    // nothing is kept, so the laid-out state that start-up changes is never heard.
    Change labelChanged(std::size_t row, const Label& label, bool listening);
    // Words of the view's own for the next announcement, ahead of the labels' texts (the
    // audio cues' "You lost the ball", "Audio cues on"). Said only while listening, as the
    // labels' texts are kept.
    void say(std::string_view words, bool listening);
    // What say() and labelChanged kept since the last call, the words first and the labels in
    // the field's reading order, as one announcement joined by ", ", which becomes
    // announcement(); empty when nothing was kept.
    std::optional<std::string> announce();

    const Told& told(std::size_t row) const { return told_[row]; }
    // The last announcement; empty before the first.
    const std::string& announcement() const { return announcement_; }

private:
    std::array<Told, kLayout.size()> told_{};
    std::array<bool, kLayout.size()> toAnnounce_{};
    std::string said_;  // say()'s words since the last announcement
    std::string announcement_;
};

}  // namespace playfield
