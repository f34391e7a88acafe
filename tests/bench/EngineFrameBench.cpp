// One frame of everything the engine pieces put on screen together: 30 animated followers built
// from templates (sprite renderer, animator, collider) walking and standing out of phase and a
// looping particle effect, drawn by the town camera into its render texture, and 10 skeletal
// role figures in a scroll list clipped by its viewport on the canvas. Reports the logic time per
// frame (scene update, animators, particles, skeleton tracks and poses, scroll view, layout
// pass; goal 0.2 ms) and the heap allocations per steady frame, counted through malloc as well
// as operator new (goal 0); then the same with the canvas geometry, and with the whole headless
// drawing, for reference.
//
//   scripts/build release && build/release/tests/bench/bench_EngineFrameBench
#include "engine/anim/AnimSprites.h"
#include "engine/anim/Animator.h"
#include "engine/anim/SkeletonDataCache.h"
#include "engine/anim/WorldTemplates.h"
#include "engine/base/Log.h"
#include "engine/base/Paths.h"
#include "engine/base/Time.h"
#include "engine/render/Camera.h"
#include "engine/render/DrawList.h"
#include "engine/render/Input.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/Renderer.h"
#include "engine/render/WorldText.h"
#include "engine/scene/Layers.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/Template.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/ContentSizeFitter.h"
#include "engine/ui/Font.h"
#include "engine/ui/Image.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/SkeletonGraphic.h"
#include "engine/ui/UiTemplates.h"
#include "tests/bench/EngineBenchScenes.h"
#include "tests/support/AllocationCounter.h"

#include <benchmark/benchmark.h>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace engine {
namespace {

const char* const kTown = R"({
  "name": "Town", "position": [0, 0, -10],
  "components": [{"type": "Camera", "orthographicSize": 1.9625, "renderTexture": [720, 471],
                  "cullingMask": ["Default", "Son"], "backgroundColor": "#9fdc7c",
                  "depth": -1}],
  "children": [
    {"name": "Effect", "position": [1, 0.5, 10], "components": [
      {"type": "ParticleSystem", "sprite": {"file": "anim/fx/hit_burst.svg", "width": 40},
       "playOnAwake": true, "loop": true, "emissionRate": 40, "lifetime": 1, "speed": 1,
       "maxParticles": 60, "startColor": "#fff3a0", "endColor": "#ff9a3c00"}]}
  ]
})";

const char* const kSon = R"({
  "name": "Son", "layer": "Son", "scale": 0.5, "components": [
    {"type": "SpriteRenderer", "sprite": "anim/follower/son_idle.svg"},
    {"type": "Animator", "controller": "anim/follower/son.json"},
    {"type": "PolygonCollider2D", "fromSprite": true}]
})";

struct Frame {
    std::unique_ptr<Renderer> renderer;
    std::vector<Animator*> followers;
    std::vector<SkeletonGraphic*> figures;
    ParticleSystem* effect = nullptr;
    GameObject* canvas = nullptr;
    DrawList list;
    Affine2D toTarget;
    int frame = 0;

    Frame() {
        Paths::SetAssetsDir(GAME_ASSETS_DIR);
        Paths::SetDataDir(std::filesystem::temp_directory_path() / "engine_frame_bench_data");
        Log::SetEnabled(false);
        Time::Reset();
        Time::SetFixedStep(1.0f / 60.0f);
        renderer = Renderer::CreateHeadless();
        RegisterWorldTemplates();
        RegisterUiTemplates();
        Layers::Define(9, "Son");
        Tweens::Reserve(16);
        BuildTown();
        BuildFigureList();
        toTarget = renderer->CanvasToOutput() * Canvas::UiCamera().WorldToTargetMatrix();
    }
    ~Frame() {
        SceneManager::Shutdown();
        Tweens::KillAll();
        AnimSprites::Clear();
        WorldText::CloseFonts();
        ClearUiSpriteCache();
        FontLibrary::Shutdown();
        Time::SetFixedStep(0.0f);
    }

    void BuildTown() {
        bench::Crowd crowd = bench::BuildCrowd(kTown, kSon);
        effect = crowd.effect;
        followers = std::move(crowd.followers);
    }

