// SPDX-License-Identifier: MIT
#include "playfield/cues/audio_cues.h"

#include "playfield/key_codes.h"

namespace playfield::cues {

// While the mode is off the model sees no forms, so the one it holds goes stale; keyPressed resets
// it at each switch.
AudioCues::Heard AudioCues::afterHandler(const Form& form) {
    if (!on_) {
        return {};
    }
    Heard heard{model_.update(form), {}};
    for (std::size_t i = 0; i < heard.cues.count; ++i) {
        // At most one event has words, since the model returns as soon as it adds a lost ball.
        if (const std::string_view words = announcement(heard.cues.events[i].kind);
            !words.empty()) {
            heard.words = words;
        }
    }
    return heard;
}

std::optional<std::string_view> AudioCues::keyPressed(const Form& form, int16_t keyCode,
                                                      int16_t shift) {
    constexpr int16_t kControlOrAlt = shiftBits(false, true, true);
    // Form1 keeps Interval at 0 except during a game.
    if (keyCode != kToggleCuesKey || (shift & kControlOrAlt) != 0 || form.Timer1.Interval != 0) {
        return std::nullopt;
    }
    on_ = !on_;
    model_.reset();  // the next handler's form starts a new pair
    return on_ ? kCuesOnWords : kCuesOffWords;
}

}  // namespace playfield::cues
