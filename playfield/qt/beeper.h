// SPDX-License-Identifier: MIT
// The beep: a short tone on the default audio output. The output is opened once, after the
// window's first frame, and plays silence between beeps while a game runs, so a beep only
// rewinds the tone and never waits on the audio system; a new beep cuts off one still
// playing. While no game runs the output is suspended, so an idle game costs nothing. With
// no audio output, or before it is open, the system's beep stands in.
#pragma once

#include <memory>

#include <QAudioFormat>
#include <QByteArray>
#include <QIODevice>
#include <QTimer>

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
    enum class State {
        NotOpen,    // open() not called yet: the system's beep stands in
        NoOutput,   // no usable audio output: the system's beep stands in
        Suspended,  // open, and silent at no cost
        Playing,    // open and reading the tone or silence
    };

    // Opens nothing: looking up the audio output can take milliseconds.
    Beeper();
    ~Beeper();
    Beeper(const Beeper&) = delete;
    Beeper& operator=(const Beeper&) = delete;

    // Opens the default audio output; only the first call does anything.
    void open();

    // Whether a game runs. The output plays at once when one starts; when none runs it is
    // suspended, after a moment, so that a beep of the last tick is still heard whole.
    void setGameRunning(bool running);

    // Starts the tone and returns at once.
    void beep();

    State state() const;
    // Whether beeps go to an audio output rather than to the system's beep.
    bool hasAudioOutput() const;

    // The tone's samples in `format`: a sine faded in and out, the same in every channel.
    static QByteArray tone(const QAudioFormat& format);

private:
    void suspend();
    void resume();

    bool opened_ = false;
    bool gameRunning_ = false;
    std::unique_ptr<ToneSource> source_;
    std::unique_ptr<QAudioSink> sink_;
    QTimer suspendLater_;
};

}  // namespace playfield::qt
