// SPDX-License-Identifier: MIT
// The desktop timer: one tick per expiry of a precise single-shot timer, re-armed for the
// next deadline of a steady schedule (see tick_schedule.h).
#pragma once

#include <chrono>
#include <cstdint>
#include <functional>

#include <QObject>
#include <QTimer>

#include "playfield/tick_schedule.h"

namespace playfield::qt {

class TickTimer final : public QObject {
    Q_OBJECT

public:
    explicit TickTimer(std::function<void()> onTick);

    // Applies a requested Interval in milliseconds: 0 stops the ticks; a new Interval
    // starts a new schedule from now; the Interval already running keeps its schedule. A
    // negative Interval runs the timer at the shortest period, as a short one does.
    void setInterval(int32_t intervalMs);

    bool isRunning() const { return intervalMs_ != 0; }
    double periodMs() const { return schedule_.periodMs(); }

private:
    double nowMs() const;
    void expire();

    std::function<void()> onTick_;
    QTimer timer_;
    TickSchedule schedule_;
    int32_t intervalMs_ = 0;
    std::chrono::steady_clock::time_point epoch_ = std::chrono::steady_clock::now();
};

}  // namespace playfield::qt
