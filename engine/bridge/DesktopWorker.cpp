// The stand-ins' worker thread.
#include "engine/bridge/DesktopWorker.h"

#include <algorithm>

namespace engine {
namespace {

// std::push_heap keeps the largest on top: "later" compares greater, so the earliest is on top.
struct Later {
    template <class T>
    bool operator()(const T& a, const T& b) const {
        // With equal due times the lower sequence wins: of items numbered 4 and 5, item 4 ends up
        // on top and runs first.
        return a.due != b.due ? a.due > b.due : a.sequence > b.sequence;
    }
};

} // namespace

// thread_ is the last member declared, so the mutex, conditions and flags that Run uses exist
// before the thread starts.
DesktopWorker::DesktopWorker() : thread_([this] { Run(); }) {}

// Lets the item now running finish, then joins. It must not run on the worker itself, since a
// thread cannot join itself.
DesktopWorker::~DesktopWorker() {
    {
        std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    wake_.notify_all();
    thread_.join();
}

void DesktopWorker::Post(double delaySeconds, std::function<void()> work) {
    // A negative or NaN delay fails the comparison and counts as zero.
    const auto delay = std::chrono::duration_cast<std::chrono::steady_clock::duration>(
        std::chrono::duration<double>(delaySeconds > 0.0 ? delaySeconds : 0.0));
    {
        std::lock_guard lock(mutex_);
        items_.push_back(
            Item{std::chrono::steady_clock::now() + delay, nextSequence_++, std::move(work)});
        std::push_heap(items_.begin(), items_.end(), Later{});
    }
    wake_.notify_all();
}

// A call from work on the worker cannot succeed, as running_ stays true until that work returns.
bool DesktopWorker::WaitIdle(double timeoutSeconds) {
    std::unique_lock lock(mutex_);
    return idle_.wait_for(lock, std::chrono::duration<double>(timeoutSeconds),
                          [this] { return items_.empty() && !running_; });
}

void DesktopWorker::Run() {
    std::unique_lock lock(mutex_);
    while (!stopping_) {
        if (items_.empty()) {
            idle_.notify_all();
            wake_.wait(lock, [this] { return stopping_ || !items_.empty(); });
            continue;
        }
        // Copied out because the wait below releases the lock, and a Post may then rearrange or
        // reallocate items_.
        const auto due = items_.front().due;
        if (std::chrono::steady_clock::now() < due) {
            // An earlier item may arrive during the wait, so the loop looks at the top again
            // instead of assuming this one is due.
            wake_.wait_until(lock, due);
            continue;
        }
        std::pop_heap(items_.begin(), items_.end(), Later{});
        std::function<void()> work = std::move(items_.back().work);
        items_.pop_back();
        // Set before unlocking, so WaitIdle never takes an emptied queue for idle while work still
        // runs. The unlock lets that work call Post.
        running_ = true;
        lock.unlock();
        work();
        work = nullptr; // release what the work captured before reporting idle
        lock.lock();
        running_ = false;
    }
    idle_.notify_all();
}

} // namespace engine
