// The base of everything that gives a scene object behaviour or looks.
//
// Lifecycle, in this order and with these meanings:
//   Awake       once, when the component exists on an object that is active in the hierarchy
//               (at AddComponent, or when the object is first activated). Runs even when the
//               component itself is disabled.
//   OnEnable    each time it becomes active and enabled (after Awake on creation).
//   Start       once, at the beginning of the first frame's update phase in which it is active
//               and enabled; always before its first Update. A component created during a frame
//               gets Start and its first Update in the next frame.
//   Update      once per frame while active and enabled; then its routines are stepped.
//   LateUpdate  once per frame after every Update.
//   OnDisable   each time it stops being active and enabled, and before OnDestroy.
//   OnDestroy   once, when it is destroyed (only if Awake ran). Destruction is deferred to the
//               end of the frame: until then the component is still updated and reachable.
//   OnApplicationPause(bool)/OnApplicationQuit  to every awake component when the application
//               goes to the background/comes back or is about to quit.
// Callbacks may create, activate, deactivate and destroy objects freely.
//
// Routines started by a component are stepped after its Update and stopped when it is disabled
// or destroyed.
//
// A component is copied by Instantiate through its copy constructor (every AddComponent<T> of a
// copyable T makes that possible); override Clone for other types, and RemapReferences to point
// handles that lead into the cloned tree at their copies.
#pragma once

#include "engine/base/Routine.h"
#include "engine/scene/Object.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace engine {

class GameObject;
class Transform;
class CloneMap;

using RoutineId = uint32_t;

class Component : public Object {
public:
    virtual ~Component();

    // The owner. Not available in a constructor (use Awake): the component is attached after
    // it is built.
    GameObject& gameObject() const { return *gameObject_; }
    Transform& transform() const;
    // Shorthand for gameObject().GetComponent<T>() (defined in GameObject.h).
    template <class T>
    T* GetComponent() const;

    bool enabled() const { return enabled_; }
    // Enabling calls OnEnable, disabling OnDisable, when the object is active in the hierarchy.
    void SetEnabled(bool enabled);
    bool isActiveAndEnabled() const;
    // True from Destroy (of the component or its object) until it is gone at the frame's end.
    bool IsDestroying() const { return destroyPending_; }

    // Runs the routine at once up to its first wait; it is then stepped after every Update of
    // this component. Starting one on an inactive or disabled component does nothing (logged)
    // and returns 0.
    RoutineId StartCoroutine(Routine routine);
    void StopCoroutine(RoutineId id);
    void StopAllCoroutines();
    // Routines still running (tests).
    int RunningCoroutineCount() const;

    // A copy for Instantiate, not yet attached; nullptr when the type cannot be copied.
    virtual std::unique_ptr<Component> Clone() const;
    // After a tree is cloned: called on every copy, to point references into the original tree
    // at the matching objects of the copy.
    virtual void RemapReferences(const CloneMap&) {}

protected:
    Component() = default;
    // Copies the enabled flag and the means to copy; identity, owner and routines stay fresh.
    Component(const Component& other);
    Component& operator=(const Component&) = delete;

    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void Start() {}
    virtual void Update() {}
    virtual void LateUpdate() {}
    virtual void OnDisable() {}
    virtual void OnDestroy() {}
    virtual void OnApplicationPause(bool /*paused*/) {}
    virtual void OnApplicationQuit() {}

private:
    friend class GameObject;
    friend class SceneManager;
    template <class T>
    friend class MonoSingleton;

    using Cloner = std::unique_ptr<Component> (*)(const Component&);

    // Runs once when the component is attached to its object (before Awake), and for every copy
    // made by Instantiate. For base classes that must act on creation (MonoSingleton).
    virtual void OnCreated() {}

    void StepRoutines();
    void CallEnable();
    void CallDisable();

    struct RoutineSlot {
        Routine routine;
        RoutineId id = 0;
    };

    GameObject* gameObject_ = nullptr;
    Cloner cloner_ = nullptr;
    std::vector<RoutineSlot> routines_;
    size_t listIndex_ = 0; // place in the scene manager's update list
    RoutineId nextRoutineId_ = 1;
    int steppingDepth_ = 0; // > 0 while a routine of this component runs
    bool routinesStopped_ = false;
    bool enabled_ = true;
    bool awoken_ = false;
    bool enableCalled_ = false; // OnEnable ran and OnDisable has not since
    bool started_ = false;
    bool destroyPending_ = false;
};

// Maps objects of a cloned tree to their copies (see Component::RemapReferences).
class CloneMap {
public:
    // The copy of `original` when it belongs to the cloned tree, else `original` itself.
    Object* Remap(Object* original) const;
    template <class T>
    T* Remap(T* original) const {
        return static_cast<T*>(Remap(static_cast<Object*>(original)));
    }
    template <class T>
    Handle<T> Remap(Handle<T> original) const {
        return Handle<T>(Remap(original.Get()));
    }

    void Add(Object* original, Object* copy) { pairs_.push_back({original, copy}); }

private:
    std::vector<std::pair<Object*, Object*>> pairs_;
};

} // namespace engine
