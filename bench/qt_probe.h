// SPDX-License-Identifier: MIT
// What the window benchmark's two programs record about themselves: the monotonic time of
// every paint event and of every tick, kept in memory and written to standard output when
// the program quits, so that recording costs no I/O while it is measured. SIGTERM quits
// the program through its event loop, which is how bench/window stops it.
#pragma once

#include <cstdint>
#include <vector>

#include <QObject>

class QApplication;
class QEvent;

namespace bench {

// CLOCK_MONOTONIC in nanoseconds, the clock bench/window reads for its own times.
int64_t monotonicNs();

class Probe final : public QObject {
public:
    explicit Probe(QApplication& app);
    ~Probe() override;
    Probe(const Probe&) = delete;
    Probe& operator=(const Probe&) = delete;

    // Records one tick at the current time.
    void tick() { ticks_.push_back(monotonicNs()); }

protected:
    // Sees every paint event of every widget before the widget paints.
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void report() const;

    std::vector<int64_t> paints_;
    std::vector<int64_t> ticks_;
};

}  // namespace bench
