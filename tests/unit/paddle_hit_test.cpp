// SPDX-License-Identifier: MIT
// Paddle hits: where they count, how they bend the vertical step, and what they write.
#include <gtest/gtest.h>

#include "game_fixture.h"

namespace {

using zovi_test::GameTest;

// The player's paddle spans x 480..735 and y 2760..3733; the computer's x 9480..9735.
constexpr float kPlayerRight = 735;
constexpr float kPlayerReachLeft = 225;  // one paddle width left of the paddle
constexpr float kComputerLeft = 9480;
constexpr float kComputerRight = 9735;

// A quarter unit off an edge: exact as a single, before and after a step of 150.
float justBelow(float v) {
    return v - 0.25f;
}
float justAbove(float v) {
    return v + 0.25f;
}

struct HitCase {
    const char* name;
    float left;
    float top;
    int16_t stepX;
    bool hit;
    float computerTop = 2760;  // before its chase of 250 towards the ball
};

TEST_F(GameTest, WhereABallHitsAPaddle) {
    const HitCase cases[] = {
        // The player's paddle: the ball's left edge from 225 to 735; its width plays no part.
        {"left edge on the player's right edge", kPlayerRight, 3000, -150, true},
        {"just right of the player's paddle", justAbove(kPlayerRight), 3000, -150, false},
        {"one paddle width left of the player's paddle", kPlayerReachLeft, 3000, -150, true},
        {"further left than that", justBelow(kPlayerReachLeft), 3000, -150, false},
        {"lower edge on the player's top edge", 600, 2505, -150, true},
        {"just above the player's paddle", 600, justBelow(2505), -150, false},
        {"upper edge on the player's lower edge", 600, 3733, -150, true},
        {"just below the player's paddle", 600, justAbove(3733), -150, false},
        {"hit whichever way the ball travels", 600, 3000, 150, true},
        // The computer's paddle: any horizontal overlap, touching included.
        {"right edge on the computer's left edge", kComputerLeft - 255, 3000, 150, true},
        {"just short of the computer's paddle", justBelow(kComputerLeft - 255), 3000, 150, false},
        {"left edge on the computer's right edge", kComputerRight, 3000, 150, true},
        {"just past the computer's paddle", justAbove(kComputerRight), 3000, 150, false},
        // The computer's paddle moves up to 2760 before the test, or down to it.
        {"lower edge on the computer's top edge", 9500, 2505, 150, true, 3010},
        {"just above the computer's paddle", 9500, justBelow(2505), 150, false, 3010},
        {"upper edge on the computer's lower edge", 9500, 3733, 150, true, 2510},
        {"just below the computer's paddle", 9500, justAbove(3733), 150, false, 2510},
    };
    for (const HitCase& c : cases) {
        SCOPED_TRACE(c.name);
        zovi_test::Game g;
        ASSERT_NO_FATAL_FAILURE(g.startPlaying());
        auto& rt = g.runtime;
        auto& f = g.form;
        g.ballArrivesAt(c.left, c.top, c.stepX, 0);
        f.shpPlayer2.Top = c.computerTop;
        ASSERT_NO_FATAL_FAILURE(g.tick());
        EXPECT_EQ(rt.beeps(), c.hit ? 1u : 0u);
        EXPECT_EQ(f.state.ballStepX, c.hit ? -c.stepX : c.stepX);
        if (c.hit) {
            // Set against the face of the paddle it hit.
            EXPECT_EQ(f.shpBall.Left, c.left < 5000 ? kPlayerRight : kComputerLeft - 255);
        } else {
            EXPECT_EQ(f.shpBall.Left, c.left);
        }
    }
}

struct DeflectionCase {
    const char* name;
    float ballTop;  // the paddle's centre is at 2760 + 486.5 = 3246.5
    int16_t stepY;
    int16_t stepYAfter;
};

// The step loses half of 0.55 times (paddle centre - ball centre), rounded ties to even.
TEST_F(GameTest, HitBendsTheVerticalStepByWhereTheBallMetThePaddle) {
    const DeflectionCase cases[] = {
        {"centred keeps its step", 3119, 7, 7},
        {"offset 20 changes by 5.5, 10 gives 4", 3099, 10, 4},
        {"offset 20 changes by 5.5, 11 gives 6", 3099, 11, 6},
        {"offset -20 sends it down, 30 gives 36", 3139, 30, 36},
        {"offset 180 is a little over 49.5", 2939, 1, -49},
        {"upward ball well above the centre goes more upwards", 2600, -20, -163},
    };
    for (const DeflectionCase& c : cases) {
        SCOPED_TRACE(c.name);
        zovi_test::Game g;
        ASSERT_NO_FATAL_FAILURE(g.startPlaying());
        auto& rt = g.runtime;
        auto& f = g.form;
        g.ballArrivesAt(600, c.ballTop, -150, c.stepY);
        ASSERT_NO_FATAL_FAILURE(g.tick());
        EXPECT_EQ(f.state.ballStepY, c.stepYAfter);
        EXPECT_EQ(f.state.ballStepX, 150);
        EXPECT_EQ(f.shpBall.Left, kPlayerRight);
        EXPECT_EQ(f.shpBall.Top, c.ballTop);  // a hit moves the ball sideways only
        EXPECT_EQ(rt.beeps(), 1u);
    }
}

struct HeightCase {
    float paddleHeight;
    float ballTop;
    bool hit;
};

// The snapshot holds the paddle's height rounded ties to even: 96.5 counts as 96, 97.5 as 98.
TEST_F(GameTest, PaddleHeightsTakePartRounded) {
    const HeightCase cases[] = {{96.5f, 2856, true},
                                {96.5f, 2856.25f, false},
                                {97.5f, 2858, true},
                                {97.5f, 2858.25f, false}};
    for (const HeightCase& c : cases) {
        SCOPED_TRACE(testing::Message() << c.paddleHeight << " " << c.ballTop);
        zovi_test::Game g;
        ASSERT_NO_FATAL_FAILURE(g.startPlaying());
        auto& rt = g.runtime;
        auto& f = g.form;
        f.shpPlayer1.Height = c.paddleHeight;
        g.ballArrivesAt(600, c.ballTop, -150, 0);
        ASSERT_NO_FATAL_FAILURE(g.tick());
        EXPECT_EQ(rt.beeps(), c.hit ? 1u : 0u);
    }
}

// The paddle moves before the hit test, so a ball that has slipped past its left edge
// can still be caught by moving onto it.
TEST_F(GameTest, PaddleMovedOntoABallThatSlippedPastCatchesIt) {
    startPlaying();
    form.shpPlayer1.Top = 2200;
    form.state.paddleStep = -150;
    ballArrivesAt(300, 1000, -150, 0);
    tick();
    EXPECT_EQ(form.shpPlayer1.Top, 2050.0f);
    EXPECT_EQ(runtime.beeps(), 0u);  // 1000 + 255 is above the paddle at 2050

    ballArrivesAt(300, 1900, -150, 0);
    tick();
    EXPECT_EQ(form.shpPlayer1.Top, 1900.0f);
    EXPECT_EQ(runtime.beeps(), 1u);
    EXPECT_EQ(form.shpBall.Left, kPlayerRight);
    EXPECT_EQ(form.state.ballStepX, 150);
}

// The computer's paddle is tested with the ball's Left read again after the player's hit
// wrote it. Moved next to the player's paddle, it would catch the ball where it was
// before that hit (600) but not where the hit put it (735).
TEST_F(GameTest, ComputerPaddleSeesTheBallWhereThePlayersHitPutIt) {
    startPlaying();
    form.shpPlayer2.Left = 400;
    ballArrivesAt(600, 3000, -150, 0);
    tick();
    EXPECT_EQ(runtime.beeps(), 1u);
    EXPECT_EQ(form.shpBall.Left, kPlayerRight);
    EXPECT_EQ(form.state.ballStepX, 150);
}

// A wall bounce and a paddle hit in one tick: two beeps, and the hit bends the step the
// bounce has already negated.
TEST_F(GameTest, WallBounceAndPaddleHitInOneTick) {
    startPlaying();
    form.shpPlayer1.Top = 5652;  // against the bottom wall, centre 6138.5
    ballArrivesAt(600, 6400, -150, 20);
    tick();
    EXPECT_EQ(runtime.beeps(), 2u);
    EXPECT_EQ(form.shpBall.Top, 6370.0f);
    // offset 6138.5 - 6497.5 = -359; -20 + 359 * 0.55 / 2 = 78.725
    EXPECT_EQ(form.state.ballStepY, 79);
    EXPECT_EQ(form.shpBall.Left, kPlayerRight);
}

// The error comes from rounding the new step, before the beep and before anything is
// written; nothing is rolled back.
TEST_F(GameTest, StepBentBeyondSixteenBitsIsAnOverflow) {
    startPlaying();
    ballArrivesAt(600, 3139, -150, 32767);  // offset -20 adds 5.5
    runtime.tick();
    ASSERT_TRUE(runtime.error());
    EXPECT_EQ(*runtime.error(), "Overflow");
    EXPECT_EQ(runtime.beeps(), 0u);
    EXPECT_EQ(form.state.ballStepY, 32767);
    EXPECT_EQ(form.shpBall.Left, 600.0f);
    EXPECT_EQ(form.state.ballStepX, -150);
}

}  // namespace
