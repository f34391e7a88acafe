// Frame costs of the interface's skeletal figures and layout groups as the role and shop
// screens use them: 10 animated role figures in a vertical scroll list clipped by its viewport,
// beside a list of 20 rows that reflows every frame while one row's height is tweened; and an
// unchanged list of 50 rows, where the layout pass only checks its inputs. Heap allocations
// per frame are counted by the replaced global operator new (tests/support/AllocationCounter).
#include "engine/anim/SkeletonDataCache.h"
#include "engine/base/Paths.h"
#include "engine/base/Time.h"
#include "engine/render/Camera.h"
#include "engine/render/DrawList.h"
#include "engine/render/Input.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/Renderer.h"
#include "engine/scene/SceneManager.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/ContentSizeFitter.h"
#include "engine/ui/Font.h"
#include "engine/ui/Image.h"
#include "engine/ui/LayoutElement.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/LayoutRebuilder.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/SkeletonGraphic.h"
#include "engine/ui/UiTemplates.h"
#include "engine/ui/UiTweens.h"
#include "tests/bench/EngineBenchScenes.h"
#include "tests/support/AllocationCounter.h"

#include <benchmark/benchmark.h>
#include <string>

namespace engine {
namespace {

struct Screen {
    std::unique_ptr<Renderer> renderer;
    GameObject* canvas = nullptr;
    DrawList list;
    Affine2D toTarget;

