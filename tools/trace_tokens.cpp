// SPDX-License-Identifier: MIT
#include "tools/trace_tokens.h"

namespace trace {

namespace {

// A '\r' still inside a line is no blank, so it stays part of its token.
bool isBlank(char c) {
    return c == ' ' || c == '\t';
}

}  // namespace

std::string_view withoutCarriageReturn(std::string_view line) {
    // At most one '\r' goes: "a\r\r" becomes "a\r".
    if (!line.empty() && line.back() == '\r') {
        line.remove_suffix(1);
    }
    return line;
}

std::string_view trimBlanks(std::string_view line) {
    while (!line.empty() && isBlank(line.front())) {
        line.remove_prefix(1);
    }
    while (!line.empty() && isBlank(line.back())) {
        line.remove_suffix(1);
    }
    return line;
}

std::vector<std::string_view> splitTokens(std::string_view line) {
    std::vector<std::string_view> tokens;
    std::size_t pos = 0;
    while (pos < line.size()) {
        while (pos < line.size() && isBlank(line[pos])) {
            ++pos;
        }
        const std::size_t start = pos;
        while (pos < line.size() && !isBlank(line[pos])) {
            ++pos;
        }
        // With trailing blanks, as in "a ", the second pass ends with start and pos both 2;
        // without this check it would add an empty token.
        if (pos > start) {
            tokens.push_back(line.substr(start, pos - start));
        }
    }
    return tokens;
}

bool isSkipped(const std::vector<std::string_view>& tokens) {
    // front() needs a non-empty token, which splitTokens guarantees; a '#' opening a later token
    // skips nothing.
    return tokens.empty() || tokens[0].front() == '#';
}

}  // namespace trace
