// SPDX-License-Identifier: MIT
// The beep's sound, in the beep module (beep_module.cpp): a short tone as the stream plays
// it.
#pragma once

#include <cstdint>
#include <vector>

namespace playfield::qt {

// The stream's samples: signed 16-bit, one channel, in the machine's byte order.
using Sample = int16_t;

// The tone at `sampleRate` samples a second: a sine faded in and out.
std::vector<Sample> toneSamples(int sampleRate);

}  // namespace playfield::qt
