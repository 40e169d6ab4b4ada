// SPDX-License-Identifier: MIT
// The beep's tone: about 50 ms, faded in and out so it does not click, in the output's
// own sample format; and what the always-open output reads: silence, the whole tone after
// a beep, and the tone from its start again when a beep comes while one still plays.
#include "playfield/qt/tone.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include <QAudioFormat>

#include <gtest/gtest.h>

namespace {

std::vector<float> firstChannel(const QByteArray& bytes, const QAudioFormat& format) {
    std::vector<float> samples;
    for (qsizetype at = 0; at + format.bytesPerFrame() <= bytes.size();
         at += format.bytesPerFrame()) {
        samples.push_back(format.normalizedSampleValue(bytes.constData() + at));
    }
    return samples;
}

class ToneTest : public ::testing::TestWithParam<QAudioFormat::SampleFormat> {};

TEST_P(ToneTest, IsAShortFadedTone) {
    QAudioFormat format;
    format.setSampleRate(48000);
    format.setChannelCount(2);
    format.setSampleFormat(GetParam());
    const QByteArray bytes = playfield::qt::toneSamples(format);
    ASSERT_EQ(bytes.size() % format.bytesPerFrame(), 0);
    const std::vector<float> samples = firstChannel(bytes, format);
    const double seconds = static_cast<double>(samples.size()) / format.sampleRate();
    EXPECT_GE(seconds, 0.03);
    EXPECT_LE(seconds, 0.08);

    float peak = 0;
    for (float s : samples) {
        peak = std::max(peak, std::abs(s));
    }
    EXPECT_GT(peak, 0.1f);
    EXPECT_LE(peak, 1.0f);
    // Both ends start from silence: no step that would click.
    const float quiet = 0.02f;
    EXPECT_LT(std::abs(samples.front()), quiet);
    EXPECT_LT(std::abs(samples.back()), quiet);
    EXPECT_LT(std::abs(samples[10]), peak / 4);

    // A few hundred to a thousand Hz: count the sign changes of the first channel.
    int crossings = 0;
    for (std::size_t i = 1; i < samples.size(); ++i) {
        crossings += (samples[i - 1] < 0) != (samples[i] < 0) ? 1 : 0;
    }
    const double hz = crossings / 2.0 / seconds;
    EXPECT_GE(hz, 300);
    EXPECT_LE(hz, 1000);
}

INSTANTIATE_TEST_SUITE_P(SampleFormats, ToneTest,
                         ::testing::Values(QAudioFormat::UInt8, QAudioFormat::Int16,
                                           QAudioFormat::Int32, QAudioFormat::Float));

TEST(ToneSourceTest, PlaysTheToneOncePerBeepAndANewBeepRestartsIt) {
    const QByteArray tone("\x01\x02\x03\x04\x05\x06", 6);
    for (const bool unsignedSamples : {false, true}) {
        SCOPED_TRACE(unsignedSamples ? "UInt8" : "signed");
        const char silence = static_cast<char>(unsignedSamples ? 128 : 0);
        playfield::qt::ToneSource source(tone, unsignedSamples);
        EXPECT_GT(source.bytesAvailable(), 0);
        EXPECT_EQ(source.read(4), QByteArray(4, silence));

        source.restart();
        EXPECT_EQ(source.read(4), tone.left(4));
        source.restart();  // replaces the rest of the tone, nothing queues
        EXPECT_EQ(source.read(8), tone + QByteArray(2, silence));
        EXPECT_EQ(source.read(3), QByteArray(3, silence));
    }
}

}  // namespace
