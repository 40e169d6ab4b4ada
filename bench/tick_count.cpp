// SPDX-License-Identifier: MIT
// Runs a fixed number of ticks on the headless runtime, for counting instructions under
// callgrind (bench/callgrind.sh): `tick_count play|hit-and-wall|lost-and-serve N`.
// Prints what the run held, so a count can be told from a run that went wrong.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string_view>

#include "game/form1.h"
#include "playfield/headless/headless_runtime.h"
#include "support/benchmark_player.h"
#include "tick_cases.h"

namespace {

using playfield::headless::HeadlessRuntime;

// Fixed, so that repeated runs draw the same numbers and their instruction counts can be compared.
constexpr uint32_t kSeed = 20261218;

int usage() {
    std::fputs("usage: tick_count play|hit-and-wall|lost-and-serve TICKS\n", stderr);
    return 2;
}

// Plays whole games one after another until the player has counted the ticks asked for. A run-time
// error also ends the loop, which might otherwise never reach its count; main then reports it.
uint64_t runPlay(HeadlessRuntime& runtime, game::Form1& form, uint64_t ticks) {
    support::BenchmarkPlayer player(runtime, form);
    player.play();
    while (player.counts().ticks < ticks && !runtime.error()) {
        player.steer();
        player.tick();
        if (player.gameOver()) {
            player.play();
        }
    }
    const support::PlayCounts& c = player.counts();
    std::printf(
        "play: %llu ticks, %llu paddle hits, %llu wall bounces, %llu lost balls, %llu games, "
        "%llu key events\n",
        static_cast<unsigned long long>(c.ticks), static_cast<unsigned long long>(c.paddleHits),
        static_cast<unsigned long long>(c.wallBounces),
        static_cast<unsigned long long>(c.lostBalls), static_cast<unsigned long long>(c.games),
        static_cast<unsigned long long>(c.keyEvents));
    return c.ticks;
}

// Repeats one prepared tick. The caller has already run the check, and a fault it found means that
// nothing is measured: the 0 returned differs from any nonzero TICKS, so main ends with status 1.
uint64_t runSetup(HeadlessRuntime& runtime, game::Form1& form, std::string_view name,
                  const bench::TickSetup& setup, std::string_view fault, uint64_t ticks) {
    if (!fault.empty()) {
        // A string_view need not end in a null character, so the length is passed as the
        // precision, which printf takes as an int.
        std::fprintf(stderr, "%.*s: %.*s\n", static_cast<int>(name.size()), name.data(),
                     static_cast<int>(fault.size()), fault.data());
        return 0;
    }
    uint64_t delivered = 0;
    for (uint64_t i = 0; i < ticks; ++i) {
        // Each tick moves the objects, so without this only the first would be the prepared case;
        // after a lost ball, for example, the next tick would start from the serve.
        setup.restore(form);
        delivered += runtime.tick(1);
    }
    // The beeps are the runtime's running total, not this loop's own: the two that checkHitAndWall
    // requires are among them.
    std::printf("%.*s: %llu ticks, %llu beeps\n", static_cast<int>(name.size()), name.data(),
                static_cast<unsigned long long>(delivered),
                static_cast<unsigned long long>(runtime.beeps()));
    return delivered;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        return usage();
    }
    const std::string_view mode = argv[1];
    char* end = nullptr;
    const unsigned long long ticks = std::strtoull(argv[2], &end, 10);
    // The first test catches text without a leading number, such as abc, the second anything left
    // over, as in 12x.
    if (end == argv[2] || *end != '\0') {
        return usage();
    }

    HeadlessRuntime runtime;
    game::Form1 form(runtime);
    runtime.attach(form);
    // Seeded before load, so that any draw made while loading comes from the generator as well.
    runtime.useGenerator(kSeed);
    runtime.load();

    uint64_t delivered = 0;
    if (mode == "play") {
        delivered = runPlay(runtime, form, ticks);
    } else if (mode == "hit-and-wall" || mode == "lost-and-serve") {
        // Play has to be started first: a setup copies the shapes and the state record but not the
        // timer, so restoring it cannot start a game.
        runtime.clickPlay();
        const bool hit = mode == "hit-and-wall";
        const bench::TickSetup setup =
            hit ? bench::hitAndWallSetup(form) : bench::lostAndServeSetup(form);
        const std::string_view fault = hit ? bench::checkHitAndWall(runtime, form, setup)
                                           : bench::checkLostAndServe(runtime, form, setup);
        delivered = runSetup(runtime, form, mode, setup, fault, ticks);
    } else {
        return usage();
    }

    if (runtime.error()) {
        std::fprintf(stderr, "run-time error: %s\n", runtime.error()->c_str());
        return 1;
    }
    // Every Timer1_Timer that ran, the setup's check included: what a per-tick count of
    // the handler's instructions divides by.
    std::printf("timer events: %llu\n", static_cast<unsigned long long>(runtime.ticks()));
    // The check's own tick is not part of delivered, so this compares just the ticks asked for.
    return delivered == ticks ? 0 : 1;
}
