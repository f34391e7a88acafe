// The tween pool, tween stepping and sequences.
#include "engine/tween/Tween.h"

#include "engine/base/Time.h"
#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"

#include <algorithm>
#include <cassert>
#include <cmath>
#include <memory>
#include <vector>

namespace engine {

namespace {
// Animates values over time from a pool of reusable slots, which callers address through handles
// made of an index and a generation. The Tweens functions fill a slot; Update then advances each
// unsequenced, playing tween through Goto, which turns elapsed time into a loop and a position and
// either sets the value (Apply) or steps the children (GotoSequence). Finished tweens are released
// after their callbacks. Since callbacks may create or kill tweens at almost every step, the code
// checks alive and generation after running them, and slots freed during Update are not reused
// until it ends.
constexpr float kPiF = 3.14159265358979f;
}

// One entry of a sequence: either a child tween or a callback, placed at `start` seconds from the
// beginning of a loop.
struct SequenceItem {
    float start = 0.0f;
    uint32_t child = UINT32_MAX; // pool index of a tween, or UINT32_MAX for a callback
    TweenCallback callback;
};

// The state of one pool slot, for plain tweens, punches and sequences alike. Allocate resets
// everything but the generation and the capacity of `items`.
struct Core {
    // Goes up at each release, so handles made for an earlier use of the slot no longer match.
    uint32_t generation = 1;
    bool alive = false;
    bool isSequence = false;
    bool isPunch = false;
    bool playing = true;
    uint64_t born = 0;     // Update serial during which it was created (0: outside one)
    bool started = false;  // start value read
    bool startSet = false; // start value given by From(value)
    bool relative = false;
    bool completed = false;
    bool hasTarget = false;
    bool inSequence = false;
    int components = 1;
    int loops = 1;
    LoopType loopType = LoopType::Restart;
    Ease ease = Ease::OutQuad;
    float overshoot = 1.70158f;
    float period = 0.0f;
    float delay = 0.0f;
    float duration = 0.0f;
    // Seconds over all loops, delay included; `duration` covers a single loop without the delay.
    float elapsed = 0.0f;
    // Starts below 0 so that a callback placed at 0 counts as not yet passed.
    float lastPosition = -1.0f; // sequences: position of the last step, for callbacks
    int lastLoop = 0;
    int vibrato = 10;
    float elasticity = 1.0f;
    ObjectId target;
    ObjectId owner; // the GameObject of a component target
    TweenValue start;
    TweenValue end;
    TweenValue change;
    Tweens::Getter get;
    Tweens::Setter set;
    TweenCallback onStart;
    TweenCallback onUpdate;
    TweenCallback onComplete;
    TweenCallback onKill;
    std::vector<SequenceItem> items;
    float lastItemStart = 0.0f;
};

namespace {

// Cores are held by pointer so that a Core reference stays valid when a callback creates tweens
// and the vector grows.
struct Pool {
    std::vector<std::unique_ptr<Core>> cores;
    std::vector<uint32_t> free;
    std::vector<uint32_t> releaseLater; // killed while stepping: freed at the end of Update
    int live = 0;
    bool updating = false;
    uint64_t serial = 0; // counts Update calls
    bool autoRunner = true;
};

Pool& pool() {
    static Pool p;
    return p;
}

// Steps every tween once per frame; lives in the persistent scene.
class TweenRunner final : public Component {
public:
    static inline Handle<TweenRunner> instance;

protected:
    void Update() override { Tweens::Update(Time::deltaTime()); }
};

// Called on each allocation: makes the runner at the first tween, and again if its handle no
// longer resolves. With autoRunner off, someone else has to call Tweens::Update.
void EnsureRunner() {
    Pool& p = pool();
    if (!p.autoRunner || TweenRunner::instance.Get() != nullptr) {
        return;
    }
    GameObject& go = GameObject::Create("[Tweens]");
    TweenRunner::instance = Handle<TweenRunner>(&go.AddComponent<TweenRunner>());
    DontDestroyOnLoad(go);
}

Core& At(uint32_t index) {
    return *pool().cores[index];
}

// Takes a free slot or adds one, and returns it reset, alive and counted. The caller fills in the
// rest.
uint32_t Allocate() {
    Pool& p = pool();
    uint32_t index;
    if (!p.free.empty()) {
        index = p.free.back();
        p.free.pop_back();
    } else {
        index = static_cast<uint32_t>(p.cores.size());
        p.cores.push_back(std::make_unique<Core>());
        // Either list can hold every index: releasing a tween then never allocates.
        p.free.reserve(p.cores.capacity());
        p.releaseLater.reserve(p.cores.capacity());
    }
    Core& c = At(index);
    const uint32_t generation = c.generation;
    std::vector<SequenceItem> items = std::move(c.items); // keep the capacity
    items.clear();
    c = Core{};
    c.generation = generation;
    c.items = std::move(items);
    c.alive = true;
    // Marks tweens made by a callback during Update, which may land in a slot the loop has yet to
    // reach; Update leaves them for the next frame. Serials seen by the loop start at 1, so 0
    // never matches.
    c.born = p.updating ? p.serial : 0;
    ++p.live;
    EnsureRunner();
    return index;
}

void Release(uint32_t index, bool callOnKill);

// Children go without their onKill. The alive test passes over a child that was already killed on
// its own.
void ReleaseChildren(Core& c) {
    for (SequenceItem& item : c.items) {
        if (item.child != UINT32_MAX && At(item.child).alive) {
            Release(item.child, false);
        }
        item.callback.Reset();
    }
}

// Takes the tween out of the pool: its handles go stale at once; the slot is reused only after
// the current Update, so code that is stepping it can still read it.
void Release(uint32_t index, bool callOnKill) {
    Pool& p = pool();
    Core& c = At(index);
    if (!c.alive) {
        return;
    }
    // Cleared before any callback runs, so a second Release from within onKill returns at once and
    // the handle already reads as inactive there.
    c.alive = false;
    ++c.generation;
    --p.live;
    ReleaseChildren(c);
    if (callOnKill && c.onKill) {
        // Runs a copy, as the member is cleared first. The slot joins a free list only after this
        // call, so a tween created inside the callback cannot get the slot and then be wiped by
        // the resets below.
        TweenCallback cb = c.onKill;
        c.onKill.Reset();
        cb();
    }
    c.get.Reset();
    c.set.Reset();
    c.onStart.Reset();
    c.onUpdate.Reset();
    c.onComplete.Reset();
    c.onKill.Reset();
    if (p.updating) {
        p.releaseLater.push_back(index);
    } else {
        p.free.push_back(index);
    }
}

// A tween without a target counts as alive.
bool TargetAlive(const Core& c) {
    return !c.hasTarget || Object::Find(c.target) != nullptr;
}

int LoopCount(const Core& c) {
    return c.loops < 0 ? -1 : std::max(1, c.loops);
}

// Total seconds with delay and all loops: delay 0.5, duration 2 and 3 loops give 6.5. Endless
// tweens give INFINITY, except inside a sequence, where they count as one loop so that the
// sequence has a finite length.
float FullDuration(const Core& c) {
    const int loops = c.inSequence && c.loops < 0 ? 1 : LoopCount(c);
    if (loops < 0) {
        return INFINITY;
    }
    return c.delay + c.duration * static_cast<float>(loops);
}

// A sine of `vibrato` half waves that fades linearly and is 0 at both ends. Swings to the negative
// side are scaled by elasticity: with vibrato 10 and elasticity 0.5, t = 0.05 gives 0.95 and t =
// 0.15 gives -0.425. Elasticity 0 removes the negative swings.
float PunchCurve(float t, int vibrato, float elasticity) {
    if (t <= 0.0f || t >= 1.0f) {
        return 0.0f;
    }
    const float s = std::sin(t * static_cast<float>(std::max(1, vibrato)) * kPiF);
    return (s < 0.0f ? s * elasticity : s) * (1.0f - t);
}

// Runs once, when the delay is over, so the tween starts from the value its target has then and
// not from the one it had at creation. From(value) sets startSet, which skips the getter.
void ReadStart(Core& c) {
    if (c.started) {
        return;
    }
    c.started = true;
    if (!c.startSet && c.get) {
        c.start = c.get();
    }
    if (c.isPunch) {
        // A punch holds its offset in `end` until now; it ends where it started.
        c.change = c.end;
        c.end = c.start;
        return;
    }
    // From here on `end` is absolute, with the start added in.
    if (c.relative) {
        for (int i = 0; i < 4; ++i) {
            c.end.v[i] += c.start.v[i];
        }
    }
    for (int i = 0; i < 4; ++i) {
        c.change.v[i] = c.end.v[i] - c.start.v[i];
    }
}

// Sets the value for progress loopT of one loop. Components beyond `components` keep their start
// values.
void Apply(Core& c, float loopT, int loopIndex) {
    // The setters made below hold raw Transform pointers, so they must not run once the target is
    // gone.
    if (!c.set || !TargetAlive(c)) {
        return;
    }
    TweenValue v = c.start;
    if (c.isPunch) {
        const float f = PunchCurve(loopT, c.vibrato, c.elasticity);
        for (int i = 0; i < c.components; ++i) {
            v.v[i] = c.start.v[i] + c.change.v[i] * f;
        }
    } else {
        const float e = EvaluateEase(c.ease, loopT, c.overshoot, c.period);
        // Incremental loops add one whole change per finished loop: start 0, change 10, loop index
        // 2 and eased progress 0.5 give 25.
        const float offset =
            c.loopType == LoopType::Incremental ? static_cast<float>(loopIndex) : 0;
        for (int i = 0; i < c.components; ++i) {
            v.v[i] = c.start.v[i] + c.change.v[i] * (e + offset);
        }
    }
    c.set(v);
}

// Moves a tween to `total` seconds (delay included). Returns false once the tween was killed by
// one of the callbacks it ran.
bool Goto(uint32_t index, float total);

// Moves the children to loopPos and runs the callbacks passed since the last step. Items are
// visited in the order they were inserted, and finished children are set again at each step, so
// when two children drive the same value the later one wins. Returns false if the sequence was
// killed meanwhile.
bool GotoSequence(uint32_t index, float loopPos, bool newLoop) {
    Core* c = &At(index);
    const uint32_t generation = c->generation;
    if (newLoop) {
        // Lets the callbacks fire again in the new loop.
        c->lastPosition = -1.0f;
    }
    for (size_t i = 0; i < c->items.size(); ++i) {
        // Copied rather than referenced, since a callback may insert items and so move the
        // vector's storage. The callback is left out of the copy to keep it cheap.
        const SequenceItem item = {c->items[i].start, c->items[i].child, {}};
        if (item.child == UINT32_MAX) {
            // The lower bound is open and the upper closed, so a callback does not repeat as the
            // position advances: one at 0.5 fires on the step from 0.4 to 0.6 but not on the next.
            if (c->lastPosition < item.start && item.start <= loopPos) {
                TweenCallback cb = c->items[i].callback;
                if (cb) {
                    cb();
                }
            }
        } else {
            Core& child = At(item.child);
            const float local = loopPos - item.start;
            // A child not reached yet is left alone, so it doesn't read its start value early. One
            // already started is still moved when the position lies before it, as in a backward
            // loop, and is then clamped to its beginning.
            if (child.alive && (local >= 0.0f || child.started)) {
                const float full = FullDuration(child);
                if (newLoop && child.completed) {
                    // Lets onComplete fire again in this loop. `started` stays set, so the child
                    // replays from the start value it first read.
                    child.completed = false;
                }
                Goto(item.child, std::clamp(local, 0.0f, full));
            }
        }
        // The child's callbacks may have killed this sequence.
        c = &At(index);
        if (!c->alive || c->generation != generation) {
            return false;
        }
    }
    c->lastPosition = loopPos;
    return true;
}

bool Goto(uint32_t index, float total) {
    Core* c = &At(index);
    const uint32_t generation = c->generation;
    // The generation is compared as well because outside Update a killed slot can be handed out
    // again at once, and would then look alive.
    auto killed = [&] {
        c = &At(index);
        return !c->alive || c->generation != generation;
    };
    c->elapsed = total;
    const float position = total - c->delay;
    // Still within the delay: nothing is read, set or called.
    if (position < 0.0f) {
        return true;
    }
    if (!c->started) {
        ReadStart(*c);
        if (c->onStart) {
            // Callbacks are run from a local copy: killing the tween or replacing its callback
            // from inside destroys the stored one.
            TweenCallback cb = c->onStart;
            cb();
            if (killed()) {
                return false;
            }
        }
    }
    const float full = FullDuration(*c);
    // Uses the same subtraction as `position`, so that moving to exactly the full duration counts
    // as done whatever the rounding.
    const bool done = position >= full - c->delay;
    const float d = c->duration;
    int loop = 0;
    float loopPos = 0.0f;
    // A zero duration jumps to the end of the last loop, and avoids the division.
    if (d <= 0.0f) {
        loop = std::max(0, LoopCount(*c) - 1);
        loopPos = 0.0f;
    } else if (done) {
        // Stays at the end of the last loop; the division would give the start of a loop beyond
        // it.
        loop = LoopCount(*c) - 1;
        loopPos = d;
    } else {
        // Duration 2 and position 2.5 give loop 1 at 0.5, so t is 0.25, or 0.75 if that loop runs
        // backwards.
        loop = static_cast<int>(position / d);
        loopPos = position - static_cast<float>(loop) * d;
    }
    const bool backwards = c->loopType == LoopType::Yoyo && (loop % 2) == 1;
    if (c->isSequence) {
        const bool newLoop = loop != c->lastLoop;
        c->lastLoop = loop;
        float seqPos = backwards ? d - loopPos : loopPos;
        if (d <= 0.0f) {
            seqPos = 0.0f;
        }
        if (!GotoSequence(index, seqPos, newLoop)) {
            return false;
        }
        c = &At(index);
    } else {
        float t = d <= 0.0f ? 1.0f : loopPos / d;
        if (backwards) {
            t = 1.0f - t;
        }
        Apply(*c, t, loop);
    }
    if (c->onUpdate) {
        TweenCallback cb = c->onUpdate;
        cb();
        if (killed()) {
            return false;
        }
    }
    if (done && !c->completed) {
        // Set before the callback, so onComplete isn't run twice if the tween is moved again from
        // inside it. The slot is not released here: that is left to Update or Kill.
        c->completed = true;
        if (c->onComplete) {
            TweenCallback cb = c->onComplete;
            cb();
            if (killed()) {
                return false;
            }
        }
    }
    return true;
}

} // namespace

// Pairs the index with the slot's current generation, which is what lets the handle go stale at
// release.
struct TweenAccess {
    static Tween Make(uint32_t index) { return Tween(index, At(index).generation); }
};

namespace {
Tween Make(uint32_t index) {
    return TweenAccess::Make(index);
}
} // namespace

// Resolves the handle, or gives null when the slot is out of range, released or reused. The public
// methods go through it, so calls on a stale handle do nothing.
Core* Tween::core() const {
    Pool& p = pool();
    if (index_ >= p.cores.size()) {
        return nullptr;
    }
    Core* c = p.cores[index_].get();
    return c->alive && c->generation == generation_ ? c : nullptr;
}

bool Tween::IsActive() const {
    return core() != nullptr;
}
bool Tween::IsPlaying() const {
    const Core* c = core();
    return c != nullptr && c->playing && !c->completed;
}
bool Tween::IsComplete() const {
    const Core* c = core();
    return c != nullptr && c->completed;
}
float Tween::Elapsed() const {
    const Core* c = core();
    return c ? c->elapsed : 0.0f;
}
float Tween::Duration() const {
    const Core* c = core();
    return c ? c->duration : 0.0f;
}

Tween& Tween::SetEase(Ease ease, float overshoot, float period) {
    if (Core* c = core()) {
        c->ease = ease;
        c->overshoot = overshoot;
        c->period = period;
    }
    return *this;
}
Tween& Tween::SetDelay(float seconds) {
    if (Core* c = core()) {
        c->delay = std::max(0.0f, seconds);
    }
    return *this;
}
Tween& Tween::SetLoops(int loops, LoopType type) {
    if (Core* c = core()) {
        // Any negative count means endless and 0 means one loop.
        c->loops = loops < 0 ? -1 : std::max(1, loops);
        c->loopType = type;
    }
    return *this;
}
Tween& Tween::SetRelative(bool relative) {
    if (Core* c = core(); c && !c->started) {
        c->relative = relative;
    }
    return *this;
}
// Turns the tween round, so that it runs from its end value to the current one. With a current
// value of 3 and an end of 10 it goes from 10 to 3, or from 13 to 3 when relative.
Tween& Tween::From(bool relative) {
    Core* c = core();
    if (c == nullptr || c->started || c->isSequence || !c->get) {
        return *this;
    }
    const TweenValue now = c->get();
    TweenValue from = c->end;
    if (relative || c->relative) {
        for (int i = 0; i < 4; ++i) {
            from.v[i] += now.v[i];
        }
    }
    // Both ends are absolute now; left set, the flag would make ReadStart add the start to the
    // end.
    c->relative = false;
    c->end = now;
    return From(from);
}
// Sets the value at once, so the target shows it during the delay too.
Tween& Tween::From(TweenValue from) {
    Core* c = core();
    if (c == nullptr || c->started || c->isSequence) {
        return *this;
    }
    c->start = from;
    c->startSet = true;
    if (c->set && TargetAlive(*c)) {
        // Components the tween does not drive are taken from the current value, so the setter
        // leaves them as they are.
        TweenValue v = c->get ? c->get() : TweenValue{};
        for (int i = 0; i < c->components; ++i) {
            v.v[i] = from.v[i];
        }
        c->start = v;
        c->set(v);
    }
    return *this;
}
Tween& Tween::SetTarget(const Object* target) {
    if (Core* c = core()) {
        c->hasTarget = target != nullptr;
        c->target = target ? target->id() : ObjectId{};
    }
    return *this;
}
Tween& Tween::OnStart(TweenCallback callback) {
    if (Core* c = core()) {
        c->onStart = std::move(callback);
    }
    return *this;
}
Tween& Tween::OnUpdate(TweenCallback callback) {
    if (Core* c = core()) {
        c->onUpdate = std::move(callback);
    }
    return *this;
}
Tween& Tween::OnComplete(TweenCallback callback) {
    if (Core* c = core()) {
        c->onComplete = std::move(callback);
    }
    return *this;
}
Tween& Tween::OnKill(TweenCallback callback) {
    if (Core* c = core()) {
        c->onKill = std::move(callback);
    }
    return *this;
}

void Tween::Pause() {
    if (Core* c = core()) {
        c->playing = false;
    }
}
void Tween::Play() {
    if (Core* c = core()) {
        c->playing = true;
    }
}

// With `complete`, first moves to the end, which runs the callbacks still due, then releases with
// onKill. Sequenced tweens are released without completing.
void Tween::Kill(bool complete) {
    Core* c = core();
    if (c == nullptr) {
        return;
    }
    if (c->inSequence) {
        // Killing a sequenced tween removes it from the sequence's control.
        Release(index_, true);
        return;
    }
    if (complete && !c->completed && TargetAlive(*c)) {
        const float full = FullDuration(*c);
        if (std::isfinite(full)) {
            // False means a callback already killed it.
            if (!Goto(index_, full)) {
                return;
            }
        } else if (!c->isSequence) {
            // An endless tween completes at its end value.
            ReadStart(*c);
            Apply(*c, 1.0f, 0);
            c->completed = true;
            if (c->onComplete) {
                TweenCallback cb = c->onComplete;
                cb();
            }
        }
    }
    // The handle is resolved again because onComplete may have killed the tween itself.
    if (core() != nullptr) {
        Release(index_, true);
    }
}

// Hands a tween over to this sequence. Ignored if either handle is stale, this is no sequence, or
// the child is this tween, already sequenced or already started.
Tween& Tween::Insert(float atSeconds, Tween tween) {
    Core* c = core();
    Core* child = tween.core();
    if (c == nullptr || !c->isSequence || child == nullptr || child->inSequence ||
        tween.index_ == index_ || child->started) {
        return *this;
    }
    // Must come before FullDuration below, which counts an endless child as one loop only when
    // this is set.
    child->inSequence = true;
    if (!c->hasTarget && child->hasTarget) {
        // A sequence nobody bound lives as long as the target of its first tween.
        c->hasTarget = true;
        c->target = child->target;
        c->owner = child->owner;
    }
    const float at = std::max(0.0f, atSeconds);
    c->items.push_back({at, tween.index_, {}});
    c->lastItemStart = at;
    // The child's length is read just here, so its delay and loops have to be set before
    // inserting. A child at 1 with delay 0.5 and duration 2 makes the sequence at least 3.5 long.
    c->duration = std::max(c->duration, at + FullDuration(*child));
    return *this;
}
Tween& Tween::Append(Tween tween) {
    const Core* c = core();
    return c ? Insert(c->duration, tween) : *this;
}
// Starts together with the tween inserted last; callbacks and intervals don't move that point.
Tween& Tween::Join(Tween tween) {
    const Core* c = core();
    return c ? Insert(c->lastItemStart, tween) : *this;
}
Tween& Tween::AppendInterval(float seconds) {
    if (Core* c = core(); c && c->isSequence) {
        c->duration += std::max(0.0f, seconds);
    }
    return *this;
}
Tween& Tween::InsertCallback(float atSeconds, TweenCallback callback) {
    if (Core* c = core(); c && c->isSequence) {
        const float at = std::max(0.0f, atSeconds);
        c->items.push_back({at, UINT32_MAX, std::move(callback)});
        c->duration = std::max(c->duration, at);
    }
    return *this;
}
Tween& Tween::AppendCallback(TweenCallback callback) {
    const Core* c = core();
    return c ? InsertCallback(c->duration, std::move(callback)) : *this;
}

// Steps begin with the next Update after creation. A null target means the tween isn't tied to any
// object's life.
Tween Tweens::To(const Object* target, int components, Getter get, Setter set, TweenValue end,
                 float duration) {
    const uint32_t index = Allocate();
    Core& c = At(index);
    c.components = std::clamp(components, 1, 4);
    c.get = std::move(get);
    c.set = std::move(set);
    c.end = end;
    c.duration = std::max(0.0f, duration);
    c.hasTarget = target != nullptr;
    c.target = target ? target->id() : ObjectId{};
    return Make(index);
}

Tween Tweens::To(const Component* target, int components, Getter get, Setter set, TweenValue end,
                 float duration) {
    Tween t = To(static_cast<const Object*>(target), components, std::move(get), std::move(set),
                 end, duration);
    if (target != nullptr) {
        // Lets Tweens::Kill on the GameObject find tweens bound to its components.
        At(t.index_).owner = target->gameObject().id();
    }
    return t;
}

Tween Tweens::Punch(const Object* target, int components, Getter get, Setter set, TweenValue punch,
                    float duration, int vibrato, float elasticity) {
    Tween t = To(target, components, std::move(get), std::move(set), {}, duration);
    Core& c = At(t.index_);
    c.isPunch = true;
    c.vibrato = vibrato;
    c.elasticity = std::clamp(elasticity, 0.0f, 1.0f);
    c.end = punch; // moved to `change` when the start is read

    c.ease = Ease::Linear;
    return t;
}

// Starts with no target and takes that of the first inserted child that has one.
Tween Tweens::Sequence() {
    const uint32_t index = Allocate();
    At(index).isSequence = true;
    At(index).ease = Ease::Linear;
    return Make(index);
}

// The tween is bound to the GameObject, whose id tells whether the captured Transform pointer may
// still be used.
Tween Tweens::Move(Transform& t, Vec3 end, float duration) {
    Transform* tp = &t;
    return To(
        &t.gameObject(), 3, [tp] { return TweenValue::Of(tp->position()); },
        [tp](const TweenValue& v) { tp->SetPosition(v.AsVec3()); }, TweenValue::Of(end), duration);
}
Tween Tweens::LocalMove(Transform& t, Vec3 end, float duration) {
    Transform* tp = &t;
    return To(
        &t.gameObject(), 3, [tp] { return TweenValue::Of(tp->localPosition()); },
        [tp](const TweenValue& v) { tp->SetLocalPosition(v.AsVec3()); }, TweenValue::Of(end),
        duration);
}
Tween Tweens::LocalMoveX(Transform& t, float end, float duration) {
    Transform* tp = &t;
    return To(
        &t.gameObject(), 1, [tp] { return TweenValue::Of(tp->localPosition().x); },
        [tp](const TweenValue& v) {
            // Reads the position at each step and replaces one axis, so tweens of x and y can run
            // side by side.
            Vec3 p = tp->localPosition();
            p.x = v.v[0];
            tp->SetLocalPosition(p);
        },
        TweenValue::Of(end), duration);
}
Tween Tweens::LocalMoveY(Transform& t, float end, float duration) {
    Transform* tp = &t;
    return To(
        &t.gameObject(), 1, [tp] { return TweenValue::Of(tp->localPosition().y); },
        [tp](const TweenValue& v) {
            Vec3 p = tp->localPosition();
            p.y = v.v[0];
            tp->SetLocalPosition(p);
        },
        TweenValue::Of(end), duration);
}
Tween Tweens::Scale(Transform& t, Vec2 end, float duration) {
    Transform* tp = &t;
    return To(
        &t.gameObject(), 2, [tp] { return TweenValue::Of(tp->localScale()); },
        [tp](const TweenValue& v) { tp->SetLocalScale(v.AsVec2()); }, TweenValue::Of(end),
        duration);
}
Tween Tweens::Scale(Transform& t, float end, float duration) {
    return Scale(t, Vec2{end, end}, duration);
}
// Angles are interpolated as plain numbers, without taking the shorter way round: 350 to 10 passes
// through 180.
Tween Tweens::Rotate(Transform& t, float degrees, float duration) {
    Transform* tp = &t;
    return To(
        &t.gameObject(), 1, [tp] { return TweenValue::Of(tp->localRotation()); },
        [tp](const TweenValue& v) { tp->SetLocalRotation(v.v[0]); }, TweenValue::Of(degrees),
        duration);
}
Tween Tweens::PunchPosition(Transform& t, Vec3 punch, float duration, int vibrato,
                            float elasticity) {
    Transform* tp = &t;
    return Punch(
        &t.gameObject(), 3, [tp] { return TweenValue::Of(tp->localPosition()); },
        [tp](const TweenValue& v) { tp->SetLocalPosition(v.AsVec3()); }, TweenValue::Of(punch),
        duration, vibrato, elasticity);
}
Tween Tweens::PunchScale(Transform& t, Vec2 punch, float duration, int vibrato, float elasticity) {
    Transform* tp = &t;
    return Punch(
        &t.gameObject(), 2, [tp] { return TweenValue::Of(tp->localScale()); },
        [tp](const TweenValue& v) { tp->SetLocalScale(v.AsVec2()); }, TweenValue::Of(punch),
        duration, vibrato, elasticity);
}

void Tweens::Update(float dt) {
    Pool& p = pool();
    // A callback that calls Update doesn't start a second pass.
    if (p.updating) {
        return;
    }
    p.updating = true;
    ++p.serial;
    // Slots added by callbacks during the loop wait for the next frame.
    const size_t count = p.cores.size();
    for (size_t i = 0; i < count; ++i) {
        Core& c = *p.cores[i];
        if (!c.alive || c.inSequence) {
            continue;
        }
        if (c.born == p.serial) {
            continue; // started by a callback of this step: begins next frame
        }
        if (!c.playing || c.completed) {
            continue;
        }
        const auto index = static_cast<uint32_t>(i);
        if (!TargetAlive(c)) {
            // The target is gone, so the tween ends without onComplete or onKill.
            Release(index, false);
            continue;
        }
        if (!Goto(index, c.elapsed + dt)) {
            continue;
        }
        Core& after = At(index);
        if (after.alive && after.completed) {
            // onKill runs for finished tweens too, after onComplete.
            Release(index, true);
        }
    }
    // Nothing is stepping any more, so the slots can be reused.
    for (uint32_t index : p.releaseLater) {
        p.free.push_back(index);
    }
    p.releaseLater.clear();
    p.updating = false;
}

int Tweens::Kill(const Object& target, bool complete) {
    Pool& p = pool();
    int n = 0;
    for (size_t i = 0; i < p.cores.size(); ++i) {
        Core& c = *p.cores[i];
        // Sequenced tweens go with their sequence, which is matched by its own target.
        if (!c.alive || c.inSequence || !c.hasTarget) {
            continue;
        }
        // Tweens of an object's components (anchored moves, fades) go with the object.
        if (c.target == target.id() || c.owner == target.id()) {
            Make(static_cast<uint32_t>(i)).Kill(complete);
            ++n;
        }
    }
    return n;
}

// Runs neither onComplete nor onKill. Children are released through their sequences.
void Tweens::KillAll() {
    Pool& p = pool();
    for (size_t i = 0; i < p.cores.size(); ++i) {
        if (p.cores[i]->alive && !p.cores[i]->inSequence) {
            Release(static_cast<uint32_t>(i), false);
        }
    }
}

// Counts sequences and their children separately.
int Tweens::ActiveCount() {
    return pool().live;
}

// `count` is the total number of slots wanted, not an addition.
void Tweens::Reserve(int count) {
    Pool& p = pool();
    p.cores.reserve(static_cast<size_t>(count));
    p.free.reserve(static_cast<size_t>(count));
    p.releaseLater.reserve(static_cast<size_t>(count));
    while (static_cast<int>(p.cores.size()) < count) {
        // Allocate takes from the back, so adding at the front hands out low indices first:
        // Reserve(3) on an empty pool gives {2, 1, 0}, and slot 0 is used first.
        p.free.insert(p.free.begin(), static_cast<uint32_t>(p.cores.size()));
        p.cores.push_back(std::make_unique<Core>());
    }
}

// Only affects whether a runner gets created; one that exists keeps stepping.
void Tweens::SetAutoRunner(bool on) {
    pool().autoRunner = on;
}

} // namespace engine
