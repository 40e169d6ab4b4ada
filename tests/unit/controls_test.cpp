// SPDX-License-Identifier: MIT
// Play, Exit and the arrow keys.
#include <gtest/gtest.h>

#include <vector>

#include "game_fixture.h"

namespace {

using zovi_test::GameTest;

TEST_F(GameTest, PlayStartsTheGameAndMovesNothing) {
    load();
    form.Label1.Caption = "Ball  3";  // as a previous game left it
    form.state.paddleStep = 150;
    runtime.queueRandom(0.98f);
    ASSERT_TRUE(runtime.clickPlay());

    EXPECT_FALSE(form.cmdNewGame.Visible);
    EXPECT_FALSE(form.cmdExit.Visible);
    EXPECT_EQ(form.Timer1.Interval, 1);
    EXPECT_TRUE(form.shpBall.Visible);
    EXPECT_FALSE(form.Label2.Visible);
    EXPECT_EQ(form.state.ballStepX, -150);
    EXPECT_EQ(form.state.ballStepY, 50);
    EXPECT_EQ(form.state.ballNumber, 1);
    EXPECT_EQ(form.state.paddleStep, 150);  // Play keeps what the keys last set
    EXPECT_EQ(form.Label1.Caption, "Ball  3");
    EXPECT_EQ(form.shpBall.Left, 4920.0f);
    EXPECT_EQ(form.shpBall.Top, 3120.0f);

    tick();
    EXPECT_EQ(form.Label1.Caption, "Ball  1");
}

TEST_F(GameTest, PlayAfterAServeToTheRightStartsLeftwards) {
    load();
    form.state.ballStepX = 150;
    form.state.ballNumber = 4;
    runtime.queueRandom(0.0f);
    ASSERT_TRUE(runtime.clickPlay());
    EXPECT_EQ(form.state.ballStepX, -150);
    EXPECT_EQ(form.state.ballNumber, 1);
    EXPECT_EQ(form.state.ballStepY, 1);
}

TEST_F(GameTest, ExitEndsTheProgramAndNothingMoreIsHandled) {
    load();
    ASSERT_TRUE(runtime.clickExit());
    EXPECT_TRUE(runtime.ended());
    EXPECT_FALSE(runtime.keyDown(38, 0));
    EXPECT_FALSE(runtime.clickPlay());
    EXPECT_EQ(runtime.tick(5), 0u);
    EXPECT_EQ(form.state.paddleStep, 0);
    EXPECT_TRUE(form.cmdNewGame.Visible);
}

TEST_F(GameTest, HiddenButtonsTakeNoClick) {
    startPlaying();
    EXPECT_FALSE(runtime.clickExit());
    EXPECT_FALSE(runtime.clickPlay());
    EXPECT_FALSE(runtime.ended());
    EXPECT_EQ(form.Timer1.Interval, 1);
}

struct Key {
    bool down;
    int16_t code;
    int16_t shift;
};

struct KeyCase {
    const char* name;
    std::vector<Key> keys;
    int16_t paddleStep;
};

// The paddle follows the arrow that last went down and stops at the first key to come up.
TEST_F(GameTest, ArrowKeysSetThePaddleStep) {
    const KeyCase cases[] = {
        {"up", {{true, 38, 0}}, -150},
        {"down", {{true, 40, 0}}, 150},
        {"up with shift", {{true, 38, 1}}, -150},
        {"down with ctrl and alt", {{true, 40, 6}}, 150},
        {"down while up is held", {{true, 38, 0}, {true, 40, 0}}, 150},
        {"other key released while up is held", {{true, 38, 0}, {true, 65, 0}, {false, 65, 0}}, 0},
        {"left and right arrows change nothing",
         {{true, 40, 0}, {true, 37, 0}, {true, 39, 0}},
         150},
        {"any key up stops the paddle", {{true, 40, 0}, {false, 39, 0}}, 0},
        {"repeat of a held key", {{true, 38, 0}, {true, 38, 0}, {true, 38, 0}}, -150},
        {"arrow again after a release", {{true, 38, 0}, {false, 38, 0}, {true, 40, 0}}, 150},
        {"odd codes", {{true, -1, 0}, {true, 32767, -32768}}, 0},
    };
    for (const KeyCase& c : cases) {
        zovi_test::Game g;
        ASSERT_NO_FATAL_FAILURE(g.load());
        for (const Key& k : c.keys) {
            ASSERT_TRUE(k.down ? g.runtime.keyDown(k.code, k.shift)
                               : g.runtime.keyUp(k.code, k.shift));
        }
        EXPECT_EQ(g.form.state.paddleStep, c.paddleStep) << c.name;
    }
}

// A key that reaches the window while no game runs moves nothing, but the paddle starts
// moving at the first tick of the next game.
TEST_F(GameTest, ArrowBeforePlayMovesThePaddleAtTheFirstTick) {
    load();
    ASSERT_TRUE(runtime.keyDown(40, 0));
    EXPECT_EQ(form.shpPlayer1.Top, 2760.0f);
    runtime.queueRandom(0.5f);
    ASSERT_TRUE(runtime.clickPlay());
    EXPECT_EQ(form.shpPlayer1.Top, 2760.0f);
    tick();
    EXPECT_EQ(form.shpPlayer1.Top, 2910.0f);
}

}  // namespace
