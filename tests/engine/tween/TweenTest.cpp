// Tween timing, easing end values, loops, relative and "from" tweens, sequences, kills and
// targets destroyed mid-flight.
#include "engine/tween/Tween.h"

#include "engine/base/Time.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/SceneManager.h"
#include "engine/tween/Ease.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace engine {
namespace {

// Drives tweens through fixed time steps and checks values, callbacks and pool counts on the way.
// A typical test starts a tween on the fixture's object, pushes it forward with Step, then reads
// the object's transform or the Tween handle. Tweens and SceneManager hold global state, so set-up
// and teardown both clear them, and the automatic runner is off in between so that time moves only
// when a test says so. The easing tests need none of this and use plain functions.
class TweenTest : public ::testing::Test {
protected:
    void SetUp() override {
        Tweens::SetAutoRunner(false);
        // Ends leftover tweens before the scene holding their targets goes away.
        Tweens::KillAll();
        SceneManager::Shutdown();
        // Made only after Shutdown, which would otherwise take it away. The scene owns the object;
        // go just points to it.
        go = &GameObject::Create("Target");
    }
    void TearDown() override {
        Tweens::KillAll();
        SceneManager::Shutdown();
        // The runner setting is global, so it is put back for tests that follow.
        Tweens::SetAutoRunner(true);
    }
    // Ten default steps are nominally one second, but summed floats may land just beside it. Tests
    // that need a one-second tween finished therefore take eleven.
    static void Step(int frames, float dt = 0.1f) {
        for (int i = 0; i < frames; ++i) {
            Tweens::Update(dt);
        }
    }
    float X() const { return go->transform().localPosition().x; }

