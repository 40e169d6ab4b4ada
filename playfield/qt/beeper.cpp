// SPDX-License-Identifier: MIT
#include "playfield/qt/beeper.h"

#include <cmath>
#include <cstdint>
#include <cstring>
#include <numbers>

#include <QApplication>
#include <QAudioDevice>
#include <QAudioSink>
#include <QMediaDevices>

namespace playfield::qt {

namespace {

constexpr double kToneHz = 880;
constexpr double kToneSeconds = 0.05;
constexpr double kFadeSeconds = 0.008;  // a fade this long in and out keeps it from clicking
constexpr double kLoudness = 0.3;       // of full scale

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

QByteArray Beeper::tone(const QAudioFormat& format) {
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

Beeper::Beeper() {
    const QAudioDevice device = QMediaDevices::defaultAudioOutput();
    if (device.isNull()) {
        return;
    }
    const QAudioFormat format = device.preferredFormat();
    if (!format.isValid()) {
        return;
    }
    samples_ = tone(format);
    buffer_.setData(samples_);
    sink_ = std::make_unique<QAudioSink>(device, format);
}

Beeper::~Beeper() {
    if (sink_) {
        sink_->stop();
    }
}

void Beeper::beep() {
    if (!sink_) {
        QApplication::beep();
        return;
    }
    // Restart from the first sample: the new beep replaces the old, nothing queues.
    sink_->stop();
    buffer_.close();
    buffer_.open(QIODevice::ReadOnly);
    sink_->start(&buffer_);
    if (sink_->error() == QAudio::OpenError || sink_->error() == QAudio::FatalError) {
        QApplication::beep();
    }
}

}  // namespace playfield::qt
