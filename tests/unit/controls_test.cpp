// SPDX-License-Identifier: MIT
// Play, Exit and the arrow keys.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "game_fixture.h"
#include "tests/table_rows.h"

namespace {

using zovi_test::GameTest;
using zovi_test::PrintTo;

TEST_F(GameTest, PlayStartsTheGameAndMovesNothing) {
    load();
    // The caption and the paddle step are planted so that the checks below can tell what Play
    // leaves alone from what it resets.
    form.Label1.Caption = "Ball  3";  // as a previous game left it
    form.state.paddleStep = 150;
    // This draw decides ballStepY: 0.98 gives 50 here, and 0 gives 1 in the next test.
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

    // The click leaves the old caption standing; the first tick replaces it.
    tick();
    EXPECT_EQ(form.Label1.Caption, "Ball  1");
}

TEST_F(GameTest, PlayAfterAServeToTheRightStartsLeftwards) {
    load();
    // Values as an earlier game might leave them. Play must replace both, not carry on from them.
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
    // Each refused event would leave a trace if its handler ran: the key would set paddleStep to
    // -150 and Play would hide its button. The checks below rule out both.
    EXPECT_FALSE(runtime.keyDown(38, 0));
    EXPECT_FALSE(runtime.clickPlay());
    EXPECT_EQ(runtime.tick(5), 0u);
    EXPECT_EQ(form.state.paddleStep, 0);
    EXPECT_TRUE(form.cmdNewGame.Visible);
}

TEST_F(GameTest, HiddenButtonsTakeNoClick) {
    // Starting play hides both buttons, so the clicks are refused while the program still runs;
    // the unchanged Interval shows that the game goes on.
    startPlaying();
    EXPECT_FALSE(runtime.clickExit());
    EXPECT_FALSE(runtime.clickPlay());
    EXPECT_FALSE(runtime.ended());
    EXPECT_EQ(form.Timer1.Interval, 1);
}

// One key event: down selects keyDown or keyUp, and the other two values are passed to it
// unchanged.
struct Key {
    bool down;
    int16_t code;
    int16_t shift;
};

// The keys are sent in order, with no tick between them, and paddleStep is the value expected
// after the last one. A negative step is upwards.
struct KeyCase {
    const char* name;
    std::vector<Key> keys;
    int16_t paddleStep;
};

class ArrowKeys : public zovi_test::GameTable<KeyCase> {};

// The paddle follows the arrow that last went down and stops at the first key to come up.
TEST_P(ArrowKeys, SetThePaddleStep) {
    const KeyCase& c = GetParam();
    load();
    for (const Key& k : c.keys) {
        // True means the event was delivered, not that it changed anything: key 65 going down
        // returns true and leaves the step alone.
        ASSERT_TRUE(k.down ? runtime.keyDown(k.code, k.shift) : runtime.keyUp(k.code, k.shift));
    }
    EXPECT_EQ(form.state.paddleStep, c.paddleStep);
}

// In OtherKeyReleasedWhileUpIsHeld, 38 sets -150, 65 going down keeps it, and 65 coming up sets 0
// although 38 was never released. OddCodes expects 0 because each row starts from a freshly loaded
// game, where the step is 0.
INSTANTIATE_TEST_SUITE_P(
    Controls, ArrowKeys,
    ::testing::Values(
        KeyCase{"Up", {{true, 38, 0}}, -150}, KeyCase{"Down", {{true, 40, 0}}, 150},
        KeyCase{"UpWithShift", {{true, 38, 1}}, -150},
        KeyCase{"DownWithCtrlAndAlt", {{true, 40, 6}}, 150},
        KeyCase{"DownWhileUpIsHeld", {{true, 38, 0}, {true, 40, 0}}, 150},
        KeyCase{"OtherKeyReleasedWhileUpIsHeld", {{true, 38, 0}, {true, 65, 0}, {false, 65, 0}}, 0},
        KeyCase{
            "LeftAndRightArrowsChangeNothing", {{true, 40, 0}, {true, 37, 0}, {true, 39, 0}}, 150},
        KeyCase{"AnyKeyUpStopsThePaddle", {{true, 40, 0}, {false, 39, 0}}, 0},
        KeyCase{"RepeatOfAHeldKey", {{true, 38, 0}, {true, 38, 0}, {true, 38, 0}}, -150},
        KeyCase{"ArrowAgainAfterARelease", {{true, 38, 0}, {false, 38, 0}, {true, 40, 0}}, 150},
        KeyCase{"OddCodes", {{true, -1, 0}, {true, 32767, -32768}}, 0}),
    zovi_test::kRowName);

// A key that reaches the window while no game runs moves nothing, but the paddle starts
// moving at the first tick of the next game.
TEST_F(GameTest, ArrowBeforePlayMovesThePaddleAtTheFirstTick) {
    load();
    ASSERT_TRUE(runtime.keyDown(40, 0));
    EXPECT_EQ(form.shpPlayer1.Top, 2760.0f);
    runtime.queueRandom(0.5f);
    ASSERT_TRUE(runtime.clickPlay());
    EXPECT_EQ(form.shpPlayer1.Top, 2760.0f);
    // The step of 150 set before Play survives it, so this tick moves the paddle from 2760 to
    // 2910.
    tick();
    EXPECT_EQ(form.shpPlayer1.Top, 2910.0f);
}

}  // namespace
