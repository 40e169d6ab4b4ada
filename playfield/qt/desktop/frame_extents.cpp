// SPDX-License-Identifier: MIT
// The window manager's frame asked for before the window is mapped, with
// _NET_REQUEST_FRAME_EXTENTS and read back from _NET_FRAME_EXTENTS, on X11 only.
#include "playfield/qt/desktop/frame_extents.h"

#include <array>
#include <cmath>
#include <cstdint>
#include <string_view>
#include <thread>

#include <QWidget>

#include "playfield/qt/desktop/x11.h"

namespace playfield::qt {

#if ZOVI_X11

namespace {

// The frame as logical-pixel margins from the window manager's four device-pixel widths,
// in its order: left, right, top, bottom.
QMargins frameExtentsToMargins(const std::array<uint32_t, 4>& extents, double devicePixelRatio) {
    const auto logical = [devicePixelRatio](uint32_t devicePixels) {
        return static_cast<int>(std::lround(static_cast<double>(devicePixels) / devicePixelRatio));
    };
    return {logical(extents[0]), logical(extents[2]), logical(extents[1]), logical(extents[3])};
}

constexpr uint32_t kAtomsPerRead = 1024;

xcb_intern_atom_cookie_t internAtom(xcb_connection_t* connection, std::string_view name) {
    return xcb_intern_atom(connection, 0, static_cast<uint16_t>(name.size()), name.data());
}

xcb_atom_t atomNamed(xcb_connection_t* connection, xcb_intern_atom_cookie_t cookie) {
    const auto reply = ownReply(xcb_intern_atom_reply(connection, cookie, nullptr));
    return reply ? reply->atom : xcb_atom_t{XCB_ATOM_NONE};
}

xcb_get_property_cookie_t readSupported(xcb_connection_t* connection, xcb_window_t root,
                                        xcb_atom_t supported, uint32_t offset) {
    return xcb_get_property(connection, 0, root, supported, XCB_ATOM_ATOM, offset, kAtomsPerRead);
}

// Whether the running window manager lists `atom` among what it supports, from the first
// part of the list, already asked for; the list may be longer than one reply carries.
bool supportedByWindowManager(xcb_connection_t* connection, xcb_window_t root, xcb_atom_t supported,
                              xcb_get_property_cookie_t first, xcb_atom_t atom) {
    xcb_get_property_cookie_t cookie = first;
    uint32_t offset = 0;
    for (;;) {
        const auto reply = ownReply(xcb_get_property_reply(connection, cookie, nullptr));
        if (!reply || reply->type != XCB_ATOM_ATOM || reply->format != 32) {
            return false;
        }
        const auto* atoms = static_cast<const xcb_atom_t*>(xcb_get_property_value(reply.get()));
        const int count = xcb_get_property_value_length(reply.get()) / 4;
        for (int i = 0; i < count; ++i) {
            if (atoms[i] == atom) {
                return true;
            }
        }
        if (reply->bytes_after == 0 || count == 0) {
            return false;
        }
        offset += static_cast<uint32_t>(count);
        cookie = readSupported(connection, root, supported, offset);
    }
}

std::optional<std::array<uint32_t, 4>> readFrameExtents(xcb_connection_t* connection,
                                                        xcb_window_t window, xcb_atom_t extents) {
    const auto reply = ownReply(xcb_get_property_reply(
        connection, xcb_get_property(connection, 0, window, extents, XCB_ATOM_CARDINAL, 0, 4),
        nullptr));
    if (!reply || reply->type != XCB_ATOM_CARDINAL || reply->format != 32 ||
        xcb_get_property_value_length(reply.get()) != 16) {
        return std::nullopt;
    }
    const auto* values = static_cast<const uint32_t*>(xcb_get_property_value(reply.get()));
    return std::array<uint32_t, 4>{values[0], values[1], values[2], values[3]};
}

}  // namespace

struct FrameExtentsRequest::Pending {
    xcb_connection_t* connection;
    xcb_window_t window;
    xcb_window_t root;
    xcb_atom_t supported;
    xcb_atom_t request;
    xcb_atom_t extents;
    // The window manager's list of what it supports, asked for with the request and read
    // with the answer: a window manager that does not list the request will not answer it.
    xcb_get_property_cookie_t supportedList;
    bool supportedListRead = false;
    std::chrono::steady_clock::time_point sentAt;
};

// One round trip, for the atoms and the root window; the request then goes out at once.
// Without a window manager nothing listens to it, and it is dropped.
FrameExtentsRequest::FrameExtentsRequest(QWidget& window) : window_(window) {
    xcb_connection_t* connection = x11Connection();
    if (connection == nullptr) {
        return;
    }
    const auto windowId = static_cast<xcb_window_t>(window.winId());

    const auto supportedCookie = internAtom(connection, "_NET_SUPPORTED");
    const auto requestCookie = internAtom(connection, "_NET_REQUEST_FRAME_EXTENTS");
    const auto extentsCookie = internAtom(connection, "_NET_FRAME_EXTENTS");
    const auto treeCookie = xcb_query_tree(connection, windowId);
    const xcb_atom_t supported = atomNamed(connection, supportedCookie);
    const xcb_atom_t request = atomNamed(connection, requestCookie);
    const xcb_atom_t extents = atomNamed(connection, extentsCookie);
    const auto tree = ownReply(xcb_query_tree_reply(connection, treeCookie, nullptr));
    if (!tree || supported == XCB_ATOM_NONE || request == XCB_ATOM_NONE ||
        extents == XCB_ATOM_NONE) {
        return;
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
    pending_ = std::make_unique<Pending>(
        Pending{connection, windowId, tree->root, supported, request, extents,
                readSupported(connection, tree->root, supported, 0), false,
                std::chrono::steady_clock::now()});
    xcb_flush(connection);
}

FrameExtentsRequest::~FrameExtentsRequest() {
    if (pending_ && !pending_->supportedListRead) {
        xcb_discard_reply(pending_->connection, pending_->supportedList.sequence);
    }
}

std::optional<QMargins> FrameExtentsRequest::answer(std::chrono::milliseconds timeout) const {
    if (answer_) {
        return *answer_;
    }
    answer_.emplace();
    if (!pending_) {
        return *answer_;
    }
    Pending& p = *pending_;
    p.supportedListRead = true;
    if (!supportedByWindowManager(p.connection, p.root, p.supported, p.supportedList, p.request)) {
        return *answer_;
    }
    // Polling the property keeps Qt's own event handling out of the wait.
    const auto deadline = p.sentAt + timeout;
    for (;;) {
        if (const auto extents = readFrameExtents(p.connection, p.window, p.extents)) {
            answer_->emplace(frameExtentsToMargins(*extents, window_.devicePixelRatio()));
            return *answer_;
        }
        if (std::chrono::steady_clock::now() >= deadline) {
            return *answer_;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
}

#else  // no X11 support in Qt or in this build

struct FrameExtentsRequest::Pending {};

FrameExtentsRequest::FrameExtentsRequest(QWidget& window) : window_(window) {}

FrameExtentsRequest::~FrameExtentsRequest() = default;

std::optional<QMargins> FrameExtentsRequest::answer(std::chrono::milliseconds /*timeout*/) const {
    return std::nullopt;
}

#endif

}  // namespace playfield::qt
