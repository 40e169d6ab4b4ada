// SPDX-License-Identifier: MIT
#include "trace_test_support.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>
#include <fstream>
#include <sstream>

#include "playfield/layout.h"
#include "tools/trace_session.h"

extern char** environ;

namespace trace::testing {

namespace {

std::string scratchPath(const std::string& suffix) {
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    std::string name = info != nullptr ? std::string(info->test_suite_name()) + "." + info->name()
                                       : std::string("trace");
    for (char& c : name) {
        if (c == '/')
            c = '_';
    }
    return ::testing::TempDir() + "zovi-trace-" + name + "-" + std::to_string(::getpid()) + suffix;
}

void writeFile(const std::string& path, const std::string& text) {
    std::ofstream file(path, std::ios::binary);
    file << text;
}

void expectKeys(const Json& object, const std::vector<std::string>& keys,
                const std::string& where) {
    ASSERT_TRUE(object.is_object()) << where;
    EXPECT_EQ(object.size(), keys.size()) << where << ": " << object.dump();
    for (const std::string& key : keys) {
        EXPECT_TRUE(object.contains(key)) << where << " lacks " << key;
    }
}

void expectIntegers(const Json& object, const std::vector<std::string>& keys,
                    const std::string& where) {
    for (const std::string& key : keys) {
        EXPECT_TRUE(object.contains(key) && object[key].is_number_integer())
            << where << "." << key << " is not an integer";
    }
}

void expectNumbers(const Json& object, const std::vector<std::string>& keys,
                   const std::string& where) {
    for (const std::string& key : keys) {
        EXPECT_TRUE(object.contains(key) && object[key].is_number())
            << where << "." << key << " is not a number";
    }
}

}  // namespace

Outcome runInProcess(const std::string& script) {
    std::istringstream in(script);
    std::ostringstream out;
    std::ostringstream err;
    Outcome run;
    run.exit = runTrace(in, out, err);
    run.out = out.str();
    run.err = err.str();
    return run;
}

Outcome runExecutable(const std::string& script, const std::vector<std::string>& args, Stdout to) {
    const std::string inPath = scratchPath(".in");
    const std::string outPath = scratchPath(".out");
    const std::string errPath = scratchPath(".err");
    writeFile(inPath, script);

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 0, inPath.c_str(), O_RDONLY, 0);
    int pipeEnds[2] = {-1, -1};
    switch (to) {
        case Stdout::File:
            posix_spawn_file_actions_addopen(&actions, 1, outPath.c_str(),
                                             O_WRONLY | O_CREAT | O_TRUNC, 0644);
            break;
        case Stdout::FullDisk:
            posix_spawn_file_actions_addopen(&actions, 1, "/dev/full", O_WRONLY, 0);
            break;
        case Stdout::ClosedPipe:
            if (::pipe(pipeEnds) != 0) {
                ADD_FAILURE() << "no pipe";
                return {};
            }
            ::close(pipeEnds[0]);  // nobody will ever read
            posix_spawn_file_actions_adddup2(&actions, pipeEnds[1], 1);
            posix_spawn_file_actions_addclose(&actions, pipeEnds[1]);
            break;
    }
    posix_spawn_file_actions_addopen(&actions, 2, errPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                     0644);
    std::vector<char*> argv = {const_cast<char*>(ZOVI_TRACE_EXE)};
    for (const std::string& arg : args) {
        argv.push_back(const_cast<char*>(arg.c_str()));
    }
    argv.push_back(nullptr);
    // An ignored signal stays ignored in the child.
    const auto previousPipeAction = ::signal(SIGPIPE, to == Stdout::ClosedPipe ? SIG_IGN : SIG_DFL);
    pid_t pid = 0;
    Outcome run;
    const int spawned = posix_spawn(&pid, ZOVI_TRACE_EXE, &actions, nullptr, argv.data(), environ);
    ::signal(SIGPIPE, previousPipeAction);
    posix_spawn_file_actions_destroy(&actions);
    if (pipeEnds[1] >= 0) {
        ::close(pipeEnds[1]);
    }
    if (spawned != 0) {
        ADD_FAILURE() << "cannot start " << ZOVI_TRACE_EXE;
        return run;
    }
    int status = 0;
    ::waitpid(pid, &status, 0);
    run.exit = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    run.out = to == Stdout::File ? readFile(outPath) : "";
    run.err = readFile(errPath);
    ::unlink(inPath.c_str());
    ::unlink(outPath.c_str());
    ::unlink(errPath.c_str());
    return run;
}

