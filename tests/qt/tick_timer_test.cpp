// SPDX-License-Identifier: MIT
// The desktop timer armed again after a stall (the schedule itself: tests/unit).
#include "playfield/qt/tick_timer.h"

#include <chrono>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "playfield/tick_schedule.h"
#include "qt_test_support.h"

namespace {

using playfield::kShortestTickPeriodMs;
using playfield::qt::TickTimer;

// A tick that takes several periods: the timer is armed again for the first deadline after
// it, so the ticks go on one a period, with no burst of the missed ones. A timer never fires
// before its deadline, so only lower bounds are checked: a busy machine makes ticks late,
// never early.
TEST(TickTimerTest, ArmsAgainAfterAStallWithoutABurst) {
    using Clock = std::chrono::steady_clock;
    constexpr auto kStall = std::chrono::milliseconds(100);  // six periods and more
    constexpr std::size_t kStalled = 2;                      // the tick that stalls
    constexpr std::size_t kAfterTheStall = 4;
    std::vector<Clock::time_point> ticks;
    Clock::time_point stallEnded;
    TickTimer timer([&] {
        ticks.push_back(Clock::now());
        if (ticks.size() == kStalled) {
            std::this_thread::sleep_for(kStall);
            stallEnded = Clock::now();
        }
    });
    timer.setInterval(1);
    ASSERT_TRUE(
        qt_test::waitUntil([&] { return ticks.size() >= kStalled + kAfterTheStall; }, 10000));
    timer.setInterval(0);
    // The timer counts whole milliseconds of Qt's clock: allow one for the rounding.
    const auto period = std::chrono::duration<double, std::milli>(kShortestTickPeriodMs - 1.0);
    for (std::size_t k = 1; k < kAfterTheStall; ++k) {
        EXPECT_GE(ticks[kStalled + k] - stallEnded, period * static_cast<double>(k))
            << "tick " << k + 1 << " after the stall";
    }
}

}  // namespace
