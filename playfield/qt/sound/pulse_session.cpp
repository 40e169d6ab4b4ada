// SPDX-License-Identifier: MIT
#include "playfield/qt/sound/pulse_session.h"

namespace playfield::qt {

// Sets up a libpulse session on a loop thread, ends it in order, and keeps the send times of
// requests so that a stalled server shows. A caller starts the loop, connects on it, and closes
// last, after which none of the three pointers may be used. The queue of send times changes under
// the loop's lock; only its front is published, through an atomic, so a reader needs no lock.
pa_threaded_mainloop* startMainloop() {
    pa_threaded_mainloop* loop = pa_threaded_mainloop_new();
    if (loop != nullptr && pa_threaded_mainloop_start(loop) < 0) {
        pa_threaded_mainloop_free(loop);
        loop = nullptr;
    }
    return loop;
}

pa_context* connectToServer(pa_mainloop_api* api, const std::string& name, const std::string& id,
                            pa_context_notify_cb_t changed, void* self) {
    pa_proplist* properties = pa_proplist_new();
    pa_proplist_sets(properties, PA_PROP_APPLICATION_NAME, name.c_str());
    if (!id.empty()) {
        pa_proplist_sets(properties, PA_PROP_APPLICATION_ID, id.c_str());
    }
    pa_context* context = pa_context_new_with_proplist(api, nullptr, properties);
    pa_proplist_free(properties);
    if (context == nullptr) {
        return nullptr;
    }
    pa_context_set_state_callback(context, changed, self);
    if (pa_context_connect(context, nullptr, PA_CONTEXT_NOAUTOSPAWN, nullptr) < 0) {
        // Cleared first, so that dropping the context cannot call back into `self`.
        pa_context_set_state_callback(context, nullptr, nullptr);
        pa_context_unref(context);
        return nullptr;
    }
    return context;
}

int grantedRate(pa_stream* stream, int asked) {
    const pa_sample_spec* format = pa_stream_get_sample_spec(stream);
    return format != nullptr ? static_cast<int>(format->rate) : asked;
}

void closeSession(pa_threaded_mainloop* loop, pa_stream* stream, pa_context* context) {
    pa_threaded_mainloop_lock(loop);
    if (stream != nullptr) {
        // Disconnecting changes the state, which must not reach an owner being destroyed.
        pa_stream_set_state_callback(stream, nullptr, nullptr);
        pa_stream_set_write_callback(stream, nullptr, nullptr);
        pa_stream_disconnect(stream);
        pa_stream_unref(stream);
    }
    if (context != nullptr) {
        pa_context_set_state_callback(context, nullptr, nullptr);
        pa_context_disconnect(context);
        pa_context_unref(context);
    }
    // Stopping waits for the loop's thread, which needs the lock to finish: still held here, it
    // would deadlock.
    pa_threaded_mainloop_unlock(loop);
    pa_threaded_mainloop_stop(loop);
    pa_threaded_mainloop_free(loop);
}

void Answers::ask(pa_operation* operation) {
    // No request went out, so no answer would ever take its time off the queue.
    if (operation == nullptr) {
        return;
    }
    // Gives up only this reference: the request goes on, and its callback still comes.
    pa_operation_unref(operation);
    asked_.push_back(Clock::now());
    update();
}

// The server answers requests in the order they went out.
void Answers::answered(pa_stream* /*stream*/, int /*success*/, void* self) {
    auto& answers = *static_cast<Answers*>(self);
    if (!answers.asked_.empty()) {
        answers.asked_.pop_front();
    }
    answers.update();
}

void Answers::update() {
    // With requests sent at 100 and 130, this publishes 100, then 130 after one answer, then
    // kNotWaiting after the second.
    waitingSince_ = asked_.empty() ? kNotWaiting : asked_.front().time_since_epoch().count();
}

std::optional<Answers::Clock::time_point> Answers::waitingSince() const {
    const int64_t since = waitingSince_.load();
    if (since == kNotWaiting) {
        return std::nullopt;
    }
    return Clock::time_point(Clock::duration(since));
}

}  // namespace playfield::qt
