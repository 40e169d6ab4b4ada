// SPDX-License-Identifier: MIT
// The beep's tone, for every runtime that plays it: a sine of one pitch, faded in and out
// with a raised-cosine ramp at each end so that it does not click.
#pragma once

namespace playfield {

struct Tone {
    double hz;           // the pitch
    double seconds;      // the whole length, fades included
    double fadeSeconds;  // each ramp, in and out
    double loudness;     // of full scale
};

inline constexpr Tone kBeepTone{.hz = 880, .seconds = 0.05, .fadeSeconds = 0.008, .loudness = 0.3};

}  // namespace playfield
