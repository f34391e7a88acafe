// The clock, the wall clock, the random source and the main-thread queue.
#include "engine/base/MainThreadQueue.h"
#include "engine/base/Random.h"
#include "engine/base/Time.h"
#include "engine/base/WallClock.h"

#include <atomic>
#include <gtest/gtest.h>
#include <thread>
#include <vector>

using namespace engine;

// BeginFrame takes the seconds since the last frame. While a fixed step is set that argument is
// ignored, so 3.0 and 0.0 both count as 0.25 and the time reaches 0.5.
TEST(Time, FixedStepIgnoresRealTime) {
    Time::Reset();
    Time::SetFixedStep(0.25f);
    Time::BeginFrame(3.0);
    Time::BeginFrame(0.0);
    EXPECT_FLOAT_EQ(Time::deltaTime(), 0.25f);
    EXPECT_FLOAT_EQ(Time::time(), 0.5f);
    EXPECT_EQ(Time::frameCount(), 2);
    // A step of zero returns the clock to real time without clearing what has passed: 0.5 + 1.5
    // gives 2.0.
    Time::SetFixedStep(0.0f);
    Time::BeginFrame(1.5);
    EXPECT_FLOAT_EQ(Time::deltaTime(), 1.5f);
    EXPECT_FLOAT_EQ(Time::time(), 2.0f);
    // The clock is static state, so a step or time left here would carry over into later tests.
    Time::Reset();
}

TEST(Random, IntegerRangeExcludesUpperBound) {
    Random::InitState(7);
    // One flag for each value the range may give: 2, 3 and 4 map to indexes 0 to 2. The fatal
    // ASSERTs run before the write, so a value out of range ends the test instead of writing past
    // the array.
    bool seen[3] = {};
    for (int i = 0; i < 1000; ++i) {
        const int v = Random::Range(2, 5);
        ASSERT_GE(v, 2);
        ASSERT_LT(v, 5);
        seen[v - 2] = true;
    }
    EXPECT_TRUE(seen[0] && seen[1] && seen[2]);
    // An empty or reversed range gives its lower bound.
    EXPECT_EQ(Random::Range(4, 4), 4);
    EXPECT_EQ(Random::Range(4, 1), 4);
}

TEST(Random, FloatRangeStaysInsideBothBounds) {
    Random::InitState(11);
    for (int i = 0; i < 1000; ++i) {
        const float v = Random::Range(-1.0f, 1.0f);
        ASSERT_GE(v, -1.0f);
        ASSERT_LE(v, 1.0f);
    }
}

TEST(Random, SameSeedSameStream) {
    std::vector<int> a, b;
    Random::InitState(42);
    for (int i = 0; i < 20; ++i)
        a.push_back(Random::Range(0, 1000000));
    Random::InitState(42);
    for (int i = 0; i < 20; ++i)
        b.push_back(Random::Range(0, 1000000));
    EXPECT_EQ(a, b);
}

TEST(WallClock, FrozenClockMovesOnlyWhenTold) {
    // The instant is in milliseconds and the zone offset in seconds, so UTC reads 1'000'000'000
    // seconds and local time 28'800 more.
    WallClock::Freeze(1'000'000'000'000, 8 * 3600);
    EXPECT_EQ(WallClock::UtcNow().ClockUnixSeconds(), 1'000'000'000);
    EXPECT_EQ(WallClock::UtcNow().kind, DateTimeKind::Utc);
    EXPECT_EQ(WallClock::Now().ClockUnixSeconds(), 1'000'000'000 + 8 * 3600);
    EXPECT_EQ(WallClock::Now().kind, DateTimeKind::Local);
    WallClock::Advance(-86400.0);
    EXPECT_EQ(WallClock::UtcNow().ClockUnixSeconds(), 1'000'000'000 - 86400);
    // Local time must convert back with the same frozen offset, also after the clock was moved
    // backwards.
    EXPECT_EQ(WallClock::ToUniversal(WallClock::Now()), WallClock::UtcNow());
    WallClock::Unfreeze();
    EXPECT_FALSE(WallClock::IsFrozen());
}

TEST(MainThreadQueue, WorkFromOtherThreadsRunsAtDrainInOrder) {
    MainThreadQueue::Clear();
    std::vector<int> ran;
    std::atomic<int> posted{0};
    std::thread worker([&] {
        for (int i = 0; i < 100; ++i) {
            MainThreadQueue::Post([&ran, i] { ran.push_back(i); });
            ++posted;
        }
    });
    worker.join();
    // The join ends all writes by the worker before this thread looks. An empty list then shows
    // that Post only queues and runs nothing itself.
    EXPECT_TRUE(ran.empty());
    MainThreadQueue::Drain();
    ASSERT_EQ(ran.size(), 100u);
    for (int i = 0; i < 100; ++i)
        EXPECT_EQ(ran[i], i);
}

TEST(MainThreadQueue, WorkPostedDuringDrainWaitsForNextFrame) {
    MainThreadQueue::Clear();
    int count = 0;
    // The inner closure is posted while the queue is draining. A drain that also ran such new work
    // would give 2 at the first check, and work that keeps reposting itself would never let the
    // drain end.
    MainThreadQueue::Post([&] {
        ++count;
        MainThreadQueue::Post([&] { ++count; });
    });
    MainThreadQueue::Drain();
    EXPECT_EQ(count, 1);
    MainThreadQueue::Drain();
    EXPECT_EQ(count, 2);
}
