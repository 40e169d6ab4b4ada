// SPDX-License-Identifier: MIT
// The beep: a short tone on the default sound server. The output is opened once, after the
// window's first frame; it is ready to play at once while a game runs and plays nothing
// between beeps, and a new beep cuts off one still playing. While no game runs the output is
// suspended, so an idle game costs nothing; the output hears only of a game that starts or
// ends, not of every event. Before the output is open, and while there is none (no sound
// server, the stream refused or lost with the server), the system's beep stands in; the
// output is then opened again at a beep or at the start of a game, at most once a second, so
// the sound comes back by itself when the server does. A server that has stopped answering,
// though still connected, gets no beeps either until it answers again. One line on standard
// error says when the beep goes to the system's, and one when the tone is back.
//
// In the audio-cue mode the output is the cues' stereo stream instead, which plays the cues
// and the guide tone of each handler while a game runs; the cues stand for the beep, and where
// the output is not there the system's beep stands in for it as in the default mode, with the
// same tries, the same timeout and lines of their own.
//
// The audio code is a module of its own (tone_output.h), loaded when the output is first
// opened: the audio libraries cost nothing before the first frame. Where the module cannot be
// loaded, the system's beep stands in for good.
#pragma once

#include <chrono>
#include <functional>
#include <memory>
#include <optional>

#include <QString>

#include "playfield/cues/cue_model.h"
#include "playfield/qt/sound/tone_output.h"

namespace playfield::qt {

class Beeper {
public:
    enum class State {
        NotOpen,     // open() not called yet: the system's beep stands in
        Opening,     // connecting to the sound server: the system's beep stands in
        NoOutput,    // no module, no sound server, or the stream lost: the system's beep
        Unanswered,  // open, but the server has stopped answering: the system's beep stands in
        Suspended,   // open, and silent at no cost
        Playing,     // open, and ready to play the tone at once
    };

    // What the output plays: the beep's tone (one channel), or the audio cues (stereo).
    enum class Sound { Beep, Cues };

    // A new output of that sound, opening; nullptr where none can ever be made (no usable
    // module).
    using Opener = std::function<std::unique_ptr<ToneOutput>(Sound)>;
    using Clock = std::function<std::chrono::steady_clock::time_point()>;

    // After a failed or lost output, the next one is opened no sooner than this after the
    // last try: a server that is away costs a try a second, and only while beeps come.
    static constexpr std::chrono::milliseconds kRetryDelay{1000};
    // A request the server has left unanswered this long, while the beeper was told of the
    // game's events, means it has stopped (frozen, or its machine too busy to play anything in
    // time): beeps go to the system's until it answers.
    static constexpr std::chrono::milliseconds kAnswerTimeout{500};
    // Events come this close together in a game; a longer gap between two is the game's own
    // (its process stopped, or no game running), in which the server may well have answered
    // unread, and does not count towards the timeout.
    static constexpr std::chrono::milliseconds kEventGap{100};

    // Opens nothing: loading the module and starting a stream take milliseconds.
    Beeper();
    // With the module at `modulePath` and `systemBeep` standing in for the system's beep.
    Beeper(QString modulePath, std::function<void()> systemBeep);
    // With the outputs `open` makes and the time `now` tells.
    Beeper(Opener open, std::function<void()> systemBeep, Clock now);
    ~Beeper();
    Beeper(const Beeper&) = delete;
    Beeper& operator=(const Beeper&) = delete;

    // Where the game's module is: as installed, from the prefix above the executable's own
    // folder. Needs a QCoreApplication.
    static QString defaultModulePath();

    // Opens the output; only the first call does anything.
    void open();

    // Whether a game runs; the runtime says so after every event. The output is told only
    // when that changes: it plays at once when a game starts, and is suspended when none runs,
    // once a beep of the last tick has played whole.
    void setGameRunning(bool running);

    // Starts the tone and returns at once. With the audio cues, only rings the system's beep
    // where the cues have no output.
    void beep();

    // The beep or the audio cues, from now on: the output playing the other sound is closed
    // and one of this sound opened at once, where the output was open.
    void setSound(Sound sound);
    Sound sound() const { return sound_; }
    // With the audio cues, a handler's cues and the guide tone as it left them.
    void cues(const cues::Cues& cues);

    State state() const;
    // Whether beeps go to an audio output rather than to the system's beep.
    bool hasAudioOutput() const;

private:
    // Drops a lost output, opens a new one when `mayRetry` and the delay has passed, and
    // says on standard error when the beep leaves its output or comes back to it.
    void refreshOutput(bool mayRetry);
    void openOutput();
    // Adds the time since the last look to how long the oldest request has waited.
    void lookAtAnswers();
    // Whether the open output has left a request unanswered for kAnswerTimeout.
    bool unanswered() const;

    Opener open_;
    std::function<void()> systemBeep_;
    Clock now_;
    Sound sound_ = Sound::Beep;
    bool opened_ = false;
    bool gameRunning_ = false;
    bool noModule_ = false;  // the opener made nothing: no more tries
    bool toldGone_ = false;  // the line that the system's beep stands in is written
    std::unique_ptr<ToneOutput> output_;
    std::chrono::steady_clock::time_point lastTry_;
    // The oldest request waiting as last looked at, and how long it has been seen waiting.
    std::optional<std::chrono::steady_clock::time_point> waitedFor_;
    std::chrono::steady_clock::duration seenWaiting_{};
    std::chrono::steady_clock::time_point lastLook_;
};

}  // namespace playfield::qt
