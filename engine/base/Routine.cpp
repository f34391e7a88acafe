// Routine scheduling: the waits and the stepping of nested routines.
#include "engine/base/Routine.h"

#include "engine/base/Time.h"

namespace engine {

std::suspend_always Routine::promise_type::await_transform(NextFrame) {
    wait = Wait::Frame;
    frame = Time::frameCount();
    return {};
}

std::suspend_always Routine::promise_type::await_transform(WaitForSeconds w) {
    wait = Wait::Seconds;
    frame = Time::frameCount();
    resumeAt = Time::time() + w.seconds;
    return {};
}

std::suspend_always Routine::promise_type::await_transform(WaitUntil w) {
    wait = Wait::Until;
    frame = Time::frameCount();
    condition = std::move(w.condition);
    return {};
}

bool Routine::promise_type::Ready() const {
    if (Time::frameCount() <= frame) {
        return false;
    }
    switch (wait) {
    case Wait::None:
    case Wait::Frame:
        return true;
    case Wait::Seconds:
        return Time::time() >= resumeAt;
    case Wait::Until:
        return !condition || condition();
    }
    return true;
}

void Routine::Begin() {
    // Copy the handle first: the routine may move this Routine object while it runs.
    const Handle h = handle_;
    if (h && !h.done()) {
        h.resume();
    }
}

bool Routine::StepHandle(Handle h) {
    auto& p = h.promise();
    if (p.child) {
        if (!p.child.done() && StepHandle(p.child)) {
            return true;
        }
        p.child = {};
    } else if (!p.Ready()) {
        return true;
    }
    p.wait = promise_type::Wait::None;
    p.condition = nullptr;
    h.resume();
    return !h.done();
}

bool Routine::Step() {
    if (Done()) {
        return false;
    }
    const Handle h = handle_; // as in Begin: this object may move while the routine runs
    return StepHandle(h);
}

} // namespace engine
