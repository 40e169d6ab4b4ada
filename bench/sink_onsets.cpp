// SPDX-License-Identifier: MIT
// The window benchmark's ear at the sink: records a sink's monitor on the sound server named
// in PULSE_SERVER, writes "ready" once samples come and, when SIGTERM ends the recording, one
// line "onset NS" for each of the game's tones in it (tone.h), NS the CLOCK_MONOTONIC time in
// ns at which the tone's first sample was at the sink. Usage: sink_onsets SOURCE
//
// When a sample was at the sink: the null sink mixes a block ahead each time it wakes and
// hands it to its monitor at once, so the first sample of a delivery is the one the sink
// plays as it comes, and the rest follow at the sink's rate. The monitor's samples follow one
// another without a gap or an overlap, so each sample's time is its place in the recording on
// the sink's clock, which the deliveries around it set (the median of their arrival less their
// place: a late or early one does not move it). A delivery read late would move the clock,
// so the recorder asks for real-time scheduling; where it cannot have it, it says so and goes
// on.
//
// Where a tone starts: when the sink rewinds to mix again what a stream has just changed, the
// monitor hands on only what it had not handed on yet, so the start of a tone mixed in by a
// rewind is lost to the recording, though the sink plays it. A tone that plays to its end is
// timed by its end, which no rewind touches: its start was a tone's length before. A tone cut
// off by the next one is timed by its opening, matched against the tone's first milliseconds.
// Where a tone shows both, the two agree to a few microseconds.
#include <sched.h>

#include <algorithm>
#include <cmath>
#include <csignal>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <optional>
#include <vector>

#include <pulse/pulseaudio.h>

#include "playfield/qt/sound/tone.h"

namespace {

constexpr int kOffZero = 8;  // of full scale 32767: above any resampler's ringing
// A tone's end is followed by at least this much near-silence, its opening preceded by this
// much silence or by the tone it cuts off.
constexpr double kQuietAfterSeconds = 0.005;
constexpr double kSilenceBeforeSeconds = 0.005;
// Where a tone cuts off the one before: a run this long of near-silence (the new tone's first
// half millisecond) right after a loud part of the old one.
constexpr double kCutRunSeconds = 0.0003;
constexpr double kCutAfterLoudSeconds = 0.0006;
// A part of the recording is the tone's where it is the tone with at most this share of the
// tone's energy left over, the sink playing it at full volume as a private server does. The
// end is matched over the tone's last 6 ms, its fade-out, a little way either side of where
// near-silence begins; the opening over 4 ms, from any point of the tone's first 4 ms, where
// the fade-in makes each point's look its own (further in, the window reaches the steady part,
// which looks the same a period on).
constexpr double kLeftOver = 0.1;
constexpr double kEndFitSeconds = 0.006;
constexpr double kEndSearchSeconds = 0.002;
constexpr double kOpeningFitSeconds = 0.004;
constexpr double kLatestOpeningSeconds = 0.004;
// A delivery that came this much before its place on the sink's clock was mixed again after a
// rewind; where a tone starts there, its start is found within half a period of the tone
// either side of where the delivery's earliness puts it: the steady part looks the same a
// period on, and the earliness is known to far better than that.
constexpr double kEarlyDeliveryNs = 300'000;
// Two starts closer than this are the same tone's.
constexpr double kSameToneSeconds = 0.003;
// The deliveries either side of a sample that set its clock: about a second's worth in all.
constexpr std::ptrdiff_t kClockDeliveries = 64;

int64_t monotonicNs() {
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return static_cast<int64_t>(now.tv_sec) * 1'000'000'000 + now.tv_nsec;
}

struct Delivery {
    std::size_t first;  // its first sample's place in the recording
    int64_t arrivedNs;
};

class Recording {
public:
    void start(int rate) { rate_ = rate; }
    bool started() const { return rate_ != 0; }

    void add(const std::vector<int16_t>& samples, int64_t arrivedNs) {
        if (samples.empty()) {
            return;
        }
        deliveries_.push_back({samples_.size(), arrivedNs});
        samples_.insert(samples_.end(), samples.begin(), samples.end());
    }

