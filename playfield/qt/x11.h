// SPDX-License-Identifier: MIT
// The few requests the desktop runtime sends the X server itself, beside Qt: the connection
// Qt's X11 platform opened, and ownership of the replies libxcb hands over to be freed.
// Only where Qt has X11 support (QT_CONFIG(xcb)).
#pragma once

#include <cstdlib>
#include <memory>

#include <QGuiApplication>

#if QT_CONFIG(xcb)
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

template <typename Reply>
ReplyPtr<Reply> own(Reply* reply) {
    return {reply, &std::free};
}

}  // namespace playfield::qt

#endif
