// SPDX-License-Identifier: MIT
// What the window benchmark's two programs record about themselves: the monotonic time at
// which main() began, at which the window was first exposed (mapped on the screen), at which
// its first frame was complete (painted, and on the X server), and of every paint event,
// every tick and every beep. All is kept in memory and written to standard output when the
// program quits, so that recording costs no I/O while it is measured. SIGTERM quits the
// program through its event loop, which is how bench/window stops it.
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
    // `mainNs`: the time main() began, taken before anything else it does.
    Probe(QApplication& app, int64_t mainNs);
    ~Probe() override;
    Probe(const Probe&) = delete;
    Probe& operator=(const Probe&) = delete;

    // Records one tick at the current time.
    void tick() { ticks_.push_back(monotonicNs()); }
    // Records one beep asked for at the current time.
    void beep() { beeps_.push_back(monotonicNs()); }

protected:
    // Sees every event of every object before it is delivered: paints and exposures.
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void recordCompleteFrame();
    void report() const;

    int64_t mainNs_;
    int64_t exposedNs_ = 0;
    int64_t frameNs_ = 0;
    bool frameAwaited_ = false;
    std::vector<int64_t> paints_;
    std::vector<int64_t> ticks_;
    std::vector<int64_t> beeps_;
};

}  // namespace bench
