// A state machine that plays an AnimatorController's clips on its object: one current state,
// bool and trigger parameters, transitions checked once per frame, and hooks that run when a
// named state is entered or left.
//
// Each frame (LateUpdate, after every component's Update has set parameters or called Play)
// the current state's time advances by the frame delta times the animator's and the state's
// speed; then the first transition whose conditions hold is taken (at most one per frame; a
// trigger it uses is consumed); then the current state's clip is sampled and written to the
// object: local position (z kept), rotation and scale; colour and sprite frame go to the
// object's SpriteRenderer (frames are loaded through AnimSprites), or to the sprite hook when
// one is set. Under a fixed time step a run is the same frame for frame.
//
// State hooks: an exit hook of state S runs once each time the animator leaves S for another
// state, by a transition or by Play; an enter hook each time it arrives. Play of the current
// state restarts it without running hooks. Resetting (disable, SetController) runs none either.
// A hook may call Play, set parameters, give the animator another controller or destroy the
// object.
//
// The animator forgets its state when it is disabled (with its object or by itself): an actor
// taken back out of a pool starts again in the default state with default parameters.
#pragma once

#include "engine/anim/AnimatorController.h"
#include "engine/scene/Component.h"
#include "engine/scene/Object.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace engine {

class SpriteRenderer;

class Animator : public Component {
public:
    using StateHook = std::function<void(Animator&, std::string_view state)>;
    // Receives the colour and sprite frame of the current clip when it has curves for them,
    // instead of the object's SpriteRenderer.
    using SpriteHook = std::function<void(Animator&, const AnimationClip&, const ClipSample&)>;
    using HookId = uint32_t;

    // Bool parameters set each time the animator is enabled, over the controller's defaults (a
    // template's "bools": a follower that starts out walking). Kept across disables.
    std::vector<std::pair<std::string, bool>> startBools;

    Animator() = default;
    Animator(const Animator& other);

    // Gives the animator its state machine and resets it to the default state. nullptr leaves
    // it idle (queries then answer as for no state).
    void SetController(std::shared_ptr<const AnimatorController> controller);
    const AnimatorController* controller() const { return controller_.get(); }
    const std::shared_ptr<const AnimatorController>& sharedController() const {
        return controller_;
    }

    // Switches to the named state at once, at `normalizedTime` of its clip (0 = the start).
    // Unknown names are logged and ignored; returns whether the state exists.
    bool Play(std::string_view state, float normalizedTime = 0.0f);

    void SetBool(std::string_view name, bool value);
    bool GetBool(std::string_view name) const;
    // A trigger stays set until a transition uses it or it is reset.
    void SetTrigger(std::string_view name);
    void ResetTrigger(std::string_view name);
    bool IsTriggerSet(std::string_view name) const;

    // The current state's name; "" without a controller.
    std::string_view currentStateName() const;
    bool IsInState(std::string_view state) const { return currentStateName() == state; }
    // Seconds the current state has played (scaled by speed), and that as a fraction of its
    // clip's length, counting passes (1.5 = half-way through the second pass).
    float stateTime() const { return stateTime_; }
    float normalizedTime() const;

    // Multiplies every state's speed; 0 freezes the animator.
    float speed() const { return speed_; }
    void SetSpeed(float speed) { speed_ = speed; }

    // Hooks are kept by state name: they apply to whichever controller the animator has, now
    // or later (a boss given the animation set of its kind keeps its death hook). A name the
    // current controller lacks is logged, and the hook waits for a controller that has it.
    HookId OnStateExit(std::string_view state, StateHook hook);
    HookId OnStateEnter(std::string_view state, StateHook hook);
    void RemoveHook(HookId id);

    void SetSpriteHook(SpriteHook hook) { spriteHook_ = std::move(hook); }

    // Back to the default state and parameter values, without hooks.
    void Rebind();

    // One frame's work for `seconds` of game time; LateUpdate calls it with the frame delta.
    // Never allocates.
    void Advance(float seconds);

    // What the last Advance wrote (tests).
    const ClipSample& lastSample() const { return sample_; }

protected:
    void OnEnable() override;
    void LateUpdate() override;
    void OnDisable() override;

private:
    struct Hook {
        HookId id = 0;
        std::string stateName; // hooks outlive controller changes: matched by name
        int state = -1;        // the state's index in the current controller, or -1
        bool exit = true;
        StateHook fn;
    };

    HookId AddHook(std::string_view state, bool exit, StateHook hook);
    void ChangeState(int to, float startTime);
    // False when a hook gave the animator another controller (the change under way is over).
    bool FireHooks(int state, bool exit);
    void ResolveHooks();
    bool ConditionsHold(const AnimatorTransition& t) const;
    void Apply();
    void ApplyToSprite(const AnimationClip& clip);
    int ParameterOf(std::string_view name, ParameterType type, const char* what) const;

    std::shared_ptr<const AnimatorController> controller_;
    std::vector<uint8_t> values_; // one per parameter: the bool, or the trigger's set flag
    std::vector<Hook> hooks_;
    SpriteHook spriteHook_;
    ClipSample sample_;
    Handle<SpriteRenderer> spriteRenderer_;
    const AnimationClip* shownClip_ = nullptr; // the frame last given to the sprite renderer
    int shownFrame_ = -1;
    int current_ = -1;
    int pending_ = -1; // a state change asked for while hooks run
    float pendingTime_ = 0.0f;
    float stateTime_ = 0.0f;
    float speed_ = 1.0f;
    HookId nextHook_ = 1;
    int firing_ = 0; // > 0 while hooks run
    bool hooksRemoved_ = false;
};

} // namespace engine
