// SPDX-License-Identifier: MIT
// What the game needs from its host beyond the objects' properties: the screen and the
// window in twips, moving the window, the beep, the random generator and ending the program.
#pragma once

#include <cstdint>

namespace playfield {

class Runtime {
public:
    virtual ~Runtime() = default;

    // Sizes in twips. The window's size is its outer size, frame and title bar included.
    virtual float screenWidth() const = 0;
    virtual float screenHeight() const = 0;
    virtual float windowWidth() const = 0;
    virtual float windowHeight() const = 0;

    // Puts the window's outer top-left corner at (left, top) twips, its size unchanged.
    virtual void moveWindow(float left, int32_t top) = 0;

    // The system's default sound.
    virtual void beep() = 0;

    // The generator's next value, in [0, 1) (random_value.h). The game never seeds it.
    virtual float random() = 0;

    // Ends the program at once: no further handler runs.
    virtual void end() = 0;
};

}  // namespace playfield
