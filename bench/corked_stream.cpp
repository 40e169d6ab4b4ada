// SPDX-License-Identifier: MIT
#include "bench/corked_stream.h"

#include <cstdio>

#include <pulse/pulseaudio.h>

#include "playfield/qt/sound/stream_format.h"

namespace bench {

// Keeps one silent playback stream on the sound server through libpulse's threaded mainloop. The
// constructor starts the loop's thread and the connection, then returns; contextChanged() makes
// the stream on that thread once the context is ready. Both threads use the same Connection, so
// the constructor and destructor hold the mainloop's lock while they touch the context or the
// stream. The failures checked for print a line on stderr and throw nothing.
struct CorkedStream::Connection {
    pa_threaded_mainloop* loop = nullptr;
    pa_context* context = nullptr;
    pa_stream* stream = nullptr;
};

namespace {

// Called on the mainloop's thread with its lock held.
void contextChanged(pa_context* context, void* userdata) {
    auto& connection = *static_cast<CorkedStream::Connection*>(userdata);
    // Earlier states such as connecting also arrive here and are passed over; the null test keeps
    // a second stream from replacing the first.
    if (pa_context_get_state(context) != PA_CONTEXT_READY || connection.stream != nullptr) {
        return;
    }
    const pa_sample_spec format{PA_SAMPLE_S16NE, playfield::qt::kStreamRate,
                                playfield::qt::kStreamChannels};
    connection.stream = pa_stream_new(context, "Reference", &format, nullptr);
    if (connection.stream == nullptr) {
        std::fputs("corked stream: no stream\n", stderr);
        return;
    }
    pa_buffer_attr buffer;
    // The largest unsigned value leaves a field to the server. Only tlength is chosen here: the
    // buffer's time turned into bytes of this format.
    buffer.maxlength = static_cast<uint32_t>(-1);
    buffer.tlength =
        static_cast<uint32_t>(pa_usec_to_bytes(playfield::qt::kStreamBufferMicroseconds, &format));
    buffer.prebuf = static_cast<uint32_t>(-1);
    buffer.minreq = static_cast<uint32_t>(-1);
    buffer.fragsize = static_cast<uint32_t>(-1);
    const auto flags = static_cast<pa_stream_flags_t>(PA_STREAM_ADJUST_LATENCY |
                                                      PA_STREAM_START_CORKED | PA_STREAM_FIX_RATE);
    if (pa_stream_connect_playback(connection.stream, nullptr, &buffer, flags, nullptr, nullptr) <
        0) {
        std::fputs("corked stream: not connected\n", stderr);
    }
}

}  // namespace

CorkedStream::CorkedStream() : connection_(std::make_unique<Connection>()) {
    Connection& c = *connection_;
    c.loop = pa_threaded_mainloop_new();
    if (c.loop == nullptr || pa_threaded_mainloop_start(c.loop) < 0) {
        std::fputs("corked stream: no mainloop\n", stderr);
        return;
    }
    // The loop's thread is already running: the lock holds its callbacks back until the context is
    // stored and connecting.
    pa_threaded_mainloop_lock(c.loop);
    c.context = pa_context_new(pa_threaded_mainloop_get_api(c.loop), "Baseline");
    pa_context_set_state_callback(c.context, &contextChanged, &c);
    if (pa_context_connect(c.context, nullptr, PA_CONTEXT_NOAUTOSPAWN, nullptr) < 0) {
        std::fputs("corked stream: no sound server\n", stderr);
    }
    pa_threaded_mainloop_unlock(c.loop);
}

CorkedStream::~CorkedStream() {
    Connection& c = *connection_;
    if (c.loop != nullptr) {
        pa_threaded_mainloop_lock(c.loop);
        if (c.stream != nullptr) {
            pa_stream_disconnect(c.stream);
            pa_stream_unref(c.stream);
        }
        if (c.context != nullptr) {
            // Disconnecting changes the context's state, so the callback is removed first and
            // contextChanged() cannot run during the teardown.
            pa_context_set_state_callback(c.context, nullptr, nullptr);
            pa_context_disconnect(c.context);
            pa_context_unref(c.context);
        }
        // Released before the stop, which waits for the loop's thread: that thread may need the
        // lock to finish.
        pa_threaded_mainloop_unlock(c.loop);
        pa_threaded_mainloop_stop(c.loop);
        pa_threaded_mainloop_free(c.loop);
    }
}

}  // namespace bench
