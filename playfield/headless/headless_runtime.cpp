// SPDX-License-Identifier: MIT
#include "playfield/headless/headless_runtime.h"

#include "playfield/layout.h"
#include "playfield/random_value.h"

namespace playfield::headless {

// Stands in for a window by keeping sizes, position, random draws and beeps as plain values.
// Events go to the dispatcher, and its three outcomes are reduced to whether a handler ran. Random
// draws use up the queue first and then the generator, if one was set.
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
    if (!isRandomValue(value)) {
        throw std::invalid_argument("a random value must lie in [0, 1)");
    }
    queue_.push_back(value);
}

void HeadlessRuntime::useGenerator(uint32_t seed) {
    // Xorshift maps 0 to 0 for ever, so seed 0 is replaced by 1 and gives the same sequence as
    // seed 1.
    generator_ = seed == 0 ? 1 : seed;
}

void HeadlessRuntime::moveWindow(float left, int32_t top) {
    windowLeft_ = left;
    windowTop_ = top;
}

float HeadlessRuntime::random() {
    // Used values stay in the queue; only the index moves, and randomsLeft() subtracts it.
    if (nextRandom_ < queue_.size()) {
        return queue_[nextRandom_++];
    }
    if (!generator_) {
        throw EmptyRandomQueue();
    }
    // xorshift32, whose top 24 bits make the value.
    uint32_t x = *generator_;
    // From state 1 the steps give 8193, 8193 and 270369; the last is stored, and 270369 >> 8 =
    // 1056 goes to randomValue.
    x ^= x << 13;
    x ^= x >> 17;
    x ^= x << 5;
    generator_ = x;
    return randomValue(x >> 8);
}

namespace {

// Handled or raised an error: either way the handler ran.
bool handlerRan(Dispatcher::Delivery delivery) {
    return delivery != Dispatcher::Delivery::Dropped;
}

}  // namespace

bool HeadlessRuntime::load() {
    return handlerRan(dispatcher_.load());
}

bool HeadlessRuntime::clickPlay() {
    return handlerRan(dispatcher_.clickPlay());
}

bool HeadlessRuntime::clickExit() {
    return handlerRan(dispatcher_.clickExit());
}

bool HeadlessRuntime::keyDown(int16_t keyCode, int16_t shift) {
    return handlerRan(dispatcher_.keyDown(keyCode, shift));
}

bool HeadlessRuntime::keyUp(int16_t keyCode, int16_t shift) {
    return handlerRan(dispatcher_.keyUp(keyCode, shift));
}

uint64_t HeadlessRuntime::tick(uint64_t count) {
    uint64_t delivered = 0;
    // The count is tested first, so no extra tick is delivered. If the third handler sets Interval
    // to 0, tick(5) returns 3; a tick that raises an error counts too, and the next is dropped.
    while (delivered < count && handlerRan(dispatcher_.tick())) {
        ++delivered;
    }
    return delivered;
}

void HeadlessRuntime::close() {
    dispatcher_.end();
}

}  // namespace playfield::headless
