// SPDX-License-Identifier: MIT
// What the zovi program tells whoever started it: how it ended, as its exit status, and what
// went wrong or changed, as lines on standard error. The command line, the application, the
// runtime and the beeper all say it through here.
#pragma once

#include <cstdio>
#include <string>
#include <string_view>

namespace playfield::qt {

// Exit statuses.
inline constexpr int kExitPlayed = 0;    // Exit, a closed window
inline constexpr int kExitAnswered = 0;  // --help or --version answered
inline constexpr int kExitFailed = 1;    // no window could be opened, or a run-time error
inline constexpr int kExitBadUsage = 2;  // a wrong command line

// The start of every line the program writes on standard error.
inline constexpr std::string_view kMessagePrefix = "zovi: ";

// Writes kMessagePrefix and `text` as one line on standard error, at once.
inline void writeMessage(std::string_view text) {
    std::string line(kMessagePrefix);
    line.append(text).push_back('\n');
    std::fputs(line.c_str(), stderr);
    std::fflush(stderr);
}

}  // namespace playfield::qt
