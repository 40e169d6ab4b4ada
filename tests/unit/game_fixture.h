// SPDX-License-Identifier: MIT
// A game on the headless runtime, for the behaviour tests: started up, and optionally
// playing, with every random draw given explicitly.
#pragma once

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <string_view>

#include "game/form1.h"
#include "playfield/headless/headless_runtime.h"
#include "playfield/layout.h"

namespace zovi_test {

// A row of the layout table, so tests take their geometry from the same data as the game.
// It searches the table itself rather than test the pointer layoutRow gives: in the
// sanitizer build the compiler cannot take a comparison with null as a constant.
constexpr const playfield::LayoutRow& row(std::string_view name) {
    for (const playfield::LayoutRow& r : playfield::kLayout) {
        if (r.name == name) {
            return r;
        }
    }
    throw std::logic_error("no layout row " + std::string(name));
}

// The field as laid out, in scale units.
inline constexpr float kFieldTop = row("shpWallTop").top + row("shpWallTop").height;  // 25
inline constexpr float kFieldBottom = row("shpWallBottom").top;                       // 6625
inline constexpr float kBallSize = row("shpBall").height;                             // 255

// One game: a form on its own headless runtime.
struct Game {
    Game() { runtime.attach(form); }

    void load(float firstDraw = 0.5f) {
        runtime.queueRandom(firstDraw);
        ASSERT_TRUE(runtime.load());
    }

    // Start-up, then Play: ball 1 in flight from the start place, ballStepY 26.
    void startPlaying(float playDraw = 0.5f) {
        load();
        runtime.queueRandom(playDraw);
        ASSERT_TRUE(runtime.clickPlay());
    }

    // Puts the ball where phase 1 of the next tick will move it to (left, top), with the
    // given steps, so that the later phases see the ball exactly there.
    void ballArrivesAt(float left, float top, int16_t stepX, int16_t stepY) {
        form.state.ballStepX = stepX;
        form.state.ballStepY = stepY;
        form.shpBall.Left = left - static_cast<float>(stepX);
        form.shpBall.Top = top - static_cast<float>(stepY);
    }

    // One tick that must run without a run-time error.
    void tick() {
        ASSERT_EQ(runtime.tick(), 1u);
        ASSERT_FALSE(runtime.error()) << *runtime.error();
    }

    playfield::headless::HeadlessRuntime runtime;
    game::Form1 form{runtime};
};

class GameTest : public ::testing::Test, public Game {};

// A table of cases, each row played on a game of its own.
template <typename Case>
class GameTable : public ::testing::TestWithParam<Case>, public Game {};

}  // namespace zovi_test
