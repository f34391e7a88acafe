// A multicast event of the game manager. A handler is a (target object, member function) pair;
// handlers run synchronously in subscription order over the list as it was when the raise began.
//
// The list is copy-on-write: subscribing and unsubscribing build a new list (they allocate),
// raising only takes a reference to the current one (it allocates nothing), so a handler that
// subscribes or unsubscribes during a raise changes the next raise, not this one.
#pragma once

#include <algorithm>
#include <memory>
#include <vector>

class GameMgr;
// Defined only by tests that stand in for a raiser whose operation lives elsewhere.
struct GameEventTestRaiser;

template <class... Args>
class GameEvent {
public:
    using Thunk = void (*)(void* target, Args... args);

    // Subscribes target->Method. Subscribing the same pair twice makes it run twice.
    template <auto Method, class T>
    void Subscribe(T* target) {
        Add(Handler{Erase(target), &Call<Method, T>, &MethodTag<Method, T>::tag});
    }
    // Removes the last handler equal to target->Method; nothing when there is none.
    template <auto Method, class T>
    void Unsubscribe(T* target) {
        Remove(Handler{Erase(target), &Call<Method, T>, &MethodTag<Method, T>::tag});
    }

    // A free function with a context pointer, for code that has no object (tests, adapters).
    void Subscribe(void* context, Thunk function) { Add(Handler{context, function, nullptr}); }
    void Unsubscribe(void* context, Thunk function) { Remove(Handler{context, function, nullptr}); }

    size_t HandlerCount() const { return handlers_ ? handlers_->size() : 0; }
    // Drops every handler (the game manager's reset between tests).
    void Clear() { handlers_.reset(); }

protected:
    friend class GameMgr;
    friend struct GameEventTestRaiser;
    // Defined only by tests that stand in for a raiser whose operation lives elsewhere.
    struct GameEventTestRaiser;

    // Raising is the game manager's: its operations announce the changes they make.
    void Raise(Args... args) const {
        if (!handlers_) {
            return;
        }
        // Keeps the list alive even if a handler replaces it.
        const std::shared_ptr<const List> snapshot = handlers_;
        for (const Handler& h : *snapshot) {
            h.function(h.target, args...);
        }
    }

private:
    struct Handler {
        void* target;
        Thunk function;
        // Names the member function: a variable per (method, class), whose address no
        // optimisation can share with another's, unlike two thunks compiled to the same code.
        const char* method;
        friend bool operator==(const Handler& a, const Handler& b) {
            return a.target == b.target &&
                   (a.method || b.method ? a.method == b.method : a.function == b.function);
        }
    };

    template <auto Method, class T>
    struct MethodTag {
        static inline char tag = 0;
    };

    template <class T>
    static void* Erase(T* target) {
        return const_cast<void*>(static_cast<const void*>(target));
    }
    using List = std::vector<Handler>;

    template <auto Method, class T>
    static void Call(void* target, Args... args) {
        (static_cast<T*>(target)->*Method)(args...);
    }

    void Add(Handler h) {
        auto next = std::make_shared<List>();
        if (handlers_) {
            next->reserve(handlers_->size() + 1);
            *next = *handlers_;
        }
        next->push_back(h);
        handlers_ = std::move(next);
    }

    void Remove(Handler h) {
        if (!handlers_) {
            return;
        }
        auto it = std::find(handlers_->rbegin(), handlers_->rend(), h);
        if (it == handlers_->rend()) {
            return;
        }
        auto next = std::make_shared<List>(*handlers_);
        next->erase(next->begin() + (std::distance(it, handlers_->rend()) - 1));
        if (next->empty()) {
            handlers_.reset();
        } else {
            handlers_ = std::move(next);
        }
    }

    std::shared_ptr<const List> handlers_;
};

// An event that any code may raise as well as subscribe to.
template <class... Args>
class PublicGameEvent : public GameEvent<Args...> {
public:
    using GameEvent<Args...>::Raise;
};
