// SPDX-License-Identifier: MIT
#include "trace_test_support.h"

#include <gtest/gtest.h>
#include <cstdlib>
#include <fstream>
#include <sstream>

#include "game/form1.h"
#include "playfield/layout.h"
#include "support/run_program.h"
#include "tools/trace_session.h"

namespace trace::testing {

namespace {

// Requires exactly these keys. The size check catches an extra member and the loop names a missing
// one; both are needed, since an object with one key swapped for another still has the right size.
// `keys` must hold no duplicates, or the sizes could not agree.
void expectKeys(const Json& object, const std::vector<std::string>& keys,
                const std::string& where) {
    ASSERT_TRUE(object.is_object()) << where;
    EXPECT_EQ(object.size(), keys.size()) << where << ": " << object.dump();
    for (const std::string& key : keys) {
        EXPECT_TRUE(object.contains(key)) << where << " lacks " << key;
    }
}

// Looks for the key before indexing, because operator[] on a const object must not be given an
// absent key. A value written as 5.0 does not count as an integer here.
void expectIntegers(const Json& object, const std::vector<std::string>& keys,
                    const std::string& where) {
    for (const std::string& key : keys) {
        EXPECT_TRUE(object.contains(key) && object[key].is_number_integer())
            << where << "." << key << " is not an integer";
    }
}

// Looser than expectIntegers: 4920 and 2760.5 both pass, as a position may be written either way.
void expectNumbers(const Json& object, const std::vector<std::string>& keys,
                   const std::string& where) {
    for (const std::string& key : keys) {
        EXPECT_TRUE(object.contains(key) && object[key].is_number())
            << where << "." << key << " is not a number";
    }
}

}  // namespace

// Hands over the whole script at once and collects the output at the end, so it cannot show when
// an answer was written; the Conversation test does that.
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

namespace {

// A variable set to an empty text counts as not set. The pointer belongs to the environment, so
// callers use it at once or copy it.
const char* otherExecutable() {
    const char* path = std::getenv("ZOVI_TRACE_EXECUTABLE");
    return path != nullptr && *path != '\0' ? path : nullptr;
}

}  // namespace

// Gives the program and its leading arguments as separate words. With the emulator set to "emu
// -q", the result is emu, -q and then the executable's path. The emulator is consulted only when
// another executable is named.
std::vector<std::string> traceCommand() {
    const char* other = otherExecutable();
    if (other == nullptr) {
        return {ZOVI_TRACE_EXE};
    }
    std::vector<std::string> words;
    if (const char* emulator = std::getenv("ZOVI_TRACE_EMULATOR")) {
        // Splits at blanks and knows no quoting, whereas the executable's path is added below as a
        // single word.
        std::istringstream in(emulator);
        for (std::string word; in >> word;) {
            words.push_back(word);
        }
    }
    words.emplace_back(other);
    return words;
}

Outcome runExecutable(const std::string& script, const std::vector<std::string>& args, Stdout to) {
    support::RunOptions options;
    options.input = script;
    options.to = to;
    std::vector<std::string> words = traceCommand();
    words.insert(words.end(), args.begin(), args.end());
    // The first word is what gets started, which is the emulator if there is one. It is copied
    // before the erase, which would otherwise shift the next word into its place.
    const std::string program = words.front();
    words.erase(words.begin());
    const support::ProgramRun run = support::runProgram(program, words, options);
    if (!run.started) {
        ADD_FAILURE() << "cannot start " << program;
        return {};
    }
    return {run.status, run.out, run.err};
}

// With another executable set, the script runs both there and in-process, and any difference in
// status or text fails the test. The other executable's outcome is returned, so the caller's own
// checks apply to it.
Outcome runScript(const std::string& script) {
    if (otherExecutable() == nullptr) {
        return runInProcess(script);
    }
    Outcome there = runExecutable(script);
    const Outcome here = runInProcess(script);
    EXPECT_EQ(there.exit, here.exit) << script;
    EXPECT_EQ(there.out, here.out) << script;
    EXPECT_EQ(there.err, here.err) << script;
    return there;
}

// Binary mode keeps every byte as it is, carriage returns included. A file that cannot be opened
// gives an empty text, which is why the golden test refuses an empty script.
std::string readFile(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    std::ostringstream text;
    text << file.rdbuf();
    return text.str();
}

// "a\nb" and "a\nb\n" both give two lines, while an empty line in the middle is kept as an empty
// string.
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
        // The last argument turns exceptions off, so bad text gives a discarded value. It is
        // reported and still added, which keeps the number of entries equal to the number of
        // output lines.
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
    // An ASSERT inside expectKeys leaves only that helper, so this function has to ask whether it
    // failed. Going on would index by key into something that is not an object.
    if (::testing::Test::HasFatalFailure()) {
        return;
    }
    expectIntegers(line, {"line", "ticks", "beeps"}, "line");
    EXPECT_TRUE(line["cmd"].is_string());
    EXPECT_TRUE(line["ended"].is_boolean());
    EXPECT_TRUE(line["error"].is_null() || line["error"].is_string());

    const Json& window = line["window"];
    expectKeys(window, {"Caption", "Left", "Top", "Width", "Height"}, "window");
    EXPECT_EQ(window.value("Caption", Json()), Json("Zovi"));
    expectNumbers(window, {"Left", "Width", "Height"}, "window");
    // Top is held stricter than its neighbours: 12.5 would pass for Left but fails here.
    expectIntegers(window, {"Top"}, "window");

    std::vector<std::string> fields;
    // Taken from the game's own table, so a field added there is expected in the output without a
    // change here.
    fields.reserve(game::kStateFields.size());
    for (const game::StateField& field : game::kStateFields) {
        fields.emplace_back(field.name);
    }
    expectKeys(line["state"], fields, "state");
    expectIntegers(line["state"], fields, "state");

    // The ten objects by their names and kinds in the layout; what each kind shows is
    // written out here, as the script language has it.
    const Json& objects = line["objects"];
    std::vector<std::string> names;
    for (const playfield::LayoutRow& row : playfield::kLayout) {
        const std::string name(row.name);
        names.push_back(name);
        // An object missing from the output becomes an empty one, and expectKeys then reports it
        // by name instead of the lookup throwing.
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
    // The loop visits only names from the layout, so this is what catches an object in the output
    // that the layout does not have.
    expectKeys(objects, names, "objects");
}

void expectSubset(const Json& expected, const Json& actual, const std::string& where) {
    if (expected.is_object()) {
        ASSERT_TRUE(actual.is_object()) << where << ": " << actual.dump();
        for (const auto& [key, value] : expected.items()) {
            ASSERT_TRUE(actual.contains(key)) << where << " lacks " << key;
            expectSubset(value, actual[key], std::string(where).append(".").append(key));
        }
    } else if (expected.is_number()) {
        ASSERT_TRUE(actual.is_number()) << where << ": " << actual.dump();
        // Exact: a single, a 16- or 32-bit integer and a count all convert to double
        // without loss.
        EXPECT_EQ(expected.get<double>(), actual.get<double>())
            << where << ": expected " << expected.dump() << ", got " << actual.dump();
    } else {
        // Texts, booleans, nulls and arrays must match whole; the subset rule does not reach into
        // arrays.
        EXPECT_EQ(expected, actual) << where;
    }
}

}  // namespace trace::testing
