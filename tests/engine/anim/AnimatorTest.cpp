// Animator state machines: transitions by bool, trigger and exit time, Play, speed, state
// hooks, the reset on disable, and the frame loop under a fixed step.
#include "engine/anim/Animator.h"

#include "engine/base/Log.h"
#include "engine/base/Time.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/SceneManager.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

using namespace engine;

namespace {

// A follower-like machine: Idle and Walk by "isMoving", a one-second Attack that returns to
// Idle, a "die" trigger from any state into a half-second Dead that ends in Gone.
constexpr const char* kMachine = R"({
  "name": "test",
  "clips": {
    "idle":   { "loop": true, "length": 1, "curves": { "scale": [[0, [1, 1]], [0.5, [1, 1.5]], [1, [1, 1]]] } },
    "walk":   { "loop": true, "length": 0.5, "curves": { "rotation": [[0, -10], [0.25, 10], [0.5, -10]] } },
    "attack": { "length": 1, "curves": { "position": [[0, [0, 0]], [1, [4, 0]]] } },
    "dead":   { "length": 0.5, "curves": { "rotation": [[0, 0], [0.5, 90]] } }
  },
  "parameters": { "isMoving": "bool", "die": "trigger", "wave": "trigger",
                  "flag": { "type": "bool", "default": true } },
  "states": [ { "name": "Idle", "clip": "idle" }, { "name": "Walk", "clip": "walk" },
              { "name": "Attack", "clip": "attack" }, { "name": "Dead", "clip": "dead" },
              { "name": "Gone" }, { "name": "Wave", "clip": "idle", "speed": 2 } ],
  "default": "Idle",
  "transitions": [
    { "from": "*", "to": "Dead", "trigger": "die" },
    { "from": "Idle", "to": "Walk", "bool": { "isMoving": true } },
    { "from": "Walk", "to": "Idle", "bool": { "isMoving": false } },
    { "from": "Attack", "to": "Idle", "exitTime": 1 },
    { "from": "Dead", "to": "Gone", "exitTime": 1 },
    { "from": "Walk", "to": "Wave", "trigger": "wave" }
  ]
})";

// Sums of 0.1f only come close to whole lengths, so tests of an exit time at normal speed look one
// step before it and one step past it, not exactly on it.
constexpr float kStep = 0.1f;

// Puts one Animator running kMachine on a scene object and steps it by hand through Advance, so
// most tests need neither the clock nor the scene's frame loop. Each test starts in Idle with an
// empty log.
class AnimatorFixture : public ::testing::Test {
protected:
    void SetUp() override {
        auto load = AnimatorController::Parse(kMachine, "test.json");
        ASSERT_TRUE(load) << load.error;
        controller = load.controller;
        object = &GameObject::Create("Actor");
        animator = &object->AddComponent<Animator>();
        animator->SetController(controller);
        // Installed last, so logs holds only lines caused by the test body and the exact counts in
        // the tests stay valid.
        Log::SetSink([this](LogLevel, std::string_view line) { logs.emplace_back(line); });
    }
    void TearDown() override {
        Log::SetSink({});
        SceneManager::Shutdown();
        // Time is global, so the fixed step set by the frame loop test has to be undone for
        // whatever test runs next.
        Time::SetFixedStep(0.0f);
        Time::Reset();
    }
    void Run(int steps) {
        for (int i = 0; i < steps; ++i) {
            animator->Advance(kStep);
        }
    }

    std::shared_ptr<const AnimatorController> controller;
    // Both pointers are borrowed from the scene and must not be used after SceneManager::Shutdown.
    GameObject* object = nullptr;
    Animator* animator = nullptr;
    std::vector<std::string> logs;
};

} // namespace

TEST_F(AnimatorFixture, StartsInTheDefaultStateWithDefaultParameters) {
    EXPECT_EQ(animator->currentStateName(), "Idle");
    EXPECT_FALSE(animator->GetBool("isMoving"));
    EXPECT_TRUE(animator->GetBool("flag"));
    EXPECT_FALSE(animator->IsTriggerSet("die"));
}

