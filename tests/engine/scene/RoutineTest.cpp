// Routines owned by components: the waits, nesting, and stopping with the owner.
#include "engine/base/Routine.h"

#include "engine/base/Time.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/SceneManager.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

using namespace engine;

namespace {

// Runs coroutines owned by a Host component and checks in which frame each one resumes. The
// routines write to g_log, often with the frame number, or count through a reference, while Frame
// advances the clock by a chosen step and runs one full frame. SetUp resets the clock so that the
// first frame is number 1, and creates the host that most tests start their routines on.
std::vector<std::string> g_log;

class Host : public Component {};

void Frame(double dt = 0.1) {
    Time::BeginFrame(dt);
    SceneManager::Update();
    SceneManager::LateUpdate();
    SceneManager::EndFrame();
}

// The part before the first wait runs inside StartCoroutine. With n = 2, "f0" is logged at the
// start, "f1" in frame 1 and "end" in frame 2.
Routine Frames(int n) {
    for (int i = 0; i < n; ++i) {
        g_log.push_back("f" + std::to_string(i));
        co_await NextFrame{};
    }
    g_log.push_back("end");
}

Routine Seconds(float s) {
    g_log.push_back("begin");
    co_await WaitForSeconds{s};
    g_log.push_back("after@" + std::to_string(Time::frameCount()));
}

// The routine keeps a reference to the flag, not its value, so the caller's variable must outlive
// the wait.
Routine Until(const bool& flag) {
    co_await WaitUntil{[&] { return flag; }};
    g_log.push_back("flag@" + std::to_string(Time::frameCount()));
}

Routine Child() {
    g_log.push_back("child");
    co_await NextFrame{};
    g_log.push_back("child done@" + std::to_string(Time::frameCount()));
}

// The first child starts within the parent's own step. In frame 1 it ends, the parent resumes in
// that same frame and starts the second child, which ends in frame 2 together with the parent.
Routine Parent() {
    g_log.push_back("parent");
    co_await Child();
    g_log.push_back("parent done@" + std::to_string(Time::frameCount()));
    co_await Child(); // a child that has not waited yet finishes without suspending the parent
}

Routine Immediate() {
    g_log.push_back("immediate");
    // The co_return makes this function a coroutine although it never waits; it is finished by the
    // time StartCoroutine returns.
    co_return;
}

// Has no end of its own, so n stops growing only when the routine is stopped. It counts once at
// the start and once per frame after that.
Routine Counter(int& n) {
    for (;;) {
        ++n;
        co_await NextFrame{};
    }
}

class RoutineTest : public ::testing::Test {
protected:
    void SetUp() override {
        Time::Reset();
        Time::SetFixedStep(0.0f);
        g_log.clear();
        host = &GameObject::Create("H").AddComponent<Host>();
    }
    void TearDown() override { SceneManager::Shutdown(); }
    Host* host = nullptr;
};

} // namespace

TEST_F(RoutineTest, RunsAtOnceThenOncePerFrame) {
    host->StartCoroutine(Frames(2));
    EXPECT_EQ(g_log, (std::vector<std::string>{"f0"}));
    Frame();
    Frame();
    EXPECT_EQ(g_log, (std::vector<std::string>{"f0", "f1", "end"}));
    EXPECT_EQ(host->RunningCoroutineCount(), 0);
}

TEST_F(RoutineTest, SecondsUseGameTime) {
    struct Case {
        float seconds;
        double dt;
        int resumeFrame;
    };
    // Started before frame 1; resumes in the first frame at or past the end of the wait.
    const Case cases[] = {{0.25f, 0.1, 3}, {0.3f, 0.1, 3}, {0.0f, 0.1, 1}, {1.0f, 0.5, 2}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.seconds);
        // Restarts the frame count, since the expected log entry contains the frame number.
        Time::Reset();
        g_log.clear();
        host->StartCoroutine(Seconds(c.seconds));
        for (int i = 0; i < 6; ++i) {
            Frame(c.dt);
        }
        EXPECT_EQ(g_log,
                  (std::vector<std::string>{"begin", "after@" + std::to_string(c.resumeFrame)}));
    }
}

