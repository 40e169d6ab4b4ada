// SPDX-License-Identifier: MIT
// The beep's tone: about 50 ms, faded in and out so it does not click.
#include "playfield/qt/sound/tone.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <vector>

#include <gtest/gtest.h>

namespace {

using playfield::qt::Sample;

class ToneTest : public ::testing::TestWithParam<int> {};

TEST_P(ToneTest, IsAShortFadedTone) {
    const int rate = GetParam();
    const std::vector<Sample> tone = playfield::qt::toneSamples(rate);
    std::vector<double> samples;
    samples.reserve(tone.size());
    for (const Sample s : tone) {
        samples.push_back(s / 32768.0);
    }
    const double seconds = static_cast<double>(samples.size()) / rate;
    EXPECT_GE(seconds, 0.03);
    EXPECT_LE(seconds, 0.08);

    double peak = 0;
    for (const double s : samples) {
        peak = std::max(peak, std::abs(s));
    }
    EXPECT_GT(peak, 0.1);
    EXPECT_LE(peak, 1.0);
    // Both ends start from silence: no step that would click.
    const double quiet = 0.02;
    EXPECT_LT(std::abs(samples.front()), quiet);
    EXPECT_LT(std::abs(samples.back()), quiet);
    EXPECT_LT(std::abs(samples[10]), peak / 4);

    // A few hundred to a thousand Hz: count the sign changes.
    int crossings = 0;
    for (std::size_t i = 1; i < samples.size(); ++i) {
        crossings += (samples[i - 1] < 0) != (samples[i] < 0) ? 1 : 0;
    }
    const double hz = crossings / 2.0 / seconds;
    EXPECT_GE(hz, 300);
    EXPECT_LE(hz, 1000);
}

INSTANTIATE_TEST_SUITE_P(SampleRates, ToneTest, ::testing::Values(44100, 48000));

}  // namespace
