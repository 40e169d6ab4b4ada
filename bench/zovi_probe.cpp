// SPDX-License-Identifier: MIT
// The game as the zovi executable starts it (app/run_game.h: the same application, icon,
// window, runtime and Form1), with two additions for bench/window: the time of every tick and
// paint is recorded (see qt_probe.h), and after each tick an automatic player posts the arrow
// keys to the window and clicks Play again after a game over, so play goes on while measured.
// The shipped game itself reads no option and records nothing.
#include <cstdint>
#include <memory>

#include <QApplication>
#include <QKeyEvent>
#include <QPushButton>
#include <QTimer>

#include "app/run_game.h"
#include "bench/qt_probe.h"
#include "game/form1.h"
#include "playfield/key_codes.h"
#include "playfield/qt/field_window.h"
#include "playfield/qt/qt_runtime.h"
#include "support/benchmark_player.h"

namespace {

Qt::Key toQtKey(int16_t keyCode) {
    return keyCode == playfield::kKeyUp ? Qt::Key_Up : Qt::Key_Down;
}

// Keys go through the event queue to the window, as the keyboard's would, so they reach
// the game between two ticks.
class Player {
public:
    Player(playfield::qt::QtRuntime& runtime, const game::Form1& form)
        : runtime_(runtime), form_(form) {}

    void afterTick() {
        if (form_.Timer1.Interval == 0) {
            release();
            // As soon as the event loop is free, as a quick player would.
            QTimer::singleShot(0, &runtime_.window().playButton(), &QPushButton::click);
            return;
        }
        const int16_t want = support::steeringKey(form_, false);
        if (want == held_) {
            return;
        }
        release();
        if (want != 0) {
            post(QEvent::KeyPress, want);
        }
        held_ = want;
    }

private:
    void release() {
        if (held_ != 0) {
            post(QEvent::KeyRelease, held_);
            held_ = 0;
        }
    }

    void post(QEvent::Type type, int16_t keyCode) {
        QCoreApplication::postEvent(&runtime_.window(),
                                    new QKeyEvent(type, toQtKey(keyCode), Qt::NoModifier));
    }

    playfield::qt::QtRuntime& runtime_;
    const game::Form1& form_;
    int16_t held_ = 0;
};

}  // namespace

int main(int argc, char** argv) {
    const int64_t mainNs = bench::monotonicNs();
    std::unique_ptr<bench::Probe> probe;
    std::unique_ptr<Player> player;
    app::runGame(
        argc, argv,
        [&](QApplication& application, playfield::qt::QtRuntime& runtime, const game::Form1& form) {
            probe = std::make_unique<bench::Probe>(application, mainNs);
            player = std::make_unique<Player>(runtime, form);
            QObject::connect(&runtime, &playfield::qt::QtRuntime::ticked, probe.get(), [&] {
                probe->tick();
                player->afterTick();
            });
            QObject::connect(&runtime, &playfield::qt::QtRuntime::beeped, probe.get(),
                             [&] { probe->beep(); });
        });
}
