// SPDX-License-Identifier: MIT
// Between the beeper and the beep module (beep_module.cpp). The module holds the audio code
// and with it the sound server's library, so that the game loads them only when the beeper
// opens the output, after the first frame. Both come from the same sources; the entry point's
// name carries the version of this interface, so that a module made for another one is not
// used.
#pragma once

namespace playfield::qt {

// A stream to the sound server playing silence, with the beep's tone ready in it. It connects
// and plays on a thread of its own: none of its calls waits for the server.
class ToneOutput {
public:
    enum class Status {
        Opening,  // connecting to the server: nothing plays yet
        Open,     // playing, or suspended; a moment when the process was late to fill the
                  // buffer leaves it open
        Lost,     // refused, or gone with the server: it plays nothing more
    };

    virtual ~ToneOutput() = default;

    // Plays the tone from its first sample, replacing any rest of it still to play.
    virtual void restart() = 0;
    // A suspended output reads nothing and costs nothing until resumed; either may be asked
    // for while it is opening.
    virtual void suspend() = 0;
    virtual void resume() = 0;
    virtual bool isSuspended() const = 0;
    virtual Status status() const = 0;
};

// The module's one entry point: starts opening a stream on the default sound server; the
// caller owns the output. Called on the GUI thread, with a QGuiApplication.
using OpenToneOutput = ToneOutput* (*)();
inline constexpr char kOpenToneOutputName[] = "zovi_open_tone_output_2";

}  // namespace playfield::qt
