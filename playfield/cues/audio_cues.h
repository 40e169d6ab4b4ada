// SPDX-License-Identifier: MIT
// The audio-cue mode as every runtime keeps it: on or off (the command line's choice, then a
// key between games), and after each handler what the runtime renders: the cues and the guide
// tone (cue_model.h), and the words a screen reader hears ahead of the labels. The key is C
// (for cues), which the game does not use: between games a button has the keyboard and takes
// only Tab, Enter and Space, so C reaches no handler of the game; during a game every key goes
// to the game, C as any other.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

#include "playfield/cues/cue_model.h"
#include "playfield/form.h"

namespace playfield::cues {

inline constexpr int16_t kToggleCuesKey = 67;  // the virtual key code of C

inline constexpr std::string_view kCuesOnWords = "Audio cues on";
inline constexpr std::string_view kCuesOffWords = "Audio cues off";

class AudioCues {
public:
    explicit AudioCues(bool on = false) : on_(on) {}

    bool on() const { return on_; }

    struct Heard {
        Cues cues;               // none while the mode is off
        std::string_view words;  // a lost ball's who, in this mode; else empty
    };
    // The form as a handler that ran left it.
    Heard afterHandler(const Form& form);

    // A key pressed (not a key's auto-repeat) that the game does not get. When it turns the
    // mode on or off (C, with Shift or without but with neither Control nor Alt, while no game
    // runs), the words that say which; else nothing.
    std::optional<std::string_view> keyPressed(const Form& form, int16_t keyCode, int16_t shift);

private:
    bool on_;
    CueModel model_;
};

}  // namespace playfield::cues
