// SPDX-License-Identifier: MIT
// The values a random draw gives the game (Runtime::random): singles in [0, 1). Every
// runtime makes them from 24 random bits, which a single holds exactly, so each of the 2^24
// values k / 2^24 is as likely, up to the largest single below 1.
#pragma once

#include <cstdint>

namespace playfield {

// How many values a draw can give.
inline constexpr uint32_t kRandomSteps = uint32_t{1} << 24;

// The value of 24 random bits: `bits` below kRandomSteps (higher bits are ignored).
constexpr float randomValue(uint32_t bits) {
    return static_cast<float>(bits % kRandomSteps) * 0x1p-24f;
}

// Whether `value` is one a draw may give; false for a NaN too.
constexpr bool isRandomValue(float value) {
    return value >= 0.0f && value < 1.0f;
}

}  // namespace playfield
