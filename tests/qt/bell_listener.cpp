// SPDX-License-Identifier: MIT
// Listens for the X server's bell, as a desktop's bell would: writes "ready" once it listens,
// then "bell" for each bell rung on the display (XKB bell notify), each line at once, until
// it is killed. Usage: bell_listener
#include <cstdio>

#include <X11/XKBlib.h>
#include <X11/Xlib.h>

int main() {
    int opcode = 0;
    int xkbEvent = 0;
    int error = 0;
    int major = XkbMajorVersion;
    int minor = XkbMinorVersion;
    Display* display = XkbOpenDisplay(nullptr, &xkbEvent, &error, &major, &minor, &opcode);
    if (display == nullptr) {
        std::fputs("bell_listener: cannot open the display with XKB\n", stderr);
        return 1;
    }
    if (XkbSelectEvents(display, XkbUseCoreKbd, XkbBellNotifyMask, XkbBellNotifyMask) == False) {
        std::fputs("bell_listener: cannot select XKB bell events\n", stderr);
        return 1;
    }
    XSync(display, False);
    std::puts("ready");
    std::fflush(stdout);
    for (;;) {
        XEvent event;
        XNextEvent(display, &event);
        if (event.type == xkbEvent &&
            reinterpret_cast<const XkbAnyEvent*>(&event)->xkb_type == XkbBellNotify) {
            std::puts("bell");
            std::fflush(stdout);
        }
    }
}
