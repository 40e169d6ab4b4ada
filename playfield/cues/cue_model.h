// SPDX-License-Identifier: MIT
// What the audio-cue mode makes heard, decided from the objects alone: after each handler the
// runtime gives the model the form as the handler left it, and the model compares it with the
// form as the previous handler left it. From that pair it tells what just happened (a paddle
// hit, a wall bounce, a lost ball, the player's paddle stopped by a wall) and where, and how
// the guide tone sounds now (panned with the ball, pitched by the ball's height against the
// player's paddle). Nothing is heard while no game runs. Each runtime only renders this.
// It reads the objects as the game moves them, a step a tick or back to the start place at a
// serve: an object set by hand between two handlers reads as moved by the second.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "playfield/form.h"
#include "playfield/objects.h"

namespace playfield::cues {

enum class CueKind : uint8_t {
    PlayerHit,         // the player's paddle sent the ball back
    ComputerHit,       // the computer's paddle did
    WallBounce,        // the ball bounced off the top or the bottom wall
    PlayerLostBall,    // the ball got past the player's paddle
    ComputerLostBall,  // the ball got past the computer's
    PaddleStop,        // the player's paddle reached a wall and can go no further
};
inline constexpr std::size_t kCueKinds = 6;

struct CueEvent {
    CueKind kind;
    float pan;             // where it happened: -1 the left edge, 0 the middle, +1 the right
    float pitchRatio = 1;  // the sound's pitches times this (the bottom wall sounds lower)

    bool operator==(const CueEvent&) const = default;
};

// The guide tone as it sounds after a handler.
struct Guide {
    bool sounding = false;  // a game runs
    float pan = 0;          // the ball's horizontal place, as CueEvent::pan
    float frequencyHz = 0;  // kGuideMiddleHz when the ball is level with the paddle

    bool operator==(const Guide&) const = default;
};

// What one handler made heard. A tick makes at most a wall bounce, a hit and a stop at once.
struct Cues {
    static constexpr std::size_t kMaxEvents = 4;
    std::array<CueEvent, kMaxEvents> events{};
    std::size_t count = 0;
    Guide guide;
};

// The guide's pitch: the middle when the ball's centre lies within a quarter of the paddle's
// height of the paddle's centre (level: the ball would meet the paddle near its middle);
// outside that, at least a whole tone off the middle, one semitone more for each
// kGuideUnitsPerSemitone scale units further, up to kGuideMaxSemitones. The jump at the edge
// of level makes lining up a note the ear recognises rather than a drift.
inline constexpr float kGuideMiddleHz = 440;
inline constexpr float kGuideOffLevelSemitones = 2;
inline constexpr float kGuideUnitsPerSemitone = 400;
inline constexpr float kGuideMaxSemitones = 14;
inline constexpr float kGuideLevelFraction = 0.25f;  // of the paddle's height, either side

// The frequency for a ball whose centre lies `offset` scale units above the centre of a paddle
// `paddleHeight` high (negative: below).
float guideFrequency(float offset, float paddleHeight);
// The pan of a place across the field, from its horizontal centre in scale units; beyond the
// field's edges it stays at the edge.
float panOf(float centreX);

// The screen reader's words for a lost ball in this mode; empty for the other kinds.
std::string_view announcement(CueKind kind);

class CueModel {
public:
    // The form after a handler. The first call only takes note: there is no pair yet.
    Cues update(const Form& form);
    // Forgets the last form, as when the mode is turned on again.
    void reset() { seen_ = false; }

private:
    struct State {
        VisualObject ball;
        VisualObject player;
        VisualObject computer;
        VisualObject wallTop;
        VisualObject wallBottom;
        bool running = false;
    };
    static State stateOf(const Form& form);

    State last_{};
    bool seen_ = false;
};

}  // namespace playfield::cues
