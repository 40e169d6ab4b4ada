// SPDX-License-Identifier: MIT
// Paddle hits: where they count, how they bend the vertical step, and what they write.
#include <gtest/gtest.h>

#include <cstdint>

#include "game_fixture.h"
#include "tests/table_rows.h"

namespace {

using zovi_test::GameTable;
using zovi_test::GameTest;
using zovi_test::kBallSize;
using zovi_test::kRowName;
using zovi_test::PrintTo;
using zovi_test::row;

// The player's paddle spans x 480..735 and y 2760..3733; the computer's x 9480..9735.
constexpr const playfield::LayoutRow& kPlayer = row("shpPlayer1");
constexpr const playfield::LayoutRow& kComputer = row("shpPlayer2");
constexpr float kPlayerRight = kPlayer.left + kPlayer.width;
constexpr float kPlayerReachLeft = kPlayer.left - kPlayer.width;  // one paddle width left of it
constexpr float kComputerLeft = kComputer.left;
constexpr float kComputerRight = kComputer.left + kComputer.width;
// The ball's Top at which it touches a paddle from above (2505) and from below (3733).
constexpr float kTouchesFromAbove = kPlayer.top - kBallSize;
constexpr float kTouchesFromBelow = kPlayer.top + kPlayer.height;
// The ball's Top that puts its centre level with the paddle's: 3246.5 - 127.5 = 3119.
constexpr float kCentred = kPlayer.top + kPlayer.height / 2 - kBallSize / 2;

// A quarter unit off an edge: exact as a single, before and after a step of 150.
constexpr float justBelow(float v) {
    return v - 0.25f;
}
constexpr float justAbove(float v) {
    return v + 0.25f;
}

struct HitCase {
    const char* name;
    float left;
    float top;
    int16_t stepX;
    bool hit;
    float computerTop = kComputer.top;  // before its chase of 250 towards the ball
};

class PaddleHit : public GameTable<HitCase> {};

TEST_P(PaddleHit, CountsWhereTheBallMeetsAPaddle) {
    const HitCase& c = GetParam();
    startPlaying();
    ballArrivesAt(c.left, c.top, c.stepX, 0);
    form.shpPlayer2.Top = c.computerTop;
    tick();
    EXPECT_EQ(runtime.beeps(), c.hit ? 1u : 0u);
    EXPECT_EQ(form.state.ballStepX, c.hit ? -c.stepX : c.stepX);
    if (c.hit) {
        // Set against the face of the paddle it hit.
        EXPECT_EQ(form.shpBall.Left, c.left < 5000 ? kPlayerRight : kComputerLeft - kBallSize);
    } else {
        EXPECT_EQ(form.shpBall.Left, c.left);
    }
}

INSTANTIATE_TEST_SUITE_P(
    PaddleHits, PaddleHit,
    ::testing::Values(
        // The player's paddle: the ball's left edge from 225 to 735; its width plays no part.
        HitCase{"LeftEdgeOnThePlayersRightEdge", kPlayerRight, 3000, -150, true},
        HitCase{"JustRightOfThePlayersPaddle", justAbove(kPlayerRight), 3000, -150, false},
        HitCase{"OnePaddleWidthLeftOfThePlayersPaddle", kPlayerReachLeft, 3000, -150, true},
        HitCase{"FurtherLeftThanThat", justBelow(kPlayerReachLeft), 3000, -150, false},
        HitCase{"LowerEdgeOnThePlayersTopEdge", 600, kTouchesFromAbove, -150, true},
        HitCase{"JustAboveThePlayersPaddle", 600, justBelow(kTouchesFromAbove), -150, false},
        HitCase{"UpperEdgeOnThePlayersLowerEdge", 600, kTouchesFromBelow, -150, true},
        HitCase{"JustBelowThePlayersPaddle", 600, justAbove(kTouchesFromBelow), -150, false},
        HitCase{"HitWhicheverWayTheBallTravels", 600, 3000, 150, true},
        // The computer's paddle: any horizontal overlap, touching included.
        HitCase{"RightEdgeOnTheComputersLeftEdge", kComputerLeft - kBallSize, 3000, 150, true},
        HitCase{"JustShortOfTheComputersPaddle", justBelow(kComputerLeft - kBallSize), 3000, 150,
                false},
        HitCase{"LeftEdgeOnTheComputersRightEdge", kComputerRight, 3000, 150, true},
        HitCase{"JustPastTheComputersPaddle", justAbove(kComputerRight), 3000, 150, false},
        // The computer's paddle moves up to 2760 before the test, or down to it.
        HitCase{"LowerEdgeOnTheComputersTopEdge", 9500, kTouchesFromAbove, 150, true,
                kComputer.top + 250},
        HitCase{"JustAboveTheComputersPaddle", 9500, justBelow(kTouchesFromAbove), 150, false,
                kComputer.top + 250},
        HitCase{"UpperEdgeOnTheComputersLowerEdge", 9500, kTouchesFromBelow, 150, true,
                kComputer.top - 250},
        HitCase{"JustBelowTheComputersPaddle", 9500, justAbove(kTouchesFromBelow), 150, false,
                kComputer.top - 250}),
    kRowName);

struct DeflectionCase {
    const char* name;
    float ballTop;
    int16_t stepY;
    int16_t stepYAfter;
};

class Deflection : public GameTable<DeflectionCase> {};

// The step loses half of 0.55 times (paddle centre - ball centre), rounded ties to even.
TEST_P(Deflection, BendsTheVerticalStepByWhereTheBallMetThePaddle) {
    const DeflectionCase& c = GetParam();
    startPlaying();
    ballArrivesAt(600, c.ballTop, -150, c.stepY);
    tick();
    EXPECT_EQ(form.state.ballStepY, c.stepYAfter);
    EXPECT_EQ(form.state.ballStepX, 150);
    EXPECT_EQ(form.shpBall.Left, kPlayerRight);
    EXPECT_EQ(form.shpBall.Top, c.ballTop);  // a hit moves the ball sideways only
    EXPECT_EQ(runtime.beeps(), 1u);
}

// The offset is the paddle's centre less the ball's.
INSTANTIATE_TEST_SUITE_P(
    PaddleHits, Deflection,
    ::testing::Values(DeflectionCase{"CentredKeepsItsStep", kCentred, 7, 7},
                      DeflectionCase{"Offset20ChangesBy5Point5So10Gives4", kCentred - 20, 10, 4},
                      DeflectionCase{"Offset20ChangesBy5Point5So11Gives6", kCentred - 20, 11, 6},
                      DeflectionCase{"OffsetMinus20SendsItDownSo30Gives36", kCentred + 20, 30, 36},
                      DeflectionCase{"Offset180IsALittleOver49Point5", kCentred - 180, 1, -49},
                      DeflectionCase{"UpwardBallWellAboveTheCentreGoesMoreUpwards", kCentred - 519,
                                     -20, -163}),
    kRowName);

struct HeightCase {
    const char* name;
    const char* object;  // whose height is set
    float height;
    float ballLeft;  // at the player's paddle, or at the computer's
    float ballTop;
    bool hit;
};

class SnapshotHeight : public GameTable<HeightCase> {};

// The snapshot holds the heights of the ball and the paddles rounded ties to even: 96.5
// counts as 96, 97.5 as 98, 254.5 as 254 and 255.5 as 256.
TEST_P(SnapshotHeight, TakesPartRounded) {
    const HeightCase& c = GetParam();
    startPlaying();
    playfield::objectAt<playfield::Shape>(form, row(c.object))->Height = c.height;
    const bool atComputer = c.ballLeft > kComputerLeft;
    if (atComputer) {
        form.shpPlayer2.Top = kComputer.top - 250;  // it chases down to 2760 before the test
    }
    ballArrivesAt(c.ballLeft, c.ballTop, atComputer ? 150 : -150, 0);
    tick();
    EXPECT_EQ(runtime.beeps(), c.hit ? 1u : 0u);
}

INSTANTIATE_TEST_SUITE_P(
    PaddleHits, SnapshotHeight,
    ::testing::Values(HeightCase{"PlayersHalfAbove96ReachesTo96", "shpPlayer1", 96.5f, 600,
                                 kPlayer.top + 96, true},
                      HeightCase{"PlayersHalfAbove96MissesPast96", "shpPlayer1", 96.5f, 600,
                                 kPlayer.top + 96.25f, false},
                      HeightCase{"PlayersHalfAbove97ReachesTo98", "shpPlayer1", 97.5f, 600,
                                 kPlayer.top + 98, true},
                      HeightCase{"PlayersHalfAbove97MissesPast98", "shpPlayer1", 97.5f, 600,
                                 kPlayer.top + 98.25f, false},
                      HeightCase{"ComputersHalfAbove96MissesPast96", "shpPlayer2", 96.5f, 9500,
                                 kComputer.top + 96.25f, false},
                      HeightCase{"ComputersHalfAbove97ReachesTo98", "shpPlayer2", 97.5f, 9500,
                                 kComputer.top + 98, true},
                      HeightCase{"BallHalfAbove254FallsShortOf255", "shpBall", 254.5f, 600,
                                 kPlayer.top - 255, false},
                      HeightCase{"BallHalfAbove255ReachesDownTo256", "shpBall", 255.5f, 600,
                                 kPlayer.top - 256, true}),
    kRowName);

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
