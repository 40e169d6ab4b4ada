// SPDX-License-Identifier: MIT
// The beep's output and its life: nothing opened before open(), the system's beep wherever
// the module or an audio output is missing, suspended while no game runs.
#include "playfield/qt/beeper.h"

#include <ostream>

#include <QFile>
#include <QLibraryInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include "qt_test_support.h"

namespace {

using playfield::qt::Beeper;

// Before the output is open, and where there is none, a beep falls back to the system's.
TEST(BeeperTest, BeepsBeforeOpenAndWithoutAnOutputFallBack) {
    int systemBeeps = 0;
    Beeper beeper(Beeper::defaultModulePath(), [&] { ++systemBeeps; });
    EXPECT_EQ(beeper.state(), Beeper::State::NotOpen);
    beeper.beep();
    beeper.setGameRunning(true);
    beeper.beep();
    EXPECT_EQ(beeper.state(), Beeper::State::NotOpen);
    EXPECT_FALSE(beeper.hasAudioOutput());
    EXPECT_EQ(systemBeeps, 2);
    beeper.setGameRunning(false);
    beeper.open();
    if (!beeper.hasAudioOutput()) {
        ASSERT_FALSE(qt_test::expectAudioOutput);
        EXPECT_EQ(beeper.state(), Beeper::State::NoOutput);
        beeper.beep();
        beeper.setGameRunning(true);
        EXPECT_EQ(beeper.state(), Beeper::State::NoOutput);
        EXPECT_EQ(systemBeeps, 3);
    }
}

// A module that cannot be used leaves the output closed for good: every beep goes to the
// system's beep, before open() and after it, in a game or not.
struct UnusableModule {
    const char* name;
    QString (*place)(const QTemporaryDir& dir);
};

void PrintTo(const UnusableModule& module, std::ostream* out) {
    *out << module.name;
}

class UnusableModuleTest : public ::testing::TestWithParam<UnusableModule> {};

TEST_P(UnusableModuleTest, LeavesEveryBeepToTheSystem) {
    const QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    int systemBeeps = 0;
    Beeper beeper(GetParam().place(dir), [&] { ++systemBeeps; });
    beeper.beep();
    beeper.open();
    EXPECT_EQ(beeper.state(), Beeper::State::NoOutput);
    EXPECT_FALSE(beeper.hasAudioOutput());
    beeper.setGameRunning(true);
    beeper.beep();
    EXPECT_EQ(beeper.state(), Beeper::State::NoOutput);
    beeper.setGameRunning(false);
    beeper.beep();
    EXPECT_EQ(systemBeeps, 3);
}

INSTANTIATE_TEST_SUITE_P(
    Modules, UnusableModuleTest,
    ::testing::Values(
        UnusableModule{"Missing", [](const QTemporaryDir& dir) { return dir.filePath("beep.so"); }},
        UnusableModule{"NotALibrary",
                       [](const QTemporaryDir& dir) {
                           QFile file(dir.filePath("beep.so"));
                           if (file.open(QIODevice::WriteOnly)) {
                               file.write("not a shared object\n");
                           }
                           return file.fileName();
                       }},
        // A shared library, but no beep module: it has no entry point of that name.
        UnusableModule{"WithoutTheEntryPoint",
                       [](const QTemporaryDir& /*dir*/) {
                           return QLibraryInfo::path(QLibraryInfo::LibrariesPath) +
                                  QStringLiteral("/libQt6Core.so.6");
                       }}),
    [](const ::testing::TestParamInfo<UnusableModule>& info) { return info.param.name; });

// Run next to an audio server (qt.audio); elsewhere only where the machine has an output.
TEST(BeeperTest, OutputIsSuspendedWhileNoGameRunsAndAfterTheLastBeepPlayed) {
    using State = Beeper::State;
    Beeper beeper;
    beeper.open();
    if (!beeper.hasAudioOutput()) {
        ASSERT_FALSE(qt_test::expectAudioOutput) << "no audio output";
        GTEST_SKIP() << "no audio output";
    }
    EXPECT_EQ(beeper.state(), State::Suspended);
    beeper.open();  // only the first call opens
    EXPECT_EQ(beeper.state(), State::Suspended);

    beeper.setGameRunning(true);
    EXPECT_EQ(beeper.state(), State::Playing);
    QTest::qWait(300);
    beeper.beep();
    EXPECT_EQ(beeper.state(), State::Playing);
    // The game stops: a beep of its last tick is still to be heard, then the output rests.
    beeper.setGameRunning(false);
    EXPECT_EQ(beeper.state(), State::Playing);
    ASSERT_TRUE(qt_test::waitUntil([&] { return beeper.state() == State::Suspended; }, 2000));

    // A game that starts again before the rest begins keeps the output playing.
    beeper.setGameRunning(true);
    EXPECT_EQ(beeper.state(), State::Playing);
    beeper.setGameRunning(false);
    beeper.setGameRunning(true);
    QTest::qWait(400);
    EXPECT_EQ(beeper.state(), State::Playing);

    // A beep with no game running plays, and the output rests again after it.
    beeper.setGameRunning(false);
    ASSERT_TRUE(qt_test::waitUntil([&] { return beeper.state() == State::Suspended; }, 2000));
    beeper.beep();
    EXPECT_EQ(beeper.state(), State::Playing);
    ASSERT_TRUE(qt_test::waitUntil([&] { return beeper.state() == State::Suspended; }, 2000));
}

}  // namespace