    GameObject* go = nullptr;
};

TEST(EaseTest, EveryCurveStartsAtZeroAndEndsAtOne) {
    // Runs up to Count, so a curve added to the enum is covered without touching the test. Looking
    // up a curve's name must lead back to the same curve.
    for (int i = 0; i < static_cast<int>(Ease::Count); ++i) {
        const auto ease = static_cast<Ease>(i);
        SCOPED_TRACE(std::string(EaseName(ease)));
        EXPECT_FLOAT_EQ(EvaluateEase(ease, 0.0f), 0.0f);
        EXPECT_FLOAT_EQ(EvaluateEase(ease, 1.0f), 1.0f);
        EXPECT_EQ(EaseFromName(EaseName(ease)), ease);
    }
}

// The expected values follow from the formulas: InQuad at 0.5 is 0.5 squared, 0.25, and OutQuad
// mirrors it to 0.75. OutBounce first touches 1 at t = 1 / 2.75, since 7.5625 / 2.75 squared is 1.
TEST(EaseTest, MidpointsOfKnownCurves) {
    struct Case {
        Ease ease;
        float t;
        float expected;
    };
    const Case cases[] = {
        {Ease::Linear, 0.25f, 0.25f},       {Ease::InQuad, 0.5f, 0.25f},
        {Ease::OutQuad, 0.5f, 0.75f},       {Ease::InCubic, 0.5f, 0.125f},
        {Ease::OutCubic, 0.5f, 0.875f},     {Ease::InOutCubic, 0.5f, 0.5f},
        {Ease::InQuart, 0.5f, 0.0625f},     {Ease::InOutSine, 0.5f, 0.5f},
        {Ease::OutSine, 1.0f / 3.0f, 0.5f}, {Ease::OutBounce, 1.0f / 2.75f, 1.0f},
        {Ease::InOutBounce, 0.5f, 0.5f},    {Ease::InOutExpo, 0.5f, 0.5f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(EaseName(c.ease)));
        EXPECT_NEAR(EvaluateEase(c.ease, c.t), c.expected, 1e-5f);
    }
    // Back overshoots past the end before settling; in-back dips below the start.
    EXPECT_GT(EvaluateEase(Ease::OutBack, 0.7f), 1.0f);
    EXPECT_LT(EvaluateEase(Ease::InBack, 0.3f), 0.0f);
    // An unknown name gives an empty result, not a default curve.
    EXPECT_FALSE(EaseFromName("Wobbly").has_value());
}

TEST_F(TweenTest, LinearMoveAdvancesByFrameDeltaAndCompletesExactly) {
    int completed = 0;
    Tween t =
        Tweens::LocalMoveX(go->transform(), 100.0f, 1.0f).SetEase(Ease::Linear).OnComplete([&] {
            ++completed;
        });
    EXPECT_FLOAT_EQ(X(), 0.0f) << "nothing moves before the first step";
    Step(3);
    EXPECT_NEAR(X(), 30.0f, 1e-3f);
    EXPECT_TRUE(t.IsPlaying());
    // Nine steps in all, 0.9 s, so the tween is still short of its end.
    Step(6);
    EXPECT_EQ(completed, 0);
    Step(2); // overshooting the end lands on it exactly
    EXPECT_FLOAT_EQ(X(), 100.0f);
    EXPECT_EQ(completed, 1);
    EXPECT_FALSE(t.IsActive()) << "a completed tween leaves the pool";
    // Steps after the end must not run the completion callback again.
    Step(3);
    EXPECT_EQ(completed, 1);
}

// The start value is picked up when the delay runs out, not when the tween is made. After 0.6 s
// the tween is 0.1 s in, giving 5 + (10 - 5) x 0.1 = 5.5; a start of 0 read at creation would give
// 1.
TEST_F(TweenTest, DelayHoldsTheStartValueAndItIsReadWhenTheDelayEnds) {
    Tweens::LocalMoveX(go->transform(), 10.0f, 1.0f).SetEase(Ease::Linear).SetDelay(0.5f);
    Step(3); // 0.3 s: still waiting
    go->transform().SetLocalPosition({5, 0, 0});
    EXPECT_FLOAT_EQ(X(), 5.0f);
    Step(3); // 0.6 s: 0.1 s in, from 5
    EXPECT_NEAR(X(), 5.5f, 1e-3f);
    Step(10);
    EXPECT_FLOAT_EQ(X(), 10.0f);
}

TEST_F(TweenTest, RelativeAndFromValues) {
    go->transform().SetLocalPosition({10, 0, 0});
    // The 5 is an offset here, so the end is 10 + 5 = 15.
    Tweens::LocalMoveX(go->transform(), 5.0f, 1.0f).SetRelative();
    Step(11);
    EXPECT_FLOAT_EQ(X(), 15.0f);

    // From(): runs from the given value back to the current one, applied at once.
    Tweens::LocalMoveX(go->transform(), 0.0f, 1.0f).From().SetEase(Ease::Linear);
    EXPECT_FLOAT_EQ(X(), 0.0f);
    // Halfway from 0 back to 15, the position held before From() moved it.
    Step(5);
    EXPECT_NEAR(X(), 7.5f, 1e-3f);
    Step(6);
    EXPECT_FLOAT_EQ(X(), 15.0f);

    // From(value): an explicit start, applied at once, to the given end.
    Tweens::LocalMoveY(go->transform(), 200.0f, 1.0f).From(0.0f);
    EXPECT_FLOAT_EQ(go->transform().localPosition().y, 0.0f);
    Step(11);
    EXPECT_FLOAT_EQ(go->transform().localPosition().y, 200.0f);

    // Relative from: starts at current + offset.
    Tweens::LocalMoveX(go->transform(), -5.0f, 1.0f).From(true);
    EXPECT_FLOAT_EQ(X(), 10.0f);
    Step(11);
    EXPECT_FLOAT_EQ(X(), 15.0f);
}

// At 1.5 s the second loop is half done: Restart and Yoyo are both at 5, Incremental at 10 + 5 =
// 15. At 1.7 s Yoyo is on its way back, at 10 - 7 = 3. After 4 s both loops are over, leaving 10,
// 0 and 20.
TEST_F(TweenTest, LoopsRestartYoyoAndIncremental) {
    struct Case {
        LoopType type;
        int frames;
        float expected;
    };
    const Case cases[] = {
        {LoopType::Restart, 15, 5.0f},      {LoopType::Yoyo, 15, 5.0f},
        {LoopType::Yoyo, 17, 3.0f},         {LoopType::Incremental, 15, 15.0f},
        {LoopType::Restart, 40, 10.0f},     {LoopType::Yoyo, 40, 0.0f},
        {LoopType::Incremental, 40, 20.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.frames);
        go->transform().SetLocalPosition({0, 0, 0});
        Tweens::LocalMoveX(go->transform(), 10.0f, 1.0f).SetEase(Ease::Linear).SetLoops(2, c.type);
        Step(c.frames);
        EXPECT_NEAR(X(), c.expected, 1e-3f);
        // Cases of 15 or 17 frames stop mid-loop; without this their tween would go on moving the
        // object during the next case.
        Tweens::KillAll();
    }
}

TEST_F(TweenTest, KillWithAndWithoutCompletion) {
    int completed = 0;
    int killed = 0;
    Tween a = Tweens::LocalMoveX(go->transform(), 100.0f, 1.0f)
                  .SetEase(Ease::Linear)
                  .OnComplete([&] { ++completed; })
                  .OnKill([&] { ++killed; });
    Step(2);
    a.Kill();
    EXPECT_NEAR(X(), 20.0f, 1e-3f) << "a plain kill leaves the value where it is";
    EXPECT_EQ(completed, 0);
    EXPECT_EQ(killed, 1);
    EXPECT_FALSE(a.IsActive());
    // The handle no longer names a live tween, so asking for completion neither moves the value
    // nor runs the callback.
    a.Kill(true); // a stale handle does nothing
    EXPECT_EQ(completed, 0);

    Tween b = Tweens::LocalMoveX(go->transform(), 50.0f, 1.0f).OnComplete([&] { ++completed; });
    Step(2);
    b.Kill(true);
    EXPECT_FLOAT_EQ(X(), 50.0f) << "kill with completion jumps to the end";
    EXPECT_EQ(completed, 1);

    // Kill by target, endless loop included.
    Tweens::LocalMoveX(go->transform(), 10.0f, 1.0f).SetLoops(-1, LoopType::Yoyo);
    Tweens::Scale(go->transform(), 2.0f, 1.0f);
    Step(3);
    // Returns how many tweens it killed. The endless one counts as well, although it has no last
    // loop to finish.
    EXPECT_EQ(Tweens::Kill(*go, true), 2);
    EXPECT_FLOAT_EQ(go->transform().localScale().x, 2.0f);
    EXPECT_EQ(Tweens::ActiveCount(), 0);
}

TEST_F(TweenTest, TargetDestroyedMidFlightKillsTheTweenWithoutCallbacks) {
    int calls = 0;
    Tween t = Tweens::LocalMoveX(go->transform(), 100.0f, 1.0f)
                  .OnUpdate([&] { ++calls; })
                  .OnComplete([&] { ++calls; })
                  .OnKill([&] { ++calls; });
    Tween s = Tweens::Sequence();
    // Bound to the object explicitly, unlike the next sequence.
    s.Append(Tweens::Scale(go->transform(), 3.0f, 1.0f)).SetTarget(go);
    // Unbound: adopts its first tween's target, so its callbacks die with that object too.
    Tween adopted = Tweens::Sequence();
    adopted.Append(Tweens::LocalMoveY(go->transform(), 1.0f, 0.5f))
        .AppendCallback([&] { ++calls; })
        .AppendInterval(1.0f);
    Step(2);
    // Both calls come from OnUpdate, once per step. The sequence's callback sits at 0.5 s and only
    // 0.2 s have passed.
    EXPECT_EQ(calls, 2);
    Destroy(*go);
    SceneManager::EndFrame(); // the object is gone now
    // Two more seconds would carry all three past their ends, so an unchanged count shows that no
    // callback ran, OnKill included.
    Step(20);
    EXPECT_EQ(calls, 2);
    EXPECT_FALSE(t.IsActive());
    EXPECT_FALSE(s.IsActive());
    EXPECT_FALSE(adopted.IsActive());
    EXPECT_EQ(Tweens::ActiveCount(), 0);
    t.Kill(true); // safe on a stale handle
}

// The timeline is: first move 0 to 1 s with the scale joined at 0, interval to 1.5 s, callback,
// second move to 2.5 s. Callbacks run by time and not by the order they were added, so "quarter",
// added last, is logged second.
TEST_F(TweenTest, SequencePlacesItemsAndRunsCallbacksInOrder) {
    std::vector<std::string> log;
    GameObject& other = GameObject::Create("Other");
    Tween seq = Tweens::Sequence();
    seq.AppendCallback([&] { log.push_back("begin"); })
        .Append(Tweens::LocalMoveX(go->transform(), 10.0f, 1.0f).SetEase(Ease::Linear))
        .Join(Tweens::Scale(other.transform(), 2.0f, 0.5f).SetEase(Ease::Linear))
        .AppendInterval(0.5f)
        .AppendCallback([&] { log.push_back("after interval"); })
        .Append(Tweens::LocalMoveX(go->transform(), 20.0f, 1.0f).SetEase(Ease::Linear))
        .InsertCallback(0.25f, [&] { log.push_back("quarter"); })
        .OnComplete([&] { log.push_back("complete"); });
    EXPECT_FLOAT_EQ(seq.Duration(), 2.5f);
    Step(5); // 0.5 s
    EXPECT_NEAR(X(), 5.0f, 1e-3f);
    EXPECT_NEAR(other.transform().localScale().x, 2.0f, 1e-3f);
    EXPECT_EQ(log, (std::vector<std::string>{"begin", "quarter"}));
    Step(10); // 1.5 s: interval over
    EXPECT_FLOAT_EQ(X(), 10.0f);
    EXPECT_EQ(log.back(), "after interval");
    // Half a second into the second move: 10 + (20 - 10) x 0.5 = 15.
    Step(5); // 2.0 s: the second move starts from where the first ended
    EXPECT_NEAR(X(), 15.0f, 1e-3f);
    Step(6);
    EXPECT_FLOAT_EQ(X(), 20.0f);
    EXPECT_EQ(log, (std::vector<std::string>{"begin", "quarter", "after interval", "complete"}));
    EXPECT_FALSE(seq.IsActive());
    EXPECT_EQ(Tweens::ActiveCount(), 0) << "the sequence's tweens leave the pool with it";
}

TEST_F(TweenTest, SequenceKilledWithCompletionRunsEverythingToTheEnd) {
    int callbacks = 0;
    Tween seq = Tweens::Sequence();
    seq.Append(Tweens::LocalMoveX(go->transform(), 10.0f, 1.0f))
        .AppendCallback([&] { ++callbacks; })
        .Append(Tweens::Scale(go->transform(), 4.0f, 1.0f))
        .OnComplete([&] { ++callbacks; });
    // Only 0.1 s in, so the scale has not begun. Completing must still run the callback between
    // the tweens, apply the scale and call OnComplete, which makes two callbacks.
    Step(1);
    seq.Kill(true);
    EXPECT_FLOAT_EQ(X(), 10.0f);
    EXPECT_FLOAT_EQ(go->transform().localScale().x, 4.0f);
    EXPECT_EQ(callbacks, 2);
    EXPECT_EQ(Tweens::ActiveCount(), 0);
}

TEST_F(TweenTest, PunchSwingsAndReturnsToStart) {
    go->transform().SetLocalPosition({1, 2, 0});
    Tweens::PunchPosition(go->transform(), {0, 0.1f, 0}, 0.1f, 3, 1.0f);
    Tweens::Update(0.02f);
    EXPECT_NE(go->transform().localPosition().y, 2.0f);
    // The total of 0.12 s is past the 0.1 s duration. The comparison is exact, so the punch may
    // leave no residue on the position.
    Tweens::Update(0.1f);
    EXPECT_EQ(go->transform().localPosition(), (Vec3{1, 2, 0}));
}

TEST_F(TweenTest, CallbacksMayStartAndKillTweensWhileStepping) {
    Tween second;
    Tweens::LocalMoveX(go->transform(), 1.0f, 0.1f).OnComplete([&] {
        second = Tweens::Scale(go->transform(), 5.0f, 0.1f);
    });
    // One step finishes the move, and its callback starts the scale during that same update.
    Step(1);
    ASSERT_TRUE(second.IsActive());
    EXPECT_FLOAT_EQ(go->transform().localScale().x, 1.0f) << "a tween started in a step waits";
    Step(1);
    EXPECT_FLOAT_EQ(go->transform().localScale().x, 5.0f);

    // Declared before the tween is made because the callback captures it by reference and needs
    // the assigned handle when it runs.
    Tween self;
    int updates = 0;
    self = Tweens::LocalMoveX(go->transform(), 9.0f, 1.0f).OnUpdate([&] {
        ++updates;
        self.Kill();
    });
    // The first update kills the tween from inside its own callback; the other two steps must find
    // nothing to run.
    Step(3);
    EXPECT_EQ(updates, 1);
    EXPECT_EQ(Tweens::ActiveCount(), 0);
}

TEST_F(TweenTest, PoolReusesSlots) {
    Tweens::Reserve(8);
    // Forty tweens pass through the pool in groups of eight, so later rounds can take slots freed
    // by earlier ones.
    for (int round = 0; round < 5; ++round) {
        std::vector<Tween> tweens;
        for (int i = 0; i < 8; ++i) {
            tweens.push_back(Tweens::LocalMoveX(go->transform(), 1.0f, 0.1f));
        }
        EXPECT_EQ(Tweens::ActiveCount(), 8);
        // Two steps, 0.2 s, are well past the 0.1 s duration.
        Step(2);
        EXPECT_EQ(Tweens::ActiveCount(), 0);
        for (const Tween& t : tweens) {
            EXPECT_FALSE(t.IsActive()) << "a reused slot must not revive an old handle";
        }
    }
}

// The one test that never calls Tweens::Update itself: the frame loop has to move the tween. Five
// frames of a fixed 0.1 s take it halfway, to 5.
TEST_F(TweenTest, RunnerStepsTweensWithTheFrameLoop) {
    Tweens::SetAutoRunner(true);
    Time::SetFixedStep(0.1f);
    Tweens::LocalMoveX(go->transform(), 10.0f, 1.0f).SetEase(Ease::Linear);
    for (int i = 0; i < 5; ++i) {
        Time::BeginFrame(0.1);
        SceneManager::Update();
        SceneManager::LateUpdate();
        SceneManager::EndFrame();
    }
    EXPECT_NEAR(X(), 5.0f, 1e-3f);
    // The clock is global and TearDown leaves it alone, so the test restores it.
    Time::SetFixedStep(0.0f);
    Time::Reset();
}

} // namespace
} // namespace engine
