// SPDX-License-Identifier: MIT
#include "playfield/headless/headless_runtime.h"

#include "playfield/layout.h"
#include "playfield/runtime_error.h"

namespace playfield::headless {

HeadlessRuntime::HeadlessRuntime()
    : windowWidth_(kWindow.clientWidthTwips), windowHeight_(kWindow.clientHeightTwips) {}

void HeadlessRuntime::setScreenSize(float width, float height) {
    screenWidth_ = width;
    screenHeight_ = height;
}

void HeadlessRuntime::setWindowSize(float width, float height) {
    windowWidth_ = width;
    windowHeight_ = height;
}

void HeadlessRuntime::queueRandom(float value) {
    if (!(value >= 0.0f && value < 1.0f)) {
        throw std::invalid_argument("a random value must lie in [0, 1)");
    }
    queue_.push_back(value);
}

void HeadlessRuntime::useGenerator(uint32_t seed) {
    generator_ = seed == 0 ? 1 : seed;
}

void HeadlessRuntime::moveWindow(float left, int32_t top) {
    windowLeft_ = left;
    windowTop_ = top;
}

float HeadlessRuntime::random() {
    if (nextRandom_ < queue_.size()) {
        return queue_[nextRandom_++];
    }
    if (!generator_) {
        throw EmptyRandomQueue();
    }
    // xorshift32; its top 24 bits make a single in [0, 1) exactly.
    uint32_t x = *generator_;
    x ^= x << 13;
    x ^= x >> 17;
    x ^= x << 5;
    generator_ = x;
    return static_cast<float>(x >> 8) * 0x1p-24f;
}

template <typename Handler>
bool HeadlessRuntime::deliver(Handler&& handler) {
    if (!accepting()) {
        return false;
    }
    try {
        handler(*form_);
    } catch (const RunTimeError& e) {
        error_ = e.what();
    }
    return true;
}

bool HeadlessRuntime::load() {
    return deliver([](Form& f) { f.Form_Load(); });
}

bool HeadlessRuntime::clickPlay() {
    if (form_ == nullptr || !form_->cmdNewGame.Visible) {
        return false;
    }
    return deliver([](Form& f) { f.cmdNewGame_Click(); });
}

bool HeadlessRuntime::clickExit() {
    if (form_ == nullptr || !form_->cmdExit.Visible) {
        return false;
    }
    return deliver([](Form& f) { f.cmdExit_Click(); });
}

bool HeadlessRuntime::keyDown(int16_t keyCode, int16_t shift) {
    return deliver([=](Form& f) { f.Form_KeyDown(keyCode, shift); });
}

bool HeadlessRuntime::keyUp(int16_t keyCode, int16_t shift) {
    return deliver([=](Form& f) { f.Form_KeyUp(keyCode, shift); });
}

uint64_t HeadlessRuntime::tick(uint64_t count) {
    uint64_t delivered = 0;
    while (delivered < count && accepting() && form_->Timer1.Interval != 0) {
        ++ticks_;  // a tick whose handler fails still ran
        ++delivered;
        deliver([](Form& f) { f.Timer1_Timer(); });
    }
    return delivered;
}

void HeadlessRuntime::close() {
    ended_ = true;
}

}  // namespace playfield::headless
