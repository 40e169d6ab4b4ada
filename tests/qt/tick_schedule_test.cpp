// SPDX-License-Identifier: MIT
// The timer's schedule: the delivered period, deadlines counted from the start, missed
// deadlines skipped rather than caught up; and the desktop timer armed again after a stall.
#include "playfield/qt/tick_schedule.h"

#include <chrono>
#include <limits>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "playfield/qt/tick_timer.h"
#include "qt_test_support.h"
#include "tests/table_rows.h"

namespace {

using playfield::qt::deliveredPeriodMs;
using playfield::qt::kShortestTickPeriodMs;
using playfield::qt::TickSchedule;
using playfield::qt::TickTimer;
using zovi_test::kRowName;
using zovi_test::PrintTo;

TEST(TickScheduleTest, DeliveredPeriodIsAtLeastOneSixtyFourthOfASecond) {
    EXPECT_EQ(deliveredPeriodMs(1), 15.625);
    EXPECT_EQ(deliveredPeriodMs(15), 15.625);
    EXPECT_EQ(deliveredPeriodMs(16), 16.0);
    EXPECT_EQ(deliveredPeriodMs(1000), 1000.0);
    // A negative Interval runs the timer too, at the shortest period.
    EXPECT_EQ(deliveredPeriodMs(-5), 15.625);
    EXPECT_EQ(deliveredPeriodMs(std::numeric_limits<int32_t>::min()), 15.625);
}

// Each event comes a little late; the deadlines stay on the grid start + k * period, so
// 64 deadlines take exactly one second and lateness does not add up.
TEST(TickScheduleTest, LateEventsDoNotDelayLaterDeadlines) {
    TickSchedule schedule;
    schedule.start(100.0, 15.625);
    EXPECT_EQ(schedule.nextDeadlineMs(), 115.625);
    EXPECT_EQ(schedule.delayMs(100.0), 16);  // never early: rounded up to whole ms
    for (int k = 1; k < 64; ++k) {
        schedule.advance(schedule.nextDeadlineMs() + 0.9);
    }
    EXPECT_EQ(schedule.nextDeadlineMs(), 1100.0);
}

struct StallCase {
    const char* name;
    double nowMs;           // when the delivered tick's event came
    double nextDeadlineMs;  // the first deadline still ahead
};

class TickStallTest : public ::testing::TestWithParam<StallCase> {};

// After a stall, the next tick is the first deadline after now: one tick, no burst.
TEST_P(TickStallTest, SkipsMissedDeadlines) {
    TickSchedule schedule;
    schedule.start(0.0, 15.625);
    schedule.advance(GetParam().nowMs);
    EXPECT_EQ(schedule.nextDeadlineMs(), GetParam().nextDeadlineMs);
    EXPECT_GT(schedule.nextDeadlineMs(), GetParam().nowMs);
    EXPECT_GE(schedule.delayMs(GetParam().nowMs), 1);
}

INSTANTIATE_TEST_SUITE_P(Stalls, TickStallTest,
                         ::testing::Values(StallCase{"OnTime", 15.625, 31.25},
                                           StallCase{"Early", 15.0, 31.25},
                                           StallCase{"LateWithinAPeriod", 30.0, 31.25},
                                           StallCase{"OnTheNextDeadline", 31.25, 46.875},
                                           StallCase{"StalledTwoAndAHalfPeriods", 55.0, 62.5},
                                           StallCase{"StalledASecond", 1007.0, 1015.625}),
                         kRowName);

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
