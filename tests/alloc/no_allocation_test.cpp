// SPDX-License-Identifier: MIT
// The tick allocates nothing: every global operator new and delete of this test binary is
// replaced by one that counts (support/counting_allocator), and ten thousand ticks of play
// must leave the counts at 0.
#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <string>

#include "game/form1.h"
#include "playfield/cues/cue_model.h"
#include "playfield/cues/cue_synth.h"
#include "playfield/headless/headless_runtime.h"
#include "support/benchmark_player.h"
#include "support/counting_allocator.h"

namespace {

using playfield::headless::HeadlessRuntime;

using support::AllocationCounts;

// The counter itself works: a caption too long for the string's inner buffer, written the
// way the tick writes Label1's, is one allocation, and giving it back is one deallocation.
TEST(NoAllocation, CounterSeesAnAllocationAndItsRelease) {
    HeadlessRuntime runtime;
    game::Form1 form(runtime);
    const AllocationCounts before = support::allocationCounts();
    form.Label1.Caption = std::string("Ball ") + std::string(40, '9');
    const AllocationCounts afterWrite = support::allocationCounts();
    form.Label1.Caption = std::string();
    form.Label1.Caption.shrink_to_fit();
    const AllocationCounts afterRelease = support::allocationCounts();
    EXPECT_GE(afterWrite.allocations - before.allocations, 1u);
    EXPECT_GE(afterRelease.deallocations - afterWrite.deallocations, 1u);
    EXPECT_EQ(afterRelease.allocations - before.allocations,
              afterRelease.deallocations - before.deallocations);
}

// Ten thousand ticks of play with the automatic player: keys between ticks, paddle hits,
// wall bounces, lost balls and serves, and Play clicked again after each game over. The
// draws come from the runtime's generator, since filling its queue would allocate.
TEST(NoAllocation, TenThousandTicksOfPlayAllocateNothing) {
    constexpr uint64_t kTicks = 10000;
    HeadlessRuntime runtime;
    game::Form1 form(runtime);
    runtime.attach(form);
    runtime.useGenerator(20261218);
    ASSERT_TRUE(runtime.load());
    support::BenchmarkPlayer player(runtime, form);

    const AllocationCounts before = support::allocationCounts();
    player.play();
    while (player.counts().ticks < kTicks && !runtime.error()) {
        player.steer();
        player.tick();
        if (player.gameOver()) {
            player.play();
        }
    }
    const AllocationCounts after = support::allocationCounts();

    ASSERT_FALSE(runtime.error()) << *runtime.error();
    EXPECT_EQ(after.allocations - before.allocations, 0u);
    EXPECT_EQ(after.deallocations - before.deallocations, 0u);

    // The play held what the claim is about; a player stuck in one rally would prove less.
    const support::PlayCounts& c = player.counts();
    EXPECT_EQ(c.ticks, kTicks);
    EXPECT_GT(c.paddleHits, 0u);
    EXPECT_GT(c.wallBounces, 0u);
    EXPECT_GT(c.lostBalls, 3u);
    EXPECT_GT(c.games, 1u);
    EXPECT_GT(c.keyEvents, 0u);
}

// The audio cues as the desktop runs them in play: the model after every tick, its cues into
// the mixer, and the mixer's samples for the tick, as the sound server's thread asks for them.
// That thread must never wait on the allocator.
TEST(NoAllocation, TheAudioCuesAllocateNothing) {
    constexpr uint64_t kTicks = 10000;
    constexpr int kRate = 48000;
    HeadlessRuntime runtime;
    game::Form1 form(runtime);
    runtime.attach(form);
    runtime.useGenerator(20261218);
    ASSERT_TRUE(runtime.load());
    support::BenchmarkPlayer player(runtime, form);
    playfield::cues::CueModel model;
    playfield::cues::CueMixer mixer(kRate);
    std::array<int16_t, 2 * kRate / 64> samples{};  // one tick's frames, left and right

    const AllocationCounts before = support::allocationCounts();
    uint64_t cues = 0;
    player.play();
    while (player.counts().ticks < kTicks && !runtime.error()) {
        player.steer();
        player.tick();
        const playfield::cues::Cues heard = model.update(form);
        for (std::size_t i = 0; i < heard.count; ++i) {
            mixer.play(heard.events[i]);
        }
        cues += heard.count;
        mixer.setGuide(heard.guide);
        mixer.render(samples.data(), samples.size() / 2);
        if (player.gameOver()) {
            player.play();
        }
    }
    const AllocationCounts after = support::allocationCounts();

    ASSERT_FALSE(runtime.error()) << *runtime.error();
    EXPECT_EQ(after.allocations - before.allocations, 0u);
    EXPECT_EQ(after.deallocations - before.deallocations, 0u);
    EXPECT_GT(cues, player.counts().paddleHits) << "the play made its cues";
}

}  // namespace
