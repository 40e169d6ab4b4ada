// SPDX-License-Identifier: MIT
// How zovi-trace cuts a script into commands: lines end in "\n" (a "\r" before it is part of
// the line ending), tokens are separated by spaces or tabs, and a line with no token or whose
// first token starts with '#' is skipped. The fuzzer of the tool's input reads scripts so too.
#pragma once

#include <string_view>
#include <vector>

namespace trace {

// The line without the "\r" of a "\r\n" line ending.
std::string_view withoutCarriageReturn(std::string_view line);

// The line without its leading and trailing blanks.
std::string_view trimBlanks(std::string_view line);

// The blank-separated tokens of a line, each a view into it.
std::vector<std::string_view> splitTokens(std::string_view line);

// Whether a line of these tokens is skipped: a blank line or a comment.
bool isSkipped(const std::vector<std::string_view>& tokens);

}  // namespace trace
