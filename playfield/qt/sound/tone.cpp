// SPDX-License-Identifier: MIT
#include "playfield/qt/sound/tone.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <utility>

#include "playfield/tone.h"

namespace playfield::qt {

namespace {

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
        const double envelope = edge >= 1.0 ? 1.0 : 0.5 - 0.5 * std::cos(std::numbers::pi * edge);
        const double phase = 2.0 * std::numbers::pi * kToneHz * i / sampleRate;
        out.push_back(
            static_cast<Sample>(std::lround(32767.0 * kLoudness * envelope * std::sin(phase))));
    }
    return out;
}

ToneSource::ToneSource(std::vector<Sample> tone)
    : tone_(std::move(tone)), position_(tone_.size()) {}

void ToneSource::read(Sample* samples, std::size_t count) {
    if (restart_.exchange(false, std::memory_order_acquire)) {
        position_ = 0;
    }
    const std::size_t fromTone = std::min(tone_.size() - position_, count);
    std::copy_n(tone_.begin() + static_cast<std::ptrdiff_t>(position_), fromTone, samples);
    position_ += fromTone;
    std::fill(samples + fromTone, samples + count, Sample{0});
}

}  // namespace playfield::qt
