// SPDX-License-Identifier: MIT
// Counts the tones in a recording as it comes: reads signed 16-bit mono samples at RATE Hz
// on stdin (parec --raw --format=s16le --channels=1), writes "ready" at the first samples
// and then "tone" for each tone that starts after a silence, each line at once, until the
// input ends. A tone cut off by the next one counts once. Usage: tone_onsets RATE
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <vector>

namespace {

constexpr double kBlockSeconds = 0.005;
// Louder than this in a block is sound: the game's tone peaks at 0.3 of full scale, and
// fades in over 8 ms, so its first or second block is already above it.
constexpr int kLoud = 32767 / 20;
// A tone starts after at least this much silence: the game's tone lasts 50 ms.
constexpr int kQuietBlocksBeforeATone = 4;

}  // namespace

int main(int argc, char** argv) {
    const long rate = argc == 2 ? std::strtol(argv[1], nullptr, 10) : 0;
    if (rate < 1000) {
        std::fputs("usage: tone_onsets RATE (samples a second, at least 1000)\n", stderr);
        return 2;
    }
    std::vector<int16_t> block(static_cast<std::size_t>(static_cast<double>(rate) * kBlockSeconds));
    bool started = false;
    int quietBlocks = kQuietBlocksBeforeATone;
    while (std::fread(block.data(), sizeof block[0], block.size(), stdin) == block.size()) {
        if (!started) {
            started = true;
            std::puts("ready");
            std::fflush(stdout);
        }
        int peak = 0;
        for (const int16_t sample : block) {
            peak = std::max(peak, std::abs(static_cast<int>(sample)));
        }
        if (peak <= kLoud) {
            ++quietBlocks;
            continue;
        }
        if (quietBlocks >= kQuietBlocksBeforeATone) {
            std::puts("tone");
            std::fflush(stdout);
        }
        quietBlocks = 0;
    }
    return 0;
}
