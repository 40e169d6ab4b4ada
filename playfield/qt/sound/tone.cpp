// SPDX-License-Identifier: MIT
#include "playfield/qt/sound/tone.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "playfield/tone.h"

namespace playfield::qt {

namespace {

// Builds the beep's samples from the settings in kBeepTone for whatever rate is asked: a sine,
// scaled by the loudness and by an envelope that is symmetric about the middle.
constexpr double kToneHz = kBeepTone.hz;
constexpr double kToneSeconds = kBeepTone.seconds;
constexpr double kFadeSeconds = kBeepTone.fadeSeconds;
constexpr double kLoudness = kBeepTone.loudness;

}  // namespace

std::vector<Sample> toneSamples(int sampleRate) {
    const int frames = static_cast<int>(std::lround(kToneSeconds * sampleRate));
    const double fadeFrames = kFadeSeconds * sampleRate;
    std::vector<Sample> out;
    out.reserve(static_cast<std::size_t>(frames));
    for (int i = 0; i < frames; ++i) {
        // A raised-cosine ramp at each end.
        const double edge = std::min(i, frames - 1 - i) / fadeFrames;
        // Edge 0 gives 0, edge 0.5 gives 0.5, and 1 or more gives full level.
        const double envelope = edge >= 1.0 ? 1.0 : 0.5 - 0.5 * std::cos(std::numbers::pi * edge);
        const double phase = 2.0 * std::numbers::pi * kToneHz * i / sampleRate;
        // Fits 16 bits as long as kLoudness is between 0 and 1.
        out.push_back(
            static_cast<Sample>(std::lround(32767.0 * kLoudness * envelope * std::sin(phase))));
    }
    return out;
}

}  // namespace playfield::qt
