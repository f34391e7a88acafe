// The counting allocator behind bench::AllocationCount. Without a sanitizer the C allocator's
// entry points are replaced here and forward to glibc's own (__libc_malloc and friends), so
// allocations made inside C libraries are seen too. Under AddressSanitizer, which owns malloc
// itself, its allocation hooks count instead. operator new is left to the C++ runtime, which
// takes its memory from malloc.
#include "tests/support/AllocationCounter.h"

#include <atomic>
#include <cstddef>

namespace {
std::atomic<int64_t> g_allocations{0};
std::atomic<int64_t> g_bytes{0};

inline void Count(size_t size) {
    g_allocations.fetch_add(1, std::memory_order_relaxed);
    g_bytes.fetch_add(static_cast<int64_t>(size), std::memory_order_relaxed);
}
} // namespace

int64_t bench::AllocationCount() {
    return g_allocations.load(std::memory_order_relaxed);
}

int64_t bench::AllocatedBytes() {
    return g_bytes.load(std::memory_order_relaxed);
}

#if defined(__SANITIZE_ADDRESS__)

#include <sanitizer/allocator_interface.h>

namespace {
void OnMalloc(const volatile void*, size_t size) {
    Count(size);
}
void OnFree(const volatile void*) {}
// Installed before main, so every allocation of the benchmark's own run is seen.
const int g_hooks = __sanitizer_install_malloc_and_free_hooks(OnMalloc, OnFree);
} // namespace

#else

extern "C" {
void* __libc_malloc(size_t size);
void* __libc_calloc(size_t count, size_t size);
void* __libc_realloc(void* p, size_t size);
void* __libc_memalign(size_t alignment, size_t size);
void __libc_free(void* p);

void* malloc(size_t size) {
    Count(size);
    return __libc_malloc(size);
}
void* calloc(size_t count, size_t size) {
    Count(count * size);
    return __libc_calloc(count, size);
}
void* realloc(void* p, size_t size) {
    // Growing or moving a block is an allocation; shrinking one in place is not counted apart.
    Count(size);
    return __libc_realloc(p, size);
}
void free(void* p) {
    __libc_free(p);
}
void* memalign(size_t alignment, size_t size) {
    Count(size);
    return __libc_memalign(alignment, size);
}
void* aligned_alloc(size_t alignment, size_t size) {
    Count(size);
    return __libc_memalign(alignment, size);
}
int posix_memalign(void** out, size_t alignment, size_t size) {
    Count(size);
    void* p = __libc_memalign(alignment, size);
    if (p == nullptr) {
        return 12; // ENOMEM
    }
    *out = p;
    return 0;
}
void* valloc(size_t size) {
    Count(size);
    return __libc_memalign(4096, size);
}
void* pvalloc(size_t size) {
    Count(size);
    return __libc_memalign(4096, (size + 4095) & ~static_cast<size_t>(4095));
}
} // extern "C"

#endif
