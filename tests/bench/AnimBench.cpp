// Animation cost per frame in the town scene's worst case: 30 animated followers, 3 bosses and
// one skeletal figure, with followers starting and stopping and bosses striking. Reports the
// time per frame and the heap allocations per frame (every malloc, C and C++, counted by
// tests/support/AllocationCounter; the goal is 0 once everything is loaded).
#include "engine/anim/AnimSprites.h"
#include "engine/anim/Animator.h"
#include "engine/anim/SkeletonAnimation.h"
#include "engine/base/Log.h"
#include "engine/base/Paths.h"
#include "engine/base/Time.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/Renderer.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/SceneManager.h"
#include "tests/support/AllocationCounter.h"

#include <atomic>
#include <benchmark/benchmark.h>
#include <cstdlib>
#include <filesystem>
#include <new>
#include <vector>

using namespace engine;

namespace {

struct Town {
    std::vector<Animator*> followers;
    std::vector<Animator*> bosses;
    SkeletonAnimation* figure = nullptr;
    int frame = 0;

    Town() {
        auto son = AnimatorController::LoadFile(Paths::AssetsDir() / "anim/follower/son.json");
        const AnimatorControllerLoad kinds[] = {
            AnimatorController::LoadFile(Paths::AssetsDir() / "anim/boss/boss1.json"),
            AnimatorController::LoadFile(Paths::AssetsDir() / "anim/boss/boss2.json"),
            AnimatorController::LoadFile(Paths::AssetsDir() / "anim/boss/boss3.json")};
        auto role = SkeletonData::LoadFile(Paths::AssetsDir() / "anim/role/demo_role.json");
        if (!son || !kinds[0] || !kinds[1] || !kinds[2] || !role) {
            std::abort();
        }
        GameObject::Create("Camera").AddComponent<Camera>();
        for (int i = 0; i < 30; ++i) {
            GameObject& o = GameObject::Create("Son");
            o.transform().SetLocalPosition({-3.0f + 0.2f * static_cast<float>(i), -2, 0});
            o.AddComponent<SpriteRenderer>();
            auto& a = o.AddComponent<Animator>();
            a.SetController(son.controller);
            followers.push_back(&a);
        }
        for (int i = 0; i < 3; ++i) {
            GameObject& o = GameObject::Create("Boss");
            o.transform().SetLocalPosition({-2.0f + 2.0f * static_cast<float>(i), -4, 0});
            o.AddComponent<SpriteRenderer>();
            auto& a = o.AddComponent<Animator>();
            a.SetController(kinds[i].controller);
            a.OnStateExit("Dead", [](Animator& b, std::string_view) { b.Play("Idle"); });
            bosses.push_back(&a);
        }
        GameObject& f = GameObject::Create("Figure");
        f.transform().SetLocalPosition({0, 1, 0});
        figure = &f.AddComponent<SkeletonAnimation>();
        figure->SetData(role.data);
        figure->SetAnimation(0, "animation", true);
    }

    // One frame of game-side changes, then the engine's update phases.
    void Step() {
        ++frame;
        for (size_t i = 0; i < followers.size(); ++i) {
            // Each follower walks for a second and stands for one, out of phase.
            followers[i]->SetBool("isMoving", ((frame + static_cast<int>(i) * 7) / 60) % 2 == 0);
        }
        if (frame % 120 == 0) {
            for (Animator* b : bosses) {
                b->Play(frame % 600 == 0 ? "Dead" : "Attack");
            }
        }
        if (frame % 150 == 0) {
            figure->SetAnimation(0, "dianji", false);
            figure->AddAnimation(0, "animation", true);
        }
        Time::BeginFrame(0.0);
        SceneManager::Update();
        SceneManager::LateUpdate();
        SceneManager::EndFrame();
    }
};

void Setup() {
    Paths::SetAssetsDir(GAME_ASSETS_DIR);
    Paths::SetDataDir(std::filesystem::temp_directory_path() / "anim_bench_data");
    Log::SetEnabled(false);
    Time::Reset();
    Time::SetFixedStep(1.0f / 60.0f);
}

void Report(benchmark::State& state, uint64_t allocations) {
    state.counters["allocs_per_frame"] = benchmark::Counter(
        static_cast<double>(allocations) / static_cast<double>(state.iterations()));
}

void BM_AnimTownFrame(benchmark::State& state) {
    Setup();
    auto renderer = Renderer::CreateHeadless(); // the sprite frames load for it
    Town town;
    for (int i = 0; i < 1200; ++i) {
        town.Step(); // every state, frame and callback has been through once
    }
    const uint64_t before = bench::AllocationCount();
    for (auto _ : state) {
        town.Step();
    }
    Report(state, bench::AllocationCount() - before);
    // A check that the machines run: about half the followers walk at any time.
    int walking = 0;
    for (Animator* a : town.followers) {
        walking += a->IsInState("Walk") ? 1 : 0;
    }
    state.counters["walking"] = walking;
    SceneManager::Shutdown();
    AnimSprites::Clear();
}
BENCHMARK(BM_AnimTownFrame)->Unit(benchmark::kMicrosecond);

void BM_AnimTownFrameDrawn(benchmark::State& state) {
    Setup();
    auto renderer = Renderer::CreateHeadless();
    Town town;
    for (int i = 0; i < 1200; ++i) {
        town.Step();
        renderer->BeginFrame();
        RenderSystem::Render(*renderer);
    }
    const uint64_t before = bench::AllocationCount();
    for (auto _ : state) {
        town.Step();
        renderer->BeginFrame();
        RenderSystem::Render(*renderer);
    }
    Report(state, bench::AllocationCount() - before);
    SceneManager::Shutdown();
    AnimSprites::Clear();
}
BENCHMARK(BM_AnimTownFrameDrawn)->Unit(benchmark::kMicrosecond);

} // namespace
