// SPDX-License-Identifier: MIT
#include "playfield/qt/qt_runtime.h"

#include <cmath>

#include <QMessageBox>
#include <QRandomGenerator>
#include <QScreen>

#include "playfield/layout.h"
#include "playfield/qt/desktop/frame_extents.h"
#include "playfield/qt/desktop/window_gone.h"
#include "playfield/qt/desktop/window_place.h"
#include "playfield/qt/desktop/window_state_guard.h"
#include "playfield/qt/field_window.h"
#include "playfield/qt/program.h"
#include "playfield/qt/qt_text.h"
#include "playfield/qt/scale_transform.h"
#include "playfield/qt/sound/beeper.h"
#include "playfield/qt/tick_timer.h"
#include "playfield/random_value.h"

namespace playfield::qt {

QtRuntime::QtRuntime()
    : timer_(std::make_unique<TickTimer>([this] { tick(); })),
      beeper_(std::make_unique<Beeper>()),
      reporter_([this](const std::string& text) {
          QMessageBox::critical(window_.get(), titleText(), toQString(text));
      }) {}

QtRuntime::~QtRuntime() = default;

void QtRuntime::attach(Form& form) {
    form_ = &form;
    dispatcher_.attach(form);
    window_ = std::make_unique<FieldWindow>(form);
    // The window manager is asked for its frame as soon as the native window exists. It
    // answers while the window first measures its text, which loads the fonts, and Form_Load
    // reads the answer. With its platform window created, the window's outer size includes
    // any frame the platform knows of before the window is first shown.
    window_->winId();
    frameRequest_ = std::make_unique<FrameExtentsRequest>(*window_);
    window_->syncWithObjects();
    // However a click came, the dispatcher delivers it only to a shown button.
    connect(&window_->playButton(), &QPushButton::clicked, this,
            [this] { afterEvent(dispatcher_.clickPlay()); });
    connect(&window_->exitButton(), &QPushButton::clicked, this,
            [this] { afterEvent(dispatcher_.clickExit()); });
    connect(window_.get(), &FieldWindow::keyDown, this, [this](int16_t keyCode, int16_t shift) {
        afterEvent(dispatcher_.keyDown(keyCode, shift));
    });
    connect(window_.get(), &FieldWindow::keyUp, this, [this](int16_t keyCode, int16_t shift) {
        afterEvent(dispatcher_.keyUp(keyCode, shift));
    });
    connect(window_.get(), &FieldWindow::keyOnButton, this,
            [this](int16_t keyCode, int16_t shift) { keyOnButton(keyCode, shift); });
    // Loading the audio code and looking up the audio output take milliseconds, so they wait
    // until the first frame is on the screen. A beep needs a tick, which needs Play: that
    // comes later, and opens the output itself should no frame have been painted.
    connect(
        window_.get(), &FieldWindow::firstFramePainted, this, [this] { openAudio(); },
        Qt::QueuedConnection);
    connect(window_.get(), &FieldWindow::closeRequested, this, [this] {
        if (!hasEnded()) {
            end();
        }
    });
}

bool QtRuntime::start() {
    new WindowStateGuard(*window_);  // owned by the window
    connect(new WindowGoneWatch(*window_), &WindowGoneWatch::windowGone, this, [this] {
        if (!hasEnded()) {
            end();  // as for a closed window
        }
    });
    afterEvent(dispatcher_.load());
    if (hasEnded()) {
        return false;
    }
    window_->show();
    frameRequest_.reset();
    return true;
}

void QtRuntime::afterEvent(Dispatcher::Delivery delivery) {
    if (delivery == Dispatcher::Delivery::RaisedError) {
        fail(*dispatcher_.error());
        return;
    }
    if (delivery == Dispatcher::Delivery::Dropped || hasEnded()) {
        return;
    }
    // The view pulls: the widgets, the timer and the sound follow the objects as the handler
    // left them. In their mode, who lost a ball is said ahead of the ball's number.
    const cues::AudioCues::Heard heard = audioCues_.afterHandler(*form_);
    window_->say(heard.words);
    window_->syncWithObjects();
    timer_->setInterval(form_->Timer1.Interval);
    const bool running = form_->Timer1.Interval != 0;
    if (running) {
        openAudio();
    }
    beeper_->setGameRunning(running);
    if (audioCues_.on()) {
        beeper_->cues(heard.cues);
    }
}

void QtRuntime::setAudioCues(bool on) {
    audioCues_ = cues::AudioCues(on);
    beeper_->setSound(on ? Beeper::Sound::Cues : Beeper::Sound::Beep);
}

void QtRuntime::keyOnButton(int16_t keyCode, int16_t shift) {
    if (hasEnded() || form_ == nullptr) {
        return;
    }
    const std::optional<std::string_view> words = audioCues_.keyPressed(*form_, keyCode, shift);
    if (!words) {
        return;
    }
    beeper_->setSound(audioCues_.on() ? Beeper::Sound::Cues : Beeper::Sound::Beep);
    window_->say(*words);
    window_->syncWithObjects();
}

void QtRuntime::openAudio() {
    if (audioState() == Beeper::State::NotOpen) {
        beeper_->open();
    }
}

void QtRuntime::tick() {
    const Dispatcher::Delivery delivery = dispatcher_.tick();
    afterEvent(delivery);
    if (delivery == Dispatcher::Delivery::Handled && !hasEnded()) {
        emit ticked();
    }
}

void QtRuntime::fail(const std::string& text) {
    timer_->setInterval(0);
    exitStatus_ = kExitFailed;  // nothing more is delivered, also while the report is on screen
    writeMessage("run-time error: " + text);
    // Behind the report the field shows the objects as the failing handler left them.
    window_->syncWithObjects();
    window_->repaint();
    if (reporter_) {
        reporter_(text);
    }
    finish(kExitFailed);
}

void QtRuntime::end() {
    finish(kExitPlayed);
}

void QtRuntime::finish(int status) {
    dispatcher_.end();
    timer_->setInterval(0);
    beeper_->setGameRunning(false);
    beeper_->cues({});  // the guide tone, in its mode, stops with the game
    exitStatus_ = status;
    emit finished(status);
}

double QtRuntime::tickPeriodMs() const {
    return timer_->isRunning() ? timer_->periodMs() : 0;
}

bool QtRuntime::hasAudioOutput() const {
    return beeper_->hasAudioOutput();
}

// ---- Services ---------------------------------------------------------------------------

float QtRuntime::screenWidth() const {
    return pixelsToTwips(window_->screen()->geometry().width());
}

float QtRuntime::screenHeight() const {
    return pixelsToTwips(window_->screen()->geometry().height());
}

// The outer size, frame included. Before the window is first shown the frame is the one
// the window manager announced, else what the platform knows, else none: the client area.
QSize QtRuntime::outerSize() const {
    if (const std::optional<QMargins> frame = frameBeforeShow()) {
        return window_->size().grownBy(*frame);
    }
    return window_->frameGeometry().size();
}

std::optional<QMargins> QtRuntime::frameBeforeShow() const {
    return frameRequest_ ? frameRequest_->answer(kFrameExtentsTimeout) : std::nullopt;
}

float QtRuntime::windowWidth() const {
    return pixelsToTwips(outerSize().width());
}

float QtRuntime::windowHeight() const {
    return pixelsToTwips(outerSize().height());
}

// The place of a window is that of its outer top-left corner, on the window's screen; the
// desktop keeps that corner on the screen (window_place.h). Where the platform does not let
// a client place its window, this does nothing.
void QtRuntime::moveWindow(float left, int32_t top) {
    requestedPlace_ = {left, top};
    const QScreen& screen = *window_->screen();
    const QRect available = screen.availableGeometry();
    const QRect area =
        reachableArea(available, available.isEmpty() ? x11RootWindowSize(*window_) : std::nullopt);
    const QPoint outer = desktopPlace(left, top, screen.geometry().topLeft(), area);
    const std::optional<QMargins> frame = frameBeforeShow();
    if (!frame) {
        window_->move(outer);
        return;
    }
    // Before the first show the window manager places the client area where it is asked
    // to, so the client goes inside the announced frame. move() places the client at the
    // point plus whatever frame Qt itself already knows of; that part is taken off.
    const QPoint client = outer + QPoint(frame->left(), frame->top());
    const QPoint knownFrame = window_->geometry().topLeft() - window_->pos();
    window_->move(client - knownFrame);
}

void QtRuntime::beep() {
    emit beeped();
    beeper_->beep();
}

float QtRuntime::random() {
    return randomValue(QRandomGenerator::global()->bounded(kRandomSteps));
}

}  // namespace playfield::qt
