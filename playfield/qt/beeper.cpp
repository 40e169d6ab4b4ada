// SPDX-License-Identifier: MIT
#include "playfield/qt/beeper.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <numbers>
#include <utility>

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
constexpr qint64 kBufferMicroseconds = 30000;
constexpr qint64 kSilenceChunk = 4096;  // bytes
// Long enough for the tone and the output's buffer to play out before a suspend.
constexpr int kSuspendDelayMs = 200;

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

Beeper::Beeper() {
    suspendLater_.setSingleShot(true);
    suspendLater_.setInterval(kSuspendDelayMs);
    suspendLater_.callOnTimeout([this] { suspend(); });
}

Beeper::~Beeper() {
    if (sink_) {
        sink_->stop();
    }
}

void Beeper::open() {
    if (opened_) {
        return;
    }
    opened_ = true;
    const QAudioDevice device = QMediaDevices::defaultAudioOutput();
    if (device.isNull()) {
        return;
    }
    const QAudioFormat format = device.preferredFormat();
    if (!format.isValid()) {
        return;
    }
    source_ =
        std::make_unique<ToneSource>(tone(format), format.sampleFormat() == QAudioFormat::UInt8);
    sink_ = std::make_unique<QAudioSink>(device, format);
    // A short buffer keeps the time from a bounce to its sound short.
    sink_->setBufferSize(format.bytesForDuration(kBufferMicroseconds));
    sink_->start(source_.get());
    if (sink_->error() != QAudio::NoError) {
        sink_.reset();
        source_.reset();
        return;
    }
    if (!gameRunning_) {
        suspend();
    }
}

void Beeper::setGameRunning(bool running) {
    gameRunning_ = running;
    if (running) {
        suspendLater_.stop();
        resume();
    } else if (state() == State::Playing && !suspendLater_.isActive()) {
        suspendLater_.start();
    }
}

void Beeper::suspend() {
    if (sink_ && !gameRunning_ && sink_->state() != QAudio::SuspendedState) {
        sink_->suspend();
    }
}

void Beeper::resume() {
    if (sink_ && sink_->state() == QAudio::SuspendedState) {
        sink_->resume();
    }
}

Beeper::State Beeper::state() const {
    if (!opened_) {
        return State::NotOpen;
    }
    if (!sink_ || sink_->error() != QAudio::NoError) {
        return State::NoOutput;
    }
    return sink_->state() == QAudio::SuspendedState ? State::Suspended : State::Playing;
}

bool Beeper::hasAudioOutput() const {
    return sink_ != nullptr;
}

// A beep with no game running (none comes from the game itself) plays too, and the output
// is suspended again after it.
void Beeper::beep() {
    switch (state()) {
        case State::NotOpen:
        case State::NoOutput:
            QApplication::beep();
            return;
        case State::Suspended:
            source_->restart();
            resume();
            setGameRunning(gameRunning_);
            return;
        case State::Playing:
            source_->restart();
            return;
    }
}

}  // namespace playfield::qt
