// SPDX-License-Identifier: MIT
// The cue sounds (cue_sounds.h) and the guide tone made into stereo samples, for a runtime that
// writes samples itself (the desktop's sound module). One mixer: the events' voices, each its
// sound panned where the event happened, over the guide tone, and a limiter that keeps sounds
// that meet within the loudest a cue may be. It allocates nothing and takes no lock; the caller
// keeps play(), setGuide() and render() from running at once.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

#include "playfield/cues/cue_model.h"
#include "playfield/cues/cue_sounds.h"

namespace playfield::cues {

// The equal-power pan law, as WebAudio's stereo panner has it: at -1 all left, at 0 each
// channel at cos(pi/4), at +1 all right.
struct ChannelGains {
    float left;
    float right;
};
ChannelGains panGains(float pan);

class CueMixer {
public:
    explicit CueMixer(int sampleRate);

    // Starts the event's sound, cutting short the same kind's sound still playing.
    void play(const CueEvent& event);
    // The guide tone from now on: it glides to the new pitch and pan, and fades in as it
    // starts sounding and out as it stops.
    void setGuide(const Guide& guide);
    // Mixes the next `frames` frames into `samples`, interleaved left and right, signed
    // 16-bit, replacing what was there.
    void render(int16_t* samples, std::size_t frames);
    // Nothing sounds, nor will until play() or setGuide() asks for it.
    bool silent() const;

private:
    struct Voice {
        const CueSound* sound = nullptr;  // none: the voice is free
        ChannelGains gains{};
        float pitchRatio = 1;
        std::size_t frame = 0;  // from the sound's start
        float phase = 0;        // of the fundamental, in radians
    };
    // One frame of a voice, mono, before its pan; frees it after its last gain point.
    float nextSample(Voice& voice) const;
    float nextGuideSample();

    float sampleRate_;
    std::array<Voice, kCueKinds> voices_{};  // one a kind
    Guide guide_;
    float guideHz_ = 0;
    float guidePan_ = 0;
    float guideLevel_ = 0;  // of kGuideGain, 0 to 1
    float guidePhase_ = 0;
    float glide_;      // the one-pole glide's step a frame
    float fade_;       // the fade's step a frame
    float limit_ = 1;  // the limiter's gain, at most 1: the mix never passes kLoudestCueGain
    float release_;    // its way back to 1, a frame
};

}  // namespace playfield::cues
