// SPDX-License-Identifier: MIT
// The window benchmark's reference for a game with sound: one playback stream on the sound
// server, of the beep's format and buffer (playfield/qt/sound/stream_format.h), connected
// corked and left so for good, on libpulse's own thread. What any program that keeps an
// audio output ready pays the server while it stays silent.
#pragma once

#include <memory>

namespace bench {

class CorkedStream {
public:
    // Starts connecting to the default server; nothing waits for it.
    CorkedStream();
    ~CorkedStream();
    CorkedStream(const CorkedStream&) = delete;
    CorkedStream& operator=(const CorkedStream&) = delete;

    struct Connection;

private:
    std::unique_ptr<Connection> connection_;
};

}  // namespace bench
