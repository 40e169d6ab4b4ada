// SPDX-License-Identifier: MIT
// The frame a window manager will draw around a window that is not shown yet. On X11 the
// frame is known only once the window is mapped, but a window manager that supports it
// tells it in advance on request, so the window can be placed by its outer corner.
#pragma once

#include <chrono>
#include <memory>
#include <optional>

#include <QMargins>

class QWidget;

namespace playfield::qt {

// The longest start-up waits for the window manager's answer, counted from the request. Only a
// window manager that lists the request is waited for, and one answers within milliseconds,
// busy or not; the bound is for one that is stuck, which then holds the first frame back by a
// fifth of a second at most, and the window is placed by the frame Qt knows of, if any.
inline constexpr std::chrono::milliseconds kFrameExtentsTimeout{200};

// The request is sent as soon as the window exists and its answer read when it is needed:
// the window manager answers while start-up goes on, so that reading seldom waits.
class FrameExtentsRequest {
public:
    // Asks the window manager for the frame it will put around the top-level `window`,
    // whose native window must exist and not be mapped yet, and returns without waiting for
    // the answer. Asks nothing where the platform is not X11.
    explicit FrameExtentsRequest(QWidget& window);
    ~FrameExtentsRequest();
    FrameExtentsRequest(const FrameExtentsRequest&) = delete;
    FrameExtentsRequest& operator=(const FrameExtentsRequest&) = delete;

    // The frame in logical pixels. The first call waits for the answer until `timeout` after
    // the request, handling no other event meanwhile; later calls give the same. Empty where
    // nothing was asked, no window manager runs, the one that runs does not answer such
    // requests, or no answer came in time.
    std::optional<QMargins> answer(std::chrono::milliseconds timeout) const;

private:
    struct Pending;  // on X11: what is still to be read from the server
    QWidget& window_;
    std::unique_ptr<Pending> pending_;
    mutable std::optional<std::optional<QMargins>> answer_;  // once read
};

}  // namespace playfield::qt
