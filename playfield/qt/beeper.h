// SPDX-License-Identifier: MIT
// The beep: a short tone on the default audio output. The output is opened once at start
// and plays silence between beeps, so a beep only rewinds the tone and never waits on the
// audio system; a new beep cuts off one still playing. With no audio output the system's
// beep stands in.
#pragma once

#include <memory>

#include <QAudioFormat>
#include <QByteArray>
#include <QIODevice>

class QAudioSink;

namespace playfield::qt {

// What the audio output reads: the tone once after each start(), silence otherwise.
class ToneSource final : public QIODevice {
public:
    // `unsignedSamples`: silence is the middle value 128 (8-bit samples), not 0.
    ToneSource(QByteArray tone, bool unsignedSamples);

    // Plays the tone from its first sample, replacing any rest of it still to play.
    void restart() { position_ = 0; }

    bool isSequential() const override { return true; }
    qint64 bytesAvailable() const override;

protected:
    qint64 readData(char* data, qint64 maxSize) override;
    qint64 writeData(const char* data, qint64 maxSize) override;

private:
    QByteArray tone_;
    qint64 position_;  // in tone_; at its end, silence
    char silentByte_;
};

class Beeper {
public:
    Beeper();
    ~Beeper();
    Beeper(const Beeper&) = delete;
    Beeper& operator=(const Beeper&) = delete;

    // Starts the tone and returns at once.
    void beep();

    // Whether beeps go to an audio output rather than to the system's beep.
    bool hasAudioOutput() const;

    // The tone's samples in `format`: a sine faded in and out, the same in every channel.
    static QByteArray tone(const QAudioFormat& format);

private:
    std::unique_ptr<ToneSource> source_;
    std::unique_ptr<QAudioSink> sink_;
};

}  // namespace playfield::qt
