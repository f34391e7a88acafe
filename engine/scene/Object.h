// Identity of everything in a scene (objects and components) and the handles that refer to them
// without owning them. A handle looks its target up by index and generation, so once the target
// is destroyed the handle reads as empty instead of dangling.
#pragma once

#include <cstdint>

namespace engine {

struct ObjectId {
    uint32_t index = 0;
    uint32_t generation = 0; // 0 never names a live object

    explicit operator bool() const { return generation != 0; }
    friend bool operator==(ObjectId, ObjectId) = default;
};

class Object {
public:
    ObjectId id() const { return id_; }

    // The live object with this id, or nullptr when it has been destroyed (or never existed).
    static Object* Find(ObjectId id);
    // Number of live objects (tests use it to check nothing leaks across a scene load).
    static uint32_t LiveCount();

protected:
    Object();
    // A copy is a new object with an identity of its own.
    Object(const Object&);
    Object& operator=(const Object&) = delete;
    ~Object();

private:
    ObjectId id_;
};

// A non-owning reference that can tell it is stale. Main thread only.
template <class T>
class Handle {
public:
    Handle() = default;
    Handle(T* target) : id_(target ? target->id() : ObjectId{}) {}

    T* Get() const { return static_cast<T*>(Object::Find(id_)); }
    T* operator->() const { return Get(); }
    explicit operator bool() const { return Get() != nullptr; }
    ObjectId id() const { return id_; }
    void Reset() { id_ = {}; }

    friend bool operator==(const Handle& a, const Handle& b) { return a.id_ == b.id_; }

private:
    ObjectId id_;
};

} // namespace engine
