// SPDX-License-Identifier: MIT
// The beep module: a playback stream on the sound server (PulseAudio, or PipeWire's pulse
// layer) through libpulse, loaded by the beeper when it opens the output (beeper.h). The
// stream is filled on libpulse's own thread whenever the server asks, so a game thread that
// is late never leaves it dry; a short buffer keeps the time from a bounce to its sound
// short; between beeps the stream plays silence, so a beep only rewinds the tone.
//
// The module talks to the server itself rather than through Qt Multimedia: Qt 6.4's output
// is fed by a timer on the GUI thread, which a busy machine delays until the buffer runs dry,
// and its server connection, once refused, is never tried again, so no output would come
// back after the server restarts or appears.
#include <atomic>
#include <cstddef>
#include <string>
#include <string_view>
#include <type_traits>

#include <QGuiApplication>

#include <pulse/pulseaudio.h>

#include "playfield/qt/sound/stream_format.h"
#include "playfield/qt/sound/tone.h"
#include "playfield/qt/sound/tone_output.h"

namespace playfield::qt {

namespace {

constexpr pa_usec_t kBufferMicroseconds = kStreamBufferMicroseconds;
constexpr int kSampleRate = kStreamRate;
static_assert(kStreamChannels == 1, "the tone is one channel");
static_assert(std::is_same_v<Sample, int16_t>, "the stream's format is S16NE");

// All of libpulse's callbacks run on the mainloop's thread with its lock held; the calls
// from the GUI thread take the lock, and restart() needs none.
class PulseToneOutput final : public ToneOutput {
public:
    PulseToneOutput(std::string applicationName, std::string applicationId)
        : applicationName_(std::move(applicationName)),
          applicationId_(std::move(applicationId)),
          source_(toneSamples(kSampleRate)) {
        loop_ = pa_threaded_mainloop_new();
        if (loop_ == nullptr) {
            status_ = Status::Lost;
            return;
        }
        if (pa_threaded_mainloop_start(loop_) < 0) {
            pa_threaded_mainloop_free(loop_);
            loop_ = nullptr;
            status_ = Status::Lost;
            return;
        }
        // Reading the client's configuration and connecting happen on the mainloop's thread.
        pa_threaded_mainloop_lock(loop_);
        pa_mainloop_api_once(pa_threaded_mainloop_get_api(loop_), &PulseToneOutput::connect, this);
        pa_threaded_mainloop_unlock(loop_);
    }

    ~PulseToneOutput() override {
        if (loop_ == nullptr) {
            return;
        }
        pa_threaded_mainloop_lock(loop_);
        closing_ = true;
        if (stream_ != nullptr) {
            pa_stream_set_state_callback(stream_, nullptr, nullptr);
            pa_stream_set_write_callback(stream_, nullptr, nullptr);
            pa_stream_disconnect(stream_);
            pa_stream_unref(stream_);
        }
        if (context_ != nullptr) {
            pa_context_set_state_callback(context_, nullptr, nullptr);
            pa_context_disconnect(context_);
            pa_context_unref(context_);
        }
        pa_threaded_mainloop_unlock(loop_);
        pa_threaded_mainloop_stop(loop_);
        pa_threaded_mainloop_free(loop_);
    }

    PulseToneOutput(const PulseToneOutput&) = delete;
    PulseToneOutput& operator=(const PulseToneOutput&) = delete;

    void restart() override { source_.restart(); }
    void suspend() override { cork(true); }
    void resume() override { cork(false); }
    bool isSuspended() const override { return corked_.load(); }
    Status status() const override { return status_.load(); }

private:
    static void connect(pa_mainloop_api* api, void* self) {
        static_cast<PulseToneOutput*>(self)->connectOn(api);
    }

