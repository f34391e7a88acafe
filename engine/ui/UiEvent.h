// A multicast event of the interface controls (onClick, onValueChanged...): listeners run in the
// order they were added; a listener may add or remove listeners while it runs (removals take
// effect at once, additions run from the next raise). Raising allocates nothing.
#pragma once

#include <cstdint>
#include <functional>
#include <utility>
#include <vector>

namespace engine {

template <class... Args>
class UiEvent {
public:
    using Listener = std::function<void(Args...)>;
    using Id = uint32_t;

    Id AddListener(Listener listener) {
        const Id id = ++lastId_;
        slots_.push_back({id, std::move(listener)});
        return id;
    }
    void RemoveListener(Id id) {
        for (Slot& s : slots_) {
            if (s.id == id) {
                s.fn = nullptr;
            }
        }
        Compact();
    }
    void RemoveAllListeners() {
        for (Slot& s : slots_) {
            s.fn = nullptr;
        }
        Compact();
    }
    bool HasListeners() const {
        for (const Slot& s : slots_) {
            if (s.fn) {
                return true;
            }
        }
        return false;
    }
    void Invoke(Args... args) {
        ++depth_;
        const size_t n = slots_.size();
        for (size_t i = 0; i < n && i < slots_.size(); ++i) {
            if (slots_[i].fn) {
                slots_[i].fn(args...);
            }
        }
        --depth_;
        Compact();
    }

private:
    struct Slot {
        Id id;
        Listener fn;
    };
    void Compact() {
        if (depth_ > 0) {
            return;
        }
        std::erase_if(slots_, [](const Slot& s) { return !s.fn; });
    }

    std::vector<Slot> slots_;
    Id lastId_ = 0;
    int depth_ = 0;
};

} // namespace engine
