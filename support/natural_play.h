// SPDX-License-Identifier: MIT
// Natural play on the headless runtime, shared by the soak test and the game fuzzer: a
// player that follows the ball with the arrow keys, and the invariants that hold after
// every event of a game that nobody tampers with.
#pragma once

#include <cstdint>

#include "game/form1.h"
#include "playfield/headless/headless_runtime.h"
#include "playfield/key_codes.h"
#include "support/steering.h"

namespace support {

// Follows every ball with the arrow keys as a person would, and only steers: the caller
// delivers the ticks, and any other events between them. (The benchmarks' player,
// benchmark_player.h, lets balls go by on purpose and drives the game itself.) It holds Up or
// Down while the paddle's centre is more than half a step away from the ball's centre
// (shifted by aim), and lets the key go once they are level. It looks at which way the paddle
// is going, so key events sent by someone else in between do not confuse it.
class NaturalPlayer {
public:
    NaturalPlayer(playfield::headless::HeadlessRuntime& runtime, const game::Form1& form,
                  float aim = 0)
        : runtime_(runtime), form_(form), aim_(aim) {}

    // Sends the key events, if any, that the next tick calls for.
    void steer() {
        const float ballCentre = form_.shpBall.Top + form_.shpBall.Height / 2 + aim_;
        const int16_t wanted = keyTowards(ballCentre, form_.shpPlayer1);
        const int16_t step = form_.state.paddleStep;
        const int16_t going = step < 0   ? playfield::kKeyUp
                              : step > 0 ? playfield::kKeyDown
                                         : int16_t{0};
        if (wanted == going) {
            return;
        }
        if (going != 0) {
            runtime_.keyUp(going, 0);
        }
        if (wanted != 0) {
            runtime_.keyDown(wanted, 0);
        }
    }

private:
    playfield::headless::HeadlessRuntime& runtime_;
    const game::Form1& form_;
    float aim_;
};

// The first invariant of natural play that the form breaks, or nullptr. Valid from the
// end of start-up on. Positions are checked against the walls as the objects hold them.
inline const char* brokenInvariant(const game::Form1& f) {
    const game::StateRecord& s = f.state;
    if (s.ballNumber < 1 || s.ballNumber > game::kBallsPerGame + 1) {
        return "ballNumber outside 1 to 4";
    }
    if (s.ballStepX != game::kServeStepX && s.ballStepX != -game::kServeStepX) {
        return "ballStepX is neither -150 nor +150";
    }
    if (s.paddleStep != 0 && s.paddleStep != game::kPaddleStep &&
        s.paddleStep != -game::kPaddleStep) {
        return "paddleStep is not -150, 0 or +150";
    }
    const float fieldTop = f.shpWallTop.Top + f.shpWallTop.Height;
    const float fieldBottom = f.shpWallBottom.Top;
    // Hits add to the vertical step, so it has no simple range. But a step longer than the
    // ball's free travel between the walls leaves the ball against a wall after every tick,
    // moving away from it, where any paddle that meets it bends the step back towards 0;
    // and a hit elsewhere adds at most 0.275 of half the ball's and the paddle's heights
    // together (169). So the step stays below the height of the field.
    const float fieldHeight = fieldBottom - fieldTop;
    const auto stepY = static_cast<float>(s.ballStepY);
    if (stepY > fieldHeight || stepY < -fieldHeight) {
        return "ballStepY beyond the height of the field";
    }
    const bool running = f.Timer1.Interval != 0;
    const bool playingLook =
        !f.cmdNewGame.Visible && !f.cmdExit.Visible && f.shpBall.Visible && !f.Label2.Visible;
    if (running != playingLook) {
        return "the timer runs but the buttons, ball and Game Over! do not show a game, or the "
               "reverse";
    }
    if (running &&
        (f.Timer1.Interval != game::kPlayInterval || s.ballNumber > game::kBallsPerGame)) {
        return "a running timer with a period other than 1 ms or after the third ball";
    }
    if (f.Label2.Visible && s.ballNumber != game::kBallsPerGame + 1) {
        return "Game Over! shown while a ball is left";
    }
    const playfield::Shape& p1 = f.shpPlayer1;
    if (p1.Top < fieldTop || p1.Top + p1.Height > fieldBottom) {
        return "the player's paddle lies past a wall";
    }
    const playfield::Shape& ball = f.shpBall;
    if (ball.Top < fieldTop || ball.Top > fieldBottom - ball.Height) {
        return "the ball lies past a wall";
    }
    const playfield::Shape& p2 = f.shpPlayer2;
    if (p2.Top < fieldTop - game::kComputerPaddleStep ||
        p2.Top + p2.Height > fieldBottom + game::kComputerPaddleStep) {
        return "the computer's paddle lies more than one step past a wall";
    }
    return nullptr;
}

}  // namespace support