    // The start of every tone, in ns, in order.
    std::vector<double> toneStarts() const {
        if (rate_ == 0 || samples_.empty()) {
            return {};
        }
        tone_.clear();
        for (const playfield::qt::Sample s : playfield::qt::toneSamples(rate_)) {
            tone_.push_back(s);
        }
        peak_ = 0;
        std::size_t signChanges = 0;
        for (std::size_t i = 0; i < tone_.size(); ++i) {
            peak_ = std::max(peak_, std::abs(tone_[i]));
            signChanges += i > 0 && (tone_[i - 1] < 0) != (tone_[i] < 0) ? 1 : 0;
        }
        tonePeriod_ = signChanges > 0 ? 2 * tone_.size() / signChanges : tone_.size();
        clocks_ = deliveryClocks();
        // By their ends first; then the tones cut off, by their openings, those that a rewind
        // mixed in first.
        std::vector<double> tones;
        for (const std::size_t end : endPlaces()) {
            if (const auto at = endFit(end)) {
                tones.push_back(timeNs(*at) - placeNs(tone_.size()));
            }
        }
        const auto add = [&](double start) {
            if (std::none_of(tones.begin(), tones.end(), [&](double t) {
                    return std::abs(t - start) < kSameToneSeconds * 1e9;
                })) {
                tones.push_back(start);
            }
        };
        for (std::size_t i = 0; i < deliveries_.size(); ++i) {
            if (const auto start = remixedStart(i)) {
                add(*start);
            }
        }
        for (const std::size_t opening : openingPlaces()) {
            if (const auto into = openingFit(opening, 0, samplesIn(kLatestOpeningSeconds))) {
                add(timeNs(opening) - placeNs(*into));
            }
        }
        std::sort(tones.begin(), tones.end());
        return tones;
    }

private:
    std::size_t samplesIn(double seconds) const {
        return static_cast<std::size_t>(std::lround(seconds * rate_));
    }
    double placeNs(std::size_t samples) const { return static_cast<double>(samples) * 1e9 / rate_; }
    double level(std::size_t at) const { return std::abs(static_cast<double>(samples_[at])); }

    // For each delivery, the sink's clock there: the time of the recording's first sample.
    std::vector<double> deliveryClocks() const {
        std::vector<double> offsets;
        for (const Delivery& d : deliveries_) {
            offsets.push_back(static_cast<double>(d.arrivedNs) - placeNs(d.first));
        }
        std::vector<double> clocks;
        const auto count = static_cast<std::ptrdiff_t>(offsets.size());
        for (std::ptrdiff_t i = 0; i < count; ++i) {
            std::vector<double> around(
                offsets.begin() + std::max<std::ptrdiff_t>(0, i - kClockDeliveries),
                offsets.begin() + std::min(count, i + kClockDeliveries + 1));
            std::nth_element(around.begin(),
                             around.begin() + static_cast<std::ptrdiff_t>(around.size() / 2),
                             around.end());
            clocks.push_back(around[around.size() / 2]);
        }
        return clocks;
    }

    double timeNs(std::size_t at) const {
        const auto delivery =
            std::upper_bound(deliveries_.begin(), deliveries_.end(), at,
                             [](std::size_t place, const Delivery& d) { return place < d.first; });
        const auto index = static_cast<std::size_t>(delivery - deliveries_.begin()) - 1;
        return clocks_[index] + placeNs(at);
    }

    // Where near-silence that lasts begins after sound.
    std::vector<std::size_t> endPlaces() const {
        std::vector<std::size_t> places;
        const std::size_t quiet = samplesIn(kQuietAfterSeconds);
        std::size_t run = 0;
        for (std::size_t at = 1; at < samples_.size(); ++at) {
            run = level(at) < peak_ / 100 ? run + 1 : 0;
            if (run == quiet) {
                places.push_back(at + 1 - quiet);
            }
        }
        return places;
    }

    // Where a tone may open: after silence, and where a tone cuts off the one before.
    std::vector<std::size_t> openingPlaces() const {
        std::vector<std::size_t> places;
        const std::size_t silence = samplesIn(kSilenceBeforeSeconds);
        const std::size_t cutRun = samplesIn(kCutRunSeconds);
        const std::size_t afterLoud = samplesIn(kCutAfterLoudSeconds);
        std::size_t silentRun = 0;
        std::size_t nearSilentRun = 0;
        std::size_t nearSilentFrom = 0;
        std::size_t lastLoud = 0;
        bool loudSeen = false;
        for (std::size_t at = 0; at < samples_.size(); ++at) {
            if (level(at) < kOffZero) {
                ++silentRun;
            } else {
                if (silentRun >= silence) {
                    places.push_back(at);
                }
                silentRun = 0;
            }
            if (level(at) >= peak_ / 10) {
                lastLoud = at;
                loudSeen = true;
            }
            if (level(at) < peak_ / 100) {
                if (nearSilentRun++ == 0) {
                    nearSilentFrom = at;
                }
                if (nearSilentRun == cutRun && loudSeen && nearSilentFrom - lastLoud <= afterLoud) {
                    places.push_back(nearSilentFrom);
                }
            } else {
                nearSilentRun = 0;
            }
        }
        return places;
    }

    // How far `samples` at `at` are from the tone's from `into` on: the share of its energy.
    double leftOver(std::size_t at, std::size_t into, std::size_t count) const {
        double error = 0;
        double energy = 0;
        for (std::size_t i = 0; i < count; ++i) {
            const double d = samples_[at + i] - tone_[into + i];
            error += d * d;
            energy += tone_[into + i] * tone_[into + i];
        }
        return energy > 0 ? error / energy : 1;
    }

