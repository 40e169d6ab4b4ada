// SPDX-License-Identifier: MIT
// The audio-cue model on the real game: which cue a tick makes from the objects before and
// after it, where the guide tone stands, and that nothing is heard between games. Then a long
// natural play, tick by tick, against what the game itself did (its beeps, its steps, its
// ball count).
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <functional>
#include <vector>

#include "game_fixture.h"
#include "playfield/cues/cue_model.h"
#include "playfield/key_codes.h"
#include "support/benchmark_player.h"
#include "support/play_by_ear.h"
#include "tests/table_rows.h"

namespace {

using playfield::cues::CueKind;
using playfield::cues::CueModel;
using playfield::cues::Cues;
using playfield::cues::kGuideMiddleHz;
using zovi_test::Game;
using zovi_test::GameTable;
using zovi_test::kBallSize;
using zovi_test::kFieldBottom;
using zovi_test::kFieldTop;
using zovi_test::kRowName;
using zovi_test::PrintTo;
using zovi_test::row;

constexpr const playfield::LayoutRow& kPlayer = row("shpPlayer1");
constexpr const playfield::LayoutRow& kComputer = row("shpPlayer2");
constexpr float kMiddleLeft = row("shpBall").left;
// The ball's Top that puts its centre level with a paddle at its laid-out place.
constexpr float kLevelTop = kPlayer.top + kPlayer.height / 2 - kBallSize / 2;

std::vector<CueKind> kindsOf(const Cues& cues) {
    std::vector<CueKind> kinds;
    for (std::size_t i = 0; i < cues.count; ++i) {
        kinds.push_back(cues.events[i].kind);
    }
    return kinds;
}

// A game in play with the model following it after every handler, as a runtime calls it.
struct HeardGame : Game {
    CueModel model;
    Cues last;

