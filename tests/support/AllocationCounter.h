// Counts the process's heap allocations, for benchmarks that report allocations per frame.
// Linking tests/support/AllocationCounter.cpp replaces the global operator new and delete.
#pragma once

#include <cstdint>

namespace bench {

// Calls of operator new (single and array) since the process started.
int64_t AllocationCount();

} // namespace bench