    void connectOn(pa_mainloop_api* api) {
        if (closing_) {
            return;
        }
        pa_proplist* properties = pa_proplist_new();
        pa_proplist_sets(properties, PA_PROP_APPLICATION_NAME, applicationName_.c_str());
        if (!applicationId_.empty()) {
            pa_proplist_sets(properties, PA_PROP_APPLICATION_ID, applicationId_.c_str());
        }
        context_ = pa_context_new_with_proplist(api, nullptr, properties);
        pa_proplist_free(properties);
        if (context_ == nullptr) {
            status_ = Status::Lost;
            return;
        }
        pa_context_set_state_callback(context_, &PulseToneOutput::contextChanged, this);
        // Starting a sound server is the desktop's business, not the game's.
        if (pa_context_connect(context_, nullptr, PA_CONTEXT_NOAUTOSPAWN, nullptr) < 0) {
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
        const pa_sample_spec format{PA_SAMPLE_S16NE, kSampleRate, 1};
        stream_ = pa_stream_new(context_, "Beep", &format, nullptr);
        if (stream_ == nullptr) {
            status_ = Status::Lost;
            return;
        }
        pa_stream_set_state_callback(stream_, &PulseToneOutput::streamChanged, this);
        pa_stream_set_write_callback(stream_, &PulseToneOutput::fill, this);
        pa_buffer_attr buffer;
        buffer.maxlength = static_cast<uint32_t>(-1);
        buffer.tlength = static_cast<uint32_t>(pa_usec_to_bytes(kBufferMicroseconds, &format));
        buffer.prebuf = static_cast<uint32_t>(-1);
        buffer.minreq = static_cast<uint32_t>(-1);
        buffer.fragsize = static_cast<uint32_t>(-1);
        auto flags = PA_STREAM_ADJUST_LATENCY;
        if (corked_) {
            flags = static_cast<pa_stream_flags_t>(flags | PA_STREAM_START_CORKED);
        }
        if (pa_stream_connect_playback(stream_, nullptr, &buffer, flags, nullptr, nullptr) < 0) {
            status_ = Status::Lost;
        }
    }

    static void streamChanged(pa_stream* stream, void* self) {
        auto& output = *static_cast<PulseToneOutput*>(self);
        switch (pa_stream_get_state(stream)) {
            case PA_STREAM_READY:
                // Suspended or resumed meanwhile: the stream follows the last wish.
                output.corkNow(output.corked_);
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

    // The server asks for `bytes` more: the rest of the tone, then silence.
    static void fill(pa_stream* stream, std::size_t bytes, void* self) {
        auto& output = *static_cast<PulseToneOutput*>(self);
        while (bytes >= sizeof(Sample)) {
            void* data = nullptr;
            std::size_t size = bytes;
            if (pa_stream_begin_write(stream, &data, &size) < 0 || data == nullptr ||
                size < sizeof(Sample)) {
                return;
            }
            size -= size % sizeof(Sample);
            output.source_.read(static_cast<Sample*>(data), size / sizeof(Sample));
            if (pa_stream_write(stream, data, size, nullptr, 0, PA_SEEK_RELATIVE) < 0) {
                return;
            }
            bytes -= size;
        }
    }

    void cork(bool corked) {
        corked_ = corked;
        if (loop_ == nullptr) {
            return;
        }
        pa_threaded_mainloop_lock(loop_);
        corkNow(corked);
        pa_threaded_mainloop_unlock(loop_);
    }

    // With the lock held.
    void corkNow(bool corked) {
        if (stream_ == nullptr || pa_stream_get_state(stream_) != PA_STREAM_READY) {
            return;
        }
        if (pa_operation* operation = pa_stream_cork(stream_, corked ? 1 : 0, nullptr, nullptr)) {
            pa_operation_unref(operation);
        }
    }

    const std::string applicationName_;
    const std::string applicationId_;
    ToneSource source_;
    pa_threaded_mainloop* loop_ = nullptr;
    // Under the lock.
    pa_context* context_ = nullptr;
    pa_stream* stream_ = nullptr;
    bool closing_ = false;
    // Opened suspended: the beeper resumes it when a game runs.
    std::atomic<bool> corked_{true};
    std::atomic<Status> status_{Status::Opening};
};

}  // namespace

}  // namespace playfield::qt

extern "C" Q_DECL_EXPORT playfield::qt::ToneOutput* zovi_open_tone_output_2() {
    return new playfield::qt::PulseToneOutput(QGuiApplication::applicationName().toStdString(),
                                              QGuiApplication::desktopFileName().toStdString());
}

// The beeper looks the entry point up by this name, with this type.
static_assert(std::string_view(playfield::qt::kOpenToneOutputName) == "zovi_open_tone_output_2");
static_assert(std::is_same_v<decltype(&zovi_open_tone_output_2), playfield::qt::OpenToneOutput>);
