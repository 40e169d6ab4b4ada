// SPDX-License-Identifier: MIT
// Counts every allocation of the binary it is linked into: linking this library replaces
// all the global forms of operator new and delete with ones that count and then call malloc
// and free. For the tests that claim something allocates nothing; never for a fuzzer or a
// sanitizer's own checks of new and delete.
#pragma once

#include <cstdint>

namespace support {

struct AllocationCounts {
    uint64_t allocations = 0;
    uint64_t deallocations = 0;
};

// What the counting operators have seen since the program started.
AllocationCounts allocationCounts();

}  // namespace support
