// SPDX-License-Identifier: MIT
// Lost balls, the serve, the ball count and the end of the game.
#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <string>

#include "game_fixture.h"
#include "tests/table_rows.h"

namespace {

using zovi_test::GameTable;
using zovi_test::GameTest;
using zovi_test::kBallSize;
using zovi_test::kRowName;
using zovi_test::PrintTo;
using zovi_test::row;

// The start places a serve puts the ball and both paddles back to, as laid out.
constexpr float kBallStartLeft = row("shpBall").left;     // 4920
constexpr float kBallStartTop = row("shpBall").top;       // 3120
constexpr float kPaddleStartTop = row("shpPlayer1").top;  // 2760
// The window's outer width in twips as the headless runtime reports it unless told.
constexpr float kWindowWidth = playfield::kWindow.clientWidthTwips;  // 10212

struct LostCase {
    const char* name;
    float left;  // where the ball's Left arrives in the tick
    int16_t stepX;
    float windowWidth;  // twips, frame included
    bool lost;
};

class LostBall : public GameTable<LostCase> {};

// Lost at the left once the whole ball is left of x = 0; at the right once its Left
// passes the window's outer width in twips, not the field's 10215 units.
TEST_P(LostBall, IsServedOnceItLeavesTheField) {
    const LostCase& c = GetParam();
    runtime.setWindowSize(c.windowWidth, 6660);
    startPlaying();
    runtime.queueRandom(0.98f);  // the serve's draw
    ballArrivesAt(c.left, 1000, c.stepX, 0);
    form.shpPlayer1.Top = 4000;
    tick();
    if (!c.lost) {
        EXPECT_EQ(form.state.ballNumber, 1);
        EXPECT_EQ(form.shpBall.Left, c.left);
        EXPECT_EQ(form.Label1.Caption, "Ball  1");
        return;
    }
    // Served from the start places, towards the side that lost it, always downwards.
    EXPECT_EQ(form.shpBall.Left, kBallStartLeft);
    EXPECT_EQ(form.shpBall.Top, kBallStartTop);
    EXPECT_EQ(form.shpPlayer1.Top, kPaddleStartTop);
    EXPECT_EQ(form.shpPlayer2.Top, kPaddleStartTop);
    EXPECT_EQ(form.state.ballStepX, c.stepX < 0 ? -150 : 150);
    EXPECT_EQ(form.state.ballStepY, 50);
    EXPECT_EQ(form.state.ballNumber, 2);
    EXPECT_EQ(form.Label1.Caption, "Ball  2");
    EXPECT_EQ(form.Timer1.Interval, 1);
    EXPECT_TRUE(form.shpBall.Visible);
}

INSTANTIATE_TEST_SUITE_P(
    LostBalls, LostBall,
    ::testing::Values(
        LostCase{"RightEdgeExactlyOnTheFieldsLeftEdge", -kBallSize, -150, kWindowWidth, false},
        LostCase{"WhollyLeftOfTheField", -kBallSize - 0.5f, -150, kWindowWidth, true},
        LostCase{"LeftEqualToTheWindowsWidth", kWindowWidth, 150, kWindowWidth, false},
        LostCase{"LeftBeyondTheWindowsWidth", kWindowWidth + 0.5f, 150, kWindowWidth, true},
        LostCase{"BeyondTheFieldWithinAWiderWindow", 10300, 150, 10400, false},
        LostCase{"TheSamePlaceWithTheHeadlessWindow", 10300, 150, kWindowWidth, true}),
    kRowName);

TEST_F(GameTest, BallOutOfSightGoesOnUntilItPassesTheWindowsWidth) {
    runtime.setWindowSize(10600, 6660);
    startPlaying();
    runtime.queueRandom(0.5f);
    ballArrivesAt(10200, 3000, 150, 0);
    tick();
    tick();
    EXPECT_EQ(form.shpBall.Left, 10350.0f);
    tick();
    EXPECT_EQ(form.shpBall.Left, 10500.0f);
    EXPECT_EQ(form.state.ballNumber, 1);
    tick();
    EXPECT_EQ(form.state.ballNumber, 2);
    EXPECT_EQ(form.shpBall.Left, 4920.0f);
}

TEST_F(GameTest, LabelIsWrittenOnEveryTickOfPlay) {
    startPlaying();
    form.Label1.Caption = "stale";
    tick();
    EXPECT_EQ(form.Label1.Caption, "Ball  1");
}

// The paddle starts the next ball from its start place and moves on in the next tick.
TEST_F(GameTest, ArrowHeldThroughAServe) {
    startPlaying();
    runtime.queueRandom(0.5f);
    ASSERT_TRUE(runtime.keyDown(40, 0));
    ballArrivesAt(-300, 1000, -150, 0);
    tick();
    EXPECT_EQ(form.state.ballNumber, 2);
    EXPECT_EQ(form.shpPlayer1.Top, 2760.0f);
    tick();
    EXPECT_EQ(form.shpPlayer1.Top, 2910.0f);
}

class ThreeLostBalls : public ::testing::TestWithParam<const char*>, public zovi_test::Game {};

// Three lost balls make a game, whichever sides lost them (L left, R right). The tick that
// loses the third still serves it (positions, steps, a random draw, the count to 4), then
// ends the game.
TEST_P(ThreeLostBalls, FromAnySidesEndTheGame) {
    const std::string sides = GetParam();
    startPlaying();
    for (std::size_t serve = 0; serve < sides.size(); ++serve) {
        runtime.queueRandom(0.5f);
    }
    for (std::size_t ball = 0; ball < sides.size(); ++ball) {
        ASSERT_EQ(form.Timer1.Interval, 1) << "the game ended early, before ball " << ball + 1;
        const bool left = sides[ball] == 'L';
        form.state.ballStepX = left ? -150 : 150;
        form.state.ballStepY = 0;
        form.shpBall.Left = left ? -500 : 10300;
        form.shpBall.Top = 1000;
        tick();
        EXPECT_EQ(form.state.ballNumber, ball + 2);
        EXPECT_EQ(form.state.ballStepX, left ? -150 : 150);
    }
    EXPECT_EQ(runtime.randomsLeft(), 0u);
    EXPECT_EQ(form.Timer1.Interval, 0);
    EXPECT_FALSE(form.shpBall.Visible);
    EXPECT_TRUE(form.Label2.Visible);
    EXPECT_TRUE(form.cmdExit.Visible);
    EXPECT_TRUE(form.cmdNewGame.Visible);
    EXPECT_EQ(form.Label1.Caption, "Ball  3");
    EXPECT_EQ(form.shpBall.Left, kBallStartLeft);
    EXPECT_EQ(form.shpBall.Top, kBallStartTop);
    EXPECT_EQ(form.shpPlayer1.Top, kPaddleStartTop);
    EXPECT_EQ(form.shpPlayer2.Top, kPaddleStartTop);
    EXPECT_EQ(runtime.tick(3), 0u);
}

INSTANTIATE_TEST_SUITE_P(LostBalls, ThreeLostBalls,
                         ::testing::Values("LLL", "RRR", "LRL", "RLR", "RRL"),
                         [](const auto& test) { return std::string(test.param); });

// The count is a 16-bit integer, so a ball lost at 32767 overflows it. The serve has already
// put everything back and drawn the next step when it does; nothing is rolled back, the
// last phase does not run (the game does not end), and no tick follows.
TEST_F(GameTest, BallCountOverflowsAt32767) {
    startPlaying();
    runtime.queueRandom(0.98f);
    form.state.ballNumber = 32767;
    ballArrivesAt(-300, 1000, -150, 0);
    EXPECT_EQ(runtime.tick(3), 1u);
    ASSERT_TRUE(runtime.error());
    EXPECT_EQ(*runtime.error(), "Overflow");
    EXPECT_EQ(form.state.ballNumber, 32767);
    EXPECT_EQ(form.shpBall.Left, kBallStartLeft);
    EXPECT_EQ(form.shpBall.Top, kBallStartTop);
    EXPECT_EQ(form.shpPlayer1.Top, kPaddleStartTop);
    EXPECT_EQ(form.state.ballStepY, 50);
    EXPECT_EQ(runtime.randomsLeft(), 0u);
    EXPECT_EQ(form.Timer1.Interval, 1);
    EXPECT_TRUE(form.shpBall.Visible);
    EXPECT_EQ(runtime.tick(), 0u);
}

// A whole game in which the player never touches a key: it ends by itself after three
// balls, and Play starts a new one from the start places.
TEST_F(GameTest, UntouchedGameEndsAfterThreeBallsAndPlayStartsAnother) {
    runtime.useGenerator(12345);
    load();
    ASSERT_TRUE(runtime.clickPlay());
    int serves = 0;
    int16_t lastBall = form.state.ballNumber;
    for (int i = 0; i < 100000 && form.Timer1.Interval != 0; ++i) {
        ASSERT_EQ(runtime.tick(), 1u);
        ASSERT_FALSE(runtime.error()) << *runtime.error();
        if (form.state.ballNumber != lastBall) {
            EXPECT_EQ(form.state.ballNumber, lastBall + 1);
            lastBall = form.state.ballNumber;
            ++serves;
        }
        ASSERT_GE(form.shpPlayer1.Top, 25.0f);
        ASSERT_LE(form.shpPlayer1.Top, 5652.0f);
    }
    EXPECT_EQ(serves, 3);
    EXPECT_EQ(form.state.ballNumber, 4);
    EXPECT_EQ(form.Timer1.Interval, 0);
    EXPECT_FALSE(form.shpBall.Visible);
    EXPECT_EQ(form.Label1.Caption, "Ball  3");
    EXPECT_GT(runtime.beeps(), 0u);

    ASSERT_TRUE(runtime.clickPlay());
    EXPECT_EQ(form.state.ballNumber, 1);
    EXPECT_EQ(form.state.ballStepX, -150);
    EXPECT_EQ(form.shpBall.Left, 4920.0f);
    tick();
    EXPECT_EQ(form.Label1.Caption, "Ball  1");
}

}  // namespace
