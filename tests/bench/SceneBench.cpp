// The scene's own cost per frame: 1000 components updated, 500 of them with a routine that waits
// a frame or some seconds, and the heap allocations (every malloc) per frame in steady state.
//
//   scripts/build release && build/release/tests/bench/bench_SceneBench
#include "engine/base/Routine.h"
#include "engine/base/Time.h"
#include "engine/scene/SceneManager.h"
#include "tests/support/AllocationCounter.h"

#include <atomic>
#include <benchmark/benchmark.h>
#include <cstdlib>
#include <new>

using namespace engine;

namespace {

// Times scene frames without drawing: 500 objects under one root each carry a component that moves
// them and one whose routine keeps suspending. The moved positions add up in this global, which
// ends in DoNotOptimize so the work stays observable.
float g_sink = 0.0f;

class Spin : public Component {
protected:
    void Update() override {
        Vec3 p = transform().localPosition();
        p.x += Time::deltaTime();
        transform().SetLocalPosition(p);
        g_sink += transform().position().x;
    }
};

class Pulse : public Component {
protected:
    void Start() override { StartCoroutine(Loop()); }

private:
    Routine Loop() {
        for (;;) {
            co_await NextFrame{};
            ++beats_;
            co_await WaitForSeconds{0.05f};
            // Already true on an even beat; an odd one waits for a frame count divisible by 3, so
            // from frame 7 until frame 9.
            co_await WaitUntil{[this] { return beats_ % 2 == 0 || Time::frameCount() % 3 == 0; }};
        }
    }
    int beats_ = 0;
};

// Google Benchmark may call this several times while choosing an iteration count, so each call
// resets the clock, builds its own scene and shuts it down.
void BM_SceneFrame1000Components(benchmark::State& state) {
    Time::Reset();
    Time::SetFixedStep(1.0f / 60.0f);
    GameObject& root = GameObject::Create("Root");
    for (int i = 0; i < 500; ++i) {
        GameObject& o = GameObject::Create("O", &root);
        o.AddComponent<Spin>();
        o.AddComponent<Pulse>();
    }
    auto frame = [] {
        Time::BeginFrame(0);
        SceneManager::Update();
        SceneManager::LateUpdate();
        SceneManager::EndFrame();
    };
    // Half a second of scene time, enough for each routine to go round its loop several times
    // before allocations are counted.
    for (int i = 0; i < 30; ++i) {
        frame();
    }
    const long long before = bench::AllocationCount();
    long long frames = 0;
    for (auto _ : state) {
        frame();
        ++frames;
    }
    state.counters["allocs_per_frame"] =
        static_cast<double>(bench::AllocationCount() - before) / static_cast<double>(frames);
    benchmark::DoNotOptimize(g_sink);
    SceneManager::Shutdown();
}
BENCHMARK(BM_SceneFrame1000Components)->Unit(benchmark::kMicrosecond);

} // namespace
