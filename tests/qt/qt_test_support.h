// SPDX-License-Identifier: MIT
// Shared by the window tests: the device pixel ratio and audio a run expects, and waiting for
// events.
#pragma once

#include <functional>

#include <QElapsedTimer>
#include <QTest>

namespace qt_test {

// Set by --expect-device-pixel-ratio=N; 0 when the run expects none in particular.
extern double expectedDevicePixelRatio;
// Set by --expect-audio-output: the run has an audio server, and beeps must reach it.
extern bool expectAudioOutput;

// Processes events until `done` holds or `timeoutMs` has passed; returns whether it held.
inline bool waitUntil(const std::function<bool()>& done, int timeoutMs = 5000) {
    QElapsedTimer clock;
    clock.start();
    while (!done()) {
        if (clock.elapsed() > timeoutMs) {
            return false;
        }
        QTest::qWait(5);
    }
    return true;
}

}  // namespace qt_test