    // The place just after a tone's last sample, near `near`, if a tone ends there.
    std::optional<std::size_t> endFit(std::size_t near) const {
        const std::size_t fit = samplesIn(kEndFitSeconds);
        const std::size_t search = samplesIn(kEndSearchSeconds);
        double best = kLeftOver;
        std::optional<std::size_t> found;
        for (std::size_t end = near > search ? near - search : 0; end <= near + search; ++end) {
            if (end < fit || end > samples_.size()) {
                continue;
            }
            const double left = leftOver(end - fit, tone_.size() - fit, fit);
            if (left < best) {
                best = left;
                found = end;
            }
        }
        return found;
    }

    // A delivery that came before its place on the sink's clock is a rewind's: the sink mixed
    // again from the sample it was playing when the delivery came, and a tone that starts
    // there shows from the delivery's first sample on, as far into it as the delivery came
    // early. Its start, if the delivery is a tone's from about that far in.
    std::optional<double> remixedStart(std::size_t delivery) const {
        const Delivery& d = deliveries_[delivery];
        const double early = timeNs(d.first) - static_cast<double>(d.arrivedNs);
        if (early < kEarlyDeliveryNs) {
            return std::nullopt;
        }
        const auto expected = static_cast<std::size_t>(std::lround(early * rate_ / 1e9));
        const std::size_t halfPeriod = tonePeriod_ / 2;
        const auto into = openingFit(d.first, expected > halfPeriod ? expected - halfPeriod : 0,
                                     expected + halfPeriod);
        if (!into) {
            return std::nullopt;
        }
        return timeNs(d.first) - placeNs(*into);
    }

    // How many of the tone's samples come before the one at `at`, if the tone plays from there
    // from somewhere between `from` and `to`.
    std::optional<std::size_t> openingFit(std::size_t at, std::size_t from, std::size_t to) const {
        const std::size_t fit = samplesIn(kOpeningFitSeconds);
        if (at + fit > samples_.size()) {
            return std::nullopt;
        }
        double best = kLeftOver;
        std::optional<std::size_t> found;
        for (std::size_t into = from; into <= to && into + fit <= tone_.size(); ++into) {
            const double left = leftOver(at, into, fit);
            if (left < best) {
                best = left;
                found = into;
            }
        }
        return found;
    }

    int rate_ = 0;
    std::vector<int16_t> samples_;
    std::vector<Delivery> deliveries_;
    // Worked out by toneStarts().
    mutable std::vector<double> tone_;
    mutable double peak_ = 0;
    mutable std::size_t tonePeriod_ = 0;  // in samples
    mutable std::vector<double> clocks_;
};

struct Recorder {
    const char* source = nullptr;
    pa_mainloop_api* api = nullptr;
    pa_stream* stream = nullptr;
    Recording recording;
    bool ready = false;
};

void quit(Recorder& recorder, const char* why, int status) {
    if (why != nullptr) {
        std::fprintf(stderr, "sink_onsets: %s\n", why);
    }
    recorder.api->quit(recorder.api, status);
}

void read(pa_stream* stream, std::size_t /*bytes*/, void* userdata) {
    auto& recorder = *static_cast<Recorder*>(userdata);
    const int64_t now = monotonicNs();
    std::vector<int16_t> samples;
    while (pa_stream_readable_size(stream) > 0) {
        const void* data = nullptr;
        std::size_t size = 0;
        if (pa_stream_peek(stream, &data, &size) < 0) {
            quit(recorder, "cannot read", 1);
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
    recorder.recording.add(samples, now);
}

void streamChanged(pa_stream* stream, void* userdata) {
    auto& recorder = *static_cast<Recorder*>(userdata);
    switch (pa_stream_get_state(stream)) {
        case PA_STREAM_READY:
            recorder.recording.start(static_cast<int>(pa_stream_get_sample_spec(stream)->rate));
            break;
        case PA_STREAM_FAILED:
        case PA_STREAM_TERMINATED:
            quit(recorder, "the recording ended", 1);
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
                quit(recorder, "cannot record", 1);
            }
            break;
        }
        case PA_CONTEXT_FAILED:
        case PA_CONTEXT_TERMINATED:
            quit(recorder, "no sound server", 1);
            break;
        default:
            break;
    }
}

void terminated(pa_mainloop_api* /*api*/, pa_signal_event* /*event*/, int /*signal*/,
                void* userdata) {
    quit(*static_cast<Recorder*>(userdata), nullptr, 0);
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
    pa_signal_init(recorder.api);
    pa_signal_new(SIGTERM, &terminated, &recorder);
    pa_context* context = pa_context_new(recorder.api, "Sink onsets");
    pa_context_set_state_callback(context, &contextChanged, &recorder);
    if (pa_context_connect(context, nullptr, PA_CONTEXT_NOAUTOSPAWN, nullptr) < 0) {
        std::fputs("sink_onsets: no sound server\n", stderr);
        return 1;
    }
    int status = 0;
    pa_mainloop_run(loop, &status);
    for (const double start : recorder.recording.toneStarts()) {
        std::printf("onset %lld\n", static_cast<long long>(std::llround(start)));
    }
    std::fflush(stdout);
    return status;
}
