// SPDX-License-Identifier: MIT
#include "app/command_line.h"

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>
#include <string_view>

#include "playfield/qt/program.h"

namespace app {

namespace {

using playfield::qt::kExitAnswered;
using playfield::qt::kExitBadUsage;
using playfield::qt::kExitFailed;
using playfield::qt::writeMessage;

// Turns the arguments into a CommandLine: either the game is to start, with audio cues on or off,
// or an exit status is already settled. One pass from left to right checks each argument against
// zovi's own options and the lists of Qt's, stepping over Qt's and leaving argv as it is. The
// first wrong argument returns at once through badUsage(), while help and version are only noted
// and are printed by answer() after the loop, so a later mistake wins over an earlier --help.
constexpr std::string_view kUsage =
    "Usage: zovi [OPTION]...\n"
    "Table tennis for one player against the computer. Keep the yellow ball in\n"
    "play with your paddle on the left; the computer moves the one on the right.\n"
    "A ball that gets past a paddle is lost; a game is three balls. No score.\n"
    "\n"
    "Controls:\n"
    "  Up, Down         move your paddle while the key is held\n"
    "  Enter, Space     press the focused button: Play starts a game, Exit ends\n"
    "  Tab, Shift+Tab   move the focus between Play and Exit\n"
    "Closing the window ends zovi, as Exit does.\n"
    "\n"
    "Options:\n"
    "  --audio-cues     play by ear: a soft tone follows the ball, panned with it,\n"
    "                   higher while it is above your paddle and lower below; each\n"
    "                   hit, bounce and lost ball has a sound of its own. Between\n"
    "                   games, C turns this on or off.\n"
    "  -h, --help       show this help and exit\n"
    "  -v, --version    show the version and exit\n"
    "Qt's own options, such as -platform NAME or -display DISPLAY, go to Qt.\n"
    "\n"
    "Exit status: 0 after Exit or a closed window, 1 when zovi cannot start or\n"
    "stops on a run-time error, 2 for a wrong command line.\n";

// Qt's options as Qt and its X11 platform read them, with one dash or two. Those that take
// a value take the next argument; a few also come as -option=value.
constexpr std::array<std::string_view, 16> kQtOptionsWithValue = {"platform",
                                                                  "platformpluginpath",
                                                                  "platformtheme",
                                                                  "plugin",
                                                                  "qwindowgeometry",
                                                                  "geometry",
                                                                  "qwindowtitle",
                                                                  "title",
                                                                  "qwindowicon",
                                                                  "icon",
                                                                  "session",
                                                                  "display",
                                                                  "name",
                                                                  "visual",
                                                                  "style",
                                                                  "stylesheet"};
// These stand alone: the argument after one of them is read as an option in its own right.
constexpr std::array<std::string_view, 6> kQtFlags = {"reverse", "widgetcount", "nograb",
                                                      "dograb",  "sync",        "testability"};
// The = is part of each prefix, so -style=fusion passes but -stylefoo does not. The separate form,
// -style fusion, is covered by the list of options with a value.
constexpr std::array<std::string_view, 3> kQtOptionsWithEquals = {
    "style=", "stylesheet=", "qmljsdebugger="};

template <std::size_t N>
bool isOneOf(std::string_view name, const std::array<std::string_view, N>& names) {
    return std::find(names.begin(), names.end(), name) != names.end();
}

template <std::size_t N>
bool startsWithOneOf(std::string_view name, const std::array<std::string_view, N>& prefixes) {
    return std::any_of(prefixes.begin(), prefixes.end(),
                       [&](std::string_view prefix) { return name.starts_with(prefix); });
}

// Returns the status as well as writing the message, so a caller can report and build its result
// in one expression.
int badUsage(const char* what, std::string_view argument) {
    writeMessage(std::string(what) + " '" + std::string(argument) + "'; see zovi --help");
    return kExitBadUsage;
}

// The flush brings out a write error that buffering could hide until exit, such as a full disk, so
// that it still changes the exit status.
int answer(std::string_view text) {
    if (std::fwrite(text.data(), 1, text.size(), stdout) != text.size() ||
        std::fflush(stdout) != 0) {
        // Copied first, since building the string and writing the message may change errno.
        const int error = errno;
        writeMessage(std::string("cannot write the answer: ") + std::strerror(error));
        return kExitFailed;
    }
    return kExitAnswered;
}

}  // namespace

// Repeating an option changes nothing, and with no arguments the result has an empty status and
// audio cues off.
CommandLine readCommandLine(int argc, char** argv) {
    bool help = false;
    bool version = false;
    CommandLine line;
    for (int i = 1; i < argc; ++i) {
        const std::string_view argument = argv[i];
        if (argument == "--audio-cues") {
            line.audioCues = true;
            continue;
        }
        if (argument == "-h" || argument == "--help") {
            help = true;
            continue;
        }
        if (argument == "-v" || argument == "--version") {
            version = true;
            continue;
        }
        // The usual end of the options: zovi takes no other arguments, so none may follow.
        if (argument == "--") {
            if (i + 1 < argc) {
                // A fresh result holding only the status: an --audio-cues read earlier is dropped.
                return {badUsage("unexpected argument", argv[i + 1])};
            }
            // Leaves only the loop, so --help -- still prints the help.
            break;
        }
        // A lone dash has no option name after it and counts as a plain argument.
        if (!argument.starts_with('-') || argument == "-") {
            return {badUsage("unexpected argument", argument)};
        }
        // One dash or two give the same name: -platform and --platform both become platform.
        // zovi's own options were compared whole above, so -help arrives here as help and is
        // unknown.
        std::string_view name = argument.substr(argument.starts_with("--") ? 2 : 1);
        if (isOneOf(name, kQtFlags) || startsWithOneOf(name, kQtOptionsWithEquals)) {
            continue;
        }
        if (!isOneOf(name, kQtOptionsWithValue)) {
            return {badUsage("unknown option", argument)};
        }
        // Checked before stepping on, so a value option in last place is reported and argv is not
        // read past its end.
        if (i + 1 == argc) {
            return {badUsage("missing value for", argument)};
        }
        // Steps over the value so that it is not taken for an option: in -title --help the second
        // word is the title, and no help is shown.
        ++i;
    }
    // Help wins when both were given, in whatever order.
    if (help) {
        line.answered = answer(kUsage);
    } else if (version) {
        line.answered = answer("zovi " ZOVI_VERSION "\n");
    }
    return line;
}

}  // namespace app
