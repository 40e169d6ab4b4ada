// SPDX-License-Identifier: MIT
// Between the beeper and the beep module (beep_module.cpp). The module holds the audio code
// and with it the sound server's library, so that the game loads them only when the beeper
// opens the output, after the first frame. Both come from the same sources; the entry point's
// name carries the version of this interface, so that a module made for another one is not
// used.
#pragma once

#include <chrono>
#include <optional>

#include "playfield/cues/cue_model.h"

namespace playfield::qt {

// A stream to the sound server that plays the beep's tone when asked and nothing between
// tones; or, in the audio-cue mode, the cues and the guide tone in stereo. It connects and
// plays on a thread of its own: none of its calls waits for the server.
class ToneOutput {
public:
    enum class Status {
        Opening,  // connecting to the server: nothing plays yet
        Open,     // playing, or suspended; a stream left with nothing to play stays open
        Lost,     // refused, or gone with the server: it plays nothing more
    };
    using Clock = std::chrono::steady_clock;

    virtual ~ToneOutput() = default;

    // Plays the tone from its first sample at once, cutting off any rest of it still to play;
    // also while suspended, which it is again once the tone has played.
    virtual void restart() = 0;
    // The audio cues' stream (kOpenCueOutputName): a cue's sound from now, panned where it
    // happened, and the guide tone as it sounds from now on. The tone's stream plays no cue,
    // and the cues' no tone (the cues stand for it).
    virtual void playCue(const cues::CueEvent& event) = 0;
    virtual void setGuide(const cues::Guide& guide) = 0;
    // A suspended output costs the server nothing; a resumed one is ready to play at once.
    // Either may be asked for while it is opening; the server hears of a change only.
    virtual void suspend() = 0;
    virtual void resume() = 0;
    // Whether the server was last told to suspend the stream.
    virtual bool isSuspended() const = 0;
    virtual Status status() const = 0;
    // Since when the oldest request to the server has waited for its answer; empty when none
    // waits. A server that answers nothing for long has stopped, though still connected.
    virtual std::optional<Clock::time_point> waitingSince() const = 0;
};

// The module's entry points: each starts opening a stream on the default sound server, the
// beep's tone or the audio cues; the caller owns the output. Called on the GUI thread, with a
// QGuiApplication.
using OpenToneOutput = ToneOutput* (*)();
inline constexpr char kOpenToneOutputName[] = "zovi_open_tone_output_4";
inline constexpr char kOpenCueOutputName[] = "zovi_open_cue_output_1";

}  // namespace playfield::qt
