// SPDX-License-Identifier: MIT
#include "playfield/qt/desktop/window_gone.h"

#include <QCoreApplication>
#include <QWidget>

#include "playfield/qt/desktop/x11.h"

namespace playfield::qt {

WindowGoneWatch::WindowGoneWatch(QWidget& window)
    : QObject(&window), windowId_(static_cast<quintptr>(window.winId())) {
    QCoreApplication::instance()->installNativeEventFilter(this);
}

WindowGoneWatch::~WindowGoneWatch() {
    QCoreApplication::instance()->removeNativeEventFilter(this);
}

// The window was made with the structure events selected, so its destruction comes as a
// DestroyNotify event for it. Every event goes on to Qt as before.
bool WindowGoneWatch::nativeEventFilter(const QByteArray& eventType, void* message,
                                        qintptr* /*result*/) {
#if ZOVI_X11
    if (gone_ || eventType != "xcb_generic_event_t") {
        return false;
    }
    const auto* event = static_cast<const xcb_generic_event_t*>(message);
    constexpr uint8_t kSentByAClient = 0x80;
    if ((event->response_type & ~kSentByAClient) != XCB_DESTROY_NOTIFY) {
        return false;
    }
    const auto* destroyed = static_cast<const xcb_destroy_notify_event_t*>(message);
    if (destroyed->window == windowId_) {
        gone_ = true;
        emit windowGone();
    }
#else
    static_cast<void>(eventType);
    static_cast<void>(message);
#endif
    return false;
}

}  // namespace playfield::qt
