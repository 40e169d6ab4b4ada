// SPDX-License-Identifier: MIT
// The soak: a million ticks of natural play on the headless runtime, the automatic player
// steering and Play clicked again after each game over. No run-time error, the invariants
// of natural play after every event, every game over after exactly three lost balls, and
// no memory growth: no allocation at all over the second half, and a steady VmRSS.
#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>

#include "game/form1.h"
#include "playfield/headless/headless_runtime.h"
#include "support/counting_allocator.h"
#include "support/natural_play.h"

namespace {

using playfield::headless::HeadlessRuntime;

constexpr uint64_t kTicks = 1'000'000;
// Resident memory may move by a few pages for reasons of its own. A leak too small to
// show here is still caught: the second half may not allocate at all.
constexpr long kRssSlackKiB = 512;

// Resident set size in KiB, from /proc/self/status; -1 if it cannot be read.
long residentKiB() {
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line)) {
        if (line.rfind("VmRSS:", 0) == 0) {
            return std::strtol(line.c_str() + 6, nullptr, 10);
        }
    }
    return -1;
}

// What the soak saw. Lost balls are counted twice over: once from ballNumber going up,
// once from the ball and both paddles standing at their start places after a tick, which
// in this play only a serve brings about.
struct Tally {
    uint64_t gamesStarted = 0;
    uint64_t gamesOver = 0;
    uint64_t lostLeft = 0;   // the player missed; served back towards the left
    uint64_t lostRight = 0;  // the computer missed
    uint64_t lostThisGame = 0;
    uint64_t paddleHits = 0;
};

class Soak {
public:
    Soak() {
        rt_.attach(form_);
        rt_.useGenerator(20261218);
    }

    // Plays until the runtime has delivered `until` ticks in all. Returns what went wrong
    // first, or an empty text. Allocates nothing unless something goes wrong.
    const char* play(uint64_t until) {
        if (rt_.ticks() == 0 && !rt_.load()) {
            return "start-up was not handled";
        }
        while (rt_.ticks() < until) {
            if (form_.Timer1.Interval == 0) {
                if (!rt_.clickPlay()) {
                    return "Play was not handled";
                }
                ++tally_.gamesStarted;
                tally_.lostThisGame = 0;
            }
            player_.steer();
            if (const char* broken = check()) {
                return broken;
            }
            const game::StateRecord before = form_.state;
            if (rt_.tick(1) != 1) {
                return "a tick of play was not delivered";
            }
            if (const char* broken = check()) {
                return broken;
            }
            if (const char* wrong = account(before)) {
                return wrong;
            }
        }
        return "";
    }

    const Tally& tally() const { return tally_; }
    const HeadlessRuntime& runtime() const { return rt_; }
    const game::Form1& form() const { return form_; }

private:
    const char* check() const {
        if (rt_.error()) {
            return "run-time error";
        }
        return support::brokenInvariant(form_);
    }

    const char* account(const game::StateRecord& before) {
        const game::StateRecord& after = form_.state;
        const bool counted = after.ballNumber == before.ballNumber + 1;
        if (!counted && after.ballNumber != before.ballNumber) {
            return "ballNumber jumped";
        }
        const bool atStart = form_.shpBall.Left == static_cast<float>(after.ballStartLeft) &&
                             form_.shpBall.Top == static_cast<float>(after.ballStartTop) &&
                             form_.shpPlayer1.Top == static_cast<float>(after.paddleStartTop) &&
                             form_.shpPlayer2.Top == static_cast<float>(after.paddleStartTop);
        if (counted != atStart) {
            return "a serve and the count of balls disagree";
        }
        if (counted) {
            ++tally_.lostThisGame;
            ++(after.ballStepX < 0 ? tally_.lostLeft : tally_.lostRight);
            if (after.ballStepY < 1 || after.ballStepY > 50) {
                return "a serve outside 1 to 50";
            }
        } else if ((before.ballStepX < 0) != (after.ballStepX < 0)) {
            ++tally_.paddleHits;
        }
        if (static_cast<uint64_t>(after.ballNumber) != tally_.lostThisGame + 1) {
            return "ballNumber is not lost balls + 1";
        }
        if (form_.Timer1.Interval == 0) {
            if (tally_.lostThisGame != static_cast<uint64_t>(game::kBallsPerGame)) {
                return "a game ended after other than three lost balls";
            }
            ++tally_.gamesOver;
        }
        return nullptr;
    }

    HeadlessRuntime rt_;
    game::Form1 form_{rt_};
    support::NaturalPlayer player_{rt_, form_};
    Tally tally_;
};

TEST(Soak, AMillionTicksOfNaturalPlay) {
    Soak soak;
    ASSERT_STREQ(soak.play(kTicks / 2), "") << "at tick " << soak.runtime().ticks();
    const long rssBefore = residentKiB();
    const uint64_t allocationsBefore = support::allocationCounts().allocations;
    const char* second = soak.play(kTicks);
    const uint64_t allocationsAfter = support::allocationCounts().allocations;
    const long rssAfter = residentKiB();
    ASSERT_STREQ(second, "") << "at tick " << soak.runtime().ticks();

    const Tally& t = soak.tally();
    const HeadlessRuntime& rt = soak.runtime();
    EXPECT_EQ(rt.ticks(), kTicks);
    EXPECT_FALSE(rt.ended());
    EXPECT_EQ(allocationsAfter - allocationsBefore, 0u);
    ASSERT_GT(rssBefore, 0);
    EXPECT_LE(rssAfter - rssBefore, kRssSlackKiB) << rssBefore << " KiB, then " << rssAfter;

    // Every ball lost belongs to a finished game (three each) or to the one in play.
    const bool playing = soak.form().Timer1.Interval != 0;
    const uint64_t lostInPlay =
        playing ? static_cast<uint64_t>(soak.form().state.ballNumber - 1) : 0;
    EXPECT_EQ(t.gamesStarted, t.gamesOver + (playing ? 1u : 0u));
    EXPECT_EQ(t.lostLeft + t.lostRight,
              t.gamesOver * static_cast<uint64_t>(game::kBallsPerGame) + lostInPlay);

    // The play covered what the soak is for: many games, balls lost on both sides, rallies.
    EXPECT_GT(t.gamesOver, 100u);
    EXPECT_GT(t.lostLeft, 0u);
    EXPECT_GT(t.lostRight, 0u);
    EXPECT_GT(t.paddleHits, t.gamesOver);
    std::printf("%llu games, %llu balls lost left, %llu right, %llu paddle hits\n",
                static_cast<unsigned long long>(t.gamesOver),
                static_cast<unsigned long long>(t.lostLeft),
                static_cast<unsigned long long>(t.lostRight),
                static_cast<unsigned long long>(t.paddleHits));
}

}  // namespace
