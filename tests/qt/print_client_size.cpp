// SPDX-License-Identifier: MIT
// Prints the window's client area in logical pixels, "WIDTH HEIGHT", as the game lays it
// out: the script tests check the real window against it and find their way about it.
#include <cstdio>

#include <QSize>

#include "playfield/qt/scale_transform.h"

int main() {
    const QSize size = playfield::qt::clientSizePixels();
    std::printf("%d %d\n", size.width(), size.height());
    return 0;
}
