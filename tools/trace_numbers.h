// SPDX-License-Identifier: MIT
// The numbers a trace script may hold: whole numbers with a range, and decimals taken as
// the nearest single. Each parser checks the grammar itself and never trusts a library
// routine to reject a form it would happily accept ("+5", "0x10", "inf", ".5").
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <variant>

namespace trace {

// Why a token is not the number asked for; the text is ready for an error message.
struct NumberError {
    std::string what;
};

// An optional '-' and one or more decimal digits, lying from min to max.
std::variant<int64_t, NumberError> parseInteger(std::string_view token, int64_t min, int64_t max);

// An optional '-', digits, optionally '.' and digits, optionally 'e' or 'E', an optional
// sign and digits; converted, correctly rounded, to the nearest single. A value whose
// nearest single is infinite is out of range; one that underflows to a subnormal or to
// zero is not.
std::variant<float, NumberError> parseSingle(std::string_view token);

}  // namespace trace
