// The background thread of the desktop stand-ins: runs delayed work in due order, so their
// callbacks arrive from another thread after a while, as a real platform library's do.
#pragma once

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

namespace engine {

class DesktopWorker {
public:
    DesktopWorker();
    // Stops the thread; work not yet due is dropped.
    ~DesktopWorker();
    DesktopWorker(const DesktopWorker&) = delete;
    DesktopWorker& operator=(const DesktopWorker&) = delete;

    // Safe from any thread, including from work running on the worker. Work with the same due
    // time runs in posting order.
    void Post(double delaySeconds, std::function<void()> work);

    // Waits until nothing is queued or running (work posted by work counts too). False on timeout.
    bool WaitIdle(double timeoutSeconds);

private:
    struct Item {
        std::chrono::steady_clock::time_point due;
        uint64_t sequence;
        std::function<void()> work;
    };

    void Run();

    std::mutex mutex_;
    std::condition_variable wake_;
    std::condition_variable idle_;
    std::vector<Item> items_; // a heap ordered by (due, sequence)
    uint64_t nextSequence_ = 0;
    bool running_ = false;
    bool stopping_ = false;
    std::thread thread_;
};

} // namespace engine
