// SPDX-License-Identifier: MIT
// The cue sounds as the mixer renders them: panned by the equal-power law, none louder than
// the beep nor longer than its own length, not even where they meet, and the guide tone at the
// pitch and place it is given, fading in and out with the game.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "playfield/cues/cue_synth.h"
#include "playfield/tone.h"
#include "tests/table_rows.h"

namespace {

using playfield::cues::CueEvent;
using playfield::cues::CueKind;
using playfield::cues::CueMixer;
using playfield::cues::Guide;
using playfield::cues::kCueSounds;
using playfield::cues::kGuideFadeSeconds;
using zovi_test::kRowName;
using zovi_test::PrintTo;

constexpr int kRate = 48000;
// The beep's peak, as a sample.
const int kBeepPeak = static_cast<int>(std::lround(playfield::kBeepTone.loudness * 32767));

struct Stereo {
    std::vector<int16_t> left;
    std::vector<int16_t> right;
};

Stereo render(CueMixer& mixer, double seconds) {
    const auto frames = static_cast<std::size_t>(seconds * kRate);
    std::vector<int16_t> interleaved(2 * frames);
    mixer.render(interleaved.data(), frames);
    Stereo out;
    for (std::size_t i = 0; i < frames; ++i) {
        out.left.push_back(interleaved[2 * i]);
        out.right.push_back(interleaved[2 * i + 1]);
    }
    return out;
}

double rms(const std::vector<int16_t>& samples, std::size_t from = 0) {
    double sum = 0;
    for (std::size_t i = from; i < samples.size(); ++i) {
        sum += static_cast<double>(samples[i]) * samples[i];
    }
    return std::sqrt(sum / static_cast<double>(samples.size() - from));
}

int peak(const std::vector<int16_t>& samples) {
    int most = 0;
    for (int16_t s : samples) {
        most = std::max(most, std::abs(static_cast<int>(s)));
    }
    return most;
}

// Upward zero crossings a second, from `from` on.
double frequency(const std::vector<int16_t>& samples, std::size_t from) {
    int crossings = 0;
    for (std::size_t i = from + 1; i < samples.size(); ++i) {
        crossings += samples[i - 1] < 0 && samples[i] >= 0 ? 1 : 0;
    }
    return crossings * kRate / static_cast<double>(samples.size() - from);
}

struct PanCase {
    const char* name;
    CueKind kind;
    float pan;
    double leftOverRightDb;  // 20 log10 of cot((pan + 1) pi / 4), worked out by hand
};

class CuePan : public ::testing::TestWithParam<PanCase> {};

TEST_P(CuePan, ChannelsFollowTheEqualPowerLaw) {
    const PanCase& c = GetParam();
    CueMixer mixer(kRate);
    mixer.play({c.kind, c.pan});
    const Stereo out = render(mixer, 0.5);
    EXPECT_NEAR(20 * std::log10(rms(out.left) / rms(out.right)), c.leftOverRightDb, 0.1);
}

// The paddles stand at pans -0.88 and +0.88.
const PanCase kPanCases[] = {
    {"PlayerHitAtThePlayersPaddle", CueKind::PlayerHit, -0.880f, 20.49},
    {"ComputerHitAtTheComputersPaddle", CueKind::ComputerHit, 0.880f, -20.49},
    {"WallBounceHalfLeft", CueKind::WallBounce, -0.5f, 7.66},
    {"WallBounceInTheMiddle", CueKind::WallBounce, 0, 0},
};

INSTANTIATE_TEST_SUITE_P(CueMixer, CuePan, ::testing::ValuesIn(kPanCases), kRowName);

// Even panned hard to one side, where one channel takes all of it, no sound is louder than
// the beep, and each is silent after its length.
TEST(CueMixer, EachSoundIsNoLouderThanTheBeepAndEndsOnTime) {
    for (std::size_t k = 0; k < kCueSounds.size(); ++k) {
        for (float pan : {-1.0f, 1.0f}) {
            SCOPED_TRACE(std::string(kCueSounds[k].name) + " at " + std::to_string(pan));
            CueMixer mixer(kRate);
            mixer.play({static_cast<CueKind>(k), pan, 0.75f});
            const Stereo out = render(mixer, 0.6);
            const std::vector<int16_t>& loud = pan < 0 ? out.left : out.right;
            EXPECT_LE(peak(loud), kBeepPeak + 1);
            EXPECT_GT(peak(loud), kBeepPeak / 5) << "hardly heard";
            std::size_t last = 0;
            for (std::size_t i = 0; i < loud.size(); ++i) {
                last = loud[i] != 0 ? i : last;
            }
            const auto length = static_cast<double>(kCueSounds[k].length());
            EXPECT_NEAR(static_cast<double>(last) / kRate, length, 0.002);
            EXPECT_TRUE(mixer.silent());
        }
    }
}

// A wall bounce and a hit in one tick, over the guide: together they are no louder than one.
TEST(CueMixer, SoundsThatMeetStayWithinTheBeep) {
    CueMixer mixer(kRate);
    mixer.setGuide({true, -1, 440});
    render(mixer, 0.05);
    mixer.play({CueKind::WallBounce, -1});
    mixer.play({CueKind::PlayerHit, -1});
    mixer.play({CueKind::PaddleStop, -1});
    const Stereo out = render(mixer, 0.1);
    EXPECT_LE(peak(out.left), kBeepPeak + 1);
    EXPECT_GT(peak(out.left), kBeepPeak * 9 / 10) << "taken down too far";
}

TEST(CueMixer, TheGuideSoundsWhereItIsToldAndFades) {
    CueMixer mixer(kRate);
    EXPECT_EQ(peak(render(mixer, 0.05).left), 0) << "no guide yet";
    mixer.setGuide({true, -1, 440});
    Stereo out = render(mixer, 0.5);
    EXPECT_NEAR(frequency(out.left, kRate / 10), 440, 3);
    EXPECT_EQ(peak(out.right), 0) << "all on the left";
    EXPECT_GT(peak(out.left), 0);

    // A ball above the paddle, in the middle of the field: higher, and heard in both ears.
    mixer.setGuide({true, 0, 660});
    out = render(mixer, 0.5);
    EXPECT_NEAR(frequency(out.left, kRate / 10), 660, 3);
    EXPECT_NEAR(rms(out.left, kRate / 10), rms(out.right, kRate / 10), 1);

    mixer.setGuide({});
    EXPECT_FALSE(mixer.silent()) << "still fading";
    out = render(mixer, static_cast<double>(kGuideFadeSeconds) + 0.005);
    EXPECT_TRUE(mixer.silent());
    EXPECT_EQ(out.left.back(), 0);
    EXPECT_EQ(peak(render(mixer, 0.05).left), 0);
}

}  // namespace
