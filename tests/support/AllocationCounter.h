// Counts the process's heap allocations, for benchmarks that report allocations per frame.
// Linking tests/support/AllocationCounter.cpp counts every malloc, calloc, realloc and aligned
// allocation of the process (SDL, its image and font libraries and the C++ runtime all allocate
// through them; operator new takes its memory from malloc too), so a count of 0 means nothing
// was allocated at all, in C or in C++.
#pragma once

#include <cstdint>

namespace bench {

// Heap allocations (malloc and friends, operator new included) since the process started.
int64_t AllocationCount();
// Bytes asked for by those allocations.
int64_t AllocatedBytes();

} // namespace bench