TEST_F(AnimatorFixture, BoolMovesBetweenIdleAndWalk) {
    Run(3);
    EXPECT_TRUE(animator->IsInState("Idle"));
    animator->SetBool("isMoving", true);
    EXPECT_TRUE(animator->IsInState("Idle")) << "transitions are taken in the frame step";
    Run(1);
    EXPECT_TRUE(animator->IsInState("Walk"));
    EXPECT_FLOAT_EQ(animator->stateTime(), 0.0f) << "a new state starts at its beginning";
    // -10 is the first rotation key of the walk clip. If entering a state did not pose the object,
    // it would keep the rotation it had in Idle until the next step.
    EXPECT_FLOAT_EQ(object->transform().localRotation(), -10.0f) << "and is posed at once";
    // Five steps are one full pass of the 0.5 s walk loop.
    Run(5);
    EXPECT_TRUE(animator->IsInState("Walk")) << "a bool that stays set is no trigger";
    animator->SetBool("isMoving", false);
    Run(1);
    EXPECT_TRUE(animator->IsInState("Idle"));
}

TEST_F(AnimatorFixture, TriggerIsConsumedByTheTransitionThatUsesIt) {
    animator->SetTrigger("wave");
    Run(2);
    EXPECT_TRUE(animator->IsInState("Idle")) << "Idle has no transition on \"wave\"";
    EXPECT_TRUE(animator->IsTriggerSet("wave")) << "an unused trigger stays set";
    animator->SetBool("isMoving", true);
    // At most one transition is taken per step: this one goes from Idle to Walk although "wave" is
    // already set, and only the next uses the trigger to go on to Wave.
    Run(1);
    EXPECT_TRUE(animator->IsInState("Walk"));
    Run(1);
    EXPECT_TRUE(animator->IsInState("Wave"));
    EXPECT_FALSE(animator->IsTriggerSet("wave"));

    animator->SetTrigger("die");
    animator->ResetTrigger("die");
    Run(1);
    EXPECT_TRUE(animator->IsInState("Wave")) << "a reset trigger fires nothing";
}

TEST_F(AnimatorFixture, AnyStateTransitionTakesPriorityAndSkipsItsOwnTarget) {
    animator->SetBool("isMoving", true);
    animator->SetTrigger("die");
    // Two transitions are ready in Idle here, the one from "*" and the one on isMoving, so the
    // result shows their order.
    Run(1);
    EXPECT_TRUE(animator->IsInState("Dead")) << "any-state transitions are checked first";
    EXPECT_FALSE(animator->IsTriggerSet("die"));
    animator->SetTrigger("die");
    Run(1);
    EXPECT_TRUE(animator->IsInState("Dead"));
    // Dead was entered at time 0 by the first step, so the second brings it to 0.1 s; a restart
    // would have put it back to 0.
    EXPECT_GT(animator->stateTime(), 0.0f) << "the any-state transition does not restart Dead";
}

TEST_F(AnimatorFixture, ExitTimeLeavesAfterOnePass) {
    ASSERT_TRUE(animator->Play("Attack"));
    // The attack clip is 1 s long: still there at 0.9 s, back in Idle at 1.0 s.
    Run(9);
    EXPECT_TRUE(animator->IsInState("Attack"));
    // The clip moves x from 0 to 4 in one second, so 0.9 s gives 3.6.
    EXPECT_NEAR(object->transform().localPosition().x, 3.6f, 1e-4);
    Run(2);
    EXPECT_TRUE(animator->IsInState("Idle"));
}

