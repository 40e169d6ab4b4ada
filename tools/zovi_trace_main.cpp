// SPDX-License-Identifier: MIT
// zovi-trace: replays a script of events on the game with no window, from standard input
// to standard output, one JSON line per command.
#include <iostream>
#include <string_view>

#ifdef _WIN32
#include <fcntl.h>
#include <io.h>
#endif

#include "tools/trace_session.h"

namespace {

constexpr std::string_view kUsage =
    "Usage: zovi-trace < SCRIPT\n"
    "Replays SCRIPT on the game with no window, one command a line, and writes\n"
    "one JSON line of the whole state per command. Blank lines and lines that\n"
    "start with # are skipped.\n"
    "  screen W H, window W H     the sizes the runtime reports, in twips\n"
    "  rnd R1 R2 ...              values for the random draws, each in [0, 1)\n"
    "  load                       start-up; once, before the commands below\n"
    "  click Play, click Exit     a click on a shown button\n"
    "  keydown CODE [SHIFT], keyup CODE [SHIFT]\n"
    "  tick [N]                   N timer events (1 if left out) while it runs\n"
    "  set OBJECT.PROPERTY VALUE, set FIELD VALUE\n"
    "  close                      the user closes the window\n"
    "Exit status: 0 done, 1 run-time error, 2 bad input, 3 output lost.\n";

}  // namespace

int main(int argc, char** argv) {
#ifdef _WIN32
    // Scripts and output are bytes, as on every other system: lines end in "\n" both ways,
    // and a Ctrl-Z in a script is data, not the end of the input.
    _setmode(_fileno(stdin), _O_BINARY);
    _setmode(_fileno(stdout), _O_BINARY);
    _setmode(_fileno(stderr), _O_BINARY);
#endif
    std::ios::sync_with_stdio(false);
    if (argc > 1) {
        const std::string_view first = argv[1];
        if (argc == 2 && first == "--help") {
            std::cout << kUsage << std::flush;
            if (!std::cout) {
                std::cerr << trace::kMessagePrefix << "cannot write the output\n";
                return trace::kExitLostOutput;
            }
            return trace::kExitDone;
        }
        const std::string_view wrong = first == "--help" ? argv[2] : first;
        std::cerr << trace::kMessagePrefix << "unexpected argument '" << wrong
                  << "' (the script comes on standard input; see zovi-trace --help)\n";
        return trace::kExitBadInput;
    }
    return trace::runTrace(std::cin, std::cout, std::cerr);
}
