// SPDX-License-Identifier: MIT
// The script language of zovi-trace, run in-process (or through a cross-built executable:
// trace_test_support.h): what is bad input and how it is reported, which number forms are
// taken and how singles are written back, captions, and the executable answering each line
// before it reads the next.
#include <gtest/gtest.h>
#include <bit>
#include <chrono>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "tests/table_rows.h"
#include "trace_test_support.h"

namespace trace::testing {
namespace {

using zovi_test::kRowName;
using zovi_test::PrintTo;

// Up to the first tick of a game: three JSON lines.
constexpr const char* kPlaying = "rnd 0.5 0.41\nload\nclick Play\n";

// One bad script and what must come of it. The script runs until its offending line, so everything
// before that line still has to be answered.
struct BadCase {
    const char* name;
    std::string script;
    int line;           // the offending input line
    std::size_t shown;  // JSON lines written before it
    // Looked for anywhere in the message, so a row may give just the part that matters to it.
    const char* says;   // part of the message
};

// Holds no state of its own; each row brings its whole script.
class BadInput : public ::testing::TestWithParam<BadCase> {};

// Runs through runScript, so a row also covers a separately built executable when one is set. The
// answers to the good lines must survive the failure: the count and the last line number show that
// output stopped just before the bad line.
TEST_P(BadInput, StopsWithOneMessageAndNoLineForIt) {
    const BadCase& c = GetParam();
    const Outcome run = runScript(c.script);
    EXPECT_EQ(run.exit, 2);
    const std::vector<Json> lines = parseLines(run.out);
    ASSERT_EQ(lines.size(), c.shown) << run.out;
    if (!lines.empty()) {
        EXPECT_LT(lines.back().at("line").get<int>(), c.line);
    }
    const std::vector<std::string> errors = splitLines(run.err);
    // This has to be fatal, since the checks below read errors[0] and the last character of the
    // text. splitLines gives the same result with or without a final newline, so the newline gets
    // its own check.
    ASSERT_EQ(errors.size(), 1u) << run.err;
    EXPECT_EQ(run.err.back(), '\n');
    const std::string prefix = "zovi-trace: line " + std::to_string(c.line) + ": ";
    EXPECT_EQ(errors[0].rfind(prefix, 0), 0u) << errors[0];
    EXPECT_NE(errors[0].find(c.says), std::string::npos) << errors[0];
}

std::string playing(const std::string& more) {
    return kPlaying + more + "\n";
}

INSTANTIATE_TEST_SUITE_P(
    Trace, BadInput,
    ::testing::Values(
        BadCase{"UnknownCommand", "# a comment\n\njump\n", 3, 0, "unknown command \"jump\""},
        BadCase{"CommandNamesAreCaseSensitive", "LOAD\n", 1, 0, "unknown command"},
        BadCase{"NegativeTickCount", playing("tick -1"), 4, 3, "\"-1\" is out of range"},
        BadCase{"ZeroTickCount", playing("tick 0"), 4, 3, "out of range"},
        BadCase{"TickCountBeyond32Bits", playing("tick 2147483648"), 4, 3, "out of range"},
        BadCase{"AbsurdlyLongTickCount", playing("tick " + std::string(400, '9')), 4, 3,
                "out of range"},
        BadCase{"FractionalTickCount", playing("tick 1.5"), 4, 3, "not a whole number"},
        BadCase{"UnknownProperty", playing("set shpBall.Foo 1"), 4, 3,
                "unknown property \"shpBall.Foo\""},
        BadCase{"PropertyTheOutputLacks", playing("set Label1.Left 5"), 4, 3, "unknown property"},
        BadCase{"ShapeHasNoCaption", playing("set shpBall.Caption x"), 4, 3, "unknown property"},
        BadCase{"TimerHasNoVisible", playing("set Timer1.Visible true"), 4, 3, "unknown property"},
        BadCase{"UnknownObject", playing("set shpNet.Left 1"), 4, 3, "unknown object \"shpNet\""},
        BadCase{"UnknownField", playing("set ballSpeed 1"), 4, 3, "unknown field \"ballSpeed\""},
        BadCase{"SetWithNoValue", playing("set ballStepY"), 4, 3, "missing"},
        BadCase{"VisibleIsTrueOrFalse", playing("set shpBall.Visible 1"), 4, 3,
                "not true or false"},
        BadCase{"ClickBeforeLoad", "rnd 0.5\nclick Play\n", 2, 1, "click before load"},
        BadCase{"TickBeforeLoad", "tick\n", 1, 0, "tick before load"},
        BadCase{"KeyBeforeLoad", "keyup 38\n", 1, 0, "keyup before load"},
        BadCase{"CloseBeforeLoad", "close\n", 1, 0, "close before load"},
        BadCase{"SecondLoad", "rnd 0.5 0.5\nload\nload\n", 3, 2, "second load"},
        BadCase{"EmptyQueueAtLoad", "load\n", 1, 0, "empty queue"},
        BadCase{"EmptyQueueAtServe", playing("set shpBall.Left -1000\ntick"), 5, 4, "empty queue"},
        BadCase{"RandomOfOne", "rnd 1\n", 1, 0, "not in [0, 1)"},
        BadCase{"RandomRoundingToOne", "rnd 0.5 0.99999999\n", 1, 0,
                "\"0.99999999\" is not in [0, 1)"},
        BadCase{"NegativeRandom", "rnd -0.25\n", 1, 0, "not in [0, 1)"},
        BadCase{"RndWithNoValue", "rnd\n", 1, 0, "missing"},
        BadCase{"FieldBeyond16Bits", playing("set ballStepY 32768"), 4, 3, "out of range"},
        BadCase{"FieldBelow16Bits", playing("set ballStepY -32769"), 4, 3, "out of range"},
        BadCase{"DecimalForAField", playing("set ballStepY 1e3"), 4, 3, "not a whole number"},
        BadCase{"KeyCodeBeyond16Bits", playing("keydown 32768"), 4, 3, "out of range"},
        BadCase{"IntervalBeyond32Bits", playing("set Timer1.Interval 2147483648"), 4, 3,
                "out of range"},
        BadCase{"PlusSignOnAnInteger", playing("keydown +5"), 4, 3, "\"+5\""},
        BadCase{"PlusSignOnADecimal", playing("set shpBall.Left +5"), 4, 3, "not a number"},
        BadCase{"SingleOverflows", playing("set shpBall.Top 1e39"), 4, 3,
                "\"1e39\" is out of range"},
        BadCase{"ScreenOverflows", "screen 1e39 16200\n", 1, 0, "out of range"},
        BadCase{"NoDigitBeforePoint", playing("set shpBall.Left .5"), 4, 3, "not a number"},
        BadCase{"NoDigitAfterPoint", playing("set shpBall.Left 5."), 4, 3, "not a number"},
        BadCase{"Hexadecimal", playing("set shpBall.Left 0x10"), 4, 3, "not a number"},
        BadCase{"Infinity", playing("set shpBall.Left inf"), 4, 3, "not a number"},
        BadCase{"NotANumber", playing("set shpBall.Left nan"), 4, 3, "not a number"},
        BadCase{"ExponentWithoutDigits", playing("set shpBall.Left 1e+"), 4, 3, "not a number"},
        BadCase{"ExtraTokenAfterLoad", "rnd 0.5\nload now\n", 2, 1, "unexpected \"now\""},
        BadCase{"ExtraTokenAfterTick", playing("tick 1 2"), 4, 3, "unexpected \"2\""},
        BadCase{"ExtraTokenAfterKey", playing("keydown 38 0 0"), 4, 3, "unexpected"},
        BadCase{"ExtraTokenAfterSet", playing("set ballStepY 1 2"), 4, 3, "unexpected"},
        BadCase{"ExtraTokenAfterClose", playing("close now"), 4, 3, "unexpected"},
        BadCase{"ExtraTokenAfterScreen", "screen 1 2 3\n", 1, 0, "unexpected"},
        BadCase{"UnknownButton", playing("click Quit"), 4, 3, "unknown button \"Quit\""},
        BadCase{"ClickWithNoButton", playing("click"), 4, 3, "missing"},
        BadCase{"InvalidUtf8", playing("set Label1.Caption \xff"), 4, 3, "UTF-8"}),
    kRowName);

// The value stored, read back from the output, for `set shpBall.Left TEXT`.
float storedLeft(const std::string& text, std::string* printed = nullptr) {
    // A property can be set before load, so this one-line script is enough and must give exactly
    // one JSON line.
    const Outcome run = runScript("set shpBall.Left " + text + "\n");
    EXPECT_EQ(run.exit, 0) << text << ": " << run.err;
    const std::vector<Json> lines = parseLines(run.out);
    // An ASSERT cannot be used in a function that returns a value, so the failure is added by hand
    // and the function leaves before lines[0] is read. The -1 equals none of the singles the tests
    // expect.
    if (lines.size() != 1) {
        ADD_FAILURE() << text;
        return -1;
    }
    // The number is cut from the raw output, because parsing it would lose how it was written.
    // This relies on Left being the first member of shpBall, written without blanks and followed
    // by a comma: from "shpBall":{"Left":0.1,"Top" it takes 0.1. If the key is not there, the text
    // is left empty and the caller's comparison fails.
    if (printed != nullptr) {
        const std::string key = R"("shpBall":{"Left":)";
        const std::size_t at = run.out.find(key);
        *printed = at == std::string::npos
                       ? ""
                       : run.out.substr(at + key.size(),
                                        run.out.find(',', at + key.size()) - at - key.size());
    }
    return lines[0].at("objects").at("shpBall").at("Left").get<float>();
}

// Compares bit patterns because == holds 0 and -0 to be equal, which would let the "-0" row pass
// with its sign lost.
bool sameBits(float a, float b) {
    return std::bit_cast<uint32_t>(a) == std::bit_cast<uint32_t>(b);
}

TEST(TraceNumbers, DecimalsBecomeTheNearestSingleAndReadBackExactly) {
    // 16777217 is 2^24 + 1, midway between the singles 16777216 and 16777218. Too small and too
    // large are treated differently: 1e-50 is stored as zero, while BadInput has 1e39 refused. The
    // rows with dozens of digits show that length alone is no reason to refuse a number.
    const struct {
        const char* text;
        float single;
    } cases[] = {
        {"4920", 4920.0f},
        {"2760.5", 2760.5f},
        {"-0.25", -0.25f},
        {"1e3", 1000.0f},
        {"1E-3", 0.001f},
        {"0.1", 0.1f},
        {"16777217", 16777216.0f},  // halfway: to the even neighbour
        {"3.4028235e38", 3.4028235e38f},
        {"1e-45", 0x1p-149f},  // the least subnormal
        {"1e-50", 0.0f},       // underflow is not an error
        {"-0", -0.0f},
        {"000000000000000000000000000000000000000000000012.5", 12.5f},
        {"0.333333333333333333333333333333333333333333333", 1.0f / 3.0f},
    };
    for (const auto& c : cases) {
        EXPECT_TRUE(sameBits(storedLeft(c.text), c.single)) << c.text;
    }
}

// A single widened to a double before printing would show 0.10000000149011612.
TEST(TraceNumbers, SinglesAreWrittenInTheirShortestForm) {
    std::string printed;
    storedLeft("0.1", &printed);
    EXPECT_EQ(printed, "0.1");
    // The stored value is 2^-149, about 1.4e-45, but one digit is enough to tell it from its
    // neighbours, so the shortest form is 1e-45.
    storedLeft("1e-45", &printed);
    EXPECT_EQ(printed, "1e-45");
    // The largest single below 1, 1 - 2^-24. It must keep all eight digits, since a shorter form
    // would read back as another value.
    storedLeft("0.99999994", &printed);
    EXPECT_EQ(printed, "0.99999994");
}

TEST(TraceNumbers, IntegerBoundsAreAccepted) {
    // Each of the eight commands gets one line, so lines[n] answers command n + 1. The greatest
    // tick count can be asked for without a long run, because no tick is delivered while the timer
    // is stopped. The zeros in front of 2147483647 and 7 must be taken as decimal padding, and 0
    // is the end of [0, 1) that rnd accepts.
    const Outcome run = runScript(
        "set ballStepY -32768\nset ballNumber 32767\nset Timer1.Interval -2147483648\n"
        "rnd 0 0.5\nload\nkeydown -32768 32767\ntick 0002147483647\nset ballStepX 0007\n");
    EXPECT_EQ(run.exit, 0) << run.err;
    const std::vector<Json> lines = parseLines(run.out);
    // Fatal, because the checks below index as far as lines[7].
    ASSERT_EQ(lines.size(), 8u);
    EXPECT_EQ(lines[2].at("objects").at("Timer1").at("Interval"), Json(-2147483648LL));
    EXPECT_EQ(lines[0].at("state").at("ballStepY"), Json(-32768));
    EXPECT_EQ(lines[1].at("state").at("ballNumber"), Json(32767));
    EXPECT_EQ(lines[6].at("ticks"), Json(0));  // the timer is stopped after load
    EXPECT_EQ(lines[7].at("state").at("ballStepX"), Json(7));
}

// The caption is the raw rest of the line after the one blank that ends the target.
TEST(TraceCaptions, KeepTheRestOfTheLineExactly) {
    // Just one blank, space or tab, ends the target: with three spaces before "two", two stay in
    // the caption. Blanks before the command and before the target are skipped. A carriage return
    // at the very end goes with the line ending, but the space before it stays. The Ctrl-Z row
    // matters where a stream opened in text mode would take that byte for the end of the file.
    const struct {
        const char* line;
        const char* caption;
    } cases[] = {
        {"set Label1.Caption", ""},
        {"set Label1.Caption ", ""},
        {"set Label1.Caption   two  ", "  two  "},
        {"set Label1.Caption\tx\t", "x\t"},
        {"set Label1.Caption # not a comment", "# not a comment"},
        {"set Label1.Caption Ball  3 \r", "Ball  3 "},
        {"  set \t Label1.Caption caf\xc3\xa9 ", "caf\xc3\xa9 "},
        {"set Label1.Caption Ctrl-Z \x1a is data", "Ctrl-Z \x1a is data"},
    };
    for (const auto& c : cases) {
        const Outcome run = runScript(std::string(c.line) + "\n");
        ASSERT_EQ(run.exit, 0) << c.line << ": " << run.err;
        const std::vector<Json> lines = parseLines(run.out);
        ASSERT_EQ(lines.size(), 1u);
        EXPECT_EQ(lines[0].at("objects").at("Label1").at("Caption"), Json(c.caption)) << c.line;
    }
}

// The command line, and output that does not arrive: the tool never reports success for a
// line that was lost, and stops at once, before it reads the next line.
struct ExecutableCase {
    const char* name;
    std::vector<std::string> args;
    std::string script;
    Stdout to;
    int exit;
    // Each text must occur somewhere in standard output. Rows that expect a failure leave this
    // empty, and the test then requires the output to be empty too.
    std::vector<std::string> outHas;
    const char* errHas;  // in its one line; nullptr when nothing is written there
};

// These rows need a real process, as they depend on arguments and on where standard output goes,
// neither of which runInProcess can vary.
class TraceExecutableRun : public ::testing::TestWithParam<ExecutableCase> {};

// In these rows status 0 is success, 2 a refused command line and 3 output that could not be
// written.
TEST_P(TraceExecutableRun, ExitsWithItsStatusAndOneLineOnAFailure) {
    const ExecutableCase& c = GetParam();
    const Outcome run = runExecutable(c.script, c.args, c.to);
    EXPECT_EQ(run.exit, c.exit) << run.err;
    for (const std::string& text : c.outHas) {
        EXPECT_NE(run.out.find(text), std::string::npos) << "no " << text << " in " << run.out;
    }
    // A null errHas marks a row that should succeed; everything after this block applies to
    // failures alone.
    if (c.errHas == nullptr) {
        EXPECT_EQ(run.err, "");
        return;
    }
    EXPECT_EQ(run.out, "");
    ASSERT_EQ(splitLines(run.err).size(), 1u) << run.err;
    // The prefix stops before any line number, because a refused option belongs to no input line.
    // Rows that do expect a number have it in errHas.
    EXPECT_EQ(run.err.rfind("zovi-trace: ", 0), 0u) << run.err;
    EXPECT_NE(run.err.find(c.errHas), std::string::npos) << run.err;
}

INSTANTIATE_TEST_SUITE_P(
    Trace, TraceExecutableRun,
    ::testing::Values(
        ExecutableCase{
            "HelpGivesTheCommands",
            {"--help"},
            "",
            Stdout::File,
            0,
            {"screen W H", "window W H", "rnd ", "load", "click Play", "keydown CODE", "keyup CODE",
             "tick [N]", "set OBJECT.PROPERTY VALUE", "set FIELD VALUE", "close"},
            nullptr},
        ExecutableCase{"UnknownOption", {"--verbose"}, "", Stdout::File, 2, {}, "'--verbose'"},
        ExecutableCase{
            "ScriptNamedOnTheCommandLine", {"play.trace"}, "", Stdout::File, 2, {}, "'play.trace'"},
        ExecutableCase{"MoreAfterHelp", {"--help", "now"}, "", Stdout::File, 2, {}, "'now'"},
        ExecutableCase{"OutputOnAFullDisk",
                       {},
                       kPlaying,
                       Stdout::FullDisk,
                       3,
                       {},
                       "line 1: cannot write the output"},
        ExecutableCase{"OutputIntoAClosedPipe",
                       {},
                       kPlaying,
                       Stdout::ClosedPipe,
                       3,
                       {},
                       "line 1: cannot write the output"},
        ExecutableCase{"LostOutputStopsBeforeABadLine",
                       {},
                       "rnd 0.5\nload\njump\n",
                       Stdout::FullDisk,
                       3,
                       {},
                       "line 1: cannot write the output"},
        ExecutableCase{
            "HelpOnAFullDisk", {"--help"}, "", Stdout::FullDisk, 3, {}, "cannot write the output"}),
    kRowName);

// Another tool may drive zovi-trace line by line: each answer must come out before the
// next line is written. The time limits only keep a broken build from hanging.
TEST(TraceExecutable, AnswersEachLineBeforeReadingTheNext) {
    support::Conversation tool(traceCommand());
    ASSERT_TRUE(tool.started());
    // The return type is spelled out because `return {}` gives the compiler nothing to deduce it
    // from. A missing answer is recorded with ADD_FAILURE, since ASSERT needs a function returning
    // void.
    auto answer = [&](const std::string& asked) -> Json {
        EXPECT_TRUE(tool.send(asked)) << asked;
        const std::optional<std::string> line = tool.nextLine(std::chrono::seconds(20));
        if (!line) {
            ADD_FAILURE() << "no answer to " << asked;
            return {};
        }
        return Json::parse(*line, nullptr, false);
    };

    // Each call waits for its answer before the next command is sent. A tool that held its output
    // back until the end of input would run into the time limit on the very first one.
    EXPECT_EQ(answer("rnd 0.5 0.5").value("line", 0), 1);
    EXPECT_EQ(answer("load").value("cmd", std::string()), "load");
    EXPECT_EQ(answer("click Play").value("line", 0), 3);
    const Json last = answer("close");
    EXPECT_EQ(last.value("ended", false), true);

    // The status can be checked only after the process has ended, and timedOut tells a tool that
    // hung after close from one that left by itself.
    const support::ProgramRun run = tool.finish(std::chrono::seconds(20));
    EXPECT_FALSE(run.timedOut);
    EXPECT_EQ(run.status, 0);
}

}  // namespace
}  // namespace trace::testing
