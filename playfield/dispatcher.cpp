// SPDX-License-Identifier: MIT
#include "playfield/dispatcher.h"

#include "playfield/runtime_error.h"

namespace playfield {

// Runs a form's handlers for outside events through one gate, deliver, which tests accepting() and
// drops the event if it fails. The button clicks and the timer add their own test of the form's
// state before they reach it. The state that closes the gate for good, an end or a recorded error,
// lives in the object and is never reset here.
template <typename Handler>
Dispatcher::Delivery Dispatcher::deliver(Handler&& handler) {
    if (!accepting()) {
        return Delivery::Dropped;
    }
    // Cleared however the handler leaves, also by a fault that is not a run-time error.
    struct Running {
        bool& flag;
        explicit Running(bool& f) : flag(f) { flag = true; }
        ~Running() { flag = false; }
        Running(const Running&) = delete;
        Running& operator=(const Running&) = delete;
    } running(running_);
    try {
        handler(*form_);
    } catch (const RunTimeError& e) {
        // Filling error_ also makes accepting() false, so the first error text is never
        // overwritten by a later one.
        error_ = e.what();
        return Delivery::RaisedError;
    }
    return Delivery::Handled;
}

Dispatcher::Delivery Dispatcher::load() {
    return deliver([](Form& f) { f.Form_Load(); });
}

Dispatcher::Delivery Dispatcher::clickPlay() {
    // The null test must come first, because the button is read before deliver makes its own
    // check.
    if (form_ == nullptr || !form_->cmdNewGame.Visible) {
        return Delivery::Dropped;
    }
    return deliver([](Form& f) { f.cmdNewGame_Click(); });
}

Dispatcher::Delivery Dispatcher::clickExit() {
    if (form_ == nullptr || !form_->cmdExit.Visible) {
        return Delivery::Dropped;
    }
    return deliver([](Form& f) { f.cmdExit_Click(); });
}

Dispatcher::Delivery Dispatcher::keyDown(int16_t keyCode, int16_t shift) {
    return deliver([=](Form& f) { f.Form_KeyDown(keyCode, shift); });
}

Dispatcher::Delivery Dispatcher::keyUp(int16_t keyCode, int16_t shift) {
    return deliver([=](Form& f) { f.Form_KeyUp(keyCode, shift); });
}

Dispatcher::Delivery Dispatcher::tick() {
    if (form_ == nullptr || form_->Timer1.Interval == 0) {
        return Delivery::Dropped;
    }
    return deliver([this](Form& f) {
        // Counted inside the handler, so a tick that deliver drops leaves the count alone.
        ++ticks_;
        f.Timer1_Timer();
    });
}

}  // namespace playfield
