// SPDX-License-Identifier: MIT
#include "support/counting_allocator.h"

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <new>

namespace {

// Replaces the global operator new and delete so that a program's C++ heap use can be counted. The
// forms of new end in countedAllocate, the throwing ones by way of allocateOrThrow, and the forms
// of delete in countedFree. The two counters only go up, so a stretch of code is measured by the
// difference between two allocationCounts() calls.
std::atomic<uint64_t> allocations{0};
std::atomic<uint64_t> deallocations{0};

void* countedAllocate(std::size_t size, std::size_t alignment) {
    // Counted before the memory is asked for, so a failed request counts too. Relaxed order is
    // enough: no increment is lost between threads, and no other data depends on the counter.
    allocations.fetch_add(1, std::memory_order_relaxed);
    // malloc(0) may return null, which allocateOrThrow would take for a failure; new must give a
    // real pointer even for zero bytes.
    if (size == 0) {
        size = 1;
    }
    void* p = nullptr;
    // The plain forms pass 0 and so take malloc. Above its guarantee the size is rounded up: 100
    // bytes at alignment 64 become 163 / 64 * 64 = 128.
    if (alignment <= alignof(std::max_align_t)) {
        p = std::malloc(size);
    } else {
        // aligned_alloc wants a size that is a multiple of the alignment.
        p = std::aligned_alloc(alignment, (size + alignment - 1) / alignment * alignment);
    }
    return p;
}

void countedFree(void* p) {
    // Deleting null is legal and releases nothing, so it is not counted.
    if (p != nullptr) {
        deallocations.fetch_add(1, std::memory_order_relaxed);
    }
    // free takes memory from malloc and aligned_alloc alike, so the deletes can ignore size and
    // alignment.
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

support::AllocationCounts support::allocationCounts() {
    // Two separate loads: while other threads allocate, the pair may not belong to one instant.
    return {allocations.load(std::memory_order_relaxed),
            deallocations.load(std::memory_order_relaxed)};
}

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
// The nothrow forms skip allocateOrThrow, so the caller gets null on failure.
void* operator new(std::size_t size, const std::nothrow_t& /*tag*/) noexcept {
    return countedAllocate(size, 0);
}
void* operator new[](std::size_t size, const std::nothrow_t& /*tag*/) noexcept {
    return countedAllocate(size, 0);
}
void* operator new(std::size_t size, std::align_val_t a, const std::nothrow_t& /*tag*/) noexcept {
    return countedAllocate(size, static_cast<std::size_t>(a));
}
void* operator new[](std::size_t size, std::align_val_t a, const std::nothrow_t& /*tag*/) noexcept {
    return countedAllocate(size, static_cast<std::size_t>(a));
}
void operator delete(void* p) noexcept {
    countedFree(p);
}
void operator delete[](void* p) noexcept {
    countedFree(p);
}
void operator delete(void* p, std::size_t /*size*/) noexcept {
    countedFree(p);
}
void operator delete[](void* p, std::size_t /*size*/) noexcept {
    countedFree(p);
}
void operator delete(void* p, std::align_val_t /*alignment*/) noexcept {
    countedFree(p);
}
void operator delete[](void* p, std::align_val_t /*alignment*/) noexcept {
    countedFree(p);
}
void operator delete(void* p, std::size_t /*size*/, std::align_val_t /*alignment*/) noexcept {
    countedFree(p);
}
void operator delete[](void* p, std::size_t /*size*/, std::align_val_t /*alignment*/) noexcept {
    countedFree(p);
}
// The language calls the nothrow deletes when a constructor throws inside a nothrow new.
void operator delete(void* p, const std::nothrow_t& /*tag*/) noexcept {
    countedFree(p);
}
void operator delete[](void* p, const std::nothrow_t& /*tag*/) noexcept {
    countedFree(p);
}
void operator delete(void* p, std::align_val_t /*alignment*/,
                     const std::nothrow_t& /*tag*/) noexcept {
    countedFree(p);
}
void operator delete[](void* p, std::align_val_t /*alignment*/,
                       const std::nothrow_t& /*tag*/) noexcept {
    countedFree(p);
}
