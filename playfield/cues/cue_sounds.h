// SPDX-License-Identifier: MIT
// The audio-cue mode's sounds as data, so that every runtime renders the same ones: the
// desktop synthesises them (cue_synth.h), the page builds them from WebAudio's oscillators.
// A sound is one voice: a timbre (the amplitudes of its first harmonics), a pitch contour and
// a gain envelope, each a few breakpoints in seconds from its start, panned by the event with
// the equal-power law. The five event sounds differ in timbre and in contour, not only in
// loudness: a rising pluck for the player's hit, a falling hollow one for the computer's, a
// short knock for a wall, a long slide down for a ball the player lost, two notes up for one
// the computer lost; the paddle's stop is a soft low bump.
#pragma once

#include <array>
#include <cstddef>
#include <string_view>

#include "playfield/cues/cue_model.h"
#include "playfield/tone.h"

namespace playfield::cues {

// No cue is louder than the beep of the default mode, a sine whose peak is its loudness: a
// gain of 1 is full scale, and a timbre's amplitudes sum to 1, so a sound's peak is at most its
// gain. Each sound over the guide tone stays within it; where two sounds meet, the limiter
// (the mixer's, the page's) holds the sum there.
inline constexpr float kLoudestCueGain = static_cast<float>(kBeepTone.loudness);

inline constexpr std::size_t kHarmonics = 6;
using Timbre = std::array<float, kHarmonics>;  // the 1st (the fundamental) to the 6th

struct PitchPoint {
    float seconds;
    float hz;
    // From the previous point the pitch glides to this one exponentially; without glide it
    // holds the previous point's pitch and jumps here.
    bool glide = true;
};

struct GainPoint {
    float seconds;
    float gain;  // linear between points, from 0 at the start to 0 at the end
};

struct CueSound {
    std::string_view name;
    Timbre timbre;
    std::array<PitchPoint, 3> pitch;
    std::size_t pitchPoints;
    std::array<GainPoint, 5> gain;
    std::size_t gainPoints;

    // Seconds from the start to the last gain point.
    constexpr float length() const { return gain[gainPoints - 1].seconds; }
};

// In the order of CueKind.
inline constexpr std::array<CueSound, kCueKinds> kCueSounds{{
    {.name = "player hit",
     .timbre = {0.7f, 0.2f, 0.1f, 0, 0, 0},
     .pitch = {{{0, 660}, {0.06f, 990}}},
     .pitchPoints = 2,
     .gain = {{{0, 0}, {0.003f, 0.24f}, {0.025f, 0.24f}, {0.07f, 0}}},
     .gainPoints = 4},
    {.name = "computer hit",
     .timbre = {0.55f, 0, 0.25f, 0, 0.2f, 0},
     .pitch = {{{0, 520}, {0.07f, 350}}},
     .pitchPoints = 2,
     .gain = {{{0, 0}, {0.003f, 0.22f}, {0.03f, 0.2f}, {0.08f, 0}}},
     .gainPoints = 4},
    {.name = "wall bounce",
     .timbre = {0.5f, 0.3f, 0.2f, 0, 0, 0},
     .pitch = {{{0, 400}, {0.045f, 380}}},
     .pitchPoints = 2,
     .gain = {{{0, 0}, {0.002f, 0.2f}, {0.015f, 0.07f}, {0.045f, 0}}},
     .gainPoints = 4},
    {.name = "player lost the ball",
     .timbre = {0.45f, 0.25f, 0.15f, 0.1f, 0.05f, 0},
     .pitch = {{{0, 440}, {0.4f, 165}}},
     .pitchPoints = 2,
     .gain = {{{0, 0}, {0.01f, 0.2f}, {0.3f, 0.18f}, {0.42f, 0}}},
     .gainPoints = 4},
    {.name = "computer lost the ball",
     .timbre = {0.8f, 0.2f, 0, 0, 0, 0},
     .pitch = {{{0, 784}, {0.12f, 1047, false}}},
     .pitchPoints = 2,
     .gain = {{{0, 0}, {0.005f, 0.22f}, {0.118f, 0.03f}, {0.13f, 0.22f}, {0.32f, 0}}},
     .gainPoints = 5},
    {.name = "paddle stop",
     .timbre = {0.6f, 0.3f, 0.1f, 0, 0, 0},
     .pitch = {{{0, 220}, {0.04f, 180}}},
     .pitchPoints = 2,
     .gain = {{{0, 0}, {0.003f, 0.1f}, {0.04f, 0}}},
     .gainPoints = 3},
}};

constexpr const CueSound& soundOf(CueKind kind) {
    return kCueSounds[static_cast<std::size_t>(kind)];
}

// The guide tone: soft enough to play over for minutes, well below every event sound. Its
// pitch and pan follow the model's guide, each change smoothed over about kGuideGlideSeconds
// (a one-pole glide of that time constant) so that the steps of the ticks make no zipper; it
// fades in and out over kGuideFadeSeconds as a game starts and ends.
inline constexpr Timbre kGuideTimbre = {0.8f, 0.2f, 0, 0, 0, 0};
inline constexpr float kGuideGain = 0.06f;
inline constexpr float kGuideGlideSeconds = 0.01f;
inline constexpr float kGuideFadeSeconds = 0.02f;

namespace detail {

constexpr bool sumsToOne(const Timbre& timbre) {
    float sum = 0;
    for (float amplitude : timbre) {
        if (amplitude < 0) {
            return false;
        }
        sum += amplitude;
    }
    return sum > 0.999f && sum < 1.001f;
}

// Breakpoints in time order from 0, pitches audible, gains within the loudest with the guide
// tone beside them and back to 0 at both ends, so that no sound starts or ends with a click.
constexpr bool wellFormed(const CueSound& s) {
    if (!sumsToOne(s.timbre) || s.pitchPoints < 1 || s.pitchPoints > s.pitch.size() ||
        s.gainPoints < 2 || s.gainPoints > s.gain.size() || s.pitch[0].seconds != 0 ||
        s.gain[0].seconds != 0 || s.gain[0].gain != 0 || s.gain[s.gainPoints - 1].gain != 0) {
        return false;
    }
    for (std::size_t i = 0; i < s.pitchPoints; ++i) {
        if (s.pitch[i].hz < 50 || s.pitch[i].hz > 5000 ||
            (i > 0 && s.pitch[i].seconds < s.pitch[i - 1].seconds)) {
            return false;
        }
    }
    for (std::size_t i = 0; i < s.gainPoints; ++i) {
        if (s.gain[i].gain < 0 || s.gain[i].gain + kGuideGain > kLoudestCueGain ||
            (i > 0 && s.gain[i].seconds <= s.gain[i - 1].seconds)) {
            return false;
        }
    }
    return s.length() <= 0.5f;
}

constexpr bool allWellFormed() {
    for (const CueSound& sound : kCueSounds) {
        if (!wellFormed(sound)) {
            return false;
        }
    }
    return sumsToOne(kGuideTimbre) && kGuideGain < kLoudestCueGain / 4;
}

}  // namespace detail

static_assert(detail::allWellFormed(),
              "a cue sound is louder than the beep, longer than half a second, or its "
              "breakpoints are out of order");

}  // namespace playfield::cues
