// SPDX-License-Identifier: MIT
// The window benchmark's ear at the sink: records a sink's monitor on the sound server named
// in PULSE_SERVER and writes "ready" once samples come, then "onset NS" for each beep tone
// that starts, NS the CLOCK_MONOTONIC time in ns at which the tone's first sample was at the
// sink; each line at once. A tone that cuts off the one before is found too: a tone is found
// by its opening, matched against the game's own tone (tone.h). Usage: sink_onsets SOURCE
//
// When a sample was at the sink: the null sink mixes a block of samples ahead each time it
// wakes and hands it at once to its monitor, whose recording client gets it a moment later;
// the block's first sample is the one the sink plays then, and each one after it follows a
// sample period later. A rewind mixes again from the sample being played, and the block
// that brings comes the same way. So the first sample of each delivery was at the sink at
// about the moment it came (a little after: the way here), and the rest follow at the sink's
// rate; data that comes in pieces right after one another is one delivery. A delivery read
// late would make its tones look late, so the recorder asks for real-time scheduling; where
// it cannot have it, it says so and goes on.
#include <sched.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <ctime>
#include <vector>

#include <pulse/pulseaudio.h>

#include "playfield/qt/sound/tone.h"

namespace {

// The tone is matched over its first 10 ms: its fade-in and the start of its steady part.
constexpr double kMatchSeconds = 0.010;
// A window this alike the tone's opening is the opening: a steady tone, however placed,
// matches it at most about 0.85, since the fade-in weighs its first samples down.
constexpr double kMatch = 0.97;
// Data that comes this soon after the last is the rest of the same delivery.
constexpr int64_t kSameDeliveryNs = 300'000;

int64_t monotonicNs() {
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return static_cast<int64_t>(now.tv_sec) * 1'000'000'000 + now.tv_nsec;
}

class OnsetFinder {
public:
    void start(int rate) {
        rate_ = rate;
        const std::vector<playfield::qt::Sample> tone = playfield::qt::toneSamples(rate);
        const auto length = static_cast<std::size_t>(std::lround(kMatchSeconds * rate));
        for (std::size_t i = 0; i < length && i < tone.size(); ++i) {
            opening_.push_back(tone[i]);
            openingEnergy_ += opening_.back() * opening_.back();
        }
    }

    // `count` samples that came at `arrivedNs`.
    void add(const int16_t* samples, std::size_t count, int64_t arrivedNs) {
        if (opening_.empty() || count == 0) {
            return;
        }
        const bool sameDelivery = !times_.empty() && arrivedNs - lastArrivalNs_ < kSameDeliveryNs;
        const double firstNs = sameDelivery ? static_cast<double>(times_.back()) + 1e9 / rate_
                                            : static_cast<double>(arrivedNs);
        lastArrivalNs_ = arrivedNs;
        for (std::size_t i = 0; i < count; ++i) {
            samples_.push_back(samples[i]);
            times_.push_back(static_cast<int64_t>(firstNs + static_cast<double>(i) * 1e9 / rate_));
        }
        scan();
    }

private:
    void scan() {
        const std::size_t n = opening_.size();
        while (next_ + n <= samples_.size()) {
            // The window's energy, slid one sample on.
            if (next_ == 0) {
                for (std::size_t i = 0; i < n; ++i) {
                    windowEnergy_ += samples_[i] * samples_[i];
                }
            } else {
                windowEnergy_ += samples_[next_ + n - 1] * samples_[next_ + n - 1] -
                                 samples_[next_ - 1] * samples_[next_ - 1];
            }
            double match = 0;
            // Anything under a tenth of the tone's loudness is no tone.
            if (windowEnergy_ > 0.01 * openingEnergy_) {
                double dot = 0;
                for (std::size_t i = 0; i < n; ++i) {
                    dot += samples_[next_ + i] * opening_[i];
                }
                match = dot / std::sqrt(windowEnergy_ * openingEnergy_);
            }
            if (match >= kMatch) {
                if (!inMatch_ || match > best_) {
                    best_ = match;
                    bestAt_ = next_;
                }
                inMatch_ = true;
            } else if (inMatch_) {
                inMatch_ = false;
                std::printf("onset %lld\n", static_cast<long long>(times_[bestAt_]));
                std::fflush(stdout);
            }
            ++next_;
        }
    }