    void heard() { last = model.update(form); }
    void play() {
        startPlaying();
        heard();
    }
    void heardTick() {
        tick();
        heard();
    }
};

struct EventCase {
    const char* name;
    std::function<void(HeardGame&)> setUp;  // in play, before the tick
    std::vector<CueKind> kinds;
    float pan;  // of the first event
    float pitchRatio = 1;
};

class CueEvents : public GameTable<EventCase> {};

TEST_P(CueEvents, OneTickMakesItsCues) {
    const EventCase& c = GetParam();
    HeardGame g;
    g.play();
    c.setUp(g);
    g.heard();                    // the objects as set, before the tick
    g.runtime.queueRandom(0.5f);  // for a serve
    g.heardTick();
    ASSERT_EQ(kindsOf(g.last), c.kinds);
    if (!c.kinds.empty()) {
        EXPECT_NEAR(g.last.events[0].pan, c.pan, 0.01f);
        EXPECT_EQ(g.last.events[0].pitchRatio, c.pitchRatio);
    }
}

// The pans of the ball at its start place (about the middle) and of the two paddles.
constexpr float kMiddlePan = 2 * (kMiddleLeft + kBallSize / 2) / 10215 - 1;
constexpr float kPlayerPan = 2 * (kPlayer.left + kPlayer.width / 2) / 10215 - 1;
constexpr float kComputerPan = 2 * (kComputer.left + kComputer.width / 2) / 10215 - 1;

const EventCase kEventCases[] = {
    {"NothingInMidField",
     [](HeardGame& g) { g.ballArrivesAt(kMiddleLeft, 2000, -150, 20); },
     {},
     0},
    {"BottomWallLower",
     [](HeardGame& g) { g.ballArrivesAt(kMiddleLeft, kFieldBottom - kBallSize + 10, -150, 30); },
     {CueKind::WallBounce},
     kMiddlePan,
     0.75f},
    {"TopWall",
     [](HeardGame& g) { g.ballArrivesAt(kMiddleLeft, kFieldTop - 10, -150, -30); },
     {CueKind::WallBounce},
     kMiddlePan},
    {"TouchingTheWallIsABounce",
     [](HeardGame& g) { g.ballArrivesAt(kMiddleLeft, kFieldTop, -150, -30); },
     {CueKind::WallBounce},
     kMiddlePan},
    {"PlayerHitOnTheLeft",
     [](HeardGame& g) { g.ballArrivesAt(kPlayer.left + 100, kLevelTop, -150, 0); },
     {CueKind::PlayerHit},
     kPlayerPan},
    {"PlayerHitAtThePaddlesEdge",
     [](HeardGame& g) { g.ballArrivesAt(kPlayer.left, kPlayer.top - kBallSize, -150, 0); },
     {CueKind::PlayerHit},
     kPlayerPan},
    {"MissingThePaddleIsNoHit",
     [](HeardGame& g) {
         g.ballArrivesAt(kPlayer.left + 100, kPlayer.top - kBallSize - 1, -150, 0);
     },
     {},
     0},
    {"OnTheFaceButAboveThePaddleIsNoHit",
     [](HeardGame& g) {
         g.ballArrivesAt(kPlayer.left + kPlayer.width, kPlayer.top - kBallSize - 1, -150, 0);
     },
     {},
     0},
    {"ComputerHitOnTheRight",
     [](HeardGame& g) { g.ballArrivesAt(kComputer.left - kBallSize + 60, kLevelTop, 150, 0); },
     {CueKind::ComputerHit},
     kComputerPan},
    {"WallAndPaddleInOneTick",
     [](HeardGame& g) {
         g.form.shpPlayer1.Top = kFieldTop;
         g.ballArrivesAt(kPlayer.left + 100, kFieldTop - 20, -150, -40);
     },
     {CueKind::WallBounce, CueKind::PlayerHit},
     2 * (kPlayer.left + kPlayer.width + kBallSize / 2) / 10215 - 1},
    {"PlayerLostTheBall",
     [](HeardGame& g) { g.ballArrivesAt(-kBallSize - 1, 4000, -150, 20); },
     {CueKind::PlayerLostBall},
     -1},
    {"ComputerLostTheBall",
     [](HeardGame& g) { g.ballArrivesAt(g.runtime.windowWidth() + 1, 4000, 150, 20); },
     {CueKind::ComputerLostBall},
     1},
    {"TheThirdLostBallStillHeard",
     [](HeardGame& g) {
         g.form.state.ballNumber = 3;
         g.ballArrivesAt(-kBallSize - 1, 4000, -150, 20);
     },
     {CueKind::PlayerLostBall},
     -1},
    {"PaddleReachesTheTopWall",
     [](HeardGame& g) {
         g.form.shpPlayer1.Top = kFieldTop + 100;
         g.runtime.keyDown(playfield::kKeyUp, 0);
     },
     {CueKind::PaddleStop},
     kPlayerPan},
    {"PaddleReachesTheBottomWallLower",
     [](HeardGame& g) {
         g.form.shpPlayer1.Top = kFieldBottom - kPlayer.height - 100;
         g.runtime.keyDown(playfield::kKeyDown, 0);
     },
     {CueKind::PaddleStop},
     kPlayerPan,
     0.75f},
    {"PaddleHeldAgainstTheWallStopsOnce",
     [](HeardGame& g) {
         g.form.shpPlayer1.Top = kFieldTop;
         g.runtime.keyDown(playfield::kKeyUp, 0);
     },
     {},
     0},
};

INSTANTIATE_TEST_SUITE_P(CueModel, CueEvents, ::testing::ValuesIn(kEventCases), kRowName);

// Between games nothing is heard, whatever the objects do: at start-up, on keys, with the
// objects moved as a tick would move them, and after the game over.
TEST(CueModel, NothingIsHeardWhileNoGameRuns) {
    HeardGame g;
    g.load();
    g.heard();
    EXPECT_EQ(g.last.count, 0u);
    EXPECT_FALSE(g.last.guide.sounding);
    g.form.shpBall.Left = kPlayer.left + kPlayer.width;  // on the paddle, as after a hit
    g.form.shpBall.Top = kLevelTop;
    g.runtime.keyDown(playfield::kKeyUp, 0);
    g.heard();
    EXPECT_EQ(g.last.count, 0u);
    EXPECT_FALSE(g.last.guide.sounding);

    g.runtime.queueRandom(0.5f);
    ASSERT_TRUE(g.runtime.clickPlay());
    g.heard();
    EXPECT_EQ(g.last.count, 0u) << "Play itself makes no cue";
    EXPECT_TRUE(g.last.guide.sounding);

    g.form.state.ballNumber = 3;
    g.ballArrivesAt(-kBallSize - 1, 4000, -150, 20);
    g.heard();
    g.runtime.queueRandom(0.5f);
    g.heardTick();
    ASSERT_EQ(g.form.Timer1.Interval, 0) << "the game is over";
    EXPECT_FALSE(g.last.guide.sounding);
    g.form.shpBall.Left = 100;  // moved while no game runs
    g.runtime.keyUp(playfield::kKeyUp, 0);
    g.heard();
    EXPECT_EQ(g.last.count, 0u);
    EXPECT_FALSE(g.last.guide.sounding);
}

// A key between two ticks moves nothing: the ball lying on a paddle's face after a hit does
// not make a second hit.
TEST(CueModel, AKeyAfterAHitMakesNoCue) {
    HeardGame g;
    g.play();
    g.ballArrivesAt(kPlayer.left + 100, kLevelTop, -150, 0);
    g.heard();
    g.heardTick();
    ASSERT_EQ(kindsOf(g.last), std::vector<CueKind>{CueKind::PlayerHit});
    g.runtime.keyDown(playfield::kKeyDown, 0);
    g.heard();
    EXPECT_EQ(g.last.count, 0u);
}

struct GuideCase {
    const char* name;
    float ballCentreAbovePaddle;  // scale units, negative below
    float ballLeft;
    float semitones;  // off the middle pitch
    float pan;
};

class GuideTone : public ::testing::TestWithParam<GuideCase> {};

TEST_P(GuideTone, FollowsTheBallAgainstThePaddle) {
    const GuideCase& c = GetParam();
    HeardGame g;
    g.play();
    g.form.shpBall.Top = kLevelTop - c.ballCentreAbovePaddle;
    g.form.shpBall.Left = c.ballLeft;
    g.heard();
    ASSERT_TRUE(g.last.guide.sounding);
    const float semitones = 12 * std::log2(g.last.guide.frequencyHz / kGuideMiddleHz);
    EXPECT_NEAR(semitones, c.semitones, 0.01f);
    EXPECT_NEAR(g.last.guide.pan, c.pan, 0.01f);
}

// The level band is a quarter of the paddle's 973 units either side of its centre.
const GuideCase kGuideCases[] = {
    {"LevelIsTheMiddle", 0, kMiddleLeft, 0, kMiddlePan},
    {"WithinAQuarterPaddleIsLevel", 243, kMiddleLeft, 0, kMiddlePan},
    {"JustAboveLevelIsAWholeToneHigher", 244.25f, kMiddleLeft, 2, kMiddlePan},
    {"AboveIsHigher", 2243.25f, kMiddleLeft, 7, kMiddlePan},
    {"BelowIsLower", -2243.25f, kMiddleLeft, -7, kMiddlePan},
    {"FarAboveStopsAtTheTop", 6000, kMiddleLeft, 14, kMiddlePan},
    {"AtTheLeftEdge", 0, 0, 0, -0.975f},
    {"AtTheRightEdge", 0, 10215 - kBallSize, 0, 0.975f},
    {"PastTheRightEdgeStaysThere", 0, 10300, 0, 1},
};

INSTANTIATE_TEST_SUITE_P(CueModel, GuideTone, ::testing::ValuesIn(kGuideCases), kRowName);

// A thousand games of natural play, where the player lets every third ball by: every tick's
// cues against what the game did in it. A tick that loses a ball makes exactly that ball's
// cue; any other makes one wall cue per wall beep and a hit cue for the paddle that turned the
// ball, and nothing else but the paddle's stop.
TEST(CueModelInPlay, EveryTickHeardAsTheGamePlayedIt) {
    playfield::headless::HeadlessRuntime runtime;
    game::Form1 form(runtime);
    runtime.attach(form);
    runtime.useGenerator(20270102);
    ASSERT_TRUE(runtime.load());
    support::BenchmarkPlayer player(runtime, form);
    CueModel model;
    model.update(form);
    uint64_t walls = 0;
    uint64_t hits[2] = {0, 0};
    uint64_t stops = 0;
    for (int game = 0; game < 200 && !runtime.error(); ++game) {
        player.play();
        model.update(form);
        while (!player.gameOver() && !runtime.error()) {
            player.steer();
            model.update(form);
            const game::StateRecord before = form.state;
            const uint64_t beepsBefore = runtime.beeps();
            ASSERT_TRUE(player.tick());
            const Cues cues = model.update(form);
            uint64_t tickWalls = 0;
            int tickHits[2] = {0, 0};
            int tickLost[2] = {0, 0};
            for (std::size_t i = 0; i < cues.count; ++i) {
                switch (cues.events[i].kind) {
                    case CueKind::WallBounce:
                        ++tickWalls;
                        break;
                    case CueKind::PlayerHit:
                        ++tickHits[0];
                        break;
                    case CueKind::ComputerHit:
                        ++tickHits[1];
                        break;
                    case CueKind::PlayerLostBall:
                        ++tickLost[0];
                        break;
                    case CueKind::ComputerLostBall:
                        ++tickLost[1];
                        break;
                    case CueKind::PaddleStop:
                        ++stops;
                        break;
                }
            }
            const bool lostNow = form.state.ballNumber != before.ballNumber;
            const bool lostLeft = lostNow && form.state.ballStepX < 0;
            ASSERT_EQ(tickLost[0], lostLeft ? 1 : 0) << "tick " << player.counts().ticks;
            ASSERT_EQ(tickLost[1], lostNow && !lostLeft ? 1 : 0);
            ASSERT_EQ(cues.guide.sounding, !player.gameOver());
            if (lostNow) {
                continue;  // the serve hides where the ball was
            }
            const bool playerHit = before.ballStepX < 0 && form.state.ballStepX > 0;
            const bool computerHit = before.ballStepX > 0 && form.state.ballStepX < 0;
            ASSERT_EQ(tickHits[0], playerHit ? 1 : 0) << "tick " << player.counts().ticks;
            ASSERT_EQ(tickHits[1], computerHit ? 1 : 0) << "tick " << player.counts().ticks;
            const uint64_t beeps = runtime.beeps() - beepsBefore;
            ASSERT_EQ(tickWalls + static_cast<uint64_t>(tickHits[0] + tickHits[1]), beeps)
                << "tick " << player.counts().ticks;
            walls += tickWalls;
            hits[0] += static_cast<uint64_t>(tickHits[0]);
            hits[1] += static_cast<uint64_t>(tickHits[1]);
        }
    }
    ASSERT_FALSE(runtime.error()) << *runtime.error();
    // The play held every kind of cue.
    EXPECT_GT(walls, 0u);
    EXPECT_GT(hits[0], 0u);
    EXPECT_GT(hits[1], 0u);
    EXPECT_GT(stops, 0u);
    EXPECT_EQ(player.counts().lostBalls, 600u);
}

// What the cues are worth: a player who only hears them returns at least three times as many
// balls a game as a paddle that never moves, over the same 200 games; and each of its returns
// is one player's hit in the model's ears.
TEST(CueModelInPlay, HeardAloneTheGuideReturnsThreeTimesTheStillPaddles) {
    constexpr uint32_t kSeed = 20270102;
    support::HeardTable stillTable(kSeed);
    support::StillPaddle still;
    const support::ByEarCounts unmoved = support::playGames(stillTable, 200, still);
    support::HeardTable heardTable(kSeed);
    support::HearingPlayer listener;
    const support::ByEarCounts byEar = support::playGames(heardTable, 200, listener);
    ASSERT_FALSE(unmoved.error || byEar.error);
    ASSERT_EQ(unmoved.games, 200u);
    ASSERT_EQ(byEar.games, 200u);
    EXPECT_GT(unmoved.returns, 0u);
    EXPECT_GE(byEar.returnsPerGame(), 3 * unmoved.returnsPerGame())
        << byEar.returnsPerGame() << " against " << unmoved.returnsPerGame();
    EXPECT_EQ(byEar.playerHitCues, byEar.returns);
    EXPECT_EQ(unmoved.playerHitCues, unmoved.returns);
}

}  // namespace
