// SPDX-License-Identifier: MIT
#include "playfield/web/web_runtime.h"

#include <optional>
#include <string>

#include "playfield/key_codes.h"
#include "playfield/layout.h"
#include "playfield/random_value.h"

namespace playfield::web {

void WebRuntime::attach(Form& form) {
    form_ = &form;
    dispatcher_.attach(form);
    syncWithObjects();
}

bool WebRuntime::start() {
    afterEvent(dispatcher_.load());
    shown_ = !hasEnded();
    return shown_;
}

void WebRuntime::clickPlay() {
    afterEvent(dispatcher_.clickPlay());
}

void WebRuntime::clickExit() {
    afterEvent(dispatcher_.clickExit());
}

// The page calls these only while no shown button holds the keyboard, as on the desktop.
// A held key repeats its key-down, as the desktop delivers it: each repeat reaches the game.
void WebRuntime::keyDown(std::string_view key, bool keypad, int16_t shift) {
    const int16_t keyCode = virtualKeyCode(key, keypad);
    heldKeys_.pressed(keyCode, shift);
    afterEvent(dispatcher_.keyDown(keyCode, shift));
}

void WebRuntime::keyUp(std::string_view key, bool keypad, int16_t shift) {
    const int16_t keyCode = virtualKeyCode(key, keypad);
    heldKeys_.released(keyCode);
    afterEvent(dispatcher_.keyUp(keyCode, shift));
}

bool WebRuntime::keyOnButton(std::string_view key, bool keypad, int16_t shift) {
    if (hasEnded() || form_ == nullptr) {
        return false;
    }
    const std::optional<std::string_view> words =
        audioCues_.keyPressed(*form_, virtualKeyCode(key, keypad), shift);
    if (!words) {
        return false;
    }
    speech_.say(*words, shown_);
    if (const std::optional<std::string> text = speech_.announce()) {
        page_.announce(*text);
    }
    return true;
}

// The releases of the keys held now go elsewhere, and the paddle would run on with no key
// held: each comes up here instead.
void WebRuntime::releaseHeldKeys() {
    for (const HeldKeys::Key& held : heldKeys_.releaseAll()) {
        afterEvent(dispatcher_.keyUp(held.keyCode, held.shift));
    }
}

// As the desktop timer does: one tick per expiry, then the first deadline still ahead, so a
// stall (a busy machine, a hidden page whose timers the browser slows) brings no burst of
// the ticks it missed. A tick that changed the Interval has armed the timer anew.
void WebRuntime::timerExpired() {
    if (runningInterval_ == 0 || hasEnded()) {
        return;
    }
    const int32_t interval = runningInterval_;
    afterEvent(dispatcher_.tick());
    if (hasEnded() || runningInterval_ != interval) {
        return;
    }
    const double now = page_.nowMs();
    schedule_.advance(now);
    page_.armTimer(schedule_.delayMs(now));
}

void WebRuntime::afterEvent(Dispatcher::Delivery delivery) {
    if (delivery == Dispatcher::Delivery::Dropped) {
        return;
    }
    if (delivery == Dispatcher::Delivery::RaisedError) {
        // The field shows the objects as the failing handler left them, behind the message.
        if (audioCues_.on()) {
            page_.setGuide({});
        }
        runningInterval_ = 0;
        page_.stopTimer();
        page_.drawField();
        page_.showButtons(false, false, false);
        page_.failed(*dispatcher_.error());
        return;
    }
    if (dispatcher_.ended()) {
        runningInterval_ = 0;
        page_.stopTimer();
        page_.showButtons(false, false, false);
        page_.ended();
        return;
    }
    renderCues();
    syncWithObjects();
    followTimer();
}

// In their mode, the cues of the handler; who lost a ball is said ahead of the ball's number.
void WebRuntime::renderCues() {
    if (!audioCues_.on()) {
        return;
    }
    const cues::AudioCues::Heard heard = audioCues_.afterHandler(*form_);
    for (std::size_t i = 0; i < heard.cues.count; ++i) {
        page_.playCue(heard.cues.events[i]);
    }
    page_.setGuide(heard.cues.guide);
    speech_.say(heard.words, shown_);
}

// The view pulls: the page draws the objects as they are; a screen reader hears of what
// came up before the buttons come back and take the keyboard.
void WebRuntime::syncWithObjects() {
    for (const std::size_t row : kLabelRows) {
        speech_.labelChanged(row, *objectAt<Label>(*form_, kLayout[row]), shown_);
    }
    if (const std::optional<std::string> text = speech_.announce()) {
        page_.announce(*text);
    }
    page_.drawField();
    const bool exitShown = form_->cmdExit.Visible;
    const bool playShown = form_->cmdNewGame.Visible;
    const bool playAppears = playShown && !playShown_;
    playShown_ = playShown;
    page_.showButtons(exitShown, playShown, playAppears);
}

void WebRuntime::followTimer() {
    const int32_t interval = form_->Timer1.Interval;
    if (interval == runningInterval_) {
        return;
    }
    runningInterval_ = interval;
    if (interval == 0) {
        page_.stopTimer();
        return;
    }
    const double now = page_.nowMs();
    schedule_.start(now, deliveredPeriodMs(interval));
    page_.armTimer(schedule_.delayMs(now));
}

// ---- Services ---------------------------------------------------------------------------

float WebRuntime::screenWidth() const {
    return static_cast<float>(page_.screenWidthPixels()) *
           static_cast<float>(kWindow.twipsPerPixel);
}

float WebRuntime::screenHeight() const {
    return static_cast<float>(page_.screenHeightPixels()) *
           static_cast<float>(kWindow.twipsPerPixel);
}

// With no frame, the window's outer size is its client area.
float WebRuntime::windowWidth() const {
    return kWindow.clientWidthTwips;
}

float WebRuntime::windowHeight() const {
    return kWindow.clientHeightTwips;
}

// A page cannot place the browser's window; the field stays where the page has it.
void WebRuntime::moveWindow(float /*left*/, int32_t /*top*/) {}

// In the audio-cue mode each bounce has a sound of its own instead.
void WebRuntime::beep() {
    if (!audioCues_.on()) {
        page_.beep();
    }
}

float WebRuntime::random() {
    return randomValue(page_.randomBits() >> 8);
}

void WebRuntime::end() {
    dispatcher_.end();
}

}  // namespace playfield::web
