// Component: enabling, routines and copies.
#include "engine/scene/Component.h"

#include "engine/base/Log.h"
#include "engine/scene/GameObject.h"

#include <algorithm>

namespace engine {

// Switches components on and off and runs their routines. SetEnabled pairs each OnEnable with one
// OnDisable through enableCalled_, and disabling also stops the routines. These live in slots
// where id 0 marks a finished or stopped one; while steppingDepth_ is above zero slots are only
// marked, and the outermost call erases them.
Component::Component(const Component& other)
    : Object(other), cloner_(other.cloner_), enabled_(other.enabled_) {}

Component::~Component() = default;

Transform& Component::transform() const {
    return gameObject_->transform();
}

bool Component::isActiveAndEnabled() const {
    return enabled_ && gameObject_ && gameObject_->activeInHierarchy();
}

void Component::SetEnabled(bool enabled) {
    if (enabled == enabled_) {
        return;
    }
    // Set before the callbacks, so OnEnable already sees the component as enabled and can start
    // routines.
    enabled_ = enabled;
    if (!gameObject_) {
        return;
    }
    if (enabled) {
        // Before Awake, or on an inactive object, only the flag changes.
        if (gameObject_->activeInHierarchy() && awoken_ && !enableCalled_) {
            CallEnable();
        }
    } else if (enableCalled_) {
        CallDisable();
    }
}

void Component::CallEnable() {
    enableCalled_ = true;
    OnEnable();
}

void Component::CallDisable() {
    enableCalled_ = false;
    OnDisable();
    // Comes after OnDisable, so routines that are still running when it is called end here as
    // well.
    StopAllCoroutines();
}

std::unique_ptr<Component> Component::Clone() const {
    return cloner_ ? cloner_(*this) : nullptr;
}

RoutineId Component::StartCoroutine(Routine routine) {
    if (!isActiveAndEnabled() || routine.Done()) {
        if (!isActiveAndEnabled()) {
            Log::Warning("StartCoroutine: the component is inactive or disabled; not started");
        }
        return 0;
    }
    const RoutineId id = nextRoutineId_++;
    routines_.push_back({std::move(routine), id});
    const size_t index = routines_.size() - 1;
    ++steppingDepth_;
    // The routine may start or stop others while it runs; the slot is found again by index,
    // which stays valid because slots are only removed when no routine of this component runs.
    Routine& r = routines_[index].routine;
    r.Begin();
    // A routine that finished without waiting, or stopped itself, is marked for removal; the
    // caller still gets its nonzero id.
    if (routines_[index].routine.Done()) {
        routines_[index].id = 0;
    }
    --steppingDepth_;
    if (steppingDepth_ == 0) {
        std::erase_if(routines_, [](const RoutineSlot& s) { return s.id == 0; });
    }
    return id;
}

void Component::StopCoroutine(RoutineId id) {
    for (auto& slot : routines_) {
        // Id 0, which StartCoroutine returns on refusal, matches nothing, although dead slots
        // carry it.
        if (slot.id == id && id != 0) {
            slot.id = 0;
        }
    }
    if (steppingDepth_ == 0) {
        std::erase_if(routines_, [](const RoutineSlot& s) { return s.id == 0; });
    }
}

void Component::StopAllCoroutines() {
    if (steppingDepth_ == 0) {
        routines_.clear();
        return;
    }
    // A routine can get here by disabling its own component, so its slot must outlive the call.
    for (auto& slot : routines_) {
        slot.id = 0;
    }
}

int Component::RunningCoroutineCount() const {
    return static_cast<int>(
        std::count_if(routines_.begin(), routines_.end(), [](const auto& s) { return s.id != 0; }));
}

void Component::StepRoutines() {
    if (routines_.empty()) {
        return;
    }
    ++steppingDepth_;
    // The count is taken up front: with 3 slots, a routine started during the pass becomes the
    // fourth and is first stepped in the next pass.
    const size_t n = routines_.size();
    for (size_t i = 0; i < n; ++i) {
        // An earlier routine in this pass may have stopped this one.
        if (routines_[i].id == 0) {
            continue;
        }
        // Step copies the coroutine handle before resuming, so a reallocation of routines_
        // by a routine started meanwhile does not disturb it.
        if (!routines_[i].routine.Step()) {
            routines_[i].id = 0;
        }
    }
    --steppingDepth_;
    if (steppingDepth_ == 0) {
        std::erase_if(routines_, [](const RoutineSlot& s) { return s.id == 0; });
    }
}

// Linear search in which the first matching pair wins.
Object* CloneMap::Remap(Object* original) const {
    for (const auto& [from, to] : pairs_) {
        if (from == original) {
            return to;
        }
    }
    return original;
}

} // namespace engine
