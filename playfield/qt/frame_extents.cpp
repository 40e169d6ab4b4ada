// SPDX-License-Identifier: MIT
// The window manager's frame asked for before the window is mapped, with
// _NET_REQUEST_FRAME_EXTENTS and read back from _NET_FRAME_EXTENTS, on X11 only.
#include "playfield/qt/frame_extents.h"

#include <cmath>
#include <cstdlib>
#include <memory>
#include <string_view>
#include <thread>

#include <QGuiApplication>
#include <QWidget>

#if QT_CONFIG(xcb)
#include <xcb/xcb.h>
#endif

namespace playfield::qt {

// Turns device pixels into Qt's logical ones, each side divided by the ratio and rounded on its
// own, halves upwards: 3 device pixels at a ratio of 2 give 1.5 and so 2. The ratio must not be
// zero.
QMargins frameExtentsToMargins(const std::array<uint32_t, 4>& extents, double devicePixelRatio) {
    const auto logical = [devicePixelRatio](uint32_t devicePixels) {
        return static_cast<int>(std::lround(static_cast<double>(devicePixels) / devicePixelRatio));
    };
    // The property lists left, right, top, bottom, while QMargins takes left, top, right, bottom,
    // hence the crossed indices. At a ratio of 2, {4, 6, 60, 8} becomes left 2, top 30, right 3,
    // bottom 4.
    return {logical(extents[0]), logical(extents[2]), logical(extents[1]), logical(extents[3])};
}

#if QT_CONFIG(xcb)

namespace {

template <typename Reply>
using ReplyPtr = std::unique_ptr<Reply, decltype(&std::free)>;

// xcb hands out replies allocated with malloc that the caller must free. A null reply gives an
// empty pointer, which callers test for failure.
template <typename Reply>
ReplyPtr<Reply> own(Reply* reply) {
    return {reply, &std::free};
}

// Only queues the request; atomNamed collects the answer. The 0 asks the server to create an atom
// that does not exist yet, so a missing name is no error.
xcb_intern_atom_cookie_t internAtom(xcb_connection_t* connection, std::string_view name) {
    return xcb_intern_atom(connection, 0, static_cast<uint16_t>(name.size()), name.data());
}

// Blocks until the reply is in. A failed request comes out as XCB_ATOM_NONE, which the caller
// checks once for all its atoms.
xcb_atom_t atomNamed(xcb_connection_t* connection, xcb_intern_atom_cookie_t cookie) {
    const auto reply = own(xcb_intern_atom_reply(connection, cookie, nullptr));
    return reply ? reply->atom : xcb_atom_t{XCB_ATOM_NONE};
}

// Whether the running window manager lists `atom` among what it supports. The list may be
// longer than one reply carries.
bool supportedByWindowManager(xcb_connection_t* connection, xcb_window_t root, xcb_atom_t supported,
                              xcb_atom_t atom) {
    // Counted in 32-bit units, as the offset is, so one unit is one atom.
    constexpr uint32_t kAtomsPerRead = 1024;
    uint32_t offset = 0;
    for (;;) {
        const auto reply = own(xcb_get_property_reply(
            connection,
            xcb_get_property(connection, 0, root, supported, XCB_ATOM_ATOM, offset, kAtomsPerRead),
            nullptr));
        // A property that is not set comes back with type none, so it ends here as unsupported.
        if (!reply || reply->type != XCB_ATOM_ATOM || reply->format != 32) {
            return false;
        }
        const auto* atoms = static_cast<const xcb_atom_t*>(xcb_get_property_value(reply.get()));
        // The length is in bytes, four to an atom.
        const int count = xcb_get_property_value_length(reply.get()) / 4;
        for (int i = 0; i < count; ++i) {
            if (atoms[i] == atom) {
                return true;
            }
        }
        // An empty read would leave the offset where it is, so it ends the loop too.
        if (reply->bytes_after == 0 || count == 0) {
            return false;
        }
        // With 1500 atoms the first read takes 1024, and the second starts there and takes the
        // other 476.
        offset += static_cast<uint32_t>(count);
    }
}

std::optional<std::array<uint32_t, 4>> readFrameExtents(xcb_connection_t* connection,
                                                        xcb_window_t window, xcb_atom_t extents) {
    const auto reply = own(xcb_get_property_reply(
        connection, xcb_get_property(connection, 0, window, extents, XCB_ATOM_CARDINAL, 0, 4),
        nullptr));
    // All four values must be there, 16 bytes in all. An unset property fails on its type, which
    // the polling loop takes as no answer yet.
    if (!reply || reply->type != XCB_ATOM_CARDINAL || reply->format != 32 ||
        xcb_get_property_value_length(reply.get()) != 16) {
        return std::nullopt;
    }
    const auto* values = static_cast<const uint32_t*>(xcb_get_property_value(reply.get()));
    return std::array<uint32_t, 4>{values[0], values[1], values[2], values[3]};
}

}  // namespace

std::optional<QMargins> requestFrameExtents(QWidget& window, std::chrono::milliseconds timeout) {
    if (QGuiApplication::platformName() != QLatin1String("xcb")) {
        return std::nullopt;
    }
    auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    xcb_connection_t* connection = x11 != nullptr ? x11->connection() : nullptr;
    if (connection == nullptr) {
        return std::nullopt;
    }
    // winId() creates the native window if there is none yet, without showing it.
    const auto windowId = static_cast<xcb_window_t>(window.winId());

    // All four requests go out before the first reply is awaited, so they share one round trip
    // instead of taking four.
    const auto supportedCookie = internAtom(connection, "_NET_SUPPORTED");
    const auto requestCookie = internAtom(connection, "_NET_REQUEST_FRAME_EXTENTS");
    const auto extentsCookie = internAtom(connection, "_NET_FRAME_EXTENTS");
    const auto treeCookie = xcb_query_tree(connection, windowId);
    const xcb_atom_t supported = atomNamed(connection, supportedCookie);
    const xcb_atom_t request = atomNamed(connection, requestCookie);
    const xcb_atom_t extents = atomNamed(connection, extentsCookie);
    const auto tree = own(xcb_query_tree_reply(connection, treeCookie, nullptr));
    // Without support for the request no answer could be expected, and the loop below would use up
    // the whole timeout.
    if (!tree || supported == XCB_ATOM_NONE || request == XCB_ATOM_NONE ||
        extents == XCB_ATOM_NONE ||
        !supportedByWindowManager(connection, tree->root, supported, request)) {
        return std::nullopt;
    }

    // The request goes to the root window, where the window manager listens.
    xcb_client_message_event_t message{};
    message.response_type = XCB_CLIENT_MESSAGE;
    message.format = 32;
    message.window = windowId;
    message.type = request;
    xcb_send_event(connection, 0, tree->root,
                   XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY,
                   reinterpret_cast<const char*>(&message));
    xcb_flush(connection);

    // Polling the property keeps Qt's own event handling out of the wait.
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    // The property is read before the clock is checked, so even a zero timeout gets one read.
    for (;;) {
        if (const auto answer = readFrameExtents(connection, windowId, extents)) {
            return frameExtentsToMargins(*answer, window.devicePixelRatio());
        }
        if (std::chrono::steady_clock::now() >= deadline) {
            return std::nullopt;
        }
        // Blocks the calling thread, so the wait can overrun the timeout by about one pause and
        // one read.
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
}

#else  // Qt built without X11 support

std::optional<QMargins> requestFrameExtents(QWidget& /*window*/,
                                            std::chrono::milliseconds /*timeout*/) {
    // The same result as on other platforms or after a timeout, so callers need only one fallback.
    return std::nullopt;
}

#endif

}  // namespace playfield::qt
