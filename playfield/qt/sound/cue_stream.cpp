// SPDX-License-Identifier: MIT
// The audio cues' stream, in the sound module beside the beep's: stereo, fed on libpulse's
// thread from the cue mixer (playfield/cues/cue_synth.h) whenever the server asks, all the
// while a game runs (the guide tone sounds throughout) and until the last cue has played out
// after it; corked otherwise, so an idle game costs nothing. A cue joins the mix at the next
// write, a short buffer's length ahead of the sink. As for the beep, the server hears only of
// what changes, and each cue asks it for the stream's timing, whose answer tells that the
// server still listens.
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <type_traits>

#include <QGuiApplication>

#include <pulse/pulseaudio.h>

#include "playfield/cues/cue_synth.h"
#include "playfield/qt/sound/pulse_session.h"
#include "playfield/qt/sound/stream_format.h"
#include "playfield/qt/sound/tone_output.h"

namespace playfield::qt {

namespace {

constexpr std::size_t kFrameBytes = kCueStreamChannels * sizeof(int16_t);
static_assert(kCueStreamChannels == 2, "the mixer writes left and right");

class PulseCueOutput final : public ToneOutput {
public:
    PulseCueOutput(std::string applicationName, std::string applicationId)
        : applicationName_(std::move(applicationName)),
          applicationId_(std::move(applicationId)),
          mixer_(kStreamRate) {
        loop_ = startMainloop();
        if (loop_ == nullptr) {
            status_ = Status::Lost;
            return;
        }
        pa_threaded_mainloop_lock(loop_);
        pa_mainloop_api_once(pa_threaded_mainloop_get_api(loop_), &PulseCueOutput::connect, this);
        pa_threaded_mainloop_unlock(loop_);
    }

    ~PulseCueOutput() override {
        if (loop_ == nullptr) {
            return;
        }
        pa_threaded_mainloop_lock(loop_);
        closing_ = true;
        pa_threaded_mainloop_unlock(loop_);
        closeSession(loop_, stream_, context_);
    }

    PulseCueOutput(const PulseCueOutput&) = delete;
    PulseCueOutput& operator=(const PulseCueOutput&) = delete;

    void restart() override {}  // the cues stand for the beep

    void playCue(const cues::CueEvent& event) override {
        withLock([&] {
            mixer_.play(event);
            if (ready()) {
                answers_.ask(pa_stream_update_timing_info(stream_, &Answers::answered, &answers_));
            }
        });
    }

    void setGuide(const cues::Guide& guide) override {
        withLock([&] { mixer_.setGuide(guide); });
    }

    void suspend() override {
        withLock([&] { wantPlaying_ = false; });
    }
    void resume() override {
        withLock([&] { wantPlaying_ = true; });
    }
    bool isSuspended() const override { return corked_.load(); }
    Status status() const override { return status_.load(); }
    std::optional<Clock::time_point> waitingSince() const override {
        return answers_.waitingSince();
    }

private:
    // Runs `change` with the lock held, then brings the server in line with it.
    template <typename Change>
    void withLock(Change&& change) {
        if (loop_ == nullptr) {
            return;
        }
        pa_threaded_mainloop_lock(loop_);
        change();
        follow();
        pa_threaded_mainloop_unlock(loop_);
    }

    static void connect(pa_mainloop_api* api, void* self) {
        auto& output = *static_cast<PulseCueOutput*>(self);
        if (output.closing_) {
            return;
        }
        output.context_ = connectToServer(api, output.applicationName_, output.applicationId_,
                                          &PulseCueOutput::contextChanged, self);
        if (output.context_ == nullptr) {
            output.status_ = Status::Lost;
        }
    }

    static void contextChanged(pa_context* context, void* self) {
        auto& output = *static_cast<PulseCueOutput*>(self);
        switch (pa_context_get_state(context)) {
            case PA_CONTEXT_READY:
                output.openStream();
                break;
            case PA_CONTEXT_FAILED:
            case PA_CONTEXT_TERMINATED:
                output.status_ = Status::Lost;
                break;
            default:
                break;
        }
    }

