// SPDX-License-Identifier: MIT
// The ball's motion and wall bounces, the paddles' motion, wall clamps and the computer's
// chase.
#include <gtest/gtest.h>

#include <cstdint>

#include "game_fixture.h"
#include "tests/table_rows.h"

namespace {

using zovi_test::GameTable;
using zovi_test::GameTest;
using zovi_test::kBallSize;
using zovi_test::kFieldBottom;
using zovi_test::kFieldTop;
using zovi_test::kRowName;
using zovi_test::PrintTo;
using zovi_test::row;

// Where the ball is laid out: x 4920.
constexpr float kBallLeft = row("shpBall").left;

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

class WallBounce : public GameTable<BounceCase> {};

// The ball lies against the bottom wall with its Top at 6625 - 255 = 6370, against the top
// one at 25. Touching a wall counts as a bounce.
constexpr float kBallOnBottom = kFieldBottom - kBallSize;

TEST_P(WallBounce, SetsTheBallAgainstTheWallAndTurnsItsStep) {
    const BounceCase& c = GetParam();
    startPlaying();
    ballArrivesAt(kBallLeft, c.arrivesAtTop, -150, c.stepY);
    tick();
    EXPECT_EQ(form.shpBall.Top, c.top);
    EXPECT_EQ(form.state.ballStepY, c.stepYAfter);
    EXPECT_EQ(runtime.beeps(), c.beeps);
    EXPECT_EQ(form.shpBall.Left, kBallLeft);  // a bounce leaves the horizontal alone
    EXPECT_EQ(form.state.ballStepX, -150);
}

INSTANTIATE_TEST_SUITE_P(
    Motion, WallBounce,
    ::testing::Values(
        BounceCase{"LowerEdgeLandsOnTheBottomWall", kBallOnBottom, 20, kBallOnBottom, -20, 1},
        BounceCase{"PastTheBottomWallIsSetAgainstIt", kBallOnBottom + 30, 30, kBallOnBottom, -30,
                   1},
        BounceCase{"UpperEdgeLandsOnTheTopWall", kFieldTop, -20, kFieldTop, 20, 1},
        BounceCase{"FarPastTheTopWall", -400, -50, kFieldTop, 50, 1},
        BounceCase{"JustClearOfTheBottomWall", kBallOnBottom - 0.5f, 20, kBallOnBottom - 0.5f, 20,
                   0},
        BounceCase{"JustClearOfTheTopWall", kFieldTop + 0.5f, -20, kFieldTop + 0.5f, -20, 0},
        BounceCase{"NoStepRestingOnTheBottomWall", kBallOnBottom, 0, kBallOnBottom, 0, 1},
        BounceCase{"StepMinus32768StaysMinus32768", -30000, -32768, kFieldTop, -32768, 1}),
    kRowName);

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

class PlayerPaddle : public GameTable<ClampCase> {};

// The paddle is 973 high: against the top wall its Top is 25, against the bottom 5652.
constexpr float kPaddleOnBottom = kFieldBottom - row("shpPlayer1").height;

TEST_P(PlayerPaddle, MovesAndIsHeldBetweenTheWalls) {
    const ClampCase& c = GetParam();
    startPlaying();
    form.shpPlayer1.Top = c.top;
    form.state.paddleStep = c.paddleStep;
    tick();
    EXPECT_EQ(form.shpPlayer1.Top, c.expected);
}

INSTANTIATE_TEST_SUITE_P(
    Motion, PlayerPaddle,
    ::testing::Values(ClampCase{"FreeMoveDown", 1000, 150, 1150},
                      ClampCase{"FreeMoveUp", 1000, -150, 850}, ClampCase{"NoStep", 1000, 0, 1000},
                      ClampCase{"ExactlyOnTheTopWall", kFieldTop, 0, kFieldTop},
                      ClampCase{"ExactlyOnTheBottomWall", kPaddleOnBottom, 0, kPaddleOnBottom},
                      ClampCase{"UpHeldAgainstTheTopWall", kFieldTop, -150, kFieldTop},
                      ClampCase{"DownHeldAgainstTheBottomWall", kPaddleOnBottom, 150,
                                kPaddleOnBottom},
                      ClampCase{"MovedPastTheTopWall", 100, -150, kFieldTop},
                      ClampCase{"FarPastTheTopWall", -5000, 0, kFieldTop},
                      ClampCase{"AFractionPastTheTopWall", kFieldTop - 0.5f, 0, kFieldTop},
                      ClampCase{"PastTheBottomWall", 6000, 0, kPaddleOnBottom}),
    kRowName);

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

class ComputerPaddle : public GameTable<ChaseCase> {};

// The computer's paddle (Top 2760, lower edge 3733) chases the ball's upper edge by 250.
constexpr float kComputerTop = row("shpPlayer2").top;
constexpr float kComputerBottom = kComputerTop + row("shpPlayer2").height;

TEST_P(ComputerPaddle, ChasesTheBallsUpperEdge) {
    const ChaseCase& c = GetParam();
    startPlaying();
    form.state.ballStepY = 0;
    form.shpBall.Top = c.ballTop;
    tick();
    EXPECT_EQ(form.shpPlayer2.Top, c.paddleTop);
}

INSTANTIATE_TEST_SUITE_P(
    Motion, ComputerPaddle,
    ::testing::Values(ChaseCase{"LevelWithThePaddlesTop", kComputerTop, kComputerTop},
                      ChaseCase{"LevelWithThePaddlesLowerEdge", kComputerBottom, kComputerTop},
                      ChaseCase{"WithinTheSpan", 3000, kComputerTop},
                      ChaseCase{"AFractionAbove", kComputerTop - 0.5f, kComputerTop - 250},
                      ChaseCase{"AFractionBelow", kComputerBottom + 0.5f, kComputerTop + 250},
                      ChaseCase{"FarAbove", 100, kComputerTop - 250}),
    kRowName);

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
