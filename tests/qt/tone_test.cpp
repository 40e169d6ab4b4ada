// SPDX-License-Identifier: MIT
// The beep's tone: about 50 ms, faded in and out so it does not click; and what the
// always-open stream reads: silence, the whole tone after a beep, and the tone from its start
// again when a beep comes while one still plays.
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

std::vector<Sample> read(playfield::qt::ToneSource& source, std::size_t count) {
    std::vector<Sample> samples(count, Sample{-1});
    source.read(samples.data(), count);
    return samples;
}

std::vector<Sample> silence(std::size_t count) {
    return std::vector<Sample>(count, Sample{0});
}

std::vector<Sample> operator+(std::vector<Sample> a, const std::vector<Sample>& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

TEST(ToneSourceTest, PlaysTheToneOncePerBeepAndANewBeepRestartsIt) {
    const std::vector<Sample> tone{1, 2, 3, 4, 5, 6};
    playfield::qt::ToneSource source(tone);
    EXPECT_EQ(read(source, 4), silence(4));

    source.restart();
    EXPECT_EQ(read(source, 4), std::vector<Sample>(tone.begin(), tone.begin() + 4));
    source.restart();  // replaces the rest of the tone, nothing queues
    EXPECT_EQ(read(source, 8), tone + silence(2));
    EXPECT_EQ(read(source, 3), silence(3));
    source.restart();
    source.restart();  // two beeps before a read play one tone
    EXPECT_EQ(read(source, 8), tone + silence(2));
}

}  // namespace
