// SPDX-License-Identifier: MIT
// The few requests the desktop runtime sends the X server itself, beside Qt: the connection
// Qt's X11 platform opened, and ownership of the replies libxcb hands over to be freed.
// ZOVI_X11 is 1 where they are built: Qt has X11 support (QT_CONFIG(xcb)) and the build
// found libxcb and was not told to leave X11 out (ZOVI_WITH_XCB, desktop/CMakeLists.txt).
// Elsewhere the X11 fixes of the window are left out, and each asks and changes nothing.
#pragma once

#include <cstdlib>
#include <memory>

#include <QGuiApplication>

#if defined(ZOVI_WITH_XCB)
#if QT_CONFIG(xcb)
#define ZOVI_X11 1
#endif
#endif
#ifndef ZOVI_X11
#define ZOVI_X11 0
#endif

#if ZOVI_X11
#include <xcb/xcb.h>

namespace playfield::qt {

// Qt's connection to the X server, or nullptr where the platform in use is not X11.
inline xcb_connection_t* x11Connection() {
    if (QGuiApplication::platformName() != QLatin1String("xcb")) {
        return nullptr;
    }
    auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    return x11 != nullptr ? x11->connection() : nullptr;
}

// A reply of libxcb's, freed with the pointer.
template <typename Reply>
using ReplyPtr = std::unique_ptr<Reply, decltype(&std::free)>;

// Takes over a reply that libxcb handed out (nullptr for a request that failed).
template <typename Reply>
ReplyPtr<Reply> ownReply(Reply* reply) {
    return {reply, &std::free};
}

}  // namespace playfield::qt

#endif
