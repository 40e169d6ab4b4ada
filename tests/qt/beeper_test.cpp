// SPDX-License-Identifier: MIT
// The beep's tone: about 50 ms, faded in and out so it does not click, in the output's
// own sample format.
#include "playfield/qt/beeper.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

#include <QAudioFormat>

#include <gtest/gtest.h>

namespace {

using playfield::qt::Beeper;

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
    const QByteArray bytes = Beeper::tone(format);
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

}  // namespace
