// SPDX-License-Identifier: MIT
// The beep module: a playback stream on the sound server (PulseAudio, or PipeWire's pulse
// layer) through libpulse, loaded by the beeper when it opens the output (beeper.h).
//
// Nothing is written between beeps. While a game runs the stream plays and runs dry between
// tones, which costs the server no more than a suspended stream and the game nothing. A beep
// writes the tone where the server reads next; the server, finding the stream no longer dry,
// rewinds the sink and mixes the tone in from the sample being played, so it starts at once
// rather than behind what the sink had mixed ahead. A beep that may cut off a tone still
// playing suspends the stream first, which takes the rest of that tone off the sink, then
// writes the new one and resumes: that one starts at once too. While no game runs the stream
// is suspended (corked), once any tone has played. The server hears only of what changes: a
// game that starts or ends, a beep.
//
// The answers tell whether the server still listens: each beep asks it for the stream's
// timing, and waitingSince() gives when the oldest request still unanswered went out.
//
// The module talks to the server itself rather than through Qt Multimedia: Qt 6.4's output
// is fed by a timer on the GUI thread, which a busy machine delays until the buffer runs dry,
// and its server connection, once refused, is never tried again, so no output would come
// back after the server restarts or appears.
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include <QGuiApplication>

#include <pulse/pulseaudio.h>

#include "playfield/qt/sound/pulse_session.h"
#include "playfield/qt/sound/stream_format.h"
#include "playfield/qt/sound/tone.h"
#include "playfield/qt/sound/tone_output.h"

namespace playfield::qt {

namespace {

static_assert(kStreamChannels == 1, "the tone is one channel");
static_assert(std::is_same_v<Sample, int16_t>, "the stream's format is S16NE");

class PulseToneOutput final : public ToneOutput {
public:
    PulseToneOutput(std::string applicationName, std::string applicationId)
        : applicationName_(std::move(applicationName)),
          applicationId_(std::move(applicationId)),
          tone_(toneSamples(kStreamRate)) {
        loop_ = startMainloop();
        if (loop_ == nullptr) {
            status_ = Status::Lost;
            return;
        }
        // Reading the client's configuration and connecting happen on the mainloop's thread.
        pa_threaded_mainloop_lock(loop_);
        pa_mainloop_api_once(api(), &PulseToneOutput::connect, this);
        pa_threaded_mainloop_unlock(loop_);
    }

    ~PulseToneOutput() override {
        if (loop_ == nullptr) {
            return;
        }
        pa_threaded_mainloop_lock(loop_);
        closing_ = true;
        if (followLater_ != nullptr) {
            api()->time_free(followLater_);
        }
        pa_threaded_mainloop_unlock(loop_);
        closeSession(loop_, stream_, context_);
    }

    PulseToneOutput(const PulseToneOutput&) = delete;
    PulseToneOutput& operator=(const PulseToneOutput&) = delete;

    void restart() override {
        if (loop_ == nullptr) {
            return;
        }
        pa_threaded_mainloop_lock(loop_);
        playTone();
        pa_threaded_mainloop_unlock(loop_);
    }

    void playCue(const cues::CueEvent& /*event*/) override {}
    void setGuide(const cues::Guide& /*guide*/) override {}
    void suspend() override { wantPlaying(false); }
    void resume() override { wantPlaying(true); }
    bool isSuspended() const override { return corked_.load(); }
    Status status() const override { return status_.load(); }

    std::optional<Clock::time_point> waitingSince() const override {
        return answers_.waitingSince();
    }

private:
    pa_mainloop_api* api() const { return pa_threaded_mainloop_get_api(loop_); }

    static void connect(pa_mainloop_api* api, void* self) {
        static_cast<PulseToneOutput*>(self)->connectOn(api);
    }

    void connectOn(pa_mainloop_api* api) {
        if (closing_) {
            return;
        }
        context_ = connectToServer(api, applicationName_, applicationId_,
                                   &PulseToneOutput::contextChanged, this);
        if (context_ == nullptr) {
            status_ = Status::Lost;
        }
    }

    static void contextChanged(pa_context* context, void* self) {
        auto& output = *static_cast<PulseToneOutput*>(self);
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
        const pa_sample_spec format{PA_SAMPLE_S16NE, kStreamRate, kStreamChannels};
        stream_ = pa_stream_new(context_, "Beep", &format, nullptr);
        if (stream_ == nullptr) {
            status_ = Status::Lost;
            return;
        }
        pa_stream_set_state_callback(stream_, &PulseToneOutput::streamChanged, this);
        pa_buffer_attr buffer;
        buffer.maxlength = static_cast<uint32_t>(-1);
        buffer.tlength =
            static_cast<uint32_t>(pa_usec_to_bytes(kStreamBufferMicroseconds, &format));
        // A tone, however short, is enough to start the stream again after it ran dry.
        buffer.prebuf = static_cast<uint32_t>(pa_frame_size(&format));
        buffer.minreq = static_cast<uint32_t>(-1);
        buffer.fragsize = static_cast<uint32_t>(-1);
        // At the sink's own rate, so that the server resamples nothing.
        auto flags = static_cast<pa_stream_flags_t>(PA_STREAM_ADJUST_LATENCY | PA_STREAM_FIX_RATE);
        corkedOnServer_ = !wantPlaying_;
        if (corkedOnServer_) {
            flags = static_cast<pa_stream_flags_t>(flags | PA_STREAM_START_CORKED);
        }
        corked_ = corkedOnServer_;
        if (pa_stream_connect_playback(stream_, nullptr, &buffer, flags, nullptr, nullptr) < 0) {
            status_ = Status::Lost;
        }
    }

