// SPDX-License-Identifier: MIT
// zovi-trace: replays a script of events on the game with no window, from standard input
// to standard output, one JSON line per command.
#include <iostream>

#include "tools/trace_session.h"

int main() {
    std::ios::sync_with_stdio(false);
    return trace::runTrace(std::cin, std::cout, std::cerr);
}
