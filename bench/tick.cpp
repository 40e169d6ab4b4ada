// SPDX-License-Identifier: MIT
// The cost of one tick on the headless runtime: in play driven by the automatic player,
// and for ticks set up by hand (a paddle hit with a wall bounce, a lost ball and serve),
// next to the cost of putting the setup back alone.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <string>
#include <string_view>

#include "game/form1.h"
#include "playfield/headless/headless_runtime.h"
#include "support/benchmark_player.h"
#include "tick_cases.h"

namespace {

using playfield::headless::HeadlessRuntime;

constexpr uint32_t kSeed = 20261218;

// A loaded game with Play clicked, its draws coming from the seeded generator.
struct Game {
    HeadlessRuntime runtime;
    game::Form1 form{runtime};
    support::BenchmarkPlayer player{runtime, form};

    Game() {
        runtime.attach(form);
        runtime.useGenerator(kSeed);
        runtime.load();
        player.play();
    }
};

bool failed(benchmark::State& state, const HeadlessRuntime& runtime) {
    if (runtime.error()) {
        state.SkipWithError(("run-time error: " + *runtime.error()).c_str());
        return true;
    }
    return false;
}

// Per thousand ticks, so the output shows that the play was varied.
void reportPlay(benchmark::State& state, const support::PlayCounts& c) {
    const double perThousand = 1000.0 / static_cast<double>(c.ticks);
    state.counters["hits/1k"] = static_cast<double>(c.paddleHits) * perThousand;
    state.counters["walls/1k"] = static_cast<double>(c.wallBounces) * perThousand;
    state.counters["lost/1k"] = static_cast<double>(c.lostBalls) * perThousand;
    state.counters["keys/1k"] = static_cast<double>(c.keyEvents) * perThousand;
    state.counters["games"] = static_cast<double>(c.games);
}

// One iteration is one tick with the player's key events before it. Play is clicked
// again after each game over, outside the timed region.
void BM_TickInPlay(benchmark::State& state) {
    Game g;
    for ([[maybe_unused]] auto _ : state) {
        g.player.steer();
        g.player.tick();
        if (g.player.gameOver()) {
            state.PauseTiming();
            if (failed(state, g.runtime)) {
                break;
            }
            g.player.play();
            state.ResumeTiming();
        }
    }
    if (!failed(state, g.runtime)) {
        reportPlay(state, g.player.counts());
    }
}
BENCHMARK(BM_TickInPlay);

using SetupFn = bench::TickSetup (*)(const game::Form1&);
using CheckFn = std::string_view (*)(HeadlessRuntime&, game::Form1&, const bench::TickSetup&);

// The setup is put back before every tick; BM_RestoreOnly measures that part by itself,
// so the tick's own cost is the difference of the two.
void tickFromSetup(benchmark::State& state, SetupFn setupFn, CheckFn check) {
    Game g;
    const bench::TickSetup setup = setupFn(g.form);
    if (const std::string_view fault = check(g.runtime, g.form, setup); !fault.empty()) {
        state.SkipWithError(std::string(fault).c_str());
        return;
    }
    for ([[maybe_unused]] auto _ : state) {
        setup.restore(g.form);
        benchmark::ClobberMemory();
        g.runtime.tick(1);
        benchmark::ClobberMemory();
    }
    failed(state, g.runtime);
}

void BM_TickHitAndWall(benchmark::State& state) {
    tickFromSetup(state, bench::hitAndWallSetup, bench::checkHitAndWall);
}
BENCHMARK(BM_TickHitAndWall);

void BM_TickLostAndServe(benchmark::State& state) {
    tickFromSetup(state, bench::lostAndServeSetup, bench::checkLostAndServe);
}
BENCHMARK(BM_TickLostAndServe);

void BM_RestoreOnly(benchmark::State& state) {
    Game g;
    const bench::TickSetup setup = bench::hitAndWallSetup(g.form);
    for ([[maybe_unused]] auto _ : state) {
        setup.restore(g.form);
        benchmark::ClobberMemory();
        benchmark::DoNotOptimize(g.form.shpBall.Top);
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_RestoreOnly);

}  // namespace

BENCHMARK_MAIN();
