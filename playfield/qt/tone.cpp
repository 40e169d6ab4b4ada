// SPDX-License-Identifier: MIT
#include "playfield/qt/tone.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <numbers>
#include <utility>

namespace playfield::qt {

namespace {

constexpr double kToneHz = 880;
constexpr double kToneSeconds = 0.05;
constexpr double kFadeSeconds = 0.008;  // a fade this long in and out keeps it from clicking
constexpr double kLoudness = 0.3;       // of full scale
constexpr qint64 kSilenceChunk = 4096;  // bytes

// One sample in [-1, 1] as `format` stores it.
void appendSample(QByteArray& out, const QAudioFormat& format, double value) {
    char bytes[4];
    int size = 0;
    switch (format.sampleFormat()) {
        case QAudioFormat::UInt8: {
            const auto v = static_cast<uint8_t>(std::lround(128.0 + 127.0 * value));
            std::memcpy(bytes, &v, size = sizeof v);
            break;
        }
        case QAudioFormat::Int16: {
            const auto v = static_cast<int16_t>(std::lround(32767.0 * value));
            std::memcpy(bytes, &v, size = sizeof v);
            break;
        }
        case QAudioFormat::Int32: {
            const auto v = static_cast<int32_t>(std::lround(2147483647.0 * value));
            std::memcpy(bytes, &v, size = sizeof v);
            break;
        }
        case QAudioFormat::Float: {
            const auto v = static_cast<float>(value);
            std::memcpy(bytes, &v, size = sizeof v);
            break;
        }
        case QAudioFormat::Unknown:
        case QAudioFormat::NSampleFormats:
            return;
    }
    for (int channel = 0; channel < format.channelCount(); ++channel) {
        out.append(bytes, size);
    }
}

}  // namespace

QByteArray toneSamples(const QAudioFormat& format) {
    QByteArray out;
    const int rate = format.sampleRate();
    const int frames = static_cast<int>(std::lround(kToneSeconds * rate));
    const double fadeFrames = kFadeSeconds * rate;
    out.reserve(frames * format.bytesPerFrame());
    for (int i = 0; i < frames; ++i) {
        // A raised-cosine ramp at each end.
        const double edge = std::min(i, frames - 1 - i) / fadeFrames;
        const double envelope = edge >= 1.0 ? 1.0 : 0.5 - 0.5 * std::cos(std::numbers::pi * edge);
        const double phase = 2.0 * std::numbers::pi * kToneHz * i / rate;
        appendSample(out, format, kLoudness * envelope * std::sin(phase));
    }
    return out;
}

ToneSource::ToneSource(QByteArray tone, bool unsignedSamples)
    : tone_(std::move(tone)),
      position_(tone_.size()),
      silentByte_(static_cast<char>(unsignedSamples ? 128 : 0)) {
    // Unbuffered: a read ahead of the output would hold back the start of the next beep.
    open(QIODevice::ReadOnly | QIODevice::Unbuffered);
}

// The output may read at any time: there is always as much as it asks for.
qint64 ToneSource::bytesAvailable() const {
    return QIODevice::bytesAvailable() + std::max<qint64>(tone_.size(), kSilenceChunk);
}

qint64 ToneSource::readData(char* data, qint64 maxSize) {
    const qint64 fromTone = std::clamp<qint64>(tone_.size() - position_, 0, maxSize);
    std::memcpy(data, tone_.constData() + position_, static_cast<std::size_t>(fromTone));
    position_ += fromTone;
    std::memset(data + fromTone, silentByte_, static_cast<std::size_t>(maxSize - fromTone));
    return maxSize;
}

qint64 ToneSource::writeData(const char* /*data*/, qint64 /*maxSize*/) {
    return -1;
}

}  // namespace playfield::qt