    void openStream() {
        const pa_sample_spec format{PA_SAMPLE_S16NE, kStreamRate, kCueStreamChannels};
        pa_channel_map channels;
        pa_channel_map_init_stereo(&channels);
        stream_ = pa_stream_new(context_, "Audio cues", &format, &channels);
        if (stream_ == nullptr) {
            status_ = Status::Lost;
            return;
        }
        pa_stream_set_state_callback(stream_, &PulseCueOutput::streamChanged, this);
        pa_stream_set_write_callback(stream_, &PulseCueOutput::fill, this);
        pa_buffer_attr buffer;
        buffer.maxlength = static_cast<uint32_t>(-1);
        buffer.tlength =
            static_cast<uint32_t>(pa_usec_to_bytes(kCueStreamBufferMicroseconds, &format));
        buffer.prebuf = static_cast<uint32_t>(-1);
        buffer.minreq = static_cast<uint32_t>(-1);
        buffer.fragsize = static_cast<uint32_t>(-1);
        corkedOnServer_ = !wantPlaying_;
        corked_ = corkedOnServer_;
        // At the sink's own rate, so that the server resamples nothing.
        auto flags = static_cast<pa_stream_flags_t>(PA_STREAM_ADJUST_LATENCY | PA_STREAM_FIX_RATE);
        if (corkedOnServer_) {
            flags = static_cast<pa_stream_flags_t>(flags | PA_STREAM_START_CORKED);
        }
        if (pa_stream_connect_playback(stream_, nullptr, &buffer, flags, nullptr, nullptr) < 0) {
            status_ = Status::Lost;
        }
    }

    static void streamChanged(pa_stream* stream, void* self) {
        auto& output = *static_cast<PulseCueOutput*>(self);
        switch (pa_stream_get_state(stream)) {
            case PA_STREAM_READY:
                output.takeStreamRate();
                output.follow();  // suspended or resumed meanwhile: the last wish holds
                output.status_ = Status::Open;
                break;
            case PA_STREAM_FAILED:
            case PA_STREAM_TERMINATED:
                output.status_ = Status::Lost;
                break;
            default:
                break;
        }
    }

    bool ready() const {
        return stream_ != nullptr && pa_stream_get_state(stream_) == PA_STREAM_READY;
    }

    // The mixer made again at the rate the server gave the stream, where it is not the one
    // asked for; the next handler's guide sets the guide again.
    void takeStreamRate() {
        const int rate = grantedRate(stream_, rate_);
        if (rate != rate_) {
            rate_ = rate;
            mixer_ = cues::CueMixer(rate_);
        }
    }

    // With the lock held, as every function below: the stream plays while a game runs or a
    // cue still sounds, and is corked once all is silent with no game.
    void follow() {
        if (!ready()) {
            return;
        }
        const bool corked = !wantPlaying_ && mixer_.silent();
        if (corked == corkedOnServer_) {
            return;
        }
        corkedOnServer_ = corked;
        corked_ = corked;
        answers_.ask(pa_stream_cork(stream_, corked ? 1 : 0, &Answers::answered, &answers_));
    }

    // The server asks for `bytes` more: the mix from where it left off.
    static void fill(pa_stream* stream, std::size_t bytes, void* self) {
        auto& output = *static_cast<PulseCueOutput*>(self);
        while (bytes >= kFrameBytes) {
            void* data = nullptr;
            std::size_t size = bytes;
            if (pa_stream_begin_write(stream, &data, &size) < 0 || data == nullptr ||
                size < kFrameBytes) {
                break;
            }
            size -= size % kFrameBytes;
            output.mixer_.render(static_cast<int16_t*>(data), size / kFrameBytes);
            if (pa_stream_write(stream, data, size, nullptr, 0, PA_SEEK_RELATIVE) < 0) {
                break;
            }
            bytes -= size;
        }
        output.follow();
    }

    const std::string applicationName_;
    const std::string applicationId_;
    pa_threaded_mainloop* loop_ = nullptr;
    // Under the lock.
    pa_context* context_ = nullptr;
    pa_stream* stream_ = nullptr;
    int rate_ = kStreamRate;  // the stream's, once the server has told it
    cues::CueMixer mixer_;
    bool closing_ = false;
    bool wantPlaying_ = false;    // opened suspended: the beeper resumes it when a game runs
    bool corkedOnServer_ = true;  // as last told
    Answers answers_;
    // Read without the lock.
    std::atomic<bool> corked_{true};
    std::atomic<Status> status_{Status::Opening};
};

}  // namespace

}  // namespace playfield::qt

extern "C" Q_DECL_EXPORT playfield::qt::ToneOutput* zovi_open_cue_output_1() {
    return new playfield::qt::PulseCueOutput(QGuiApplication::applicationName().toStdString(),
                                             QGuiApplication::desktopFileName().toStdString());
}

// The beeper looks the entry point up by this name, with this type.
static_assert(std::string_view(playfield::qt::kOpenCueOutputName) == "zovi_open_cue_output_1");
static_assert(std::is_same_v<decltype(&zovi_open_cue_output_1), playfield::qt::OpenToneOutput>);