    Screen() {
        Paths::SetAssetsDir(GAME_ASSETS_DIR);
        renderer = Renderer::CreateHeadless();
        RegisterUiTemplates();
        Time::SetFixedStep(1.0f / 60.0f);
        Tweens::Reserve(16);
        canvas = &GameObject::Create("Canvas");
        canvas->AddComponent<Canvas>();
        toTarget = renderer->CanvasToOutput() * Canvas::UiCamera().WorldToTargetMatrix();
    }
    ~Screen() {
        SceneManager::Shutdown();
        Tweens::KillAll();
        ClearUiSpriteCache();
        FontLibrary::Shutdown();
        Time::SetFixedStep(0.0f);
    }
    // Updates, tweens, figures, scroll views and the layout pass.
    void Logic() {
        Time::BeginFrame(1.0 / 60.0);
        Input::BeginFrame();
        SceneManager::Update();
        SceneManager::LateUpdate();
        SceneManager::EndFrame();
    }
    // The interface's geometry, without the software rasteriser.
    void Geometry() {
        list.Begin(toTarget);
        canvas->GetComponent<Canvas>()->Draw(list);
        benchmark::DoNotOptimize(list.batchCount());
    }
    void Render() {
        renderer->BeginFrame(Color::Hex(0x9AD8F5FF));
        RenderSystem::Render(*renderer);
    }
};

using bench::ScrollList;

GameObject& Row(GameObject& content, const std::string& name, float height) {
    GameObject& row = GameObject::Create(name, &content);
    row.AddComponent<RectTransform>().sizeDelta = {0, height};
    row.AddComponent<Image>().color = Color::Hex(0xD6EBFFFF);
    return row;
}

// 10 role cards with animated figures (the list scrolled so that figures are cut by its
// viewport), and 20 rows of which one tweens its height back and forth for ever.
void BuildFiguresAndReflowingList(Screen& s) {
    GameObject& roles = ScrollList(*s.canvas, "Roles", {-180, 0}, {340, 1200});
    for (int i = 0; i < 10; ++i) {
        GameObject& card = Row(roles, "Card" + std::to_string(i), 380);
        GameObject& fig = GameObject::Create("Figure", &card);
        auto& rt = fig.AddComponent<RectTransform>();
        rt.anchorMin = rt.anchorMax = {0.5f, 0};
        rt.pivot = {0.5f, 0};
        rt.sizeDelta = {240, 360};
        rt.SetAnchoredPosition({0, 10});
        auto& f = fig.AddComponent<SkeletonGraphic>();
        f.skeletonScale = 95;
        f.startAnimation = "animation";
        f.SetData(SkeletonDataCache::Get("anim/role/demo_role.json").data);
    }
    roles.GetComponent<RectTransform>()->SetAnchoredPosition({0, 170});
    GameObject& shop = ScrollList(*s.canvas, "Shop", {180, 0}, {340, 1200});
    for (int i = 0; i < 20; ++i) {
        GameObject& row = Row(shop, "Item" + std::to_string(i), 100 + 10.0f * (i % 4));
        if (i == 3) {
            UiTweens::SizeDelta(*row.GetComponent<RectTransform>(), {0, 300}, 0.8f)
                .SetEase(Ease::InOutSine)
                .SetLoops(-1, LoopType::Yoyo);
        }
    }
}

void Report(benchmark::State& state, long long allocsBefore, int rebuildsBefore) {
    const double n = static_cast<double>(state.iterations());
    state.counters["allocs_per_frame"] =
        static_cast<double>(bench::AllocationCount() - allocsBefore) / n;
    state.counters["layouts_per_frame"] =
        static_cast<double>(LayoutRebuilder::rebuildCount() - rebuildsBefore) / n;
}

// Game logic of the frame: the figures' tracks and poses, the tween, the scroll views and the
// layout pass reflowing the shop list.
void BM_FiguresInClippedListLogic(benchmark::State& state) {
    Screen s;
    BuildFiguresAndReflowingList(s);
    for (int i = 0; i < 60; ++i) {
        s.Logic();
        s.Geometry();
    }
    const long long allocs = bench::AllocationCount();
    const int rebuilds = LayoutRebuilder::rebuildCount();
    for (auto _ : state) {
        s.Logic();
    }
    Report(state, allocs, rebuilds);
}
BENCHMARK(BM_FiguresInClippedListLogic)->Unit(benchmark::kMicrosecond);

// The same plus the canvas' geometry (every figure image clipped against the viewports).
void BM_FiguresInClippedListLogicAndGeometry(benchmark::State& state) {
    Screen s;
    BuildFiguresAndReflowingList(s);
    for (int i = 0; i < 60; ++i) {
        s.Logic();
        s.Geometry();
    }
    const long long allocs = bench::AllocationCount();
    const int rebuilds = LayoutRebuilder::rebuildCount();
    for (auto _ : state) {
        s.Logic();
        s.Geometry();
    }
    Report(state, allocs, rebuilds);
    state.counters["draw_batches"] = s.list.batchCount();
}
BENCHMARK(BM_FiguresInClippedListLogicAndGeometry)->Unit(benchmark::kMicrosecond);

// The whole headless frame, software rasteriser included, for reference.
void BM_FiguresInClippedListRendered(benchmark::State& state) {
    Screen s;
    BuildFiguresAndReflowingList(s);
    for (int i = 0; i < 60; ++i) {
        s.Logic();
        s.Render();
    }
    const long long allocs = bench::AllocationCount();
    const int rebuilds = LayoutRebuilder::rebuildCount();
    for (auto _ : state) {
        s.Logic();
        s.Render();
    }
    Report(state, allocs, rebuilds);
}
BENCHMARK(BM_FiguresInClippedListRendered)->Unit(benchmark::kMicrosecond);

// An unchanged list of 50 rows (icon, label, button each, laid out by row groups): what the
// dirty checks cost when nothing moves.
void BM_UnchangedListLayoutCheck(benchmark::State& state) {
    Screen s;
    GameObject& content = ScrollList(*s.canvas, "Achievements", {0, 0}, {640, 1200});
    for (int i = 0; i < 50; ++i) {
        GameObject& row = Row(content, "Row" + std::to_string(i), 140);
        auto& h = row.AddComponent<HorizontalLayoutGroup>();
        h.childControlWidth = true;
        h.childForceExpandWidth = false;
        h.childAlignment = TextAnchor::MiddleLeft;
        for (int k = 0; k < 3; ++k) {
            GameObject& part = GameObject::Create("Part" + std::to_string(k), &row);
            part.AddComponent<RectTransform>().sizeDelta = {88, 88};
            part.AddComponent<Image>();
            part.AddComponent<LayoutElement>().flexibleWidth = k == 1 ? 1.0f : -1.0f;
        }
    }
    for (int i = 0; i < 10; ++i) {
        s.Logic();
        LayoutRebuilder::Run();
    }
    const long long allocs = bench::AllocationCount();
    const int rebuilds = LayoutRebuilder::rebuildCount();
    for (auto _ : state) {
        LayoutRebuilder::Run();
    }
    Report(state, allocs, rebuilds);
}
BENCHMARK(BM_UnchangedListLayoutCheck)->Unit(benchmark::kMicrosecond);

} // namespace
} // namespace engine
