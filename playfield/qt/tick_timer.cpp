// SPDX-License-Identifier: MIT
#include "playfield/qt/tick_timer.h"

#include <utility>

namespace playfield::qt {

// Each expiry runs the callback, then arms the single-shot timer again for the schedule's next
// deadline.
TickTimer::TickTimer(std::function<void()> onTick) : onTick_(std::move(onTick)) {
    timer_.setSingleShot(true);
    timer_.setTimerType(Qt::PreciseTimer);
    connect(&timer_, &QTimer::timeout, this, &TickTimer::expire);
}

double TickTimer::nowMs() const {
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - epoch_)
        .count();
}

void TickTimer::setInterval(int32_t intervalMs) {
    if (intervalMs == intervalMs_) {
        return;
    }
    intervalMs_ = intervalMs;
    if (intervalMs == 0) {
        timer_.stop();
        return;
    }
    const double now = nowMs();
    schedule_.start(now, deliveredPeriodMs(intervalMs));
    timer_.start(schedule_.delayMs(now));
}

void TickTimer::expire() {
    onTick_();  // may change the interval, or stop the timer
    // A new interval set in the callback has already armed the timer; advancing here would skip
    // its first deadline.
    if (!isRunning() || timer_.isActive()) {
        return;
    }
    // Read after the callback, so a slow one counts: with period 20, finished at 65, the next
    // deadline is 80.
    const double now = nowMs();
    schedule_.advance(now);
    timer_.start(schedule_.delayMs(now));
}

}  // namespace playfield::qt
