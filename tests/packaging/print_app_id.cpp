// SPDX-License-Identifier: MIT
// Prints the application id the window announces, so the install test checks the desktop
// entry, the icon and the metadata against what the game itself says.
#include "playfield/app_id.h"

#include <iostream>

int main() {
    std::cout << playfield::kApplicationId << '\n';
    return 0;
}
