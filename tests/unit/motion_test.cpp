// SPDX-License-Identifier: MIT
// The ball's motion and wall bounces, the paddles' motion, wall clamps and the computer's
// chase.
#include <gtest/gtest.h>

#include "game_fixture.h"

namespace {

using zovi_test::GameTest;

TEST_F(GameTest, BallMovesByBothSteps) {
    startPlaying();  // ballStepY 26, ballStepX -150
    tick();
    EXPECT_EQ(form.shpBall.Left, 4770.0f);
    EXPECT_EQ(form.shpBall.Top, 3146.0f);
    tick();
    EXPECT_EQ(form.shpBall.Left, 4620.0f);
    EXPECT_EQ(form.shpBall.Top, 3172.0f);
    EXPECT_EQ(runtime.beeps(), 0u);
}

struct BounceCase {
    const char* name;
    float arrivesAtTop;
    int16_t stepY;
    float top;
    int16_t stepYAfter;
    uint64_t beeps;
};

// The field runs from y = 25 (under the top wall) to y = 6625 (the bottom wall's top);
// the ball is 255 high. Touching a wall counts as a bounce.
TEST_F(GameTest, WallBounces) {
    const BounceCase cases[] = {
        {"lower edge lands on the bottom wall", 6370, 20, 6370, -20, 1},
        {"30 past the bottom wall is set against it", 6400, 30, 6370, -30, 1},
        {"upper edge lands on the top wall", 25, -20, 25, 20, 1},
        {"far past the top wall", -400, -50, 25, 50, 1},
        {"just clear of the bottom wall", 6369.5f, 20, 6369.5f, 20, 0},
        {"just clear of the top wall", 25.5f, -20, 25.5f, -20, 0},
        {"step 0 resting on the bottom wall", 6370, 0, 6370, 0, 1},
        {"step -32768 stays -32768", -30000, -32768, 25, -32768, 1},
    };
    for (const BounceCase& c : cases) {
        SCOPED_TRACE(c.name);
        zovi_test::Game g;
        ASSERT_NO_FATAL_FAILURE(g.startPlaying());
        auto& rt = g.runtime;
        auto& f = g.form;
        g.ballArrivesAt(4920, c.arrivesAtTop, -150, c.stepY);
        ASSERT_NO_FATAL_FAILURE(g.tick());
        EXPECT_EQ(f.shpBall.Top, c.top);
        EXPECT_EQ(f.state.ballStepY, c.stepYAfter);
        EXPECT_EQ(rt.beeps(), c.beeps);
        EXPECT_EQ(f.shpBall.Left, 4920.0f);  // a bounce leaves the horizontal alone
        EXPECT_EQ(f.state.ballStepX, -150);
    }
}

TEST_F(GameTest, BallRestingOnAWallWithNoStepBeepsEveryTick) {
    startPlaying();
    ballArrivesAt(4920, 6370, -150, 0);
    tick();
    tick();
    tick();
    EXPECT_EQ(form.shpBall.Top, 6370.0f);
    EXPECT_EQ(form.state.ballStepY, 0);
    EXPECT_EQ(runtime.beeps(), 3u);
}

// With the band between the walls lower than the ball, the bottom wall wins and the top
// test is not made.
TEST_F(GameTest, BallMeetingBothWallsIsSetAgainstTheBottomOne) {
    startPlaying();
    form.shpWallTop.Height = 6500;
    ballArrivesAt(4920, 6400, -150, 10);
    tick();
    EXPECT_EQ(form.shpBall.Top, 6370.0f);
    EXPECT_EQ(form.state.ballStepY, -10);
    EXPECT_EQ(runtime.beeps(), 1u);
}

struct ClampCase {
    const char* name;
    float top;
    int16_t paddleStep;
    float expected;
};

// The paddle is 973 high: against the top wall its Top is 25, against the bottom 5652.
TEST_F(GameTest, PlayerPaddleMovesAndIsHeldBetweenTheWalls) {
    const ClampCase cases[] = {
        {"free move down", 1000, 150, 1150},
        {"free move up", 1000, -150, 850},
        {"no step", 1000, 0, 1000},
        {"exactly on the top wall", 25, 0, 25},
        {"exactly on the bottom wall", 5652, 0, 5652},
        {"Up held against the top wall", 25, -150, 25},
        {"Down held against the bottom wall", 5652, 150, 5652},
        {"moved past the top wall", 100, -150, 25},
        {"far past the top wall", -5000, 0, 25},
        {"a fraction past the top wall", 24.5f, 0, 25},
        {"past the bottom wall", 6000, 0, 5652},
    };
    for (const ClampCase& c : cases) {
        SCOPED_TRACE(c.name);
        zovi_test::Game g;
        ASSERT_NO_FATAL_FAILURE(g.startPlaying());
        auto& rt = g.runtime;
        auto& f = g.form;
        f.shpPlayer1.Top = c.top;
        f.state.paddleStep = c.paddleStep;
        ASSERT_EQ(rt.tick(), 1u);
        ASSERT_FALSE(rt.error());
        EXPECT_EQ(f.shpPlayer1.Top, c.expected);
    }
}

TEST_F(GameTest, PaddleMeetingBothWallsIsSetAgainstTheTopOne) {
    startPlaying();
    form.shpWallTop.Height = 6000;
    form.shpPlayer1.Top = 5900;
    tick();
    EXPECT_EQ(form.shpPlayer1.Top, 6000.0f);
}

struct ChaseCase {
    const char* name;
    float ballTop;
    float paddleTop;
};

// The computer's paddle (Top 2760, lower edge 3733) chases the ball's upper edge by 250.
TEST_F(GameTest, ComputerPaddleChasesTheBallsUpperEdge) {
    const ChaseCase cases[] = {
        {"level with the paddle's top", 2760, 2760},
        {"level with the paddle's lower edge", 3733, 2760},
        {"within the span", 3000, 2760},
        {"a fraction above", 2759.5f, 2510},
        {"a fraction below", 3733.5f, 3010},
        {"far above", 100, 2510},
    };
    for (const ChaseCase& c : cases) {
        SCOPED_TRACE(c.name);
        zovi_test::Game g;
        ASSERT_NO_FATAL_FAILURE(g.startPlaying());
        auto& rt = g.runtime;
        auto& f = g.form;
        f.state.ballStepY = 0;
        f.shpBall.Top = c.ballTop;
        ASSERT_EQ(rt.tick(), 1u);
        EXPECT_EQ(f.shpPlayer2.Top, c.paddleTop);
    }
}

// Its move comes after its clamp, so it may end a tick over the top wall; the clamp of
// the next tick puts it back before it moves again.
TEST_F(GameTest, ComputerPaddleOverTheWallIsClampedNextTick) {
    startPlaying();
    form.state.ballStepY = 0;
    form.shpBall.Top = 100;
    form.shpPlayer2.Top = 200;
    tick();
    EXPECT_EQ(form.shpPlayer2.Top, -50.0f);
    tick();
    EXPECT_EQ(form.shpPlayer2.Top, 25.0f);
}

TEST_F(GameTest, OverflowInATickIsARunTimeErrorThatEndsTheTicks) {
    startPlaying();
    form.shpBall.Top = 3e38f;
    form.shpBall.Height = 3e38f;
    EXPECT_EQ(runtime.tick(5), 1u);
    ASSERT_TRUE(runtime.error());
    EXPECT_EQ(*runtime.error(), "Overflow");
    EXPECT_EQ(runtime.ticks(), 1u);
    EXPECT_EQ(runtime.tick(), 0u);
    EXPECT_FALSE(runtime.keyDown(38, 0));
}

}  // namespace
