// Tweens: values animated from a start to an end over time, with easing, delays, loops, relative
// and "from" values, sequences and callbacks.
//
//   engine::Tweens::LocalMoveY(label.transform(), 200.0f, 1.0f).From(0.0f).SetEase(Ease::OutCubic);
//   auto seq = engine::Tweens::Sequence();
//   seq.Append(Tweens::Scale(t, 1.0f, 0.5f)).Append(Tweens::Move(t, target, 1.0f))
//      .OnComplete([] { ... });
//
// Every tween is bound to a target object (a GameObject or component): once the target is
// destroyed the tween is killed at its next step without calling any of its callbacks, so a
// callback never runs against a dead object. Tweens live in a pool: starting one in steady state
// allocates nothing (callbacks are stored in place, at most 48 bytes of captures).
//
// Timing: a tween advances by the frame delta in Tweens::Update (called once per frame by the
// tween runner, a hidden persistent component created with the first tween). The start value is
// read when the tween first steps after its delay, except for "from" tweens, which apply their
// start value at once. A tween created while tweens are being stepped begins in the next frame.
//
// A Tween is a handle: copies refer to the same tween; once the tween has completed or was
// killed the handle reads as inactive and every call on it does nothing.
#pragma once

#include "engine/base/Math.h"
#include "engine/scene/Object.h"
#include "engine/tween/Ease.h"
#include "engine/tween/InplaceFunction.h"

#include <cstdint>

namespace engine {

class Component;
class Transform;

// Up to four animated components (a float, a Vec2, a Vec3 or a Color).
struct TweenValue {
    float v[4] = {0, 0, 0, 0};

    static TweenValue Of(float x) { return {{x, 0, 0, 0}}; }
    static TweenValue Of(Vec2 p) { return {{p.x, p.y, 0, 0}}; }
    static TweenValue Of(Vec3 p) { return {{p.x, p.y, p.z, 0}}; }
    static TweenValue Of(Color c) { return {{c.r, c.g, c.b, c.a}}; }
    Vec2 AsVec2() const { return {v[0], v[1]}; }
    Vec3 AsVec3() const { return {v[0], v[1], v[2]}; }
    Color AsColor() const { return {v[0], v[1], v[2], v[3]}; }
};

enum class LoopType {
    Restart,     // every loop runs from start to end
    Yoyo,        // odd loops run backwards
    Incremental, // every loop continues from where the last one ended
};

using TweenCallback = InplaceFunction<void()>;

class Tween {
public:
    Tween() = default;

    // Still in the pool: not completed (or not yet auto-killed) and not killed.
    bool IsActive() const;
    bool IsPlaying() const;
    bool IsComplete() const;
    // Seconds advanced so far, delay included.
    float Elapsed() const;
    // Seconds one loop lasts (for a sequence, from its start to its last item's end).
    float Duration() const;

    Tween& SetEase(Ease ease, float overshoot = 1.70158f, float period = 0.0f);
    Tween& SetDelay(float seconds);
    // `loops` runs in all; -1 repeats for ever (not allowed inside a sequence, where it counts
    // as 1).
    Tween& SetLoops(int loops, LoopType type = LoopType::Restart);
    // The end value is an offset from the start value.
    Tween& SetRelative(bool relative = true);
    // Swaps the direction: the tween runs from the given end value to the value the target has
    // now; the "from" value is applied at once. With `relative`, the from value is the current
    // value plus the given end.
    Tween& From(bool relative = false);
    // Runs from `from` to the given end; `from` is applied at once.
    Tween& From(TweenValue from);
    Tween& From(float from) { return From(TweenValue::Of(from)); }
    Tween& From(Vec2 from) { return From(TweenValue::Of(from)); }
    Tween& From(Vec3 from) { return From(TweenValue::Of(from)); }
    // Binds the tween to the lifetime of another object than the one it animates.
    Tween& SetTarget(const Object* target);

    Tween& OnStart(TweenCallback callback);
    Tween& OnUpdate(TweenCallback callback);
    Tween& OnComplete(TweenCallback callback);
    // When the tween leaves the pool, by completion or kill (not when its target died).
    Tween& OnKill(TweenCallback callback);

    void Pause();
    void Play();
    // Removes the tween. With `complete`, it first jumps to its end (end values applied,
    // sequence callbacks and OnComplete called).
    void Kill(bool complete = false);
    void Complete() { Kill(true); }

    // Sequences. A tween placed in a sequence leaves the top level: the sequence drives it (its
    // delay counts as part of its length). Placing an inactive tween, or one already in a
    // sequence, does nothing. A sequence without a target of its own (SetTarget) is bound to
    // the target of the first tween placed in it.
    Tween& Append(Tween tween);
    // At the start of the item placed last.
    Tween& Join(Tween tween);
    Tween& Insert(float atSeconds, Tween tween);
    Tween& AppendInterval(float seconds);
    Tween& AppendCallback(TweenCallback callback);
    Tween& InsertCallback(float atSeconds, TweenCallback callback);

    friend bool operator==(const Tween&, const Tween&) = default;

private:
    friend class Tweens;
    friend struct TweenAccess;
    Tween(uint32_t index, uint32_t generation) : index_(index), generation_(generation) {}
    struct Core* core() const;

    uint32_t index_ = 0;
    uint32_t generation_ = 0;
};

class Tweens {
public:
    using Getter = InplaceFunction<TweenValue()>;
    using Setter = InplaceFunction<void(const TweenValue&)>;

    // The general form: animates `components` (1 to 4) values read by `get` and written by
    // `set`, bound to `target`'s lifetime (nullptr: bound to nothing).
    static Tween To(const Object* target, int components, Getter get, Setter set, TweenValue end,
                    float duration);
    // Bound to a component: Kill(gameObject) kills it too.
    static Tween To(const Component* target, int components, Getter get, Setter set, TweenValue end,
                    float duration);
    // Oscillates around the start value by `punch` and comes back to it: `vibrato` swings, each
    // backward swing scaled by `elasticity` (0 to 1).
    static Tween Punch(const Object* target, int components, Getter get, Setter set,
                       TweenValue punch, float duration, int vibrato = 10, float elasticity = 1.0f);
    static Tween Sequence();

    // Transform shortcuts, bound to the transform's object.
    static Tween Move(Transform& t, Vec3 end, float duration);
    static Tween LocalMove(Transform& t, Vec3 end, float duration);
    static Tween LocalMoveX(Transform& t, float end, float duration);
    static Tween LocalMoveY(Transform& t, float end, float duration);
    static Tween Scale(Transform& t, float end, float duration);
    static Tween Scale(Transform& t, Vec2 end, float duration);
    static Tween Rotate(Transform& t, float degrees, float duration);
    static Tween PunchPosition(Transform& t, Vec3 punch, float duration, int vibrato = 10,
                               float elasticity = 1.0f);
    static Tween PunchScale(Transform& t, Vec2 punch, float duration, int vibrato = 10,
                            float elasticity = 1.0f);

    // Steps every playing top-level tween by `dt` seconds.
    static void Update(float dt);
    // Kills every tween bound to `target` (for a GameObject, also those bound to its
    // components); returns how many.
    static int Kill(const Object& target, bool complete = false);
    static void KillAll();
    // Tweens in the pool (top-level and inside sequences).
    static int ActiveCount();
    // Makes room for `count` tweens so that starting them later allocates nothing.
    static void Reserve(int count);
    // When on (the default), the first tween creates the hidden runner that calls Update once
    // per frame with the frame delta. Tests that step tweens by hand switch it off.
    static void SetAutoRunner(bool on);
};

} // namespace engine
