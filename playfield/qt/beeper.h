// SPDX-License-Identifier: MIT
// The beep: a short tone on the default audio output. The output is opened once, after the
// window's first frame, and plays silence between beeps while a game runs, so a beep only
// rewinds the tone and never waits on the audio system; a new beep cuts off one still
// playing. While no game runs the output is suspended, so an idle game costs nothing. With
// no audio output, or before it is open, the system's beep stands in.
//
// The audio code is a module of its own (tone_output.h), loaded when the output is opened:
// the audio libraries cost nothing before the first frame. Where the module cannot be
// loaded, the system's beep stands in too.
#pragma once

#include <functional>
#include <memory>

#include <QString>
#include <QTimer>

#include "playfield/qt/tone_output.h"

namespace playfield::qt {

class Beeper {
public:
    enum class State {
        NotOpen,    // open() not called yet: the system's beep stands in
        NoOutput,   // no module or no usable audio output: the system's beep stands in
        Suspended,  // open, and silent at no cost
        Playing,    // open and reading the tone or silence
    };

    // Opens nothing: looking up the audio output can take milliseconds.
    Beeper();
    // With the module at `modulePath` and `systemBeep` standing in for the system's beep.
    Beeper(QString modulePath, std::function<void()> systemBeep);
    ~Beeper();
    Beeper(const Beeper&) = delete;
    Beeper& operator=(const Beeper&) = delete;

    // Where the game's module is: as installed, from the prefix above the executable's own
    // folder. Needs a QCoreApplication.
    static QString defaultModulePath();

    // Loads the module and opens the default audio output; only the first call does anything.
    void open();

    // Whether a game runs. The output plays at once when one starts; when none runs it is
    // suspended, after a moment, so that a beep of the last tick is still heard whole.
    void setGameRunning(bool running);

    // Starts the tone and returns at once.
    void beep();

    State state() const;
    // Whether beeps go to an audio output rather than to the system's beep.
    bool hasAudioOutput() const;

private:
    void suspend();
    void resume();

    QString modulePath_;  // empty: the default
    std::function<void()> systemBeep_;
    bool opened_ = false;
    bool gameRunning_ = false;
    std::unique_ptr<ToneOutput> output_;
    QTimer suspendLater_;
};

}  // namespace playfield::qt
