// SPDX-License-Identifier: MIT
// Ticks set up by hand for the benchmarks: the positions and state before one tick, kept
// aside and put back before every measured tick so each one does the same work.
#pragma once

#include <cstdint>
#include <string_view>

#include "game/form1.h"
#include "playfield/headless/headless_runtime.h"

namespace bench {

// What one tick reads and changes: the ball, both paddles and the state record. The label
// is written afresh by every tick and the walls never move, so they need no copy.
struct TickSetup {
    playfield::Shape ball;
    playfield::Shape player1;
    playfield::Shape player2;
    game::StateRecord state;

    static TickSetup of(const game::Form1& form) {
        return {form.shpBall, form.shpPlayer1, form.shpPlayer2, form.state};
    }
    void restore(game::Form1& form) const {
        form.shpBall = ball;
        form.shpPlayer1 = player1;
        form.shpPlayer2 = player2;
        form.state = state;
    }
};

// The busiest tick: the ball, climbing and moving left, reaches the top wall and the
// player's paddle together; the paddle is pushed into the top wall and clamped there, the
// computer's paddle climbs after the ball. Two beeps, both steps change.
inline TickSetup hitAndWallSetup(const game::Form1& form) {
    TickSetup s = TickSetup::of(form);
    s.ball.Top = 30;      // 30 - 20 passes the top wall's lower edge at 25
    s.ball.Left = 800;    // 800 - 150 lies within the player's reach, 225 to 735
    s.player1.Top = 100;  // 100 - 150 is clamped back to 25
    s.state.ballStepY = -20;
    s.state.ballStepX = -game::kServeStepX;
    s.state.paddleStep = -game::kPaddleStep;
    return s;
}

// A ball lost at the left: everything goes back to the start places, a new vertical step
// is drawn and the ball number goes up.
inline TickSetup lostAndServeSetup(const game::Form1& form) {
    TickSetup s = TickSetup::of(form);
    s.ball.Left = -200;  // -350 + 255 is left of the field after the move
    s.ball.Top = 3000;
    s.state.ballStepY = 10;
    s.state.ballStepX = -game::kServeStepX;
    s.state.paddleStep = 0;
    s.state.ballNumber = 1;
    return s;
}

// Runs one tick from the setup and says what is wrong with it, or returns an empty view
// when the tick did what the setup's comment promises. Leaves the setup restored.
inline std::string_view checkHitAndWall(playfield::headless::HeadlessRuntime& runtime,
                                        game::Form1& form, const TickSetup& setup) {
    setup.restore(form);
    const uint64_t beeps = runtime.beeps();
    runtime.tick(1);
    const game::StateRecord after = form.state;
    const float paddleTop = form.shpPlayer1.Top;
    setup.restore(form);
    if (runtime.beeps() - beeps != 2) {
        return "the tick did not beep twice";
    }
    if (after.ballStepX != game::kServeStepX || after.ballStepY >= 0) {
        return "the ball did not leave the paddle to the right and upwards";
    }
    if (paddleTop != form.shpWallTop.Top + form.shpWallTop.Height) {
        return "the player's paddle was not clamped to the top wall";
    }
    return {};
}

inline std::string_view checkLostAndServe(playfield::headless::HeadlessRuntime& runtime,
                                          game::Form1& form, const TickSetup& setup) {
    setup.restore(form);
    runtime.tick(1);
    const game::StateRecord after = form.state;
    const float ballLeft = form.shpBall.Left;
    setup.restore(form);
    if (after.ballNumber != setup.state.ballNumber + 1 ||
        ballLeft != static_cast<float>(after.ballStartLeft)) {
        return "the ball was not lost and served";
    }
    return {};
}

}  // namespace bench
