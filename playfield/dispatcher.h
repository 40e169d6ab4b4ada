// SPDX-License-Identifier: MIT
// When a handler runs, for every runtime: a click only on a shown button, a tick only while
// the timer's Interval is not 0, one handler at a time, and nothing once the program has
// ended or a handler has raised a run-time error. That error is caught here and nowhere else;
// the runtime decides what to do with it (the headless one records it, the desktop one
// reports it and ends the program).
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "playfield/form.h"

namespace playfield {

class Dispatcher {
public:
    // What became of an event.
    enum class Delivery {
        Dropped,      // no handler ran
        Handled,      // the handler ran and returned
        RaisedError,  // the handler ran and raised a run-time error, now in error()
    };

    // The form whose handlers the events go to. Until then no event is delivered.
    void attach(Form& form) { form_ = &form; }

    Delivery load();
    Delivery clickPlay();  // only while cmdNewGame is shown
    Delivery clickExit();  // only while cmdExit is shown
    Delivery keyDown(int16_t keyCode, int16_t shift);
    Delivery keyUp(int16_t keyCode, int16_t shift);
    // Only while Timer1's Interval is not 0: a negative one runs the timer as well.
    Delivery tick();

    // The program has ended (Exit, or the window closed): nothing more is delivered.
    void end() { ended_ = true; }

    bool ended() const { return ended_; }
    // The text of the run-time error that a handler raised, if one did.
    const std::optional<std::string>& error() const { return error_; }
    // The timer events delivered, one whose handler raised an error among them: it ran.
    uint64_t ticks() const { return ticks_; }

private:
    bool accepting() const { return form_ != nullptr && !ended_ && !error_ && !running_; }
    template <typename Handler>
    Delivery deliver(Handler&& handler);

    Form* form_ = nullptr;
    bool ended_ = false;
    bool running_ = false;  // a handler is running: an event it causes is not delivered
    std::optional<std::string> error_;
    uint64_t ticks_ = 0;
};

}  // namespace playfield