TEST_F(RoutineTest, ConditionCheckedEachFrame) {
    bool flag = true;
    host->StartCoroutine(Until(flag));
    EXPECT_TRUE(g_log.empty()) << "even a true condition waits for the next frame";
    Frame();
    EXPECT_EQ(g_log, (std::vector<std::string>{"flag@1"}));
    flag = false;
    host->StartCoroutine(Until(flag));
    Frame();
    Frame();
    flag = true;
    Frame();
    // Frame 1 was used by the first routine; frames 2 and 3 see false, and frame 4 is the first to
    // see true.
    EXPECT_EQ(g_log.back(), "flag@4");
}

TEST_F(RoutineTest, NestedRoutineResumesParentWhenItEnds) {
    host->StartCoroutine(Parent());
    Frame();
    Frame();
    EXPECT_EQ(g_log, (std::vector<std::string>{"parent", "child", "child done@1", "parent done@1",
                                               "child", "child done@2"}));
    EXPECT_EQ(host->RunningCoroutineCount(), 0);
}

TEST_F(RoutineTest, StoppedWithTheOwner) {
    struct Case {
        const char* name;
        std::function<void(Host&)> stop;
    };
    const Case cases[] = {
        {"disable", [](Host& h) { h.SetEnabled(false); }},
        {"deactivate", [](Host& h) { h.gameObject().SetActive(false); }},
        {"destroy", [](Host& h) { Destroy(h.gameObject()); }},
        {"stop all", [](Host& h) { h.StopAllCoroutines(); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Clears the previous case, and in the first pass the fixture's host as well, so the loop
        // works with h and not with host.
        SceneManager::Shutdown();
        Host& h = GameObject::Create("H").AddComponent<Host>();
        int n = 0;
        h.StartCoroutine(Counter(n));
        Frame();
        // One count from the start and one from the frame.
        EXPECT_EQ(n, 2);
        c.stop(h);
        Frame(); // a destroyed host still runs this frame; gone after
        Frame();
        const int frozen = n;
        Frame();
        EXPECT_EQ(n, frozen);
        // The destroyed host may count once more in the frame that removes it, hence 3 as the
        // limit and not 2.
        EXPECT_LE(n, 3);
    }
}

TEST_F(RoutineTest, StopOneAndStartFromInsideARoutine) {
    int a = 0;
    int b = 0;
    const RoutineId ida = host->StartCoroutine(Counter(a));
    host->StartCoroutine(Counter(b));
    // Ids count up from 1 for this host: the two counters took 1 and 2, so this one gets 3
    // although nothing is left running.
    EXPECT_EQ(host->StartCoroutine(Immediate()), 2u + 1u) << "a finished routine still has an id";
    EXPECT_EQ(host->RunningCoroutineCount(), 2);
    host->StopCoroutine(ida);
    Frame();
    // Stopped before any frame, a has just the count from its start.
    EXPECT_EQ(a, 1);
    EXPECT_EQ(b, 2);

    // A routine that stops every routine of its owner, itself included, then starts one more.
    Host& h = *host;
    // The owner and counter are parameters, not captures, because a coroutine keeps its parameters
    // in its own frame, while captures stay in the lambda object. The inner lambda is a temporary
    // that is gone long before its routine ends.
    auto selfStopper = [](Host& owner, int& counter) -> Routine {
        co_await NextFrame{};
        // Stopping itself does not cut the running step short: the body goes on to start a new
        // routine and log its line.
        owner.StopAllCoroutines();
        owner.StartCoroutine([](int& c) -> Routine {
            for (;;) {
                c += 100;
                co_await NextFrame{};
            }
        }(counter));
        g_log.push_back("stopper ran on");
    };
    int c = 0;
    h.StartCoroutine(selfStopper(h, c));
    Frame();
    // The new routine ran its first step when it was started, and not a second time in the same
    // frame.
    EXPECT_EQ(c, 100);
    EXPECT_EQ(g_log, (std::vector<std::string>{"immediate", "stopper ran on"}));
    const int bAfter = b;
    Frame();
    EXPECT_EQ(b, bAfter) << "stopped by the other routine";
    EXPECT_EQ(c, 200);
}

TEST_F(RoutineTest, RefusedOnDisabledComponent) {
    host->SetEnabled(false);
    int n = 0;
    // Id 0 means refused. The counter stays at 0 because calling a coroutine function runs none of
    // its body until it is started.
    EXPECT_EQ(host->StartCoroutine(Counter(n)), 0u);
    EXPECT_EQ(n, 0);
}
