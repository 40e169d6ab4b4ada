// SPDX-License-Identifier: MIT
// The beep's sound, in the beep module (beep_module.cpp): a short tone in the audio output's
// own sample format, and what the always-open output reads, silence between beeps.
#pragma once

#include <QAudioFormat>
#include <QByteArray>
#include <QIODevice>

namespace playfield::qt {

// The tone's samples in `format`: a sine faded in and out, the same in every channel.
QByteArray toneSamples(const QAudioFormat& format);

// What the audio output reads: the tone once after each restart(), silence otherwise.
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

}  // namespace playfield::qt
