// SPDX-License-Identifier: MIT
// The frame a window manager will draw around a window that is not shown yet. On X11 the
// frame is known only once the window is mapped, but a window manager that supports it
// tells it in advance on request, so the window can be placed by its outer corner.
#pragma once

#include <array>
#include <chrono>
#include <cstdint>
#include <optional>

#include <QMargins>

class QWidget;

namespace playfield::qt {

// The longest start-up waits for the window manager's answer.
inline constexpr std::chrono::milliseconds kFrameExtentsTimeout{200};

// Asks the window manager for the frame it will put around the top-level `window`, whose
// native window must exist and not be mapped yet, and waits up to `timeout` for the
// answer, handling no other event meanwhile. Returns the frame in logical pixels, or
// nothing when the platform is not X11, no window manager runs, the one that runs does not
// answer such requests, or no answer came in time.
std::optional<QMargins> requestFrameExtents(QWidget& window, std::chrono::milliseconds timeout);

// The frame as logical-pixel margins from the window manager's four device-pixel widths,
// in its order: left, right, top, bottom.
QMargins frameExtentsToMargins(const std::array<uint32_t, 4>& extents, double devicePixelRatio);

}  // namespace playfield::qt
