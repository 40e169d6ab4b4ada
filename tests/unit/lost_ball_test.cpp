// SPDX-License-Identifier: MIT
// Lost balls, the serve, the ball count and the end of the game.
#include <gtest/gtest.h>

#include <string>

#include "game_fixture.h"

namespace {

using zovi_test::GameTest;

struct LostCase {
    const char* name;
    float left;  // where the ball's Left arrives in the tick
    int16_t stepX;
    float windowWidth;  // twips, frame included
    bool lost;
};

// Lost at the left once the whole ball is left of x = 0; at the right once its Left
// passes the window's outer width in twips, not the field's 10215 units.
TEST_F(GameTest, WhenABallIsLost) {
    const LostCase cases[] = {
        {"right edge exactly on the field's left edge", -255, -150, 10212, false},
        {"wholly left of the field", -255.5f, -150, 10212, true},
        {"Left equal to the window's width", 10212, 150, 10212, false},
        {"Left beyond the window's width", 10212.5f, 150, 10212, true},
        {"beyond the field, within a wider window", 10300, 150, 10400, false},
        {"the same place with the headless window", 10300, 150, 10212, true},
    };
    for (const LostCase& c : cases) {
        SCOPED_TRACE(c.name);
        zovi_test::Game g;
        g.runtime.setWindowSize(c.windowWidth, 6660);
        ASSERT_NO_FATAL_FAILURE(g.startPlaying());
        g.runtime.queueRandom(0.98f);  // the serve's draw
        auto& f = g.form;
        g.ballArrivesAt(c.left, 1000, c.stepX, 0);
        f.shpPlayer1.Top = 4000;
        ASSERT_NO_FATAL_FAILURE(g.tick());
        if (!c.lost) {
            EXPECT_EQ(f.state.ballNumber, 1);
            EXPECT_EQ(f.shpBall.Left, c.left);
            EXPECT_EQ(f.Label1.Caption, "Ball  1");
            continue;
        }
        // Served from the start places, towards the side that lost it, always downwards.
        EXPECT_EQ(f.shpBall.Left, 4920.0f);
        EXPECT_EQ(f.shpBall.Top, 3120.0f);
        EXPECT_EQ(f.shpPlayer1.Top, 2760.0f);
        EXPECT_EQ(f.shpPlayer2.Top, 2760.0f);
        EXPECT_EQ(f.state.ballStepX, c.stepX < 0 ? -150 : 150);
        EXPECT_EQ(f.state.ballStepY, 50);
        EXPECT_EQ(f.state.ballNumber, 2);
        EXPECT_EQ(f.Label1.Caption, "Ball  2");
        EXPECT_EQ(f.Timer1.Interval, 1);
        EXPECT_TRUE(f.shpBall.Visible);
    }
}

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

// Three lost balls make a game, whichever sides lost them. The tick that loses the third
// still serves it (positions, steps, a random draw, the count to 4), then ends the game.
TEST_F(GameTest, ThreeLostBallsFromAnySidesEndTheGame) {
    for (std::string sides : {"LLL", "RRR", "LRL", "RLR", "RRL"}) {
        SCOPED_TRACE(sides);
        zovi_test::Game g;
        ASSERT_NO_FATAL_FAILURE(g.startPlaying());
        for (int serve = 0; serve < 3; ++serve) {
            g.runtime.queueRandom(0.5f);
        }
        auto& rt = g.runtime;
        auto& f = g.form;
        for (std::size_t ball = 0; ball < sides.size(); ++ball) {
            ASSERT_EQ(f.Timer1.Interval, 1) << "the game ended early, before ball " << ball + 1;
            const bool left = sides[ball] == 'L';
            f.state.ballStepX = left ? -150 : 150;
            f.state.ballStepY = 0;
            f.shpBall.Left = left ? -500 : 10300;
            f.shpBall.Top = 1000;
            ASSERT_EQ(rt.tick(), 1u);
            ASSERT_FALSE(rt.error());
            EXPECT_EQ(f.state.ballNumber, ball + 2);
            EXPECT_EQ(f.state.ballStepX, left ? -150 : 150);
        }
        EXPECT_EQ(rt.randomsLeft(), 0u);
        EXPECT_EQ(f.Timer1.Interval, 0);
        EXPECT_FALSE(f.shpBall.Visible);
        EXPECT_TRUE(f.Label2.Visible);
        EXPECT_TRUE(f.cmdExit.Visible);
        EXPECT_TRUE(f.cmdNewGame.Visible);
        EXPECT_EQ(f.Label1.Caption, "Ball  3");
        EXPECT_EQ(f.shpBall.Left, 4920.0f);
        EXPECT_EQ(f.shpBall.Top, 3120.0f);
        EXPECT_EQ(f.shpPlayer1.Top, 2760.0f);
        EXPECT_EQ(f.shpPlayer2.Top, 2760.0f);
        EXPECT_EQ(rt.tick(3), 0u);
    }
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
