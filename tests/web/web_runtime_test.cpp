// SPDX-License-Identifier: MIT
// The browser runtime against a page that records what it is asked: the field and buttons
// after each event, the announcements, the timer's schedule with its rule for a stall, keys
// held when the page loses the keyboard, the audio cues, the end of the game and a run-time
// error.
#include "playfield/web/web_runtime.h"

#include <cstdint>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "game/form1.h"
#include "playfield/key_codes.h"
#include "playfield/tick_schedule.h"

namespace {

using playfield::web::WebRuntime;

class RecordingPage final : public playfield::web::Page {
public:
    double screenWidthPixels() const override { return screenWidth; }
    double screenHeightPixels() const override { return screenHeight; }
    double nowMs() const override { return now; }
    uint32_t randomBits() override { return 0x80000000u; }  // 0.5
    void drawField() override { ++draws; }
    void showButtons(bool exitShown, bool playShown, bool focusPlay) override {
        exit = exitShown;
        play = playShown;
        playFocused = focusPlay;
    }
    void announce(std::string_view text) override { announced.emplace_back(text); }
    void armTimer(int delayMs) override { delays.push_back(delayMs); }
    void stopTimer() override { delays.push_back(0); }
    void beep() override { ++beeps; }
    void playCue(const playfield::cues::CueEvent& event) override { cues.push_back(event); }
    void setGuide(const playfield::cues::Guide& given) override {
        guide = given;
        ++guides;
    }
    void ended() override { hasEnded = true; }
    void failed(std::string_view text) override { error = text; }

    double screenWidth = 1920;
    double screenHeight = 1080;
    double now = 1000;
    int draws = 0;
    bool exit = false;
    bool play = false;
    bool playFocused = false;
    std::vector<std::string> announced;
    std::vector<int> delays;  // each wait the timer was armed for; 0 for a stop
    int beeps = 0;
    std::vector<playfield::cues::CueEvent> cues;
    playfield::cues::Guide guide;
    int guides = 0;
    bool hasEnded = false;
    std::string error;
};

class WebRuntimeTest : public ::testing::Test {
protected:
    void SetUp() override { runtime.attach(form); }

    // The timer's wait runs out when it was armed to.
    void expire() {
        page.now += page.delays.back();
        runtime.timerExpired();
    }

