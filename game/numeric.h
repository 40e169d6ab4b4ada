// SPDX-License-Identifier: MIT
// The game's numeric conventions: how reals become 16- and 32-bit integers, checked
// single-precision sums, and the one run-time error that any of them raises.
//
// Singles are float and doubles are double throughout; the build forbids contracting
// a multiply and an add into one operation, so every result is the IEEE one.
#pragma once

#include <cstdint>
#include <string>

#include "game/exact_floats.h"
#include "playfield/runtime_error.h"

namespace game {

using playfield::RunTimeError;

inline constexpr const char* kOverflow = "Overflow";

// Nearest integer, a value exactly halfway going to the even neighbour. Overflow beyond
// the type's range (a NaN is beyond every range).
int16_t roundToInt16(double value);
int32_t roundToInt32(double value);

// The greatest integer not above the value. Overflow beyond the 16-bit range.
int16_t floorToInt16(double value);

// Divides by 2, truncating toward zero (-5 gives -2).
constexpr int32_t halveInt32(int32_t value) {
    return value / 2;
}

// Exact 16-bit addition; Overflow when the result leaves the range.
int16_t addInt16(int16_t a, int16_t b);

// Two's-complement negation with no range test: -32768 stays -32768.
constexpr int16_t negateInt16(int16_t value) {
    return static_cast<int16_t>(-static_cast<int32_t>(value));
}

// Single-precision sum and difference, rounded to nearest, ties to even. A result that
// is not finite (an overflow, or an invalid operation) is an Overflow error. This is
// also the range test for the sum on the left of a comparison.
float checkedSum(float a, float b);
float checkedDifference(float a, float b);

// The decimal text of a 16-bit integer after one blank, or after "-" when negative:
// 3 gives " 3", -12 gives "-12".
std::string numberToText(int16_t value);

}  // namespace game
