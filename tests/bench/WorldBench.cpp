// The town's world as templates build it: 30 animated followers (sprite renderer, animator,
// collider on the layer "Son") walking and standing out of phase, one looping particle effect and
// a boss label, drawn by a camera into its 720 x 471 render texture. Reports the game-logic time
// per frame (scene update, animators, particles; goal 0.2 ms), the same with the drawing, and the
// heap allocations per steady frame (goal 0).
//
//   scripts/build release && build/release/tests/bench/bench_WorldBench
#include "engine/anim/AnimSprites.h"
#include "engine/anim/Animator.h"
#include "engine/anim/WorldTemplates.h"
#include "engine/base/Log.h"
#include "engine/base/Paths.h"
#include "engine/base/Time.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/Physics2D.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/Renderer.h"
#include "engine/render/WorldText.h"
#include "engine/scene/Layers.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/Template.h"
#include "tests/bench/EngineBenchScenes.h"
#include "tests/support/AllocationCounter.h"

#include <benchmark/benchmark.h>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <utility>
#include <vector>

using namespace engine;

namespace {

const char* const kTown = R"({
  "name": "Town", "position": [0, 0, -10],
  "components": [{"type": "Camera", "orthographicSize": 1.9625, "renderTexture": [720, 471],
                  "cullingMask": ["Default", "Son"], "backgroundColor": "#9fdc7c"}],
  "children": [
    {"name": "Effect", "position": [1, 0.5, 10], "components": [
      {"type": "ParticleSystem", "sprite": {"file": "anim/fx/hit_burst.svg", "width": 40},
       "playOnAwake": true, "loop": true, "emissionRate": 40, "lifetime": 1, "speed": 1,
       "maxParticles": 60, "startColor": "#fff3a0", "endColor": "#ff9a3c00"}]},
    {"name": "Label", "position": [0, 1.5, 10], "components": [
      {"type": "WorldText", "text": "Boss", "font": "fonts/NotoSans-Bold.subset.ttf",
       "fontSize": 40}]}
  ]
})";

const char* const kSon = R"({
  "name": "Son", "layer": "Son", "scale": 0.5, "components": [
    {"type": "SpriteRenderer", "sprite": "anim/follower/son_idle.svg"},
    {"type": "Animator", "controller": "anim/follower/son.json"},
    {"type": "PolygonCollider2D", "fromSprite": true}]
})";

struct Town {
    std::vector<Animator*> followers;
    ParticleSystem* effect = nullptr;
    int frame = 0;

    Town() {
        bench::Crowd crowd = bench::BuildCrowd(kTown, kSon);
        effect = crowd.effect;
        followers = std::move(crowd.followers);
    }

    // One frame of game-side changes (followers start and stop, as the town's manager makes
    // them), then the engine's update phases.
    void Step() {
        ++frame;
        for (size_t i = 0; i < followers.size(); ++i) {
            followers[i]->SetBool("isMoving", ((frame + static_cast<int>(i) * 7) / 60) % 2 == 0);
        }
        Time::BeginFrame(0.0);
        SceneManager::Update();
        SceneManager::LateUpdate();
        SceneManager::EndFrame();
    }
};

struct Session {
    std::unique_ptr<Renderer> renderer;
    Session() {
        Paths::SetAssetsDir(GAME_ASSETS_DIR);
        Paths::SetDataDir(std::filesystem::temp_directory_path() / "world_bench_data");
        Log::SetEnabled(false);
        Time::Reset();
        Time::SetFixedStep(1.0f / 60.0f);
        renderer = Renderer::CreateHeadless();
        RegisterWorldTemplates();
        Layers::Define(9, "Son");
    }
    ~Session() {
        SceneManager::Shutdown();
        AnimSprites::Clear();
        WorldText::CloseFonts();
    }
};

void Report(benchmark::State& state, int64_t allocations, const Town& town) {
    state.counters["allocs_per_frame"] = benchmark::Counter(
        static_cast<double>(allocations) / static_cast<double>(state.iterations()));
    int walking = 0;
    for (const Animator* a : town.followers) {
        walking += a->IsInState("Walk") ? 1 : 0;
    }
    state.counters["walking"] = walking;
    state.counters["particles"] = town.effect->particleCount();
}

void BM_WorldLogicFrame(benchmark::State& state) {
    Session session;
    Town town;
    for (int i = 0; i < 600; ++i) {
        town.Step(); // every state and frame has been through once; the particle pool is full
    }
    const int64_t before = bench::AllocationCount();
    for (auto _ : state) {
        town.Step();
    }
    Report(state, bench::AllocationCount() - before, town);
}
BENCHMARK(BM_WorldLogicFrame)->Unit(benchmark::kMicrosecond);

// The same frame with a tap's ray cast against the followers, as the town's tap handling does.
void BM_WorldLogicFrameWithTap(benchmark::State& state) {
    Session session;
    Town town;
    const LayerMask sons = Layers::GetMask({"Son"});
    for (int i = 0; i < 600; ++i) {
        town.Step();
    }
    const int64_t before = bench::AllocationCount();
    int hits = 0;
    for (auto _ : state) {
        town.Step();
        hits += Physics2D::Raycast({-1.0f, -1.0f}, {0, 0}, 100, sons) ? 1 : 0;
    }
    Report(state, bench::AllocationCount() - before, town);
    state.counters["hit"] = hits > 0 ? 1 : 0;
}
BENCHMARK(BM_WorldLogicFrameWithTap)->Unit(benchmark::kMicrosecond);

void BM_WorldFrameDrawn(benchmark::State& state) {
    Session session;
    Town town;
    for (int i = 0; i < 600; ++i) {
        town.Step();
        session.renderer->BeginFrame();
        RenderSystem::Render(*session.renderer);
    }
    const int64_t before = bench::AllocationCount();
    for (auto _ : state) {
        town.Step();
        session.renderer->BeginFrame();
        RenderSystem::Render(*session.renderer);
    }
    Report(state, bench::AllocationCount() - before, town);
    state.counters["batches"] = RenderSystem::lastBatchCount();
}
BENCHMARK(BM_WorldFrameDrawn)->Unit(benchmark::kMicrosecond);

} // namespace
