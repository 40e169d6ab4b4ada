// SPDX-License-Identifier: MIT
// The beep: a short tone on the default audio output, opened once at start. A new beep
// cuts off one still playing. With no audio output the system's beep stands in.
#pragma once

#include <memory>

#include <QAudioFormat>
#include <QBuffer>
#include <QByteArray>

class QAudioSink;

namespace playfield::qt {

class Beeper {
public:
    Beeper();
    ~Beeper();
    Beeper(const Beeper&) = delete;
    Beeper& operator=(const Beeper&) = delete;

    // Starts the tone and returns at once.
    void beep();

    // Whether beeps go to an audio output rather than to the system's beep.
    bool hasAudioOutput() const { return sink_ != nullptr; }

    // The tone's samples in `format`: a sine faded in and out, the same in every channel.
    static QByteArray tone(const QAudioFormat& format);

private:
    std::unique_ptr<QAudioSink> sink_;
    QByteArray samples_;
    QBuffer buffer_;
};

}  // namespace playfield::qt
