// SPDX-License-Identifier: MIT
// The window class on which the game is built: the ten objects, created as the layout
// table says, and the six handlers a runtime delivers events to.
#pragma once

#include <cstdint>

#include "playfield/objects.h"

namespace playfield {

class Form {
public:
    Form();
    virtual ~Form() = default;
    Form(const Form&) = delete;
    Form& operator=(const Form&) = delete;

    virtual void Form_Load() = 0;
    virtual void cmdNewGame_Click() = 0;
    virtual void cmdExit_Click() = 0;
    virtual void Form_KeyDown(int16_t KeyCode, int16_t Shift) = 0;
    virtual void Form_KeyUp(int16_t KeyCode, int16_t Shift) = 0;
    virtual void Timer1_Timer() = 0;

    CommandButton cmdExit;
    CommandButton cmdNewGame;
    Timer Timer1;
    Label Label2;
    Label Label1;
    Shape shpPlayer1;
    Shape shpPlayer2;
    Shape shpBall;
    Shape shpWallBottom;
    Shape shpWallTop;
};

}  // namespace playfield
