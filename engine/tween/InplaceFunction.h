// A callable stored inside the object itself, never on the heap: tween callbacks are set every
// time a pooled tween is reused, so they must not allocate. Holds any callable up to Capacity
// bytes (a lambda capturing a few pointers or values); a bigger one fails to compile.
#pragma once

#include <cstddef>
#include <new>
#include <type_traits>
#include <utility>

namespace engine {

// Stores a copyable callable in a buffer within the object and calls it through plain function
// pointers. Assign constructs the callable and sets two pointers made for its type: one calls it,
// the other destroys or copies it. Both are null when nothing is stored, and the copy, reset and
// bool operations rely on that. No move operations are declared, so std::move on one of these
// copies the callable and leaves the source filled.
template <class Signature, size_t Capacity = 48>
class InplaceFunction;

template <class R, class... Args, size_t Capacity>
class InplaceFunction<R(Args...), Capacity> {
public:
    InplaceFunction() = default;
    InplaceFunction(std::nullptr_t) {}

    // The constraint keeps this template from taking a non-const InplaceFunction, which would
    // otherwise be wrapped inside itself instead of copied.
    template <class F, class = std::enable_if_t<!std::is_same_v<std::decay_t<F>, InplaceFunction>>>
    InplaceFunction(F&& f) {
        Assign(std::forward<F>(f));
    }

    InplaceFunction(const InplaceFunction& other) { CopyFrom(other); }
    InplaceFunction& operator=(const InplaceFunction& other) {
        // Without this test, Reset would destroy the callable about to be copied.
        if (this != &other) {
            Reset();
            CopyFrom(other);
        }
        return *this;
    }
    InplaceFunction& operator=(std::nullptr_t) {
        Reset();
        return *this;
    }
    template <class F, class = std::enable_if_t<!std::is_same_v<std::decay_t<F>, InplaceFunction>>>
    InplaceFunction& operator=(F&& f) {
        Reset();
        Assign(std::forward<F>(f));
        return *this;
    }
    ~InplaceFunction() { Reset(); }

    explicit operator bool() const { return invoke_ != nullptr; }
    // Needs a stored callable: test operator bool first.
    R operator()(Args... args) const { return invoke_(storage_, std::forward<Args>(args)...); }

    void Reset() {
        if (ops_ != nullptr) {
            ops_(Op::Destroy, storage_, nullptr);
        }
        invoke_ = nullptr;
        ops_ = nullptr;
    }

private:
    enum class Op { Destroy, Copy };
    using Invoke = R (*)(const void*, Args...);
    using Ops = void (*)(Op, void* self, const void* from);

    // Expects an empty object; callers that may hold a callable run Reset first.
    template <class F>
    void Assign(F&& f) {
        using T = std::decay_t<F>;
        // A null function or member pointer leaves the object empty, so operator bool reports
        // false.
        if constexpr (std::is_pointer_v<T> || std::is_member_pointer_v<T>) {
            if (f == nullptr) {
                return;
            }
        }
        static_assert(sizeof(T) <= Capacity, "callable too big for InplaceFunction");
        static_assert(alignof(T) <= alignof(std::max_align_t), "callable over-aligned");
        static_assert(std::is_copy_constructible_v<T>, "callable must be copyable");
        ::new (static_cast<void*>(storage_)) T(std::forward<F>(f));
        invoke_ = [](const void* s, Args... args) -> R {
            // The const_cast lets a callable that changes its own state, such as a mutable lambda,
            // run from the const call operator.
            return (*const_cast<T*>(static_cast<const T*>(s)))(std::forward<Args>(args)...);
        };
        ops_ = [](Op op, void* self, const void* from) {
            if (op == Op::Destroy) {
                static_cast<T*>(self)->~T();
            } else {
                ::new (self) T(*static_cast<const T*>(from));
            }
        };
    }
    // Like Assign, sets the pointers after construction, so a throwing copy leaves this object
    // empty.
    void CopyFrom(const InplaceFunction& other) {
        if (other.ops_ != nullptr) {
            other.ops_(Op::Copy, storage_, other.storage_);
        }
        invoke_ = other.invoke_;
        ops_ = other.ops_;
    }

    alignas(std::max_align_t) unsigned char storage_[Capacity];
    Invoke invoke_ = nullptr;
    Ops ops_ = nullptr;
};

} // namespace engine
