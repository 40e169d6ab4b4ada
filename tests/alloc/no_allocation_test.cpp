// SPDX-License-Identifier: MIT
// The tick allocates nothing: every global operator new and delete of this test binary is
// replaced by one that counts, and ten thousand ticks of play must leave the counts at 0.
#include <gtest/gtest.h>

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <new>
#include <string>

#include "bench/auto_player.h"
#include "game/form1.h"
#include "playfield/headless/headless_runtime.h"

namespace {

std::atomic<uint64_t> allocations{0};
std::atomic<uint64_t> deallocations{0};

void* countedAllocate(std::size_t size, std::size_t alignment) {
    allocations.fetch_add(1, std::memory_order_relaxed);
    if (size == 0) {
        size = 1;
    }
    void* p = nullptr;
    if (alignment <= alignof(std::max_align_t)) {
        p = std::malloc(size);
    } else {
        // aligned_alloc wants a size that is a multiple of the alignment.
        p = std::aligned_alloc(alignment, (size + alignment - 1) / alignment * alignment);
    }
    return p;
}

void countedFree(void* p) {
    if (p != nullptr) {
        deallocations.fetch_add(1, std::memory_order_relaxed);
    }
    std::free(p);
}

void* allocateOrThrow(std::size_t size, std::size_t alignment) {
    void* p = countedAllocate(size, alignment);
    if (p == nullptr) {
        throw std::bad_alloc();
    }
    return p;
}

}  // namespace

// ---- The replacements: every form a program may call.
void* operator new(std::size_t size) {
    return allocateOrThrow(size, 0);
}
void* operator new[](std::size_t size) {
    return allocateOrThrow(size, 0);
}
void* operator new(std::size_t size, std::align_val_t a) {
    return allocateOrThrow(size, static_cast<std::size_t>(a));
}
void* operator new[](std::size_t size, std::align_val_t a) {
    return allocateOrThrow(size, static_cast<std::size_t>(a));
}
void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
    return countedAllocate(size, 0);
}
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept {
    return countedAllocate(size, 0);
}
void* operator new(std::size_t size, std::align_val_t a, const std::nothrow_t&) noexcept {
    return countedAllocate(size, static_cast<std::size_t>(a));
}
void* operator new[](std::size_t size, std::align_val_t a, const std::nothrow_t&) noexcept {
    return countedAllocate(size, static_cast<std::size_t>(a));
}
void operator delete(void* p) noexcept {
    countedFree(p);
}
void operator delete[](void* p) noexcept {
    countedFree(p);
}
void operator delete(void* p, std::size_t) noexcept {
    countedFree(p);
}
void operator delete[](void* p, std::size_t) noexcept {
    countedFree(p);
}
void operator delete(void* p, std::align_val_t) noexcept {
    countedFree(p);
}
void operator delete[](void* p, std::align_val_t) noexcept {
    countedFree(p);
}
void operator delete(void* p, std::size_t, std::align_val_t) noexcept {
    countedFree(p);
}
void operator delete[](void* p, std::size_t, std::align_val_t) noexcept {
    countedFree(p);
}
void operator delete(void* p, const std::nothrow_t&) noexcept {
    countedFree(p);
}
void operator delete[](void* p, const std::nothrow_t&) noexcept {
    countedFree(p);
}
void operator delete(void* p, std::align_val_t, const std::nothrow_t&) noexcept {
    countedFree(p);
}
void operator delete[](void* p, std::align_val_t, const std::nothrow_t&) noexcept {
    countedFree(p);
}

namespace {

using playfield::headless::HeadlessRuntime;

struct Counts {
    uint64_t allocations;
    uint64_t deallocations;
};

Counts now() {
    return {allocations.load(std::memory_order_relaxed),
            deallocations.load(std::memory_order_relaxed)};
}

// The counter itself works: a caption too long for the string's inner buffer, written the
// way the tick writes Label1's, is one allocation, and giving it back is one deallocation.
TEST(NoAllocation, CounterSeesAnAllocationAndItsRelease) {
    HeadlessRuntime runtime;
    game::Form1 form(runtime);
    const Counts before = now();
    form.Label1.Caption = std::string("Ball ") + std::string(40, '9');
    const Counts afterWrite = now();
    form.Label1.Caption = std::string();
    form.Label1.Caption.shrink_to_fit();
    const Counts afterRelease = now();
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
    bench::AutoPlayer player(runtime, form);

    const Counts before = now();
    player.play();
    while (player.counts().ticks < kTicks && !runtime.error()) {
        player.steer();
        player.tick();
        if (player.gameOver()) {
            player.play();
        }
    }
    const Counts after = now();

    ASSERT_FALSE(runtime.error()) << *runtime.error();
    EXPECT_EQ(after.allocations - before.allocations, 0u);
    EXPECT_EQ(after.deallocations - before.deallocations, 0u);

    // The play held what the claim is about; a player stuck in one rally would prove less.
    const bench::PlayCounts& c = player.counts();
    EXPECT_EQ(c.ticks, kTicks);
    EXPECT_GT(c.paddleHits, 0u);
    EXPECT_GT(c.wallBounces, 0u);
    EXPECT_GT(c.lostBalls, 3u);
    EXPECT_GT(c.games, 1u);
    EXPECT_GT(c.keyEvents, 0u);
}

}  // namespace
