// SPDX-License-Identifier: MIT
// The beep's stream on the sound server: its samples and the buffer it asks for. The beep
// module opens its stream with them; the window benchmark's reference opens one like it and
// keeps it corked, so that the two ask the same of the server.
#pragma once

#include <cstdint>

namespace playfield::qt {

// Samples a second asked for; the streams take the sink's rate instead (PA_STREAM_FIX_RATE),
// which the server tells once a stream is ready, so that it resamples nothing.
inline constexpr int kStreamRate = 48000;
inline constexpr int kStreamChannels = 1;
// The server's buffer for the stream (its target length): the server mixes about half of it
// ahead into the sink, so it sets how often the sink wakes while the stream is connected.
inline constexpr uint64_t kStreamBufferMicroseconds = 30000;

// The audio cues' stream (cue_stream.cpp): left and right, at the same rate, fed all the while
// a game runs; a cue joins the mix at the next write, so the buffer is shorter.
inline constexpr int kCueStreamChannels = 2;
inline constexpr uint64_t kCueStreamBufferMicroseconds = 20000;

}  // namespace playfield::qt
