// SPDX-License-Identifier: MIT
#include "game/numeric.h"

#include <cmath>
#include <limits>

namespace game {

namespace {

template <typename Int>
Int checkedToInt(double whole) {
    // Written so that a NaN fails the test too.
    if (!(whole >= static_cast<double>(std::numeric_limits<Int>::min()) &&
          whole <= static_cast<double>(std::numeric_limits<Int>::max()))) {
        throw RunTimeError(kOverflow);
    }
    return static_cast<Int>(whole);
}

float checkedFinite(float result) {
    if (!std::isfinite(result)) {
        throw RunTimeError(kOverflow);
    }
    return result;
}

}  // namespace

// std::nearbyint rounds in the current rounding mode, which the game never changes from
// round-to-nearest-even.
int16_t roundToInt16(double value) {
    return checkedToInt<int16_t>(std::nearbyint(value));
}

int32_t roundToInt32(double value) {
    return checkedToInt<int32_t>(std::nearbyint(value));
}

int16_t floorToInt16(double value) {
    return checkedToInt<int16_t>(std::floor(value));
}

int16_t addInt16(int16_t a, int16_t b) {
    return checkedToInt<int16_t>(static_cast<double>(static_cast<int32_t>(a) + b));
}

float checkedSum(float a, float b) {
    return checkedFinite(a + b);
}

float checkedDifference(float a, float b) {
    return checkedFinite(a - b);
}

std::string numberToText(int16_t value) {
    std::string text = value < 0 ? "-" : " ";
    text += std::to_string(std::abs(static_cast<int32_t>(value)));
    return text;
}

}  // namespace game