TEST_F(AnimatorFixture, PlayStartsAtANormalizedTimeAndRejectsUnknownStates) {
    ASSERT_TRUE(animator->Play("Attack", 0.5f));
    EXPECT_FLOAT_EQ(animator->normalizedTime(), 0.5f);
    Run(1);
    // Half of the 1 s clip plus one step is 0.6 s, and 0.6 of 4 is 2.4.
    EXPECT_NEAR(object->transform().localPosition().x, 2.4f, 1e-4);

    EXPECT_FALSE(animator->Play("Atack"));
    // A refused Play leaves the running state alone; the log line has to quote the wrong name so
    // that it can be found.
    EXPECT_TRUE(animator->IsInState("Attack"));
    ASSERT_FALSE(logs.empty());
    EXPECT_NE(logs.back().find("Atack"), std::string::npos);
}

TEST_F(AnimatorFixture, SpeedScalesTimeAndZeroFreezes) {
    animator->SetSpeed(2.0f);
    animator->Play("Attack");
    // Five steps of 0.1 s at speed 2 make the full second that the exit time of Attack asks for.
    Run(5);
    EXPECT_TRUE(animator->IsInState("Idle")) << "at double speed one second takes half";

    animator->SetSpeed(1.0f);
    animator->SetBool("isMoving", true);
    animator->SetTrigger("wave");
    // One step for Idle to Walk and one for Walk to Wave, which leaves Wave at time 0 for the sum
    // below.
    Run(2);
    ASSERT_TRUE(animator->IsInState("Wave"));
    Run(2);
    // Two steps of 0.1 s times 2 give 0.4 s.
    EXPECT_NEAR(animator->stateTime(), 0.4f, 1e-5) << "state speed 2 times animator speed 1";

    animator->SetSpeed(0.0f);
    const float before = animator->stateTime();
    Run(10);
    EXPECT_FLOAT_EQ(animator->stateTime(), before);
}

TEST_F(AnimatorFixture, ExitHookRunsOnceWhenTheStateIsLeft) {
    std::vector<std::string> calls;
    // The hook is given the name of the state being left, but by then the animator already reports
    // the new one, hence "Dead->Gone".
    animator->OnStateExit("Dead", [&](Animator& a, std::string_view s) {
        calls.push_back(std::string(s) + "->" + std::string(a.currentStateName()));
    });
    animator->OnStateEnter(
        "Dead", [&](Animator&, std::string_view s) { calls.push_back("enter " + std::string(s)); });
    animator->Play("Dead");
    // Play runs the enter hook before it returns, without waiting for a step.
    EXPECT_EQ(calls, (std::vector<std::string>{"enter Dead"}));
    // Four steps reach 0.4 s of the 0.5 s clip; the two after them pass its end.
    Run(4);
    EXPECT_EQ(calls.size(), 1u) << "no exit while the state plays";
    Run(2);
    EXPECT_EQ(calls, (std::vector<std::string>{"enter Dead", "Dead->Gone"}));
    Run(20);
    EXPECT_EQ(calls.size(), 2u) << "an exit runs once";

    // Play of another state counts as leaving; Play of the same state restarts it quietly.
    animator->Play("Dead");
    // Adds no entry to calls: a restart runs neither the exit nor the enter hook.
    animator->Play("Dead");
    animator->Play("Idle");
    EXPECT_EQ(calls,
              (std::vector<std::string>{"enter Dead", "Dead->Gone", "enter Dead", "Dead->Idle"}));
}

TEST_F(AnimatorFixture, HooksMayPlayAndRemoveThemselves) {
    int exits = 0;
    Animator::HookId id = 0;
    // The id is captured by reference because it is assigned only after the hook has been
    // registered; the hook reads it later, when it runs.
    id = animator->OnStateExit("Attack", [&](Animator& a, std::string_view) {
        ++exits;
        // The hook is removed while it is running, so the animator has to cope with its hooks
        // changing in the middle of a call.
        a.RemoveHook(id);
        a.Play("Walk"); // redirects the change under way once it has finished
    });
    int walkEnters = 0;
    animator->OnStateEnter("Walk", [&](Animator&, std::string_view) { ++walkEnters; });
    animator->Play("Attack");
    // Stops right after the exit, because isMoving is false and one more step would take Walk back
    // to Idle. The limit of 20 makes a missing exit fail instead of looping forever.
    for (int i = 0; i < 20 && exits == 0; ++i) {
        Run(1);
    }
    EXPECT_EQ(exits, 1);
    EXPECT_EQ(walkEnters, 1);
    EXPECT_TRUE(animator->IsInState("Walk")) << "Attack -> Idle by exit time, then the hook's Walk";
    animator->Play("Attack");
    animator->Play("Idle");
    EXPECT_EQ(exits, 1) << "the removed hook is gone";
}

