// Routines: work that waits across frames, written as C++20 coroutines.
//
//   engine::Routine Blink(Sprite& s) {
//       for (;;) {
//           s.visible = !s.visible;
//           co_await engine::WaitForSeconds{0.5f};
//       }
//   }
//
// A routine starts suspended; its owner (a scene component, see Component::StartCoroutine) runs it
// at once up to its first wait and then calls Step() once per frame. Every wait lasts at least
// until the next frame, so a routine never runs twice in one frame. Destroying the Routine object
// destroys the coroutine frame and everything it holds: a routine stopped mid-wait never resumes.
// A routine may await another routine (`co_await Child();`): the child starts at once and the
// parent resumes in the frame the child finishes.
#pragma once

#include <coroutine>
#include <cstdint>
#include <exception>
#include <functional>
#include <utility>

namespace engine {

class Routine;

// Waits one frame.
struct NextFrame {};
// Waits `seconds` of game time (Time::time()); resumes in the first frame at or past the end.
struct WaitForSeconds {
    float seconds = 0.0f;
};
// Waits until `condition` returns true; it is checked once per frame, starting the next frame.
struct WaitUntil {
    std::function<bool()> condition;
};

class Routine {
public:
    struct promise_type {
        enum class Wait : uint8_t { None, Frame, Seconds, Until };

        Wait wait = Wait::None;
        int64_t frame = 0;     // frame in which the routine suspended
        float resumeAt = 0.0f; // game time for Wait::Seconds
        std::function<bool()> condition;
        std::coroutine_handle<promise_type> child; // awaited routine, if any

        Routine get_return_object() {
            return Routine(std::coroutine_handle<promise_type>::from_promise(*this));
        }
        std::suspend_always initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception() { std::terminate(); }

        std::suspend_always await_transform(NextFrame);
        std::suspend_always await_transform(WaitForSeconds wait);
        std::suspend_always await_transform(WaitUntil wait);
        auto await_transform(Routine&& child);

        // Whether the current wait is over (the child, if any, is checked by Step).
        bool Ready() const;
    };
    using Handle = std::coroutine_handle<promise_type>;

    Routine() = default;
    Routine(Routine&& other) noexcept : handle_(std::exchange(other.handle_, {})) {}
    Routine& operator=(Routine&& other) noexcept {
        if (this != &other) {
            Reset();
            handle_ = std::exchange(other.handle_, {});
        }
        return *this;
    }
    Routine(const Routine&) = delete;
    Routine& operator=(const Routine&) = delete;
    ~Routine() { Reset(); }

    // True for an empty routine and for one that ran to its end.
    bool Done() const { return !handle_ || handle_.done(); }
    // Runs the routine from its start up to its first wait (or its end). Call once, before Step.
    void Begin();
    // Resumes the routine if its wait is over; returns true while it is still running.
    bool Step();
    // Destroys the coroutine frame (a routine stopped mid-wait never resumes).
    void Reset() {
        if (handle_) {
            handle_.destroy();
            handle_ = {};
        }
    }

private:
    explicit Routine(Handle handle) : handle_(handle) {}
    static bool StepHandle(Handle handle);

    Handle handle_;
};

inline auto Routine::promise_type::await_transform(Routine&& child) {
    struct Awaiter {
        Routine child;
        bool await_ready() {
            child.Begin();
            return child.Done();
        }
        void await_suspend(Handle parent) { parent.promise().child = child.handle_; }
        void await_resume() {}
    };
    return Awaiter{std::move(child)};
}

} // namespace engine
