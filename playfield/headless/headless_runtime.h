// SPDX-License-Identifier: MIT
// A runtime with no window, for tests, tools, benchmarks and fuzzers. It reports the
// screen and window sizes it is told, draws random values from a queue it is given,
// counts beeps, and delivers events to a form by the rules the desktop runtime follows
// (playfield/dispatcher.h).
#pragma once

#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "playfield/dispatcher.h"
#include "playfield/form.h"
#include "playfield/runtime.h"

namespace playfield::headless {

// A random draw found the queue empty and no generator to fall back on. This is a fault
// of the script driving the runtime, not a run-time error of the game.
class EmptyRandomQueue : public std::logic_error {
public:
    EmptyRandomQueue() : std::logic_error("random draw with an empty queue") {}
};

class HeadlessRuntime final : public Runtime {
public:
    // Sizes a headless window reports until told otherwise, in twips. With no frame, the
    // window's outer size is its client area.
    static constexpr float kDefaultScreenWidth = 28800;
    static constexpr float kDefaultScreenHeight = 16200;

    HeadlessRuntime();

    // The form whose handlers the delivery calls below run. Call once, before any event.
    void attach(Form& form) { dispatcher_.attach(form); }

    // ---- What the runtime reports to the game
    void setScreenSize(float width, float height);
    void setWindowSize(float width, float height);
    // Appends a value, in [0, 1), to the queue of random draws.
    void queueRandom(float value);
    // Once the queue is empty, draws come from a fixed pseudo-random sequence started
    // from seed instead of failing.
    void useGenerator(uint32_t seed);

    // ---- Events, delivered as on the desktop. Each returns whether the handler ran.
    // After the program has ended, or a handler raised a run-time error, nothing runs.
    bool load();
    bool clickPlay();  // only while cmdNewGame is shown
    bool clickExit();  // only while cmdExit is shown
    bool keyDown(int16_t keyCode, int16_t shift);
    bool keyUp(int16_t keyCode, int16_t shift);
    // Delivers up to count timer events, stopping as soon as the timer is stopped.
    // Returns how many were delivered.
    uint64_t tick(uint64_t count = 1);
    // The user closes the window.
    void close();

    // ---- What can be observed
    uint64_t ticks() const { return dispatcher_.ticks(); }
    uint64_t beeps() const { return beeps_; }
    bool ended() const { return dispatcher_.ended(); }
    // The text of the run-time error that ended the program, if one did.
    const std::optional<std::string>& error() const { return dispatcher_.error(); }
    float windowLeft() const { return windowLeft_; }
    int32_t windowTop() const { return windowTop_; }
    std::size_t randomsLeft() const { return queue_.size() - nextRandom_; }

    // ---- The services the game calls
    float screenWidth() const override { return screenWidth_; }
    float screenHeight() const override { return screenHeight_; }
    float windowWidth() const override { return windowWidth_; }
    float windowHeight() const override { return windowHeight_; }
    void moveWindow(float left, int32_t top) override;
    void beep() override { ++beeps_; }
    float random() override;
    void end() override { dispatcher_.end(); }

private:
    Dispatcher dispatcher_;
    float screenWidth_ = kDefaultScreenWidth;
    float screenHeight_ = kDefaultScreenHeight;
    float windowWidth_;
    float windowHeight_;
    float windowLeft_ = 0;
    int32_t windowTop_ = 0;
    std::vector<float> queue_;
    std::size_t nextRandom_ = 0;
    std::optional<uint32_t> generator_;
    uint64_t beeps_ = 0;
};

}  // namespace playfield::headless