TEST_F(AnimatorFixture, HooksThatPingPongAreCutOff) {
    animator->OnStateEnter("Walk", [](Animator& a, std::string_view) { a.Play("Attack"); });
    animator->OnStateEnter("Attack", [](Animator& a, std::string_view) { a.Play("Walk"); });
    // Each enter hook asks for the other state, so this call returns only because the animator
    // limits the chain. Which state it ends in is left open.
    animator->Play("Walk");
    EXPECT_FALSE(logs.empty()) << "the endless switching is reported";
}

TEST_F(AnimatorFixture, HooksFollowTheStateNameAcrossControllers) {
    // Another animation set with "Dead" at a different place, as boss kinds have.
    auto other = AnimatorController::Parse(R"({
      "clips": { "c": { "length": 0.2 } },
      "states": [ { "name": "Rest" }, { "name": "Dead", "clip": "c" }, { "name": "Spin" } ],
      "transitions": [ { "from": "Dead", "to": "Rest", "exitTime": 1 } ] })",
                                           "other.json");
    ASSERT_TRUE(other) << other.error;
    int deadExits = 0, spinEnters = 0;
    // Dead has index 3 in the test machine and 1 in the other one, so a hook stored by index would
    // miss it after the swap.
    animator->OnStateExit("Dead", [&](Animator&, std::string_view) { ++deadExits; });
    // A nonzero id means the hook was accepted although no state of that name exists yet.
    EXPECT_NE(animator->OnStateEnter("Spin", [&](Animator&, std::string_view) { ++spinEnters; }),
              0u);
    EXPECT_EQ(logs.size(), 1u) << "the test machine has no \"Spin\": logged, kept";

    animator->SetController(other.controller);
    animator->Play("Dead");
    // Three steps pass the end of the 0.2 s clip, and the exit time then leads to Rest.
    Run(3);
    EXPECT_TRUE(animator->IsInState("Rest"));
    EXPECT_EQ(deadExits, 1);
    animator->Play("Spin");
    EXPECT_EQ(spinEnters, 1);
}

TEST_F(AnimatorFixture, HookMaySwapTheController) {
    auto other = AnimatorController::Parse(
        R"({"states": [ { "name": "Rest" }, { "name": "Spin" }, { "name": "Dead" } ]})",
        "other.json");
    ASSERT_TRUE(other) << other.error;
    // The new set has a Dead too, so an entry still pending by name would be counted here. By
    // index it would be out of range: 3 in a set of three states.
    int deadEnters = 0;
    animator->OnStateEnter("Dead", [&](Animator&, std::string_view) { ++deadEnters; });
    animator->OnStateExit("Attack", [&](Animator& a, std::string_view) {
        a.SetController(other.controller); // a new animation set, then a state of it
        a.Play("Spin");
    });
    animator->Play("Attack");
    animator->Play("Dead"); // leaves Attack: the hook swaps sets before Dead is entered
    EXPECT_TRUE(animator->IsInState("Spin"));
    EXPECT_EQ(deadEnters, 0) << "the old set's Dead was never entered";
    // Spin has no transitions, so a change during these steps could only be a leftover of the
    // interrupted Play.
    Run(2);
    EXPECT_TRUE(animator->IsInState("Spin"));
}

