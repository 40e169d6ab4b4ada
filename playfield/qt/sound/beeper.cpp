// SPDX-License-Identifier: MIT
#include "playfield/qt/sound/beeper.h"

#include <string>
#include <utility>

#include <QApplication>
#include <QDir>
#include <QLibrary>

#include "playfield/qt/program.h"

namespace playfield::qt {

namespace {

using Status = ToneOutput::Status;

using Sound = Beeper::Sound;

// What the program says when the sound leaves its audio output, and when it is back.
std::string_view fallback(Sound sound) {
    return sound == Sound::Beep
               ? "the beep falls back to the desktop bell"
               : "the audio cues are silent and the beep falls back to the desktop bell";
}

std::string_view back(Sound sound) {
    return sound == Sound::Beep ? "the audio output is back; the beep plays on it again"
                                : "the audio output is back; the audio cues play on it again";
}

// Outputs from the module at `path` (the default one where empty), loaded at the first
// output. The module stays loaded for the rest of the program, as long as the outputs it made.
Beeper::Opener moduleOpener(QString path) {
    return [path = std::move(path), openTone = OpenToneOutput{nullptr},
            openCues = OpenToneOutput{nullptr},
            loaded = false](Sound sound) mutable -> std::unique_ptr<ToneOutput> {
        if (!loaded) {
            loaded = true;
            QLibrary module(path.isEmpty() ? Beeper::defaultModulePath() : path);
            openTone = reinterpret_cast<OpenToneOutput>(module.resolve(kOpenToneOutputName));
            openCues = reinterpret_cast<OpenToneOutput>(module.resolve(kOpenCueOutputName));
            if (openTone == nullptr || openCues == nullptr) {
                openTone = openCues = nullptr;
                writeMessage(
                    "no sound module: " + module.errorString().toLocal8Bit().toStdString() + "; " +
                    std::string(fallback(sound)));
            }
        }
        const OpenToneOutput open = sound == Sound::Beep ? openTone : openCues;
        return std::unique_ptr<ToneOutput>(open != nullptr ? open() : nullptr);
    };
}

}  // namespace

Beeper::Beeper() : Beeper(QString(), &QApplication::beep) {}

Beeper::Beeper(QString modulePath, std::function<void()> systemBeep)
    : Beeper(moduleOpener(std::move(modulePath)), std::move(systemBeep),
             &std::chrono::steady_clock::now) {}

Beeper::Beeper(Opener open, std::function<void()> systemBeep, Clock now)
    : open_(std::move(open)), systemBeep_(std::move(systemBeep)), now_(std::move(now)) {}

Beeper::~Beeper() = default;

// The executable is in bin/ or games/ under the prefix, in the build tree one folder below
// the build folder, which holds the module in the same place.
QString Beeper::defaultModulePath() {
    return QDir::cleanPath(QCoreApplication::applicationDirPath() +
                           QStringLiteral("/../" ZOVI_BEEP_MODULE));
}

void Beeper::open() {
    if (opened_) {
        return;
    }
    opened_ = true;
    openOutput();
    refreshOutput(false);
}

void Beeper::openOutput() {
    lastTry_ = now_();
    output_ = open_(sound_);
    if (!output_) {
        noModule_ = true;
        return;
    }
    if (gameRunning_) {
        output_->resume();
    } else {
        output_->suspend();
    }
}

void Beeper::refreshOutput(bool mayRetry) {
    if (!opened_) {
        return;
    }
    if (output_ && output_->status() == Status::Lost) {
        output_.reset();
    }
    if (!output_ && !noModule_ && mayRetry && now_() - lastTry_ >= kRetryDelay) {
        openOutput();
    }
    if (noModule_) {
        return;  // the opener has said why
    }
    lookAtAnswers();
    const Status status = output_ ? output_->status() : Status::Lost;
    const bool silent = status == Status::Lost || unanswered();
    if (silent && !toldGone_) {
        toldGone_ = true;
        writeMessage("no audio output; " + std::string(fallback(sound_)));
    } else if (status == Status::Open && !silent && toldGone_) {
        toldGone_ = false;
        writeMessage(std::string(back(sound_)));
    }
}

void Beeper::lookAtAnswers() {
    const auto now = now_();
    const auto since =
        output_ && output_->status() == Status::Open ? output_->waitingSince() : std::nullopt;
    if (!since) {
        seenWaiting_ = {};
    } else if (since != waitedFor_) {
        // A request that went out long before this look may have been answered unread.
        seenWaiting_ = now - *since <= kEventGap ? now - *since : decltype(seenWaiting_){};
    } else if (now - lastLook_ <= kEventGap) {
        seenWaiting_ += now - lastLook_;
    }
    waitedFor_ = since;
    lastLook_ = now;
}

bool Beeper::unanswered() const {
    return output_ && output_->status() == Status::Open && seenWaiting_ >= kAnswerTimeout;
}

void Beeper::setGameRunning(bool running) {
    if (running != gameRunning_) {
        gameRunning_ = running;
        if (output_) {
            running ? output_->resume() : output_->suspend();
        }
    }
    refreshOutput(running);
}

Beeper::State Beeper::state() const {
    if (!opened_) {
        return State::NotOpen;
    }
    if (!output_) {
        return State::NoOutput;
    }
    switch (output_->status()) {
        case Status::Opening:
            return State::Opening;
        case Status::Lost:
            return State::NoOutput;
        case Status::Open:
            break;
    }
    if (unanswered()) {
        return State::Unanswered;
    }
    return output_->isSuspended() ? State::Suspended : State::Playing;
}

bool Beeper::hasAudioOutput() const {
    const State now = state();
    return now == State::Suspended || now == State::Playing;
}

// A beep with no game running (none comes from the game itself) plays too, and the output
// is suspended again after it.
void Beeper::beep() {
    refreshOutput(true);
    if (!hasAudioOutput()) {
        systemBeep_();
    } else if (sound_ == Sound::Beep) {
        output_->restart();
    }  // with the cues, the cue of the tick stands for it
}

void Beeper::setSound(Sound sound) {
    if (sound == sound_) {
        return;
    }
    sound_ = sound;
    if (!opened_ || noModule_) {
        return;
    }
    output_.reset();
    openOutput();
    refreshOutput(false);
}

void Beeper::cues(const cues::Cues& cues) {
    if (sound_ != Sound::Cues || !hasAudioOutput()) {
        return;
    }
    for (std::size_t i = 0; i < cues.count; ++i) {
        output_->playCue(cues.events[i]);
    }
    output_->setGuide(cues.guide);
}

}  // namespace playfield::qt
