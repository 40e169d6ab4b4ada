// SPDX-License-Identifier: MIT
// The window benchmark's yardstick: a bare Qt Widgets program with a window of the game's
// client size and one button. A click on the button hides it and sets a circle moving,
// repainted at the game's tick rate; until then nothing runs. Built with the game's flags and
// run the way bench/window runs the game, so the two can be compared figure by figure. It
// takes only those two figures from the game's headers, and none of its code. Built a second
// time as the reference for a game with sound (ZOVI_BASELINE_CORKED_STREAM): the same window
// with one corked stream on the sound server, opened after the first frame as the game opens
// its own (corked_stream.h).
#include <chrono>
#include <cmath>
#include <cstdint>
#include <memory>

#include <QApplication>
#include <QPaintEvent>
#include <QPainter>
#include <QPushButton>
#include <QTimer>
#include <QWidget>

#include "bench/qt_probe.h"
#ifdef ZOVI_BASELINE_CORKED_STREAM
#include "bench/corked_stream.h"
#endif
#include "playfield/qt/scale_transform.h"
#include "playfield/tick_schedule.h"

namespace {

constexpr double kPeriodMs = playfield::kShortestTickPeriodMs;
constexpr double kDiameter = 17;
constexpr double kStepX = 10;  // pixels per tick
constexpr double kStepY = 7;

class Field final : public QWidget {
public:
    explicit Field(bench::Probe& probe) : probe_(probe), button_(QStringLiteral("Play"), this) {
        setWindowTitle(QStringLiteral("Baseline"));
        setFixedSize(size_);
        setAttribute(Qt::WA_OpaquePaintEvent);
        // Where the game's Play button is, so bench/window clicks both at the same place.
        button_.setGeometry(472, 408, 41, 17);
        QObject::connect(&button_, &QPushButton::clicked, this, [this] { start(); });
        timer_.setSingleShot(true);
        timer_.setTimerType(Qt::PreciseTimer);
        QObject::connect(&timer_, &QTimer::timeout, this, [this] { step(); });
    }

protected:
    void paintEvent(QPaintEvent* /*event*/) override {
        QPainter painter(this);
        painter.fillRect(rect(), Qt::black);
        if (!moving_) {
            return;
        }
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(Qt::NoPen);
        painter.setBrush(Qt::yellow);
        painter.drawEllipse(QRectF(x_, y_, kDiameter, kDiameter));
    }

private:
    using Clock = std::chrono::steady_clock;

    double sinceStartMs() const {
        return std::chrono::duration<double, std::milli>(Clock::now() - start_).count();
    }

    void start() {
        button_.hide();
        moving_ = true;
        start_ = Clock::now();
        next_ = 1;
        arm();
    }

    // Deadlines at whole multiples of the period from the start, so the rate does not
    // drift with the lateness of single events; missed deadlines are skipped.
    void arm() {
        const double now = sinceStartMs();
        if (static_cast<double>(next_) * kPeriodMs <= now) {
            next_ = static_cast<long>(std::floor(now / kPeriodMs)) + 1;
        }
        const double wait = std::ceil(static_cast<double>(next_) * kPeriodMs - now);
        timer_.start(wait < 1 ? 1 : static_cast<int>(wait));
    }

    void step() {
        probe_.tick();
        bounce(x_, dx_, size_.width());
        bounce(y_, dy_, size_.height());
        update();
        ++next_;
        arm();
    }

    static void bounce(double& place, double& step, int extent) {
        place += step;
        if (place < 0 || place + kDiameter > extent) {
            step = -step;
            place += 2 * step;
        }
    }

    bench::Probe& probe_;
    const QSize size_ = playfield::qt::clientSizePixels();
    QPushButton button_;
    QTimer timer_;
    bool moving_ = false;
    Clock::time_point start_;
    long next_ = 1;
    double x_ = size_.width() / 2.0;
    double y_ = size_.height() / 2.0;
    double dx_ = kStepX;
    double dy_ = kStepY;
};

}  // namespace

int main(int argc, char** argv) {
    const int64_t mainNs = bench::monotonicNs();
    QApplication app(argc, argv);
    bench::Probe probe(app, mainNs);
    Field field(probe);
    field.show();
#ifdef ZOVI_BASELINE_CORKED_STREAM
    std::unique_ptr<bench::CorkedStream> stream;
    QTimer::singleShot(0, &field, [&] { stream = std::make_unique<bench::CorkedStream>(); });
#endif
    return QApplication::exec();
}
