// SPDX-License-Identifier: MIT
// What the sound module's two streams share (the beep's tone, beep_module.cpp, and the audio
// cues, cue_stream.cpp): libpulse's own thread, the connection to the default sound server,
// and the watch on the server's answers, which tells a server that has stopped. All of
// libpulse's callbacks run on the mainloop's thread with its lock held; a call from the GUI
// thread takes the lock.
#pragma once

#include <atomic>
#include <chrono>
#include <cstdint>
#include <deque>
#include <optional>
#include <string>

#include <pulse/pulseaudio.h>

namespace playfield::qt {

// libpulse's threaded mainloop, started; nullptr where it cannot be.
pa_threaded_mainloop* startMainloop();

// Connects to the default server, as the application `name` (and `id`, where not empty),
// without starting a server: that is the desktop's business. `changed` hears of the context's
// states on the mainloop's thread. nullptr where no connection can even be tried.
pa_context* connectToServer(pa_mainloop_api* api, const std::string& name, const std::string& id,
                            pa_context_notify_cb_t changed, void* self);

// The samples a second the server gave a ready stream (the sink's, for one opened with
// PA_STREAM_FIX_RATE); `asked` where it tells none.
int grantedRate(pa_stream* stream, int asked);

// Takes the stream off the server (its callbacks first), then the context, then stops the
// loop and frees it. Without the lock held.
void closeSession(pa_threaded_mainloop* loop, pa_stream* stream, pa_context* context);

// The requests to the server still unanswered, in the order they went out.
class Answers {
public:
    using Clock = std::chrono::steady_clock;

    // With the lock held: a request went out and waits for its answer.
    void ask(pa_operation* operation);
    // The answer to the oldest; libpulse's success callback of a stream request, with
    // this object as its userdata.
    static void answered(pa_stream* stream, int success, void* self);
    // Since when the oldest still unanswered has waited; empty when none waits. From any
    // thread.
    std::optional<Clock::time_point> waitingSince() const;

private:
    static constexpr int64_t kNotWaiting = INT64_MIN;
    void update();

    std::deque<Clock::time_point> asked_;             // under the lock
    std::atomic<int64_t> waitingSince_{kNotWaiting};  // Clock's count, or kNotWaiting
};

}  // namespace playfield::qt
