// SPDX-License-Identifier: MIT
// Helpers for the trace tests: running a script in-process or through the real
// executable, reading its JSON lines with singles kept as singles, checking that a line
// has every key of the output and nothing else, and comparing lines as JSON values.
//
// The executable is the one this build made, unless the environment names another:
// ZOVI_TRACE_EXECUTABLE, a zovi-trace built for another machine, and ZOVI_TRACE_EMULATOR,
// the command that runs it here (blank-separated words, each program with its full path;
// empty or unset: run it directly). So these tests check a cross build (make cross).
#pragma once

#include <string>
#include <vector>

#include "support/run_program.h"
#include "tools/trace_json.h"

namespace trace::testing {

struct Outcome {
    int exit = -1;
    std::string out;
    std::string err;
};

// Where the executable's standard output goes (support/run_program.h).
using Stdout = support::Stdout;

Outcome runInProcess(const std::string& script);
Outcome runExecutable(const std::string& script, const std::vector<std::string>& args = {},
                      Stdout to = Stdout::File);
// A script's case: in-process, or through the executable the environment names, which must
// then also give the same bytes and status as this build's in-process run.
Outcome runScript(const std::string& script);

// The words that start the executable: the emulator's, then the executable's path.
std::vector<std::string> traceCommand();

// One JSON value per output line; fails the test on a line that does not parse.
std::vector<Json> parseLines(const std::string& out);
std::vector<std::string> splitLines(const std::string& text);

// Every key of an output line is present, with the right type, and no other key.
void expectOutputShape(const Json& line);

// Every key in expected is in actual with an equal value; numbers compare exactly as
// reals, so 4920 matches 4920.0 and 0.1 matches the single nearest 0.1.
void expectSubset(const Json& expected, const Json& actual, const std::string& where);

std::string readFile(const std::string& path);

}  // namespace trace::testing
