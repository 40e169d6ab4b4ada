// SPDX-License-Identifier: MIT
#include "playfield/label_speech.h"

#include <utility>

namespace playfield {

namespace {

// Reduces captions to spoken text and compares each redrawn label with what its row last held.
// Changes and extra words collect in the object until announce() drains them into one string.
// Names are read from told_ at that point, so several changes to a row yield its latest text once.
bool isBlank(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

}  // namespace

std::string spokenText(std::string_view caption) {
    std::string spoken;
    bool blankPending = false;
    for (const char c : caption) {
        if (isBlank(c)) {
            // Noting the blank instead of writing it drops leading and trailing ones: " A \t B "
            // gives "A B".
            blankPending = !spoken.empty();
            continue;
        }
        if (blankPending) {
            spoken.push_back(' ');
            blankPending = false;
        }
        spoken.push_back(c);
    }
    return spoken;
}

bool isShown(const Label& label) {
    return label.Visible && !spokenText(label.Caption).empty();
}

LabelSpeech::Change LabelSpeech::labelChanged(std::size_t row, const Label& label, bool listening) {
    Told& told = told_[row];
    Told now{spokenText(label.Caption), isShown(label)};
    const Change change{.renamed = now.name != told.name, .shownChanged = now.shown != told.shown};
    // Stored even when not listening, so later calls compare against the latest drawn state.
    told = std::move(now);
    if (listening && (change.renamed || change.shownChanged)) {
        // Assigning told.shown also unqueues a label hidden again before announce().
        toAnnounce_[row] = told.shown;
    }
    return change;
}

void LabelSpeech::say(std::string_view words, bool listening) {
    if (!listening || words.empty()) {
        return;
    }
    if (!said_.empty()) {
        said_ += ", ";
    }
    said_ += words;
}

std::optional<std::string> LabelSpeech::announce() {
    std::string text = std::exchange(said_, {});
    bool any = !text.empty();
    for (const std::size_t row : kLabelRows) {
        if (!toAnnounce_[row]) {
            continue;
        }
        toAnnounce_[row] = false;
        if (any) {
            text += ", ";
        }
        text += told_[row].name;
        any = true;
    }
    if (!any) {
        return std::nullopt;
    }
    // Not reached when nothing was kept, so the previous announcement stays.
    announcement_ = text;
    return text;
}

}  // namespace playfield
