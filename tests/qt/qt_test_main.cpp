// SPDX-License-Identifier: MIT
// Runs the window tests inside a QApplication. Listing the tests needs no display.
#include <cstring>
#include <memory>

#include <QApplication>

#include <gtest/gtest.h>

#include "playfield/qt/application.h"
#include "qt_test_support.h"

namespace qt_test {
double expectedDevicePixelRatio = 0;
bool expectAudioOutput = false;
}  // namespace qt_test

int main(int argc, char** argv) {
    ::testing::InitGoogleTest(&argc, argv);
    constexpr const char* kRatioOption = "--expect-device-pixel-ratio=";
    for (int i = 1; i < argc; ++i) {
        if (std::strncmp(argv[i], kRatioOption, std::strlen(kRatioOption)) == 0) {
            qt_test::expectedDevicePixelRatio = std::atof(argv[i] + std::strlen(kRatioOption));
        }
        if (std::strcmp(argv[i], "--expect-audio-output") == 0) {
            qt_test::expectAudioOutput = true;
        }
    }
    std::unique_ptr<QApplication> application;
    if (!::testing::GTEST_FLAG(list_tests)) {
        application = std::make_unique<QApplication>(argc, argv);
    }
    // Ended as the game ends it: Qt's Wayland plugin may hang while it is torn down.
    playfield::qt::endProcess(RUN_ALL_TESTS());
}
