// The animator state machine at run time.
#include "engine/anim/Animator.h"

#include "engine/anim/AnimSprites.h"
#include "engine/base/Log.h"
#include "engine/base/Time.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/scene/GameObject.h"

#include <string>

namespace engine {

namespace {
// Hooks that keep calling Play from inside hooks are cut off after this many hops in one call.
constexpr int kMaxHops = 32;
} // namespace

// A copy shares the controller and takes the speed and start bools, but no hooks, no sprite hook
// and no playing state. Rebind puts it into the default state.
Animator::Animator(const Animator& other)
    : Component(other), startBools(other.startBools), controller_(other.controller_),
      speed_(other.speed_) {
    Rebind();
}

void Animator::SetController(std::shared_ptr<const AnimatorController> controller) {
    controller_ = std::move(controller);
    // Hooks hold state indices, which mean nothing in another controller, so they are looked up
    // again by name.
    ResolveHooks();
    Rebind();
}

void Animator::ResolveHooks() {
    for (auto& h : hooks_) {
        // Removed hooks keep index -1 and so match no state until they are erased.
        if (h.id != 0) {
            h.state = controller_ ? controller_->FindState(h.stateName) : -1;
        }
    }
}

// Also drops a state change still pending, so a Play meant to outlast a reset must follow it.
// Hooks and speed are kept. Forgetting the shown frame makes the next Apply write the sprite
// again.
void Animator::Rebind() {
    values_.clear();
    current_ = -1;
    pending_ = -1;
    stateTime_ = 0.0f;
    sample_ = {};
    shownClip_ = nullptr;
    shownFrame_ = -1;
    if (!controller_) {
        return;
    }
    values_.reserve(controller_->parameters.size());
    for (const auto& p : controller_->parameters) {
        // A trigger starts unset, whatever its default value says.
        values_.push_back(p.type == ParameterType::Bool && p.defaultValue ? 1 : 0);
    }
    current_ = controller_->defaultState;
}

bool Animator::Play(std::string_view state, float normalizedTime) {
    const int index = controller_ ? controller_->FindState(state) : -1;
    if (index < 0) {
        Log::Warning("Animator: no state \"" + std::string(state) + "\" on " +
                     (controller_ ? controller_->name : std::string("(no controller)")));
        return false;
    }
    const AnimationClip* clip = controller_->ClipOf(index);
    // An empty state or a clip of no length counts as one second, as in normalizedTime. Starting
    // at 0.5 means 1 s into a 2 s clip, but 0.5 s into an empty state.
    const float length = clip && clip->length > 0.0f ? clip->length : 1.0f;
    ChangeState(index, normalizedTime * length);
    // Inside a hook this means only that the state exists: the switch is still pending, and
    // currentStateName has not changed yet.
    return true;
}

// The type must match as well as the name, so a trigger cannot be set through SetBool. The index
// returned serves both the controller's parameters and values_.
int Animator::ParameterOf(std::string_view name, ParameterType type, const char* what) const {
    const int i = controller_ ? controller_->FindParameter(name) : -1;
    if (i < 0 || controller_->parameters[static_cast<size_t>(i)].type != type) {
        Log::Warning(std::string("Animator: no ") + what + " parameter \"" + std::string(name) +
                     "\" on " + (controller_ ? controller_->name : std::string("(no controller)")));
        return -1;
    }
    return i;
}

void Animator::SetBool(std::string_view name, bool value) {
    if (const int i = ParameterOf(name, ParameterType::Bool, "bool"); i >= 0) {
        values_[static_cast<size_t>(i)] = value ? 1 : 0;
    }
}

bool Animator::GetBool(std::string_view name) const {
    const int i = ParameterOf(name, ParameterType::Bool, "bool");
    return i >= 0 && values_[static_cast<size_t>(i)] != 0;
}

void Animator::SetTrigger(std::string_view name) {
    if (const int i = ParameterOf(name, ParameterType::Trigger, "trigger"); i >= 0) {
        values_[static_cast<size_t>(i)] = 1;
    }
}

void Animator::ResetTrigger(std::string_view name) {
    if (const int i = ParameterOf(name, ParameterType::Trigger, "trigger"); i >= 0) {
        values_[static_cast<size_t>(i)] = 0;
    }
}

bool Animator::IsTriggerSet(std::string_view name) const {
    const int i = ParameterOf(name, ParameterType::Trigger, "trigger");
    return i >= 0 && values_[static_cast<size_t>(i)] != 0;
}

std::string_view Animator::currentStateName() const {
    if (!controller_ || current_ < 0) {
        return {};
    }
    return controller_->states[static_cast<size_t>(current_)].name;
}

float Animator::normalizedTime() const {
    if (!controller_ || current_ < 0) {
        return 0.0f;
    }
    // An empty state, or a clip of no length (a still pose), counts as one second long.
    const AnimationClip* clip = controller_->ClipOf(current_);
    const float length = clip && clip->length > 0.0f ? clip->length : 1.0f;
    return stateTime_ / length;
}

Animator::HookId Animator::AddHook(std::string_view state, bool exit, StateHook hook) {
    const int index = controller_ ? controller_->FindState(state) : -1;
    if (controller_ && index < 0) {
        Log::Warning("Animator: no state \"" + std::string(state) + "\" on " + controller_->name +
                     " to hook");
    }
    // Ids start at 1, because 0 marks a removed hook.
    const HookId id = nextHook_++;
    hooks_.push_back({id, std::string(state), index, exit, std::move(hook)});
    return id;
}

Animator::HookId Animator::OnStateExit(std::string_view state, StateHook hook) {
    return AddHook(state, true, std::move(hook));
}

Animator::HookId Animator::OnStateEnter(std::string_view state, StateHook hook) {
    return AddHook(state, false, std::move(hook));
}

void Animator::RemoveHook(HookId id) {
    for (auto& h : hooks_) {
        // Without the test for 0, a call with id 0 would match entries that are already removed.
        if (h.id == id && id != 0) {
            // Removed in place while hooks run (the list is being walked), erased afterwards.
            h.id = 0;
            h.state = -1;
            hooksRemoved_ = true;
        }
    }
    // While hooks run, FireHooks holds an index into this list, so erasing would shift entries
    // under it; ChangeState erases them when it is done.
    if (firing_ == 0 && hooksRemoved_) {
        std::erase_if(hooks_, [](const Hook& h) { return h.id == 0; });
        hooksRemoved_ = false;
    }
}

bool Animator::FireHooks(int state, bool exit) {
    const AnimatorController* controller = controller_.get();
    // Hooks added while these run wait for the next change: walk only the ones there now.
    const size_t count = hooks_.size();
    // Walks by index because a hook may add another and make the vector reallocate, which would
    // invalidate iterators and references.
    for (size_t i = 0; i < count; ++i) {
        if (hooks_[i].state != state || hooks_[i].exit != exit || !hooks_[i].fn) {
            continue;
        }
        // Move the callable out while it runs, so that a hook added meanwhile (which may grow
        // the vector) cannot move it from under its own call.
        StateHook fn = std::move(hooks_[i].fn);
        const HookId id = hooks_[i].id;
        fn(*this, controller->states[static_cast<size_t>(state)].name);
        // A hook that removed itself now has id 0, so its callable is not put back and is
        // destroyed when this scope ends.
        if (hooks_[i].id == id && id != 0) {
            hooks_[i].fn = std::move(fn);
        }
        if (controller_.get() != controller) {
            return false; // the state indices of the rest no longer mean this state
        }
    }
    return true;
}

// There is a single pending slot, so when hooks ask for several states during one change, the last
// request wins. Requests are worked off in a loop instead of by recursion, which keeps each change
// whole before the next begins.
void Animator::ChangeState(int to, float startTime) {
    pending_ = to;
    pendingTime_ = startTime;
    if (firing_ > 0) {
        // Asked from a hook: done when the change under way has finished.
        return;
    }
    for (int hops = 0; pending_ >= 0; ++hops) {
        // After 32 changes in one call a 33rd request is dropped, and the animator stays in the
        // state it has reached.
        if (hops == kMaxHops) {
            Log::Error("Animator: state hooks keep switching states; stopped in \"" +
                       std::string(currentStateName()) + "\"");
            pending_ = -1;
            break;
        }
        const int from = current_;
        const int next = pending_;
        // The new state is in place before the hooks run: an exit hook sees it through
        // currentStateName and receives the name of the state left as its argument.
        current_ = next;
        stateTime_ = pendingTime_;
        // Cleared before the hooks, so that whatever is pending afterwards was asked for by one of
        // them.
        pending_ = -1;
        if (from == next) {
            continue; // a restart of the same state
        }
        // While this is above zero, a Play from a hook only records its request.
        ++firing_;
        // A hook that swaps the controller has reset the animator: what it asked for since
        // (pending_) is all that remains of this change.
        if (from < 0 || FireHooks(from, true)) {
            FireHooks(next, false);
        }
        --firing_;
    }
    if (hooksRemoved_) {
        std::erase_if(hooks_, [](const Hook& h) { return h.id == 0; });
        hooksRemoved_ = false;
    }
}

bool Animator::ConditionsHold(const AnimatorTransition& t) const {
    // Normalized time goes on counting over passes, so an exit time of 0.9 holds from 90% of the
    // first pass onwards, not just near the end of each pass.
    if (t.hasExitTime && normalizedTime() < t.exitTime) {
        return false;
    }
    for (const auto& c : t.conditions) {
        const auto& p = controller_->parameters[static_cast<size_t>(c.parameter)];
        const bool v = values_[static_cast<size_t>(c.parameter)] != 0;
        // A trigger only has to be set, and the condition's value is ignored; a bool has to equal
        // it. A transition without conditions holds as soon as its exit time, if it has one, is
        // reached.
        if (p.type == ParameterType::Trigger ? !v : v != c.value) {
            return false;
        }
    }
    return true;
}

void Animator::Advance(float seconds) {
    if (!controller_ || current_ < 0) {
        return;
    }
    stateTime_ += seconds * speed_ * controller_->states[static_cast<size_t>(current_)].speed;

    const AnimatorTransition* taken = nullptr;
    // Transitions from any state are tried first and win over the current state's own, wherever
    // they stand in the list; within a pass the list order decides. Leaving out those that lead to
    // the current state keeps a bool that stays true from restarting it every frame.
    for (int pass = 0; pass < 2 && !taken; ++pass) {
        for (const auto& t : controller_->transitions) {
            const bool candidate =
                pass == 0 ? (t.from == AnimatorTransition::AnyState && t.to != current_)
                          : t.from == current_;
            if (candidate && ConditionsHold(t)) {
                taken = &t;
                break;
            }
        }
    }
    if (taken) {
        // Triggers are used up before the change, so one that a hook sets during it stays set for
        // a later frame. The transition is not read after ChangeState either, since a hook may
        // have let go of the controller that owns it.
        for (const auto& c : taken->conditions) {
            if (controller_->parameters[static_cast<size_t>(c.parameter)].type ==
                ParameterType::Trigger) {
                values_[static_cast<size_t>(c.parameter)] = 0;
            }
        }
        ChangeState(taken->to, 0.0f);
        if (!controller_ || current_ < 0) {
            return; // a hook took the controller away
        }
    }
    Apply();
}

void Animator::Apply() {
    const AnimationClip* clip = controller_->ClipOf(current_);
    if (!clip) {
        // An empty state writes nothing, so the object keeps the pose and sprite the last clip
        // gave it.
        sample_ = {};
        return;
    }
    clip->Sample(clip->LocalTime(stateTime_), sample_);
    Transform& t = transform();
    if (sample_.Has(ClipProperty::Position)) {
        const Vec3 p = t.localPosition();
        t.SetLocalPosition({sample_.position.x, sample_.position.y, p.z});
    }
    if (sample_.Has(ClipProperty::Rotation)) {
        t.SetLocalRotation(sample_.rotation);
    }
    if (sample_.Has(ClipProperty::Scale)) {
        t.SetLocalScale(sample_.scale);
    }
    // Passed on only when the clip has such curves, so a clip that just moves the object leaves
    // its sprite and colour alone.
    if (sample_.Has(ClipProperty::Color) || sample_.Has(ClipProperty::Frame)) {
        if (spriteHook_) {
            spriteHook_(*this, *clip, sample_);
        } else {
            ApplyToSprite(*clip);
        }
    }
}

void Animator::ApplyToSprite(const AnimationClip& clip) {
    SpriteRenderer* r = spriteRenderer_.Get();
    if (!r) {
        r = gameObject().GetComponent<SpriteRenderer>();
        spriteRenderer_ = r;
        // A newly found renderer has not been given a frame by this animator, so the remembered
        // one must not suppress the first write.
        shownClip_ = nullptr;
        if (!r) {
            return;
        }
    }
    if (sample_.Has(ClipProperty::Color)) {
        r->color = sample_.color;
    }
    // The sprite is fetched only when the frame changes. The clip is compared too, because frame 0
    // of two clips can be different images. A sprite set by other code therefore stays until the
    // next change of frame.
    if (sample_.Has(ClipProperty::Frame) && (shownClip_ != &clip || shownFrame_ != sample_.frame)) {
        shownClip_ = &clip;
        shownFrame_ = sample_.frame;
        r->sprite = AnimSprites::Get(clip.frames[static_cast<size_t>(sample_.frame)]);
    }
}

void Animator::LateUpdate() {
    Advance(Time::deltaTime());
}

void Animator::OnEnable() {
    for (const auto& [name, value] : startBools) {
        // The controller has to be there already: without one the name is logged and not set, and
        // a later SetController goes back to the controller's defaults.
        SetBool(name, value);
    }
}

void Animator::OnDisable() {
    Rebind();
}

} // namespace engine
