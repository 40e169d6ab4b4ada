// SPDX-License-Identifier: MIT
#include "bench/qt_probe.h"

#include <sys/socket.h>
#include <unistd.h>

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <ctime>

#include <QApplication>
#include <QEvent>
#include <QSocketNotifier>
#include <QWidget>
#include <QWindow>

#if QT_CONFIG(xcb)
#include <xcb/xcb.h>
#endif

namespace bench {

namespace {

// Room for minutes of ticks and paints, so recording never grows a vector while measured.
constexpr std::size_t kReserved = 1 << 16;

// The signal handler may only write to a descriptor; the event loop reads the other end.
int signalPipe[2] = {-1, -1};

void onTerminate(int /*signal*/) {
    const char byte = 1;
    [[maybe_unused]] const ssize_t written = ::write(signalPipe[0], &byte, 1);
}

// Waits until the X server has handled every request sent so far, the frame's pixels among
// them; elsewhere there is no server to wait for.
void waitForTheServer() {
#if QT_CONFIG(xcb)
    auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    if (x11 != nullptr && x11->connection() != nullptr) {
        xcb_connection_t* connection = x11->connection();
        std::free(xcb_get_input_focus_reply(connection, xcb_get_input_focus(connection), nullptr));
    }
#endif
}

}  // namespace

int64_t monotonicNs() {
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return static_cast<int64_t>(now.tv_sec) * 1'000'000'000 + now.tv_nsec;
}

Probe::Probe(QApplication& app, int64_t mainNs) : mainNs_(mainNs) {
    paints_.reserve(kReserved);
    ticks_.reserve(kReserved);
    beeps_.reserve(kReserved);
    app.installEventFilter(this);

    if (::socketpair(AF_UNIX, SOCK_STREAM, 0, signalPipe) == 0) {
        auto* notifier = new QSocketNotifier(signalPipe[1], QSocketNotifier::Read, this);
        QObject::connect(notifier, &QSocketNotifier::activated, &app, [] {
            char byte = 0;
            [[maybe_unused]] const ssize_t got = ::read(signalPipe[1], &byte, 1);
            QApplication::quit();
        });
        struct sigaction action {};
        action.sa_handler = onTerminate;
        sigemptyset(&action.sa_mask);
        action.sa_flags = SA_RESTART;
        sigaction(SIGTERM, &action, nullptr);
    } else {
        std::perror("socketpair");
    }
    QObject::connect(&app, &QCoreApplication::aboutToQuit, this, [this] { report(); });
}

Probe::~Probe() {
    if (qApp != nullptr) {
        qApp->removeEventFilter(this);
    }
}

bool Probe::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::Paint) {
        paints_.push_back(monotonicNs());
        // A window paints itself and its child widgets in one go and hands the result to the
        // platform before control returns to the event loop, where the queued call runs: it
        // was queued before anything the window's own paint queues.
        const auto* widget = qobject_cast<const QWidget*>(watched);
        if (!frameAwaited_ && widget != nullptr && widget->isWindow()) {
            frameAwaited_ = true;
            QMetaObject::invokeMethod(this, &Probe::recordCompleteFrame, Qt::QueuedConnection);
        }
    } else if (event->type() == QEvent::Expose && exposedNs_ == 0 && watched->isWindowType() &&
               static_cast<const QWindow*>(watched)->isExposed()) {
        exposedNs_ = monotonicNs();
    }
    return false;
}

void Probe::recordCompleteFrame() {
    waitForTheServer();
    frameNs_ = monotonicNs();
}

void Probe::report() const {
    std::printf("main %lld\n", static_cast<long long>(mainNs_));
    if (exposedNs_ != 0) {
        std::printf("exposed %lld\n", static_cast<long long>(exposedNs_));
    }
    if (frameNs_ != 0) {
        std::printf("frame %lld\n", static_cast<long long>(frameNs_));
    }
    for (const int64_t t : paints_) {
        std::printf("paint %lld\n", static_cast<long long>(t));
    }
    for (const int64_t t : ticks_) {
        std::printf("tick %lld\n", static_cast<long long>(t));
    }
    for (const int64_t t : beeps_) {
        std::printf("beep %lld\n", static_cast<long long>(t));
    }
    std::fflush(stdout);
}

}  // namespace bench