    static void streamChanged(pa_stream* stream, void* self) {
        auto& output = *static_cast<PulseToneOutput*>(self);
        switch (pa_stream_get_state(stream)) {
            case PA_STREAM_READY:
                output.takeStreamRate();
                // Suspended or resumed meanwhile: the stream follows the last wish.
                output.follow();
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

    // The tone made again at the rate the server gave the stream, where it is not the one
    // asked for.
    void takeStreamRate() {
        const int rate = grantedRate(stream_, rate_);
        if (rate != rate_) {
            rate_ = rate;
            tone_ = toneSamples(rate_);
        }
    }

    // With the lock held, as every function below.
    void playTone() {
        if (!ready()) {
            return;
        }
        const pa_usec_t now = pa_rtclock_now();
        if (now < toneOverAt_ && !corkedOnServer_) {
            cork(true);  // takes the rest of the tone still playing off the sink
        }
        if (pa_stream_write(stream_, tone_.data(), tone_.size() * sizeof(Sample), nullptr, 0,
                            PA_SEEK_RELATIVE_ON_READ) < 0) {
            return;
        }
        // Over once it has played, and whatever the sink had mixed ahead of it.
        toneOverAt_ = now + tone_.size() * PA_USEC_PER_SEC / static_cast<pa_usec_t>(rate_) +
                      kStreamBufferMicroseconds;
        if (!follow()) {
            answers_.ask(pa_stream_update_timing_info(stream_, &Answers::answered, &answers_));
        }
    }

    void wantPlaying(bool playing) {
        if (loop_ == nullptr) {
            return;
        }
        pa_threaded_mainloop_lock(loop_);
        wantPlaying_ = playing;
        follow();
        pa_threaded_mainloop_unlock(loop_);
    }

    // Brings the server in line with what is wanted: the stream playing while a game runs or
    // a tone plays, else suspended; returns whether it told the server. While no game runs,
    // it looks again when the tone is over.
    bool follow() {
        if (!ready()) {
            return false;
        }
        const bool tonePlays = pa_rtclock_now() < toneOverAt_;
        if (!wantPlaying_ && tonePlays) {
            if (followLater_ == nullptr) {
                followLater_ =
                    pa_context_rttime_new(context_, toneOverAt_, &PulseToneOutput::followNow, this);
            } else {
                pa_context_rttime_restart(context_, followLater_, toneOverAt_);
            }
        }
        const bool corked = !wantPlaying_ && !tonePlays;
        if (corked == corkedOnServer_) {
            return false;
        }
        cork(corked);
        return true;
    }

    static void followNow(pa_mainloop_api* /*api*/, pa_time_event* /*event*/,
                          const timeval* /*when*/, void* self) {
        static_cast<PulseToneOutput*>(self)->follow();
    }

    void cork(bool corked) {
        corkedOnServer_ = corked;
        corked_ = corked;
        answers_.ask(pa_stream_cork(stream_, corked ? 1 : 0, &Answers::answered, &answers_));
    }

    const std::string applicationName_;
    const std::string applicationId_;
    pa_threaded_mainloop* loop_ = nullptr;
    // Under the lock.
    int rate_ = kStreamRate;  // the stream's, once the server has told it
    std::vector<Sample> tone_;
    pa_context* context_ = nullptr;
    pa_stream* stream_ = nullptr;
    pa_time_event* followLater_ = nullptr;
    bool closing_ = false;
    bool wantPlaying_ = false;    // opened suspended: the beeper resumes it when a game runs
    bool corkedOnServer_ = true;  // as last told
    pa_usec_t toneOverAt_ = 0;    // on the monotonic clock, as pa_rtclock_now()
    Answers answers_;
    // Read without the lock.
    std::atomic<bool> corked_{true};
    std::atomic<Status> status_{Status::Opening};
};

}  // namespace

}  // namespace playfield::qt

extern "C" Q_DECL_EXPORT playfield::qt::ToneOutput* zovi_open_tone_output_4() {
    return new playfield::qt::PulseToneOutput(QGuiApplication::applicationName().toStdString(),
                                              QGuiApplication::desktopFileName().toStdString());
}

// The beeper looks the entry point up by this name, with this type.
static_assert(std::string_view(playfield::qt::kOpenToneOutputName) == "zovi_open_tone_output_4");
static_assert(std::is_same_v<decltype(&zovi_open_tone_output_4), playfield::qt::OpenToneOutput>);
