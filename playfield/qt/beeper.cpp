// SPDX-License-Identifier: MIT
#include "playfield/qt/beeper.h"

#include <cstdio>
#include <utility>

#include <QApplication>
#include <QDir>
#include <QLibrary>

namespace playfield::qt {

namespace {

// Long enough for the tone and the output's buffer to play out before a suspend.
constexpr int kSuspendDelayMs = 200;

// The module stays loaded for the rest of the program, as long as the output it made.
std::unique_ptr<ToneOutput> openFromModule(const QString& path) {
    QLibrary module(path);
    const auto open = reinterpret_cast<OpenToneOutput>(module.resolve(kOpenToneOutputName));
    if (open == nullptr) {
        std::fprintf(stderr, "zovi: no sound module: %s; the system's beep stands in\n",
                     qPrintable(module.errorString()));
        return nullptr;
    }
    std::unique_ptr<ToneOutput> output(open());
    if (!output) {
        std::fputs("zovi: no audio output; the beep falls back to the desktop bell\n", stderr);
    }
    return output;
}

}  // namespace

Beeper::Beeper() : Beeper(QString(), &QApplication::beep) {}

Beeper::Beeper(QString modulePath, std::function<void()> systemBeep)
    : modulePath_(std::move(modulePath)), systemBeep_(std::move(systemBeep)) {
    suspendLater_.setSingleShot(true);
    suspendLater_.setInterval(kSuspendDelayMs);
    suspendLater_.callOnTimeout([this] { suspend(); });
}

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
    output_ = openFromModule(modulePath_.isEmpty() ? defaultModulePath() : modulePath_);
    if (output_ && !gameRunning_) {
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
    if (output_ && !gameRunning_) {
        output_->suspend();
    }
}

void Beeper::resume() {
    if (output_) {
        output_->resume();
    }
}

Beeper::State Beeper::state() const {
    if (!opened_) {
        return State::NotOpen;
    }
    if (!output_ || output_->hasFailed()) {
        return State::NoOutput;
    }
    return output_->isSuspended() ? State::Suspended : State::Playing;
}

bool Beeper::hasAudioOutput() const {
    return output_ != nullptr;
}

// A beep with no game running (none comes from the game itself) plays too, and the output
// is suspended again after it.
void Beeper::beep() {
    switch (state()) {
        case State::NotOpen:
        case State::NoOutput:
            systemBeep_();
            return;
        case State::Suspended:
            output_->restart();
            resume();
            setGameRunning(gameRunning_);
            return;
        case State::Playing:
            output_->restart();
            return;
    }
}

}  // namespace playfield::qt