std::string readFile(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    std::ostringstream text;
    text << file.rdbuf();
    return text.str();
}

std::vector<std::string> splitLines(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    std::string line;
    while (std::getline(in, line)) {
        lines.push_back(line);
    }
    return lines;
}

std::vector<Json> parseLines(const std::string& out) {
    std::vector<Json> lines;
    for (const std::string& text : splitLines(out)) {
        Json line = Json::parse(text, nullptr, false);
        EXPECT_FALSE(line.is_discarded()) << "not JSON: " << text;
        lines.push_back(std::move(line));
    }
    return lines;
}

void expectOutputShape(const Json& line) {
    expectKeys(line,
               {"line", "cmd", "ticks", "beeps", "ended", "error", "window", "state", "objects"},
               "line");
    if (::testing::Test::HasFatalFailure())
        return;
    expectIntegers(line, {"line", "ticks", "beeps"}, "line");
    EXPECT_TRUE(line["cmd"].is_string());
    EXPECT_TRUE(line["ended"].is_boolean());
    EXPECT_TRUE(line["error"].is_null() || line["error"].is_string());

    const Json& window = line["window"];
    expectKeys(window, {"Caption", "Left", "Top", "Width", "Height"}, "window");
    EXPECT_EQ(window.value("Caption", Json()), Json("Zovi"));
    expectNumbers(window, {"Left", "Width", "Height"}, "window");
    expectIntegers(window, {"Top"}, "window");

    const std::vector<std::string> fields = {"ballStepY",      "ballStepX",    "paddleStep",
                                             "paddleStartTop", "ballStartTop", "ballStartLeft",
                                             "ballNumber"};
    expectKeys(line["state"], fields, "state");
    expectIntegers(line["state"], fields, "state");

    // The ten objects by their names and kinds in the layout; what each kind shows is
    // written out here, as the script language has it.
    const Json& objects = line["objects"];
    std::vector<std::string> names;
    for (const playfield::LayoutRow& row : playfield::kLayout) {
        const std::string name(row.name);
        names.push_back(name);
        const Json& o = objects.value(name, Json::object());
        switch (row.kind) {
            case playfield::ObjectKind::Rectangle:
            case playfield::ObjectKind::Circle:
                expectKeys(o, {"Left", "Top", "Width", "Height", "Visible"}, name);
                expectNumbers(o, {"Left", "Top", "Width", "Height"}, name);
                EXPECT_TRUE(o.value("Visible", Json()).is_boolean()) << name;
                break;
            case playfield::ObjectKind::Label:
            case playfield::ObjectKind::CommandButton:
                expectKeys(o, {"Caption", "Visible"}, name);
                EXPECT_TRUE(o.value("Caption", Json()).is_string()) << name;
                EXPECT_TRUE(o.value("Visible", Json()).is_boolean()) << name;
                break;
            case playfield::ObjectKind::Timer:
                expectKeys(o, {"Interval"}, name);
                expectIntegers(o, {"Interval"}, name);
                break;
        }
    }
    expectKeys(objects, names, "objects");
}

void expectSubset(const Json& expected, const Json& actual, const std::string& where) {
    if (expected.is_object()) {
        ASSERT_TRUE(actual.is_object()) << where << ": " << actual.dump();
        for (const auto& [key, value] : expected.items()) {
            ASSERT_TRUE(actual.contains(key)) << where << " lacks " << key;
            expectSubset(value, actual[key], where + "." + key);
        }
    } else if (expected.is_number()) {
        ASSERT_TRUE(actual.is_number()) << where << ": " << actual.dump();
        // Exact: a single, a 16- or 32-bit integer and a count all convert to double
        // without loss.
        EXPECT_EQ(expected.get<double>(), actual.get<double>())
            << where << ": expected " << expected.dump() << ", got " << actual.dump();
    } else {
        EXPECT_EQ(expected, actual) << where;
    }
}

}  // namespace trace::testing
