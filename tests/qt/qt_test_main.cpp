// SPDX-License-Identifier: MIT
// Runs the window tests inside a QApplication. Listing the tests needs no display.
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <string_view>

#include <QApplication>

#include <gtest/gtest.h>

#include "playfield/qt/application.h"
#include "qt_test_support.h"

namespace qt_test {
double expectedDevicePixelRatio = 0;
bool expectAudioOutput = false;
}  // namespace qt_test

namespace {

// Whether `name` matches a pattern of --gtest_filter, where `*` stands for any text and `?`
// for any one character.
bool matchesPattern(std::string_view name, std::string_view pattern) {
    if (pattern.empty()) {
        return name.empty();
    }
    if (pattern.front() == '*') {
        for (std::size_t skipped = 0; skipped <= name.size(); ++skipped) {
            if (matchesPattern(name.substr(skipped), pattern.substr(1))) {
                return true;
            }
        }
        return false;
    }
    return !name.empty() && (pattern.front() == '?' || pattern.front() == name.front()) &&
           matchesPattern(name.substr(1), pattern.substr(1));
}

bool someTestMatches(std::string_view pattern) {
    const ::testing::UnitTest& unit = *::testing::UnitTest::GetInstance();
    for (int i = 0; i < unit.total_test_suite_count(); ++i) {
        const ::testing::TestSuite& suite = *unit.GetTestSuite(i);
        for (int j = 0; j < suite.total_test_count(); ++j) {
            const std::string name = std::string(suite.name()) + "." + suite.GetTestInfo(j)->name();
            if (matchesPattern(name, pattern)) {
                return true;
            }
        }
    }
    return false;
}

// A run that selects its tests by name passes as well when the names select nothing: a
// renamed test would drop out of qt.high_dpi or qt.audio unseen. So every name or pattern the
// filter selects must match a test, and the run must run one. Returns whether that holds,
// each fault written on stderr.
bool filterSelectedTests() {
    const std::string filter = ::testing::GTEST_FLAG(filter);
    const std::string_view selected = std::string_view(filter).substr(0, filter.find('-'));
    bool ok = true;
    std::size_t from = 0;
    while (from <= selected.size()) {
        const std::size_t to = std::min(selected.find(':', from), selected.size());
        const std::string_view pattern = selected.substr(from, to - from);
        if (!pattern.empty() && !someTestMatches(pattern)) {
            std::fprintf(stderr, "--gtest_filter: no test is named %.*s\n",
                         static_cast<int>(pattern.size()), pattern.data());
            ok = false;
        }
        from = to + 1;
    }
    if (::testing::UnitTest::GetInstance()->test_to_run_count() == 0) {
        std::fprintf(stderr, "--gtest_filter=%s runs no test\n", filter.c_str());
        ok = false;
    }
    return ok;
}

}  // namespace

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
    if (::testing::GTEST_FLAG(list_tests)) {
        playfield::qt::endProcess(RUN_ALL_TESTS());
    }
    QApplication application(argc, argv);
    const int status = RUN_ALL_TESTS();
    // Ended as the game ends it: Qt's Wayland plugin may hang while it is torn down.
    playfield::qt::endProcess(filterSelectedTests() ? status : 1);
}
