// SPDX-License-Identifier: MIT
// zovi-trace as a function: reads a script of commands, drives the game on the headless
// runtime and writes one JSON line of the whole observable state per command carried out.
// Everything the executable does is here, so a fuzzer or a test can run it in-process.
#pragma once

#include <iosfwd>
#include <string_view>

namespace trace {

// The start of every line the tool writes on its error stream.
inline constexpr std::string_view kMessagePrefix = "zovi-trace: ";

// Exit statuses.
inline constexpr int kExitDone = 0;          // end of input, or the program ended
inline constexpr int kExitRunTimeError = 1;  // a handler raised a run-time error
inline constexpr int kExitBadInput = 2;      // the script (or the command line) was at fault
inline constexpr int kExitLostOutput = 3;    // a line could not be written or flushed

// Runs one script from start to end. Bad input gives one line on err and no JSON line
// for that command; so does a line that cannot be written to out, which ends the run at
// once. Returns the exit status.
int runTrace(std::istream& in, std::ostream& out, std::ostream& err);

}  // namespace trace