    int rate_ = 0;
    std::vector<double> opening_;
    double openingEnergy_ = 0;
    std::vector<double> samples_;
    std::vector<int64_t> times_;  // when each sample was at the sink
    int64_t lastArrivalNs_ = 0;
    std::size_t next_ = 0;  // the first sample of the next window to match
    double windowEnergy_ = 0;
    bool inMatch_ = false;
    double best_ = 0;
    std::size_t bestAt_ = 0;
};

struct Recorder {
    const char* source = nullptr;
    pa_mainloop_api* api = nullptr;
    pa_stream* stream = nullptr;
    OnsetFinder finder;
    bool ready = false;
};

void quit(Recorder& recorder, const char* why) {
    std::fprintf(stderr, "sink_onsets: %s\n", why);
    recorder.api->quit(recorder.api, 1);
}

void read(pa_stream* stream, std::size_t /*bytes*/, void* userdata) {
    auto& recorder = *static_cast<Recorder*>(userdata);
    const int64_t now = monotonicNs();
    std::vector<int16_t> samples;
    while (pa_stream_readable_size(stream) > 0) {
        const void* data = nullptr;
        std::size_t size = 0;
        if (pa_stream_peek(stream, &data, &size) < 0) {
            quit(recorder, "cannot read");
            return;
        }
        if (size == 0) {
            break;
        }
        const auto* from = static_cast<const int16_t*>(data);
        if (data == nullptr) {
            samples.insert(samples.end(), size / sizeof(int16_t), 0);  // a hole: silence
        } else {
            samples.insert(samples.end(), from, from + size / sizeof(int16_t));
        }
        pa_stream_drop(stream);
    }
    if (!recorder.ready && !samples.empty()) {
        recorder.ready = true;
        std::puts("ready");
        std::fflush(stdout);
    }
    recorder.finder.add(samples.data(), samples.size(), now);
}

void streamChanged(pa_stream* stream, void* userdata) {
    auto& recorder = *static_cast<Recorder*>(userdata);
    switch (pa_stream_get_state(stream)) {
        case PA_STREAM_READY:
            recorder.finder.start(static_cast<int>(pa_stream_get_sample_spec(stream)->rate));
            break;
        case PA_STREAM_FAILED:
        case PA_STREAM_TERMINATED:
            quit(recorder, "the recording ended");
            break;
        default:
            break;
    }
}

void contextChanged(pa_context* context, void* userdata) {
    auto& recorder = *static_cast<Recorder*>(userdata);
    switch (pa_context_get_state(context)) {
        case PA_CONTEXT_READY: {
            // One channel, at the sink's own rate: nothing is resampled on the way here. No
            // latency is asked for, so the recording leaves the sink's own pace as it is.
            const pa_sample_spec format{PA_SAMPLE_S16NE, 48000, 1};
            recorder.stream = pa_stream_new(context, "Sink onsets", &format, nullptr);
            pa_stream_set_state_callback(recorder.stream, &streamChanged, &recorder);
            pa_stream_set_read_callback(recorder.stream, &read, &recorder);
            if (pa_stream_connect_record(recorder.stream, recorder.source, nullptr,
                                         PA_STREAM_FIX_RATE) < 0) {
                quit(recorder, "cannot record");
            }
            break;
        }
        case PA_CONTEXT_FAILED:
        case PA_CONTEXT_TERMINATED:
            quit(recorder, "no sound server");
            break;
        default:
            break;
    }
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fputs("usage: sink_onsets SOURCE (a sink's monitor, e.g. null.monitor)\n", stderr);
        return 2;
    }
    sched_param priority{};
    priority.sched_priority = 10;
    if (sched_setscheduler(0, SCHED_FIFO, &priority) != 0) {
        std::perror("sink_onsets: no real-time scheduling; late reads will count as latency");
    }
    pa_mainloop* loop = pa_mainloop_new();
    Recorder recorder;
    recorder.source = argv[1];
    recorder.api = pa_mainloop_get_api(loop);
    pa_context* context = pa_context_new(recorder.api, "Sink onsets");
    pa_context_set_state_callback(context, &contextChanged, &recorder);
    if (pa_context_connect(context, nullptr, PA_CONTEXT_NOAUTOSPAWN, nullptr) < 0) {
        std::fputs("sink_onsets: no sound server\n", stderr);
        return 1;
    }
    int status = 0;
    pa_mainloop_run(loop, &status);
    return status;
}
