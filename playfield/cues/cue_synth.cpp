// SPDX-License-Identifier: MIT
#include "playfield/cues/cue_synth.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace playfield::cues {

namespace {

constexpr float kTwoPi = 2 * std::numbers::pi_v<float>;
// Where sounds meet, the limiter takes the mix down at once and lets it back up over this.
constexpr float kLimiterReleaseSeconds = 0.05f;

// The sound's pitch `seconds` after its start, before the event's pitch ratio.
float pitchAt(const CueSound& sound, float seconds) {
    for (std::size_t i = 1; i < sound.pitchPoints; ++i) {
        const PitchPoint& from = sound.pitch[i - 1];
        const PitchPoint& to = sound.pitch[i];
        if (seconds < to.seconds) {
            if (!to.glide) {
                return from.hz;
            }
            const float along = (seconds - from.seconds) / (to.seconds - from.seconds);
            return from.hz * std::pow(to.hz / from.hz, along);
        }
    }
    return sound.pitch[sound.pitchPoints - 1].hz;
}

// Linear between the gain points; 0 after the last.
float gainAt(const CueSound& sound, float seconds) {
    for (std::size_t i = 1; i < sound.gainPoints; ++i) {
        const GainPoint& from = sound.gain[i - 1];
        const GainPoint& to = sound.gain[i];
        if (seconds < to.seconds) {
            const float along = (seconds - from.seconds) / (to.seconds - from.seconds);
            return from.gain + (to.gain - from.gain) * along;
        }
    }
    return 0;
}

// The timbre at a phase of its fundamental, each harmonic's sine from the two below it
// (sin (k+1)x = 2 cos x sin kx - sin (k-1)x). Harmonics at or above half the sample rate are
// left out: they would fold back as other pitches.
float timbreAt(const Timbre& timbre, float phase, float hz, float nyquistHz) {
    const float twoCos = 2 * std::cos(phase);
    float below = 0;
    float sine = std::sin(phase);
    float sum = 0;
    float harmonicHz = hz;
    for (std::size_t k = 0; k < timbre.size() && harmonicHz < nyquistHz; ++k) {
        sum += timbre[k] * sine;
        const float next = twoCos * sine - below;
        below = sine;
        sine = next;
        harmonicHz += hz;
    }
    return sum;
}

float advance(float phase, float hz, float sampleRate) {
    return std::fmod(phase + kTwoPi * hz / sampleRate, kTwoPi);
}

int16_t toSample(float value) {
    return static_cast<int16_t>(std::lround(std::clamp(value, -1.0f, 1.0f) * 32767));
}

}  // namespace

ChannelGains panGains(float pan) {
    const float angle = (std::clamp(pan, -1.0f, 1.0f) + 1) * std::numbers::pi_v<float> / 4;
    return {std::cos(angle), std::sin(angle)};
}

CueMixer::CueMixer(int sampleRate)
    : sampleRate_(static_cast<float>(sampleRate)),
      glide_(1 - std::exp(-1 / (kGuideGlideSeconds * sampleRate_))),
      fade_(1 / (kGuideFadeSeconds * sampleRate_)),
      release_(1 / (kLimiterReleaseSeconds * sampleRate_)) {}

void CueMixer::play(const CueEvent& event) {
    voices_[static_cast<std::size_t>(event.kind)] = {&soundOf(event.kind), panGains(event.pan),
                                                     event.pitchRatio, 0, 0};
}

void CueMixer::setGuide(const Guide& guide) {
    if (guide.sounding && guideLevel_ == 0) {
        // Starting from silence: at its pitch and place at once, with no glide from the last.
        guideHz_ = guide.frequencyHz;
        guidePan_ = guide.pan;
    }
    guide_ = guide;
}

bool CueMixer::silent() const {
    return !guide_.sounding && guideLevel_ == 0 &&
           std::all_of(voices_.begin(), voices_.end(),
                       [](const Voice& v) { return v.sound == nullptr; });
}

float CueMixer::nextSample(Voice& voice) const {
    const float seconds = static_cast<float>(voice.frame) / sampleRate_;
    if (seconds >= voice.sound->length()) {
        voice.sound = nullptr;
        return 0;
    }
    const float hz = pitchAt(*voice.sound, seconds) * voice.pitchRatio;
    const float value = gainAt(*voice.sound, seconds) *
                        timbreAt(voice.sound->timbre, voice.phase, hz, sampleRate_ / 2);
    voice.phase = advance(voice.phase, hz, sampleRate_);
    ++voice.frame;
    return value;
}

float CueMixer::nextGuideSample() {
    if (guide_.sounding) {
        guideLevel_ = std::min(1.0f, guideLevel_ + fade_);
        guideHz_ += (guide_.frequencyHz - guideHz_) * glide_;
        guidePan_ += (guide_.pan - guidePan_) * glide_;
    } else {
        guideLevel_ = std::max(0.0f, guideLevel_ - fade_);  // at the pitch and place it had
    }
    if (guideLevel_ == 0) {
        return 0;
    }
    const float value =
        kGuideGain * guideLevel_ * timbreAt(kGuideTimbre, guidePhase_, guideHz_, sampleRate_ / 2);
    guidePhase_ = advance(guidePhase_, guideHz_, sampleRate_);
    return value;
}

void CueMixer::render(int16_t* samples, std::size_t frames) {
    for (std::size_t i = 0; i < frames; ++i) {
        float left = 0;
        float right = 0;
        for (Voice& voice : voices_) {
            if (voice.sound != nullptr) {
                const float value = nextSample(voice);
                left += value * voice.gains.left;
                right += value * voice.gains.right;
            }
        }
        const float guide = nextGuideSample();
        if (guide != 0) {
            const ChannelGains gains = panGains(guidePan_);
            left += guide * gains.left;
            right += guide * gains.right;
        }
        limit_ = std::min(1.0f, limit_ + release_);
        const float loudest = std::max(std::fabs(left), std::fabs(right));
        if (loudest * limit_ > kLoudestCueGain) {
            limit_ = kLoudestCueGain / loudest;
        }
        samples[2 * i] = toSample(left * limit_);
        samples[2 * i + 1] = toSample(right * limit_);
    }
}

}  // namespace playfield::cues
