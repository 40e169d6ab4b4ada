// SPDX-License-Identifier: MIT
// The beep's sound, in the beep module (beep_module.cpp): a short tone as the stream plays
// it, and what the always-open stream reads, silence between beeps.
#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace playfield::qt {

// The stream's samples: signed 16-bit, one channel, in the machine's byte order.
using Sample = int16_t;

// The tone at `sampleRate` samples a second: a sine faded in and out.
std::vector<Sample> toneSamples(int sampleRate);

// What the stream reads: the tone once after each restart(), silence otherwise. The stream
// reads on its own thread while the game's thread restarts the tone: restart() only leaves a
// note for the next read, and never waits.
class ToneSource {
public:
    explicit ToneSource(std::vector<Sample> tone);

    // Plays the tone from its first sample, replacing any rest of it still to play.
    void restart() { restart_.store(true, std::memory_order_release); }

    // Fills `count` samples: the rest of the tone, then silence. One reader at a time.
    void read(Sample* samples, std::size_t count);

private:
    std::vector<Sample> tone_;
    std::size_t position_;  // in tone_, the reader's own; at its end, silence
    std::atomic<bool> restart_{false};
};

}  // namespace playfield::qt