TEST_F(AnimatorFixture, DisablingForgetsStateAndParametersWithoutHooks) {
    int exits = 0;
    animator->OnStateExit("Dead", [&](Animator&, std::string_view) { ++exits; });
    animator->SetBool("isMoving", true);
    animator->Play("Dead");
    object->SetActive(false);
    object->SetActive(true);
    // The reset is visible without a step in between, and Dead was dropped without its exit hook,
    // so a hook cannot be relied on for cleanup when an object is disabled.
    EXPECT_TRUE(animator->IsInState("Idle"));
    EXPECT_FALSE(animator->GetBool("isMoving"));
    EXPECT_EQ(exits, 0);
}

TEST_F(AnimatorFixture, UnknownParametersAreLoggedAndIgnored) {
    animator->SetBool("isMovin", true);
    animator->SetTrigger("isMoving"); // a bool, not a trigger
    EXPECT_FALSE(animator->GetBool("isMoving"));
    // One line for the unknown name and one for the known name of the wrong kind.
    EXPECT_EQ(logs.size(), 2u);
}

TEST_F(AnimatorFixture, WithoutAControllerEverythingIsQuiet) {
    animator->SetController(nullptr);
    EXPECT_EQ(animator->currentStateName(), "");
    EXPECT_FALSE(animator->Play("Idle"));
    animator->SetBool("isMoving", true);
    Run(3);
    EXPECT_FLOAT_EQ(animator->normalizedTime(), 0.0f);
}

TEST_F(AnimatorFixture, SpriteHookGetsColourAndFrameCurves) {
    auto load = AnimatorController::Parse(R"({
      "clips": { "blink": { "loop": true, "length": 1, "frames": ["a.svg", "b.svg"],
                            "curves": { "frame": [[0, 0], [0.5, 1]], "color": [[0, "#ffffff"]] } } },
      "states": [ { "name": "Blink", "clip": "blink" } ] })",
                                          "blink.json");
    ASSERT_TRUE(load) << load.error;
    animator->SetController(load.controller);
    std::vector<std::string> frames;
    // The sample carries only an index; the image name comes from the frames of the clip passed
    // along with it.
    animator->SetSpriteHook([&](Animator&, const AnimationClip& clip, const ClipSample& s) {
        frames.push_back(clip.frames[static_cast<size_t>(s.frame)]);
    });
    Run(8);
    // The hook runs once per step. The samples at 0.1 to 0.4 s lie before the frame key at 0.5 s,
    // and those at 0.5 to 0.8 s lie on or after it.
    EXPECT_EQ(frames, (std::vector<std::string>{"a.svg", "a.svg", "a.svg", "a.svg", "b.svg",
                                                "b.svg", "b.svg", "b.svg"}));
}

TEST_F(AnimatorFixture, RunsInTheFrameLoopAndRepeatsUnderAFixedStep) {
    Time::SetFixedStep(1.0f / 60.0f);
    auto run = [&](Animator& a) {
        std::vector<float> trace;
        a.SetBool("isMoving", true);
        for (int frame = 0; frame < 90; ++frame) {
            if (frame == 40) {
                a.SetBool("isMoving", false);
            }
            Time::BeginFrame(0.5); // the real time is ignored under a fixed step
            SceneManager::Update();
            SceneManager::LateUpdate();
            SceneManager::EndFrame();
            // Rotation is driven by the walk clip and vertical scale by the idle clip, so together
            // the two values record both halves of the run.
            trace.push_back(a.gameObject().transform().localRotation());
            trace.push_back(a.gameObject().transform().localScale().y);
        }
        return trace;
    };
    const auto first = run(*animator);
    EXPECT_TRUE(animator->IsInState("Idle"));
    // Frame 40 takes the transition and leaves Idle at time 0; frames 41 to 89 then add 49 steps
    // of 1/60 s.
    EXPECT_NEAR(animator->stateTime(), 49.0f / 60.0f, 1e-4);

    GameObject& other = GameObject::Create("Other");
    Animator& second = other.AddComponent<Animator>();
    second.SetController(controller);
    animator->SetEnabled(false);
    // Compares floats exactly: equal steps from the same start must give the same values to the
    // last bit.
    EXPECT_EQ(run(second), first);
}