    RecordingPage page;
    WebRuntime runtime{page};
    game::Form1 form{runtime};
};

TEST_F(WebRuntimeTest, PlaysAGameAsTheDesktopDoes) {
    ASSERT_TRUE(runtime.start());
    // The screen in twips, and a frameless window: centred by its client area.
    EXPECT_EQ(runtime.screenWidth(), 1920 * 15);
    EXPECT_EQ(runtime.windowWidth(), 10212);
    EXPECT_TRUE(page.exit && page.play && page.playFocused);
    EXPECT_TRUE(page.announced.empty());  // the laid-out "Game Over!" is never heard
    EXPECT_TRUE(page.delays.empty());

    runtime.clickPlay();
    EXPECT_FALSE(page.exit || page.play);
    // 64 ticks a second, on deadlines counted from Play, the wait rounded up to whole ms.
    ASSERT_EQ(page.delays, std::vector<int>{16});
    expire();
    EXPECT_EQ(runtime.ticks(), 1u);
    EXPECT_EQ(page.announced, std::vector<std::string>{"Ball 1"});
    EXPECT_EQ(page.delays.back(), 16);  // 1031.25 from 1016
    expire();
    EXPECT_EQ(page.delays.back(), 15);  // 1046.875 from 1032

    // Three lost balls: "Game Over!" is announced before Play takes the keyboard again.
    for (int ball = 1; ball <= 3; ++ball) {
        form.shpBall.Left = -1000;
        expire();
    }
    EXPECT_EQ(page.announced,
              (std::vector<std::string>{"Ball 1", "Ball 2", "Ball 3", "Game Over!"}));
    EXPECT_EQ(page.delays.back(), 0);
    EXPECT_TRUE(page.exit && page.play && page.playFocused);
    const uint64_t ticks = runtime.ticks();
    runtime.timerExpired();  // a wait that ran out as the timer stopped
    EXPECT_EQ(runtime.ticks(), ticks);
}

// After a stall, one tick, then the first deadline still ahead: no burst of missed ticks.
TEST_F(WebRuntimeTest, ResumesAfterAStallWithoutABurst) {
    runtime.start();
    runtime.clickPlay();
    expire();
    page.now += 1000;  // a hidden page, or a busy machine
    runtime.timerExpired();
    EXPECT_EQ(runtime.ticks(), 2u);
    // The grid of deadlines from Play at 1000 ms goes on: 2031.25 is next, from 2016.
    EXPECT_EQ(page.delays.back(), 16);
}

TEST_F(WebRuntimeTest, KeysSteerAndComeUpWhenThePageLosesTheKeyboard) {
    runtime.start();
    runtime.clickPlay();
    runtime.keyDown("ArrowUp", false, 0);
    runtime.keyDown("ArrowUp", false, 0);  // auto-repeat: the same key-down again
    EXPECT_EQ(form.state.paddleStep, -150);
    runtime.keyDown("ArrowDown", false, playfield::shiftBits(true, false, false));
    EXPECT_EQ(form.state.paddleStep, 150);
    runtime.releaseHeldKeys();
    EXPECT_EQ(form.state.paddleStep, 0);
    const int events = page.draws;  // one per handler run
    runtime.releaseHeldKeys();      // each held key came up once: none is held now
    EXPECT_EQ(page.draws, events);
    runtime.keyDown("ArrowUp", true, 0);  // the keypad's 8 with Num Lock off
    EXPECT_EQ(form.state.paddleStep, -150);
    runtime.keyUp("ArrowUp", true, 0);
    runtime.releaseHeldKeys();
    EXPECT_EQ(page.draws, events + 2);
}

TEST_F(WebRuntimeTest, ExitStopsTheGameAndThePageSaysSo) {
    runtime.start();
    runtime.clickExit();
    EXPECT_TRUE(page.hasEnded);
    EXPECT_FALSE(page.exit || page.play);
    runtime.clickPlay();
    EXPECT_EQ(form.Timer1.Interval, 0);
    EXPECT_TRUE(runtime.hasEnded());
}

// C between games turns the audio cues on: the page renders each cue and the guide tone in
// place of the beep, and hears who lost each ball ahead of the next ball's number. During a
// game C is the game's, a key like any other; a game over, it turns the cues off again.
TEST_F(WebRuntimeTest, PlaysByEarOnceCTurnsTheCuesOn) {
    using playfield::cues::CueKind;
    runtime.start();
    EXPECT_FALSE(runtime.keyOnButton("x", false, 0));
    EXPECT_FALSE(runtime.keyOnButton("c", false, playfield::shiftBits(false, true, false)));
    EXPECT_TRUE(page.announced.empty());
    EXPECT_TRUE(runtime.keyOnButton("c", false, 0));
    EXPECT_TRUE(runtime.audioCues());
    EXPECT_EQ(page.announced, std::vector<std::string>{"Audio cues on"});

    runtime.clickPlay();
    EXPECT_TRUE(page.guide.sounding);
    expire();
    form.shpBall.Top = 6360;  // past the bottom wall after the next tick's move
    expire();
    ASSERT_EQ(page.cues.size(), 1u);
    EXPECT_EQ(page.cues[0].kind, CueKind::WallBounce);
    EXPECT_EQ(page.beeps, 0) << "the cue stands for the beep";
    runtime.keyDown("c", false, 0);  // the game's during play: it stops nothing, toggles nothing
    EXPECT_TRUE(runtime.audioCues());

    // Up held, the paddle leaves every ball by.
    runtime.keyDown("ArrowUp", false, 0);
    for (int tick = 0; tick < 1000 && form.Timer1.Interval != 0; ++tick) {
        expire();
    }
    ASSERT_EQ(form.Timer1.Interval, 0);
    EXPECT_EQ(page.announced, (std::vector<std::string>{
                                  "Audio cues on", "Ball 1", "You lost the ball, Ball 2",
                                  "You lost the ball, Ball 3", "You lost the ball, Game Over!"}));
    EXPECT_FALSE(page.guide.sounding);
    EXPECT_EQ(page.cues.back().kind, CueKind::PlayerLostBall);
    EXPECT_TRUE(runtime.keyOnButton("C", false, playfield::shiftBits(true, false, false)));
    EXPECT_FALSE(runtime.audioCues());
    EXPECT_EQ(page.announced.back(), "Audio cues off");
    const int guides = page.guides;
    runtime.clickPlay();
    expire();
    EXPECT_EQ(page.guides, guides) << "no guide once the cues are off";
}

// A screen too large for the centring's 32-bit arithmetic: an overflow in start-up.
TEST_F(WebRuntimeTest, ARunTimeErrorStopsTheGameWithItsText) {
    page.screenHeight = 2e8;
    EXPECT_FALSE(runtime.start());
    EXPECT_FALSE(page.error.empty());
    EXPECT_FALSE(page.exit || page.play);
    EXPECT_FALSE(page.hasEnded);
    runtime.clickPlay();
    EXPECT_TRUE(page.delays.empty() || page.delays.back() == 0);
}

}  // namespace
