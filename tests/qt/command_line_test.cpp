// SPDX-License-Identifier: MIT
// The zovi executable's command line, run as a user would: --help and --version answer at
// once, also where no display can be reached; a wrong argument gets one line on stderr and
// status 2, with no window; Qt's own options are left for Qt.
#include <unistd.h>  // environ

#include <chrono>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "support/run_program.h"
#include "tests/table_rows.h"

namespace {

using zovi_test::kRowName;
using zovi_test::PrintTo;

struct Outcome {
    int status = -1;
    std::string out;
    std::string err;
};

// The environment with no display to reach: no X11 or Wayland address, and the X11
// platform asked for, so that Qt cannot fall back on another.
std::vector<std::string> withoutDisplay() {
    std::vector<std::string> env;
    for (char** e = environ; *e != nullptr; ++e) {
        const std::string entry = *e;
        if (!entry.starts_with("DISPLAY=") && !entry.starts_with("WAYLAND_DISPLAY=") &&
            !entry.starts_with("QT_QPA_PLATFORM=")) {
            env.push_back(entry);
        }
    }
    env.emplace_back("QT_QPA_PLATFORM=xcb");
    return env;
}

constexpr std::chrono::milliseconds kAnswerTimeout{10000};

Outcome runZovi(const std::vector<std::string>& args, bool noDisplay) {
    const std::vector<std::string> env = withoutDisplay();
    // A zovi that started the game instead of answering would run on: it is stopped.
    support::RunOptions options;
    options.environment = noDisplay ? &env : nullptr;
    options.timeout = kAnswerTimeout;
    const support::ProgramRun run = support::runProgram(ZOVI_EXE, args, options);
    if (!run.started) {
        ADD_FAILURE() << "cannot start " << ZOVI_EXE;
        return {};
    }
    if (run.timedOut) {
        ADD_FAILURE() << "zovi did not end: it started the game";
    }
    return {run.status, run.out, run.err};
}

enum class Stream { Out, Err };

struct CommandLineCase {
    const char* name;
    std::vector<std::string> args;
    bool noDisplay;
    int status;
    Stream stream;                   // the one written to; the other stays empty
    std::vector<std::string> texts;  // each found in it
    bool whole = false;              // the one text is the whole of it
};

class CommandLineTest : public ::testing::TestWithParam<CommandLineCase> {};

TEST_P(CommandLineTest, AnswersOnOneStreamWithItsStatus) {
    const CommandLineCase& c = GetParam();
    const Outcome run = runZovi(c.args, c.noDisplay);
    EXPECT_EQ(run.status, c.status) << run.err;
    const std::string& written = c.stream == Stream::Out ? run.out : run.err;
    const std::string& silent = c.stream == Stream::Out ? run.err : run.out;
    EXPECT_EQ(silent, "");
    if (c.whole) {
        ASSERT_EQ(c.texts.size(), 1u);
        EXPECT_EQ(written, c.texts[0]);
    }
    for (const std::string& text : c.texts) {
        EXPECT_NE(written.find(text), std::string::npos) << "no " << text << " in:\n" << written;
    }
    if (c.stream == Stream::Err) {
        EXPECT_EQ(written.rfind("zovi: ", 0), 0u) << written;
        EXPECT_EQ(written.find('\n'), written.size() - 1) << "not one line: " << written;
    }
}

const std::string kVersionLine = "zovi " ZOVI_VERSION "\n";
const std::vector<std::string> kUsageTexts = {"Usage: zovi",
                                              "Table tennis",
                                              "Up, Down",
                                              "Enter, Space",
                                              "Tab, Shift+Tab",
                                              "--audio-cues",
                                              "--help",
                                              "--version",
                                              "-platform",
                                              "Exit status",
                                              "2 for a wrong command line"};

INSTANTIATE_TEST_SUITE_P(
    Zovi, CommandLineTest,
    ::testing::Values(
        CommandLineCase{"HelpWithNoDisplay", {"--help"}, true, 0, Stream::Out, kUsageTexts},
        CommandLineCase{"ShortHelp", {"-h"}, true, 0, Stream::Out, kUsageTexts},
        CommandLineCase{
            "VersionWithNoDisplay", {"--version"}, true, 0, Stream::Out, {kVersionLine}, true},
        CommandLineCase{"ShortVersion", {"-v"}, true, 0, Stream::Out, {kVersionLine}, true},
        CommandLineCase{"VersionAfterAQtOption",
                        {"-platform", "offscreen", "--version"},
                        false,
                        0,
                        Stream::Out,
                        {kVersionLine},
                        true},
        CommandLineCase{"VersionWithAudioCues",
                        {"--audio-cues", "--version"},
                        true,
                        0,
                        Stream::Out,
                        {kVersionLine},
                        true},
        CommandLineCase{"AudioCuesTakeNoValue",
                        {"--audio-cues=on"},
                        true,
                        2,
                        Stream::Err,
                        {"'--audio-cues=on'", "--help"}},
        // The game starts with the option: here it finds no display.
        CommandLineCase{"AudioCuesStartTheGame",
                        {"--audio-cues"},
                        true,
                        1,
                        Stream::Err,
                        {"no display could be reached"}},
        CommandLineCase{"UnknownOptionWithNoDisplay",
                        {"--frobnicate"},
                        true,
                        2,
                        Stream::Err,
                        {"'--frobnicate'", "--help"}},
        CommandLineCase{"UnknownOptionBeforeHelp",
                        {"--frobnicate", "--help"},
                        false,
                        2,
                        Stream::Err,
                        {"'--frobnicate'"}},
        CommandLineCase{
            "StrayArgument", {"saved.game"}, false, 2, Stream::Err, {"'saved.game'", "--help"}},
        // -- ends the options, as usual: the game starts; what follows is no option.
        CommandLineCase{"DoubleDashEndsTheOptions",
                        {"--audio-cues", "--"},
                        true,
                        1,
                        Stream::Err,
                        {"no display could be reached"}},
        CommandLineCase{"NoOptionAfterDoubleDash",
                        {"--", "--help"},
                        false,
                        2,
                        Stream::Err,
                        {"unexpected argument '--help'"}},
        CommandLineCase{
            "QtOptionWithoutItsValue", {"-display"}, true, 2, Stream::Err, {"'-display'"}},
        // Qt's options reach Qt: its platform and its display are the ones asked for.
        CommandLineCase{"PlatformOptionReachesQt",
                        {"-platform", "bogus"},
                        false,
                        1,
                        Stream::Err,
                        {"there is no platform plugin \"bogus\""}},
        CommandLineCase{"DisplayOptionReachesQt",
                        {"-display", ":65000"},
                        true,
                        1,
                        Stream::Err,
                        {"no display could be reached", ":65000"}}),
    kRowName);

}  // namespace
