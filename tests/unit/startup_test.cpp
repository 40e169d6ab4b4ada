// SPDX-License-Identifier: MIT
// The window as laid out, and start-up: centring, the start places, the first serve and
// the state before the first game.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>

#include "game_fixture.h"
#include "tests/table_rows.h"

namespace {

using zovi_test::GameTest;
using zovi_test::PrintTo;
using zovi_test::row;

// Nothing is loaded here, so these are the values start-up begins from: the timer interval is
// still 1 and the ball number 0.
TEST_F(GameTest, FreshWindowIsAsLaidOut) {
    EXPECT_FALSE(form.cmdExit.Visible);
    EXPECT_FALSE(form.cmdNewGame.Visible);
    EXPECT_TRUE(form.Label2.Visible);
    EXPECT_TRUE(form.shpBall.Visible);
    EXPECT_EQ(form.Timer1.Interval, 1);
    EXPECT_EQ(form.Label1.Caption, "");
    EXPECT_EQ(form.Label2.Caption, "Game Over!");
    EXPECT_EQ(form.cmdNewGame.Caption, "Play");
    EXPECT_EQ(form.cmdExit.Caption, "Exit");
    EXPECT_EQ(form.Label2.Height, 249.0f);
    EXPECT_EQ(form.shpWallBottom.Top, 6625.0f);
    EXPECT_EQ(form.shpPlayer2.Left, 9480.0f);
    EXPECT_EQ(form.state.ballNumber, 0);
}

TEST_F(GameTest, StartUpPreparesTheFirstServeAndStopsTheTimer) {
    // The draw 0.5 gives the vertical step floor(0.5 * 50 + 1) = 26.
    load(0.5f);
    EXPECT_EQ(form.state.ballStepX, -150);
    EXPECT_EQ(form.state.ballStepY, 26);
    EXPECT_EQ(form.state.paddleStep, 0);
    EXPECT_EQ(form.state.ballNumber, 1);
    EXPECT_EQ(form.state.paddleStartTop, 2760);
    EXPECT_EQ(form.state.ballStartLeft, 4920);
    EXPECT_EQ(form.state.ballStartTop, 3120);
    // With the interval at 0 no tick can run, which is what holds the game still until play
    // starts.
    EXPECT_EQ(form.Timer1.Interval, 0);
    EXPECT_FALSE(form.shpBall.Visible);
    EXPECT_FALSE(form.Label2.Visible);
    EXPECT_TRUE(form.cmdExit.Visible);
    EXPECT_TRUE(form.cmdNewGame.Visible);
    EXPECT_EQ(form.Label1.Caption, "");
    // Start-up has used up the draw it was given, so none is left to shift the result of a later
    // one.
    EXPECT_EQ(runtime.randomsLeft(), 0u);
    // Nothing moved: the start places are where the layout put the objects.
    EXPECT_EQ(form.shpBall.Left, row("shpBall").left);
    EXPECT_EQ(form.shpPlayer1.Top, row("shpPlayer1").top);
}

TEST_F(GameTest, NoTickBeforePlay) {
    load();
    // The return value counts the ticks that really ran: ten are asked for and none happens.
    EXPECT_EQ(runtime.tick(10), 0u);
    EXPECT_EQ(runtime.ticks(), 0u);
    EXPECT_EQ(form.shpBall.Top, row("shpBall").top);
}

// The shapes are moved before load() because start-up reads the start places from them. The ties
// go to the even neighbour: 2760.5 to 2760, 2761.5 to 2762 and -0.5 to 0.
TEST_F(GameTest, StartPlacesAreRoundedTiesToEven) {
    form.shpPlayer1.Top = 2760.5f;
    form.shpBall.Left = 2761.5f;
    form.shpBall.Top = -0.5f;
    load();
    EXPECT_EQ(form.state.paddleStartTop, 2760);
    EXPECT_EQ(form.state.ballStartLeft, 2762);
    EXPECT_EQ(form.state.ballStartTop, 0);
}

// The start places are held in 16 bits, so 40000 exceeds the limit of 32767. The failure shows up
// as the runtime's error and does not reach the test as an exception.
TEST_F(GameTest, StartPlaceBeyondSixteenBitsIsAnOverflow) {
    form.shpBall.Left = 40000.0f;
    load();
    ASSERT_TRUE(runtime.error());
    EXPECT_EQ(*runtime.error(), "Overflow");
}

// One difference is applied to both axes, so a single expected place serves for left and top.
struct CentringCase {
    const char* name;
    float difference;
    int32_t place;
};

class Centring : public zovi_test::GameTable<CentringCase> {};

// Each difference (screen less window) is rounded to an integer, then halved toward zero.
TEST_P(Centring, RoundsThenHalvesTheDifferences) {
    const CentringCase& c = GetParam();
    // Both sizes must be set before load(), which does the centring. The window sizes are whole
    // numbers, so a half in the difference survives the addition and subtraction exactly.
    runtime.setWindowSize(10000, 6000);
    runtime.setScreenSize(10000 + c.difference, 6000 + c.difference);
    load();
    EXPECT_EQ(runtime.windowLeft(), static_cast<float>(c.place));
    EXPECT_EQ(runtime.windowTop(), c.place);
}

// 5055 shows the order: halving it as an integer gives 2527, but halving first would give 2527.5,
// which rounds to 2528. The half cases go through 300 and 302 to reach 150 and 151.
INSTANTIATE_TEST_SUITE_P(StartUp, Centring,
                         ::testing::Values(CentringCase{"OddHalvesTowardZero", 5053, 2526},
                                           CentringCase{"NegativeOddHalvesTowardZero", -301, -150},
                                           CentringCase{"HalvedAfterRoundingNotBefore", 5055, 2527},
                                           CentringCase{"HalfRoundsToEvenDown", 300.5f, 150},
                                           CentringCase{"HalfRoundsToEvenUp", 301.5f, 151},
                                           CentringCase{"NoDifference", 0, 0}),
                         zovi_test::kRowName);

// The two differences, 18588 and 9540, are unequal, so mixing up width and height would show.
TEST_F(GameTest, CentringUsesWidthsForLeftAndHeightsForTop) {
    runtime.setScreenSize(28800, 16200);
    load();
    EXPECT_EQ(runtime.windowLeft(), 9294.0f);  // (28800 - 10212) / 2
    EXPECT_EQ(runtime.windowTop(), 4770);      // (16200 - 6660) / 2
}

// The draw r lies from 0 up to but not including 1, which keeps the step between 1 and 50.
struct DrawCase {
    const char* name;
    float r;
    int16_t step;
};

class RandomVerticalStep : public zovi_test::GameTable<DrawCase> {};

// The draw r gives floor(r * 50 + 1), worked out exactly.
TEST_P(RandomVerticalStep, RunsFromOneToFifty) {
    const DrawCase& c = GetParam();
    load(c.r);
    EXPECT_EQ(form.state.ballStepY, c.step);
}

// As a single, 0.02 is slightly less than 0.02, so the exact result stays under 2 and floors to 1;
// single-precision arithmetic would round it up to 2. The single nearest 0.98 is slightly more
// than 0.98, so it reaches 50. The largest draw gives about 50.999997, which must not round up to
// 51.
INSTANTIATE_TEST_SUITE_P(StartUp, RandomVerticalStep,
                         ::testing::Values(DrawCase{"Zero", 0.0f, 1}, DrawCase{"AHalf", 0.5f, 26},
                                           DrawCase{"TheLargestBelowOne",
                                                    std::nextafter(1.0f, 0.0f), 50},
                                           DrawCase{"PointZeroTwoHeldJustBelowIt", 0.02f, 1},
                                           DrawCase{"PointNineEight", 0.98f, 50},
                                           DrawCase{"JustBelowPointZeroTwo", 0.019999f, 1}),
                         zovi_test::kRowName);

}  // namespace
