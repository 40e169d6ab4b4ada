// SPDX-License-Identifier: MIT
// Prints the application id the window announces, so the install test can check that the
// desktop entry, the icon and the metadata are named after the same id.
#include "playfield/layout.h"

#include <iostream>

int main() {
    std::cout << playfield::kWindow.applicationId << '\n';
    return 0;
}
