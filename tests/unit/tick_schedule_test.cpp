// SPDX-License-Identifier: MIT
// The timer's schedule, which every runtime's timer follows: the delivered period, deadlines
// counted from the start, missed deadlines skipped rather than caught up.
#include "playfield/tick_schedule.h"

#include <limits>
#include <string>

#include <gtest/gtest.h>

#include "tests/table_rows.h"

namespace {

using playfield::deliveredPeriodMs;
using playfield::kShortestTickPeriodMs;
using playfield::TickSchedule;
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

}  // namespace
