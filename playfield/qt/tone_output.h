// SPDX-License-Identifier: MIT
// Between the beeper and the beep module (beep_module.cpp). The module holds the audio code
// and with it Qt Multimedia and the audio libraries behind it, so that the game loads them
// only when the beeper opens the output, after the first frame. Both come from the same
// sources; the entry point's name carries the version of this interface, so that a module
// made for another one is not used.
#pragma once

namespace playfield::qt {

// The default audio output, open and playing silence, with the beep's tone ready in it.
class ToneOutput {
public:
    virtual ~ToneOutput() = default;

    // Plays the tone from its first sample, replacing any rest of it still to play.
    virtual void restart() = 0;
    // A suspended output reads nothing and costs nothing until resumed.
    virtual void suspend() = 0;
    virtual void resume() = 0;
    virtual bool isSuspended() const = 0;
    // Whether the output has failed since it was opened: it plays nothing more.
    virtual bool hasFailed() const = 0;
};

// The module's one entry point: opens the default audio output, or returns nullptr where
// there is no usable one; the caller owns the output. Called on the GUI thread.
using OpenToneOutput = ToneOutput* (*)();
inline constexpr char kOpenToneOutputName[] = "zovi_open_tone_output_1";

}  // namespace playfield::qt