    // The role list: a vertical scroll view whose viewport clips the cards, scrolled so that
    // the first and last visible figures are cut by its edges.
    void BuildFigureList() {
        canvas = &GameObject::Create("Canvas");
        canvas->AddComponent<Canvas>();
        GameObject& content = bench::ScrollList(*canvas, "Roles", {0, -220}, {600, 760});
        content.GetComponent<RectTransform>()->SetAnchoredPosition({0, 170});
        const auto data = SkeletonDataCache::Get("anim/role/demo_role.json").data;
        for (int i = 0; i < 10; ++i) {
            GameObject& card = GameObject::Create("Card" + std::to_string(i), &content);
            card.AddComponent<RectTransform>().sizeDelta = {0, 380};
            card.AddComponent<Image>().color = Color::Hex(0xD6EBFFFF);
            GameObject& fig = GameObject::Create("Figure", &card);
            auto& rt = fig.AddComponent<RectTransform>();
            rt.anchorMin = rt.anchorMax = {0.5f, 0};
            rt.pivot = {0.5f, 0};
            rt.sizeDelta = {240, 360};
            rt.SetAnchoredPosition({0, 10});
            auto& f = fig.AddComponent<SkeletonGraphic>();
            f.skeletonScale = 95;
            f.startAnimation = "animation";
            f.SetData(data);
            figures.push_back(&f);
        }
    }

    // The game's side of a frame (followers start and stop, as the town's manager makes them),
    // then the engine's update phases.
    void Logic() {
        ++frame;
        for (size_t i = 0; i < followers.size(); ++i) {
            followers[i]->SetBool("isMoving", ((frame + static_cast<int>(i) * 7) / 60) % 2 == 0);
        }
        Time::BeginFrame(1.0 / 60.0);
        Input::BeginFrame();
        SceneManager::Update();
        SceneManager::LateUpdate();
        SceneManager::EndFrame();
    }
    // The canvas geometry (figure images clipped against the viewport), no rasteriser.
    void Geometry() {
        list.Begin(toTarget);
        canvas->GetComponent<Canvas>()->Draw(list);
        benchmark::DoNotOptimize(list.batchCount());
    }
    void Render() {
        renderer->BeginFrame(Color::Hex(0x9AD8F5FF));
        RenderSystem::Render(*renderer);
    }
    void WarmUp(bool render) {
        // Every animator state and frame has been through once, the particle pool is full,
        // the figures' tracks have looped.
        for (int i = 0; i < 600; ++i) {
            Logic();
            Geometry();
            if (render) {
                Render();
            }
        }
    }
};

void Report(benchmark::State& state, int64_t allocations, const Frame& f) {
    state.counters["allocs_per_frame"] = benchmark::Counter(
        static_cast<double>(allocations) / static_cast<double>(state.iterations()));
    int walking = 0;
    for (const Animator* a : f.followers) {
        walking += a->IsInState("Walk") ? 1 : 0;
    }
    int playing = 0;
    for (const SkeletonGraphic* s : f.figures) {
        playing += s->IsPlaying() ? 1 : 0;
    }
    state.counters["walking"] = walking;
    state.counters["particles"] = f.effect->particleCount();
    state.counters["figures_playing"] = playing;
}

void BM_EngineFrameLogic(benchmark::State& state) {
    Frame f;
    f.WarmUp(false);
    const int64_t before = bench::AllocationCount();
    for (auto _ : state) {
        f.Logic();
    }
    Report(state, bench::AllocationCount() - before, f);
}
BENCHMARK(BM_EngineFrameLogic)->Unit(benchmark::kMicrosecond);

void BM_EngineFrameLogicAndCanvasGeometry(benchmark::State& state) {
    Frame f;
    f.WarmUp(false);
    const int64_t before = bench::AllocationCount();
    for (auto _ : state) {
        f.Logic();
        f.Geometry();
    }
    Report(state, bench::AllocationCount() - before, f);
}
BENCHMARK(BM_EngineFrameLogicAndCanvasGeometry)->Unit(benchmark::kMicrosecond);

void BM_EngineFrameRendered(benchmark::State& state) {
    Frame f;
    f.WarmUp(true);
    const int64_t before = bench::AllocationCount();
    for (auto _ : state) {
        f.Logic();
        f.Render();
    }
    Report(state, bench::AllocationCount() - before, f);
    state.counters["batches"] = RenderSystem::lastBatchCount();
}
BENCHMARK(BM_EngineFrameRendered)->Unit(benchmark::kMicrosecond);

} // namespace
} // namespace engine
