// SPDX-License-Identifier: MIT
// The beep module: the default audio output on Qt Multimedia, loaded by the beeper when it
// opens the output (beeper.h). A short buffer keeps the time from a bounce to its sound
// short; between beeps the output plays silence, so a beep only rewinds the tone.
#include <memory>
#include <string_view>
#include <type_traits>

#include <QAudioDevice>
#include <QAudioSink>
#include <QMediaDevices>

#include "playfield/qt/tone.h"
#include "playfield/qt/tone_output.h"

namespace playfield::qt {

namespace {

constexpr qint64 kBufferMicroseconds = 30000;

class AudioToneOutput final : public ToneOutput {
public:
    AudioToneOutput(const QAudioDevice& device, const QAudioFormat& format)
        : source_(toneSamples(format), format.sampleFormat() == QAudioFormat::UInt8),
          sink_(device, format) {
        sink_.setBufferSize(format.bytesForDuration(kBufferMicroseconds));
        sink_.start(&source_);
    }
    ~AudioToneOutput() override { sink_.stop(); }
    AudioToneOutput(const AudioToneOutput&) = delete;
    AudioToneOutput& operator=(const AudioToneOutput&) = delete;

    void restart() override { source_.restart(); }
    void suspend() override {
        if (!isSuspended()) {
            sink_.suspend();
        }
    }
    void resume() override {
        if (isSuspended()) {
            sink_.resume();
        }
    }
    bool isSuspended() const override { return sink_.state() == QAudio::SuspendedState; }
    bool hasFailed() const override { return sink_.error() != QAudio::NoError; }

private:
    ToneSource source_;  // before the sink, so that it outlives it
    QAudioSink sink_;
};

}  // namespace

}  // namespace playfield::qt

extern "C" Q_DECL_EXPORT playfield::qt::ToneOutput* zovi_open_tone_output_1() {
    using playfield::qt::AudioToneOutput;
    const QAudioDevice device = QMediaDevices::defaultAudioOutput();
    if (device.isNull()) {
        return nullptr;
    }
    const QAudioFormat format = device.preferredFormat();
    if (!format.isValid()) {
        return nullptr;
    }
    auto output = std::make_unique<AudioToneOutput>(device, format);
    return output->hasFailed() ? nullptr : output.release();
}

// The beeper looks the entry point up by this name, with this type.
static_assert(std::string_view(playfield::qt::kOpenToneOutputName) == "zovi_open_tone_output_1");
static_assert(std::is_same_v<decltype(&zovi_open_tone_output_1), playfield::qt::OpenToneOutput>);
