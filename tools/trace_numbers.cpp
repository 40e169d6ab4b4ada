// SPDX-License-Identifier: MIT
#include "tools/trace_numbers.h"

#include <charconv>
#include <cmath>
#include <cstdlib>

#include "game/exact_floats.h"

namespace trace {

namespace {

bool isDigit(char c) {
    return c >= '0' && c <= '9';
}

// Skips a run of digits from pos; false when there was none.
bool skipDigits(std::string_view text, std::size_t& pos) {
    const std::size_t start = pos;
    while (pos < text.size() && isDigit(text[pos])) {
        ++pos;
    }
    return pos > start;
}

bool isInteger(std::string_view text) {
    std::size_t pos = 0;
    if (pos < text.size() && text[pos] == '-') {
        ++pos;
    }
    return skipDigits(text, pos) && pos == text.size();
}

bool isDecimal(std::string_view text) {
    std::size_t pos = 0;
    if (pos < text.size() && text[pos] == '-') {
        ++pos;
    }
    if (!skipDigits(text, pos)) {
        return false;
    }
    if (pos < text.size() && text[pos] == '.') {
        ++pos;
        if (!skipDigits(text, pos)) {
            return false;
        }
    }
    if (pos < text.size() && (text[pos] == 'e' || text[pos] == 'E')) {
        ++pos;
        if (pos < text.size() && (text[pos] == '+' || text[pos] == '-')) {
            ++pos;
        }
        if (!skipDigits(text, pos)) {
            return false;
        }
    }
    return pos == text.size();
}

NumberError malformed(std::string_view token, const char* kind) {
    return {std::string("\"") + std::string(token) + "\" is not " + kind};
}

NumberError outOfRange(std::string_view token) {
    return {std::string("\"") + std::string(token) + "\" is out of range"};
}

}  // namespace

std::variant<int64_t, NumberError> parseInteger(std::string_view token, int64_t min, int64_t max) {
    if (!isInteger(token)) {
        return malformed(token, "a whole number");
    }
    // from_chars takes the same grammar and reports a value beyond 64 bits, however many
    // digits it has, as out of range.
    int64_t value = 0;
    const auto [end, ec] = std::from_chars(token.data(), token.data() + token.size(), value);
    if (ec == std::errc::result_out_of_range || value < min || value > max) {
        return outOfRange(token);
    }
    if (ec != std::errc() || end != token.data() + token.size()) {
        return malformed(token, "a whole number");
    }
    return value;
}

std::variant<float, NumberError> parseSingle(std::string_view token) {
    if (!isDecimal(token)) {
        return malformed(token, "a number");
    }
    // strtof rounds correctly. The grammar above has no locale-dependent part, and no
    // part of the tool changes the C locale from "C", so the '.' is the radix point.
    const std::string text(token);
    const float value = std::strtof(text.c_str(), nullptr);
    if (std::isinf(value)) {
        return outOfRange(token);
    }
    return value;
}

}  // namespace trace
