// SPDX-License-Identifier: MIT
// Checks a recording of the game's sound as a listener would judge it. Reads signed 16-bit
// stereo samples at RATE Hz on stdin (parec --raw --format=s16le --channels=2) to the end,
// then, by MODE:
//   cues   the audio-cue mode: finds each cue sound by its shape (the sounds rendered from
//          their definitions, cue_sounds.h), and requires player's hits at least 10 dB louder
//          on the left than on the right and computer's hits the other way round, at least
//          one of each, and a guide tone between them at three pitches or more, above and
//          below its middle;
//   beeps  the default mode: both channels alike, and every tone at the beep's pitch.
// It writes what it found, and "FAIL: ..." and status 1 where the recording falls short.
// Usage: cue_recording cues|beeps RATE
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "playfield/cues/cue_synth.h"
#include "playfield/tone.h"

namespace {

using playfield::cues::CueKind;

struct Recording {
    double rate;
    std::vector<double> left;
    std::vector<double> right;
    std::vector<double> mix;  // the two channels' mean
};

Recording read(double rate) {
    Recording r{rate, {}, {}, {}};
    int16_t frame[2];
    while (std::fread(frame, sizeof frame[0], 2, stdin) == 2) {
        r.left.push_back(frame[0] / 32768.0);
        r.right.push_back(frame[1] / 32768.0);
        r.mix.push_back((frame[0] + frame[1]) / 65536.0);
    }
    return r;
}

double power(const std::vector<double>& s, std::size_t from, std::size_t to) {
    to = std::min(to, s.size());
    if (from >= to) {
        return 0;
    }
    double sum = 0;
    for (std::size_t i = from; i < to; ++i) {
        sum += s[i] * s[i];
    }
    return sum / static_cast<double>(to - from);
}

// The pitch of a tone whose overtones are weak: the median time between its upward zero
// crossings, so that a tone cut short and started again in the window does not count.
double pitchHz(const std::vector<double>& s, std::size_t from, std::size_t to, double rate) {
    std::vector<double> periods;
    double last = -1;
    for (std::size_t i = from + 1; i < to; ++i) {
        if (s[i - 1] < 0 && s[i] >= 0) {
            // Where the line between the two samples crosses 0.
            const double at = static_cast<double>(i - 1) + s[i - 1] / (s[i - 1] - s[i]);
            if (last >= 0) {
                periods.push_back(at - last);
            }
            last = at;
        }
    }
    if (periods.empty()) {
        return 0;
    }
    std::nth_element(periods.begin(),
                     periods.begin() + static_cast<std::ptrdiff_t>(periods.size() / 2),
                     periods.end());
    return rate / periods[periods.size() / 2];
}

// Where sound rises out of what came before: a block at least four times the power of the
// quietest of the blocks just before it, and loud enough to be a cue over the guide tone.
std::vector<std::size_t> onsets(const Recording& r) {
    const auto block = static_cast<std::size_t>(r.rate * 0.002);
    constexpr std::size_t kBefore = 10;
    constexpr double kLoud = 0.02 * 0.02;
    std::vector<double> blocks;
    for (std::size_t at = 0; at + block <= r.mix.size(); at += block) {
        blocks.push_back(power(r.mix, at, at + block));
    }
    std::vector<std::size_t> found;
    std::size_t lastBlock = 0;
    for (std::size_t b = kBefore; b < blocks.size(); ++b) {
        const double quietest =
            *std::min_element(blocks.begin() + static_cast<std::ptrdiff_t>(b - kBefore),
                              blocks.begin() + static_cast<std::ptrdiff_t>(b));
        const bool rises = blocks[b] > kLoud && blocks[b] > 4 * quietest;
        if (rises && (found.empty() || b - lastBlock > 15)) {
            found.push_back(b * block);
        }
        if (rises) {
            lastBlock = b;
        }
    }
    return found;
}

struct Template {
    std::string name;
    CueKind kind;
    std::vector<double> samples;
};

// Each sound as the mixer renders it, in the middle, with no guide.
std::vector<Template> templates(double rate) {
    std::vector<Template> out;
    for (std::size_t k = 0; k < playfield::cues::kCueKinds; ++k) {
        const auto kind = static_cast<CueKind>(k);
        for (float ratio : {1.0f, 0.75f}) {
            if (ratio != 1 && kind != CueKind::WallBounce && kind != CueKind::PaddleStop) {
                continue;
            }
            playfield::cues::CueMixer mixer(static_cast<int>(rate));
            mixer.play({kind, 0, ratio});
            const auto length = static_cast<double>(playfield::cues::kCueSounds[k].length());
            std::vector<int16_t> stereo(2 * static_cast<std::size_t>(length * rate));
            mixer.render(stereo.data(), stereo.size() / 2);
            Template t{std::string(playfield::cues::kCueSounds[k].name), kind, {}};
            for (std::size_t i = 0; i < stereo.size(); i += 2) {
                t.samples.push_back(stereo[i] / 32768.0);
            }
            out.push_back(std::move(t));
        }
    }
    return out;
}

// How much of the template, scaled, the channel holds from `at` on.
double projection(const std::vector<double>& channel, const std::vector<double>& t,
                  std::size_t at) {
    double dot = 0;
    double self = 0;
    for (std::size_t i = 0; i < t.size() && at + i < channel.size(); ++i) {
        dot += t[i] * channel[at + i];
        self += t[i] * t[i];
    }
    return self > 0 ? dot / self : 0;
}

// The best normalised correlation of the template with the mix near `at`, and where.
std::pair<double, std::size_t> match(const Recording& r, const Template& t, std::size_t at) {
    const auto reach = static_cast<std::ptrdiff_t>(r.rate * 0.006);
    double best = 0;
    std::size_t where = at;
    const double templatePower = power(t.samples, 0, t.samples.size());
    for (std::ptrdiff_t lag = -reach; lag <= reach; ++lag) {
        const std::ptrdiff_t start = static_cast<std::ptrdiff_t>(at) + lag;
        if (start < 0 || static_cast<std::size_t>(start) + t.samples.size() > r.mix.size()) {
            continue;
        }
        const auto from = static_cast<std::size_t>(start);
        double dot = 0;
        for (std::size_t i = 0; i < t.samples.size(); ++i) {
            dot += t.samples[i] * r.mix[from + i];
        }
        const auto n = static_cast<double>(t.samples.size());
        const double norm =
            std::sqrt(templatePower * n * power(r.mix, from, from + t.samples.size()) * n);
        if (norm > 0 && dot / norm > best) {
            best = dot / norm;
            where = from;
        }
    }
    return {best, where};
}

int checkCues(const Recording& r) {
    const std::vector<Template> sounds = templates(r.rate);
    std::map<std::string, int> counts;
    std::vector<double> playerDb;
    std::vector<double> computerDb;
    std::vector<std::pair<std::size_t, std::size_t>> taken;  // where cues sound
    for (const std::size_t at : onsets(r)) {
        const Template* best = nullptr;
        std::pair<double, std::size_t> bestMatch{0, at};
        for (const Template& t : sounds) {
            const auto m = match(r, t, at);
            if (m.first > bestMatch.first) {
                bestMatch = m;
                best = &t;
            }
        }
        const std::size_t start = bestMatch.second;
        if (best == nullptr || bestMatch.first < 0.7) {
            ++counts["unrecognised"];
            taken.emplace_back(at, at + static_cast<std::size_t>(r.rate * 0.45));
            continue;
        }
        ++counts[best->name];
        taken.emplace_back(start, start + best->samples.size());
        if (best->kind != CueKind::PlayerHit && best->kind != CueKind::ComputerHit) {
            continue;
        }
        // The hit's own level in each ear: each channel's projection on the sound, which the
        // guide tone and any other cue at the same time hardly share.
        const double left = projection(r.left, best->samples, start);
        const double right = projection(r.right, best->samples, start);
        const double db =
            20 * std::log10(std::max(std::fabs(left), 1e-9) / std::max(std::fabs(right), 1e-9));
        (best->kind == CueKind::PlayerHit ? playerDb : computerDb).push_back(db);
        std::printf("%.2f s: %s, %+.1f dB left over right\n", static_cast<double>(start) / r.rate,
                    best->name.c_str(), db);
    }
    // The guide between the cues: 50 ms windows clear of every cue by 30 ms.
    const auto window = static_cast<std::size_t>(r.rate * 0.05);
    const auto margin = static_cast<std::size_t>(r.rate * 0.03);
    std::set<int> semitones;
    for (std::size_t at = 0; at + window <= r.mix.size(); at += window) {
        const bool clear = std::none_of(taken.begin(), taken.end(), [&](const auto& cue) {
            return at < cue.second + margin && cue.first < at + window + margin;
        });
        if (!clear || power(r.mix, at, at + window) < 0.005 * 0.005) {
            continue;
        }
        const double hz = pitchHz(r.mix, at, at + window, r.rate);
        semitones.insert(static_cast<int>(std::lround(
            12 * std::log2(hz / static_cast<double>(playfield::cues::kGuideMiddleHz)))));
    }

    for (const auto& [name, count] : counts) {
        std::printf("%s: %d\n", name.c_str(), count);
    }
    std::string pitches;
    for (int s : semitones) {
        pitches += (pitches.empty() ? "" : " ") + std::to_string(s);
    }
    std::printf("guide tone, semitones from its middle: %s\n", pitches.c_str());

    bool ok = true;
    auto failWith = [&](const char* why) {
        std::printf("FAIL: %s\n", why);
        ok = false;
    };
    if (playerDb.empty() || computerDb.empty()) {
        failWith("no player's hit or no computer's hit heard");
    }
    if (std::any_of(playerDb.begin(), playerDb.end(), [](double db) { return db < 10; })) {
        failWith("a player's hit less than 10 dB louder on the left");
    }
    if (std::any_of(computerDb.begin(), computerDb.end(), [](double db) { return db > -10; })) {
        failWith("a computer's hit less than 10 dB louder on the right");
    }
    if (semitones.size() < 3 || *semitones.begin() >= 0 || *semitones.rbegin() <= 0) {
        failWith("the guide tone does not move above and below its middle");
    }
    return ok ? 0 : 1;
}

int checkBeeps(const Recording& r, double beepHz) {
    std::size_t different = 0;
    for (std::size_t i = 0; i < r.left.size(); ++i) {
        different += std::fabs(r.left[i] - r.right[i]) > 1.5 / 32768 ? 1 : 0;
    }
    std::vector<double> pitches;
    const auto body = static_cast<std::size_t>(r.rate * 0.03);
    for (const std::size_t at : onsets(r)) {
        const std::size_t from = at + static_cast<std::size_t>(r.rate * 0.01);
        if (from + body <= r.mix.size()) {
            pitches.push_back(pitchHz(r.mix, from, from + body, r.rate));
        }
    }
    std::printf("tones: %zu; frames where the channels differ: %zu\n", pitches.size(), different);
    bool ok = !pitches.empty() && different == 0;
    for (double hz : pitches) {
        if (std::fabs(hz - beepHz) > beepHz * 0.05) {
            std::printf("a tone at %.0f Hz\n", hz);
            ok = false;
        }
    }
    if (!ok) {
        std::puts("FAIL: not the beep alone, alike in both channels");
    }
    return ok ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
    const std::string_view mode = argc == 3 ? argv[1] : "";
    const double rate = argc == 3 ? std::strtod(argv[2], nullptr) : 0;
    if ((mode != "cues" && mode != "beeps") || rate < 8000) {
        std::fputs("usage: cue_recording cues|beeps RATE (samples a second, at least 8000)\n",
                   stderr);
        return 2;
    }
    const Recording recording = read(rate);
    std::printf("%.1f s recorded\n", static_cast<double>(recording.mix.size()) / rate);
    return mode == "cues" ? checkCues(recording) : checkBeeps(recording, playfield::kBeepTone.hz);
}
