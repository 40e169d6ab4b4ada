// SPDX-License-Identifier: MIT
#include "playfield/qt/desktop/window_place.h"

#include <algorithm>
#include <cmath>

#include <QWidget>

#include "playfield/qt/desktop/x11.h"
#include "playfield/qt/scale_transform.h"

namespace playfield::qt {

// Works out where a window's top-left corner may go. reachableArea picks the limits, falling back
// on a root window size such as x11RootWindowSize measures, and desktopPlace converts the twips
// and applies them; an empty area passes through as no limit.
QRect reachableArea(const QRect& available, const std::optional<QSize>& rootWindow) {
    if (!available.isEmpty()) {
        return available;
    }
    return rootWindow ? QRect(QPoint(0, 0), *rootWindow) : QRect();
}

QPoint desktopPlace(float left, int32_t top, const QPoint& screenOrigin, const QRect& area) {
    const QPoint asked =
        screenOrigin +
        QPoint(static_cast<int>(std::lround(twipsToPixels(static_cast<double>(left)))),
               static_cast<int>(std::lround(twipsToPixels(top))));
    if (area.isEmpty()) {
        return asked;
    }
    // Only the left and top edges limit the place: (-40, 30) in an area starting at (0, 24)
    // becomes (0, 30).
    return {std::max(asked.x(), area.left()), std::max(asked.y(), area.top())};
}

std::optional<QSize> x11RootWindowSize(QWidget& window) {
#if ZOVI_X11
    xcb_connection_t* connection = x11Connection();
    if (connection == nullptr) {
        return std::nullopt;
    }
    // The window's geometry names its root; the connection's setup holds each root's size.
    const auto windowId = static_cast<xcb_window_t>(window.winId());
    // With no error pointer passed, a failed request shows only as a null reply.
    const auto geometry = ownReply(
        xcb_get_geometry_reply(connection, xcb_get_geometry(connection, windowId), nullptr));
    if (!geometry) {
        return std::nullopt;
    }
    // Points into the setup data, which the connection owns, so it is never freed here.
    const xcb_screen_t* screen = nullptr;
    for (auto it = xcb_setup_roots_iterator(xcb_get_setup(connection)); it.rem > 0;
         xcb_screen_next(&it)) {
        if (it.data->root == geometry->root) {
            screen = it.data;
        }
    }
    if (screen == nullptr) {
        return std::nullopt;
    }
    // The server counts device pixels: a width of 3840 at ratio 2 gives 1920.
    const double ratio = window.devicePixelRatioF();
    return QSize(static_cast<int>(std::lround(screen->width_in_pixels / ratio)),
                 static_cast<int>(std::lround(screen->height_in_pixels / ratio)));
#else
    static_cast<void>(window);
    return std::nullopt;
#endif
}

}  // namespace playfield::qt
