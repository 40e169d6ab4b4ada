// SPDX-License-Identifier: MIT
// How the automatic players steer: the arrow key that brings a paddle's centre towards a
// height, with a dead band of half a paddle step either side, so that a paddle level with
// its target stops instead of stepping past it and back.
#pragma once

#include <cstdint>

#include "game/form1.h"
#include "playfield/key_codes.h"
#include "playfield/objects.h"

namespace support {

// Up, Down, or 0 once the paddle's centre lies within half a step of target.
inline int16_t keyTowards(float target, const playfield::Shape& paddle) {
    const float centre = paddle.Top + paddle.Height / 2;
    constexpr float kDeadBand = static_cast<float>(game::kPaddleStep) / 2;
    if (target < centre - kDeadBand) {
        return playfield::kKeyUp;
    }
    if (target > centre + kDeadBand) {
        return playfield::kKeyDown;
    }
    return 0;
}

}  // namespace support
