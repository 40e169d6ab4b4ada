// SPDX-License-Identifier: MIT
// When the next tick of the timer is due, for every runtime's timer. Deadlines are counted from the
// start of the period (start + k * period), so the long-run rate holds whatever the lateness of
// each single event; deadlines that have already passed are skipped, never caught up.
#pragma once

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace playfield {

// The shortest period a timer delivers: 64 ticks a second. The game moves by fixed
// steps a tick, so this rate is its speed. 64 a second is how often a timer asked for every
// millisecond fires on a PC whose system clock ticks at its default 15.625 ms, the speed the
// steps are made for: a served ball crosses the field between the paddles in under a second.
inline constexpr double kShortestTickPeriodMs = 1000.0 / 64.0;

// The period delivered for a requested Interval of `intervalMs` (not 0; a negative one is
// timed as the shortest).
constexpr double deliveredPeriodMs(int32_t intervalMs) {
    return std::max(static_cast<double>(intervalMs), kShortestTickPeriodMs);
}

class TickSchedule {
public:
    // Starts counting at `startMs`; the first deadline is one period later.
    void start(double startMs, double periodMs) {
        startMs_ = startMs;
        periodMs_ = periodMs;
        index_ = 1;
    }

    double periodMs() const { return periodMs_; }
    double nextDeadlineMs() const { return startMs_ + static_cast<double>(index_) * periodMs_; }

    // A tick has just been delivered at `nowMs`: moves on to the first deadline still ahead.
    void advance(double nowMs) {
        ++index_;
        if (nextDeadlineMs() <= nowMs) {
            // Late by one period or more: skip to the first deadline after now.
            index_ = static_cast<int64_t>(std::floor((nowMs - startMs_) / periodMs_)) + 1;
            while (nextDeadlineMs() <= nowMs) {
                ++index_;  // the division rounded down across a deadline
            }
        }
    }

    // Whole milliseconds to wait from `nowMs`, never before the deadline and at least 1.
    int delayMs(double nowMs) const {
        const double wait = std::ceil(nextDeadlineMs() - nowMs);
        return wait < 1.0 ? 1 : static_cast<int>(wait);
    }

private:
    double startMs_ = 0;
    double periodMs_ = kShortestTickPeriodMs;
    int64_t index_ = 1;
};

}  // namespace playfield
