// The main-thread queue: two buffers swapped under the lock, so a drain never holds it while
// working and, once both buffers have grown, posting and draining allocate only what the work
// captures.
#include "engine/base/MainThreadQueue.h"

namespace engine {
namespace {

std::mutex g_mutex;
std::vector<std::function<void()>> g_pending;
std::vector<std::function<void()>> g_running;

} // namespace

void MainThreadQueue::Post(std::function<void()> work) {
    std::lock_guard lock(g_mutex);
    g_pending.push_back(std::move(work));
}

void MainThreadQueue::Drain() {
    {
        std::lock_guard lock(g_mutex);
        if (g_pending.empty()) {
            return;
        }
        g_running.swap(g_pending);
    }
    for (auto& work : g_running) {
        work();
    }
    g_running.clear();
}

size_t MainThreadQueue::Pending() {
    std::lock_guard lock(g_mutex);
    return g_pending.size();
}

void MainThreadQueue::Clear() {
    std::lock_guard lock(g_mutex);
    g_pending.clear();
}

} // namespace engine
