// Hands work from any thread to the main thread, which runs it once per frame.
#pragma once

#include <functional>
#include <mutex>
#include <vector>

namespace engine {

class MainThreadQueue {
public:
    // Safe from any thread. The work runs on the main thread at the next Drain.
    static void Post(std::function<void()> work);
    // Main thread, once per frame: runs everything posted before the call, in posting order.
    // Work posted while draining waits for the next frame.
    static void Drain();
    // Number of items waiting (tests).
    static size_t Pending();
    // Drops everything waiting (tests and shutdown).
    static void Clear();
};

} // namespace engine
