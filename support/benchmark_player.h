// SPDX-License-Identifier: MIT
// The benchmarks' player, which the allocation test uses too: it plays whole games, steering
// the left paddle towards the ball with the arrow keys, letting every third ball coming its
// way go by so that balls are lost and served, and keeping counts of what the play held (the
// natural player of natural_play.h loses no ball on purpose and counts nothing). Header only, and
// it allocates nothing, so it can sit inside a timed or counted loop. The steering alone needs no
// runtime, so the window benchmark's program plays with it too.
#pragma once

#include <cstdint>

#include "game/form1.h"
#include "playfield/headless/headless_runtime.h"
#include "support/steering.h"

namespace support {

// The arrow key a player holds for the coming tick, 0 for none: towards the ball while it
// comes (unless this ball is let pass), back to the middle of the field while it goes.
// The paddle stops within a dead band of its target, so it does not dither.
inline int16_t steeringKey(const game::Form1& form, bool letPass) {
    const playfield::Shape& ball = form.shpBall;
    const bool coming = form.state.ballStepX < 0;
    if (coming && letPass) {
        return 0;
    }
    const float target =
        coming ? ball.Top + ball.Height / 2 : (form.shpWallTop.Top + form.shpWallBottom.Top) / 2;
    return keyTowards(target, form.shpPlayer1);
}

struct PlayCounts {
    uint64_t ticks = 0;
    uint64_t paddleHits = 0;
    uint64_t wallBounces = 0;
    uint64_t lostBalls = 0;
    uint64_t games = 0;  // games started
    uint64_t keyEvents = 0;
};

// Drives the game itself: the steering, the ticks and Play.
class BenchmarkPlayer {
public:
    BenchmarkPlayer(playfield::headless::HeadlessRuntime& runtime, game::Form1& form)
        : runtime_(runtime), form_(form) {}

    // Chooses the arrow key for the coming tick and sends a key event when the choice
    // changes. A held key repeats its key-down every other tick, as a keyboard does.
    void steer() {
        const int16_t want = wantedKey();
        if (want != held_) {
            if (held_ != 0) {
                send(false, held_);
            }
            if (want != 0) {
                send(true, want);
            }
            held_ = want;
            sinceRepeat_ = 0;
        } else if (held_ != 0 && ++sinceRepeat_ == kRepeatTicks) {
            send(true, held_);
            sinceRepeat_ = 0;
        }
    }

    // One tick, with the counts brought up to date. Returns whether a tick was delivered.
    bool tick() {
        const game::StateRecord before = form_.state;
        const uint64_t beepsBefore = runtime_.beeps();
        if (runtime_.tick(1) == 0) {
            return false;
        }
        ++counts_.ticks;
        const game::StateRecord& after = form_.state;
        // A serve keeps the sign of the horizontal step, so only a paddle hit flips it.
        const bool hit = (before.ballStepX < 0) != (after.ballStepX < 0);
        const uint64_t beeps = runtime_.beeps() - beepsBefore;
        counts_.paddleHits += hit ? 1 : 0;
        counts_.wallBounces += beeps - (hit ? 1 : 0);
        const bool lost = after.ballNumber != before.ballNumber;
        counts_.lostBalls += lost ? 1 : 0;
        if (after.ballStepX < 0 && (before.ballStepX >= 0 || lost)) {
            ++approaches_;  // a return or a new ball is coming towards the player
        }
        return true;
    }

    bool gameOver() const { return form_.Timer1.Interval == 0; }

    // Releases any held key and clicks Play, at the start screen or after "Game Over!".
    void play() {
        if (held_ != 0) {
            send(false, held_);
            held_ = 0;
        }
        if (runtime_.clickPlay()) {
            ++counts_.games;
            ++approaches_;  // every game starts towards the player
        }
    }

    const PlayCounts& counts() const { return counts_; }

private:
    static constexpr int kRepeatTicks = 2;
    // Every third ball coming towards the player is left alone.
    static constexpr uint64_t kMissEvery = 3;

    int16_t wantedKey() const {
        const bool letPass = approaches_ % kMissEvery == kMissEvery - 1;
        return steeringKey(form_, letPass);
    }

    void send(bool down, int16_t key) {
        ++counts_.keyEvents;
        if (down) {
            runtime_.keyDown(key, 0);
        } else {
            runtime_.keyUp(key, 0);
        }
    }

    playfield::headless::HeadlessRuntime& runtime_;
    game::Form1& form_;
    int16_t held_ = 0;
    int sinceRepeat_ = 0;
    uint64_t approaches_ = 0;
    PlayCounts counts_;
};

}  // namespace support
