// Work done on a worker thread whose result reaches the main thread through the main-thread
// queue: IsDone() turns true only at a MainThreadQueue::Drain, that is between frames, so a
// routine that polls it each frame sees a stable state within a frame. The progress fraction may
// be read at any time. Destroying the handle asks the work to stop and waits for the thread.
#pragma once

#include "engine/base/MainThreadQueue.h"

#include <atomic>
#include <functional>
#include <memory>
#include <thread>

namespace engine {

class OperationContext {
public:
    // Fraction 0..1 of the work done; readable from the main thread at any time.
    void SetProgress(float fraction) { progress_.store(fraction); }
    // The work should return soon when this turns true.
    bool Cancelled() const { return cancel_.load(); }

private:
    template <class T>
    friend class AsyncOperation;
    std::atomic<float> progress_{0.0f};
    std::atomic<bool> cancel_{false};
};

template <class T>
class AsyncOperation {
public:
    // The work returns true with its result set, or false on failure.
    using Work = std::function<bool(OperationContext&, T&)>;

    static std::shared_ptr<AsyncOperation> Start(Work work) {
        auto op = std::shared_ptr<AsyncOperation>(new AsyncOperation());
        std::shared_ptr<Shared> shared = op->shared_;
        op->worker_ = std::thread([shared, work = std::move(work)] {
            T result{};
            const bool ok = work(shared->context, result);
            shared->context.SetProgress(ok ? 1.0f : shared->context.progress_.load());
            MainThreadQueue::Post([shared, ok, result = std::move(result)]() mutable {
                shared->result = std::move(result);
                shared->succeeded = ok;
                shared->done = true;
            });
        });
        return op;
    }

    // An operation that is already decided; it still completes only at the next Drain.
    static std::shared_ptr<AsyncOperation> Completed(bool ok, T result) {
        auto op = std::shared_ptr<AsyncOperation>(new AsyncOperation());
        std::shared_ptr<Shared> shared = op->shared_;
        if (ok) {
            shared->context.SetProgress(1.0f);
        }
        MainThreadQueue::Post([shared, ok, result = std::move(result)]() mutable {
            shared->result = std::move(result);
            shared->succeeded = ok;
            shared->done = true;
        });
        return op;
    }

    ~AsyncOperation() {
        shared_->context.cancel_.store(true);
        if (worker_.joinable()) {
            worker_.join();
        }
    }
    AsyncOperation(const AsyncOperation&) = delete;
    AsyncOperation& operator=(const AsyncOperation&) = delete;

    bool IsDone() const { return shared_->done; }
    bool Succeeded() const { return shared_->done && shared_->succeeded; }
    // Valid once done; the default value of T on failure.
    const T& Result() const { return shared_->result; }
    float PercentComplete() const { return shared_->context.progress_.load(); }
    void Cancel() { shared_->context.cancel_.store(true); }

private:
    struct Shared {
        OperationContext context;
        T result{};
        bool succeeded = false; // main thread only
        bool done = false;      // main thread only
    };
    AsyncOperation() : shared_(std::make_shared<Shared>()) {}

    std::shared_ptr<Shared> shared_;
    std::thread worker_;
};

} // namespace engine
