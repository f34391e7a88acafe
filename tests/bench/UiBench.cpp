// Interface and tween frame costs, and heap allocations per frame in steady state: an idle
// screen full of controls and texts, and a screen running 50 tweens. Allocations are every malloc
// of the process, SDL's and the font library's included (tests/support/AllocationCounter).
#include "engine/base/Paths.h"
#include "engine/base/Time.h"
#include "engine/i18n/Localization.h"
#include "engine/render/Camera.h"
#include "engine/render/DrawList.h"
#include "engine/render/Input.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/Renderer.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/Template.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Font.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiTemplates.h"
#include "engine/ui/UiTweens.h"
#include "tests/bench/BareReplay.h"
#include "tests/support/AllocationCounter.h"

#include <atomic>
#include <benchmark/benchmark.h>
#include <cstdlib>
#include <new>
#include <string>

namespace engine {
namespace {

// Measures what interface and tween frames cost by running engine frames by hand inside Google
// Benchmark loops. A Screen sets up the engine's global state with one canvas and undoes it again,
// so each benchmark builds its own and starts from a fresh scene. Most benchmarks then fill the
// canvas, run untimed warm-up frames, note the allocation count and time a loop of frames. The
// difference in that count, divided by the iterations, becomes the allocation counter. The tween
// start and text benchmarks skip the frame loop and call the one operation they time directly.
struct Screen {
    std::unique_ptr<Renderer> renderer;
    // Belongs to the scene, not to this struct; it must not be used after SceneManager::Shutdown.
    GameObject* canvas = nullptr;

    Screen() {
        Paths::SetAssetsDir(GAME_ASSETS_DIR);
        renderer = Renderer::CreateHeadless();
        RegisterUiTemplates();
        Localization::LoadTables({std::filesystem::path(GAME_ASSETS_DIR) / "i18n/terms.csv",
                                  std::filesystem::path(GAME_ASSETS_DIR) / "ui/sample_terms.csv"});
        Localization::SetCurrentLanguage("Chinese");
        Text::SetDefaultSprites({LoadUiSprite("ui/art/icon_son.svg", 64, 64),
                                 LoadUiSprite("ui/art/icon_coin.svg", 64, 64)});
        // Every frame advances by the same 1/60 s however long it really took, so animation
        // progress does not depend on the machine's speed.
        Time::SetFixedStep(1.0f / 60.0f);
        canvas = &GameObject::Create("Canvas");
        canvas->AddComponent<Canvas>();
    }
    // This body runs before the members are destroyed, so scene objects, tweens, sprites and fonts
    // are released while the renderer still exists.
    ~Screen() {
        SceneManager::Shutdown();
        Tweens::KillAll();
        // Text gives up its sprites before the cache they came from is cleared.
        Text::SetDefaultSprites({});
        ClearUiSpriteCache();
        FontLibrary::Shutdown();
        Localization::Reset();
        Time::SetFixedStep(0.0f);
    }
    // With draw false the update phases still run in full but the renderer is not touched, which
    // lets a benchmark build the geometry itself.
    void Frame(bool draw = true) {
        Time::BeginFrame(1.0 / 60.0);
        Input::BeginFrame();
        SceneManager::Update();
        SceneManager::LateUpdate();
        SceneManager::EndFrame();
        if (draw) {
            renderer->BeginFrame(Color::Hex(0x9AD8F5FF));
            RenderSystem::Render(*renderer);
            renderer->Present();
        }
    }
};

// The sample dialog (title, wrapped body with a sprite, slider, bar, 30 list items, buttons)
// plus a grid of 60 more buttons with labels: about 200 graphics and 100 texts.
void BuildIdleScreen(Screen& s) {
    Templates::Instantiate("ui/SampleDialog.json", s.canvas);
    for (int i = 0; i < 60; ++i) {
        GameObject& b = GameObject::Create("Extra" + std::to_string(i), s.canvas);
        auto& rt = b.AddComponent<RectTransform>();
        rt.sizeDelta = {100, 88};
        // Six columns 110 apart and ten rows 30 apart, the integer division giving the row. Button
        // 59 is column 5, row 9, at x = -300 + 550 = 250 and y = -600 + 270 = -330. Rows are
        // closer than the buttons' height of 88, so neighbouring rows overlap.
        rt.SetAnchoredPosition({-300.0f + 110.0f * static_cast<float>(i % 6),
                                -600.0f + 30.0f * static_cast<float>(i / 6)});
        b.AddComponent<Image>().color = Color::Hex(0x5BCB5BFF);
        b.AddComponent<Button>();
        GameObject& label = GameObject::Create("Label", &b);
        label.AddComponent<RectTransform>().Stretch();
        auto& t = label.AddComponent<Text>();
        t.fontSize = 28;
        t.alignment = TextAnchor::MiddleCenter;
        t.SetText("按钮 " + std::to_string(i));
    }
}

// An idle frame: nothing changed, so nothing is drawn again (the canvas still shows it).
void BM_IdleScreenFrame(benchmark::State& state) {
    Screen s;
    BuildIdleScreen(s);
    // Warm-up: first-time layout, glyph and buffer work happens here, before anything is counted.
    for (int i = 0; i < 30; ++i) {
        s.Frame();
    }
    const long long before = bench::AllocationCount();
    // framesDrawn is a running total, so the warm-up's draws have to be subtracted below.
    const int64_t drawn = s.renderer->framesDrawn();
    for (auto _ : state) {
        s.Frame();
    }
    // Cast to double so that rare allocations still show: 5 allocations in 1000 frames give 0.005,
    // not 0.
    state.counters["allocs_per_frame"] = static_cast<double>(bench::AllocationCount() - before) /
                                         static_cast<double>(state.iterations());
    // A total for the whole loop, not a value per frame; it stays 0 as long as the screen is
    // really idle.
    state.counters["frames_drawn"] = static_cast<double>(s.renderer->framesDrawn() - drawn);
    state.counters["draw_batches"] = RenderSystem::lastBatchCount();
}
BENCHMARK(BM_IdleScreenFrame)->Unit(benchmark::kMicrosecond);

// The same screen drawn in full every frame (what any change on it costs at most).
void BM_IdleScreenFrameRedrawn(benchmark::State& state) {
    Screen s;
    BuildIdleScreen(s);
    for (int i = 0; i < 30; ++i) {
        // The warm-up invalidates too, so that it takes the same full drawing path as the timed
        // frames.
        s.renderer->Invalidate();
        s.Frame();
    }
    const long long before = bench::AllocationCount();
    for (auto _ : state) {
        s.renderer->Invalidate();
        s.Frame();
    }
    state.counters["allocs_per_frame"] = static_cast<double>(bench::AllocationCount() - before) /
                                         static_cast<double>(state.iterations());
}
BENCHMARK(BM_IdleScreenFrameRedrawn)->Unit(benchmark::kMicrosecond);

// The same picture drawn by bare SDL the simplest way: one SDL_RenderGeometry per batch.
void BM_IdleScreenBareSdl(benchmark::State& state) {
    Screen s;
    BuildIdleScreen(s);
    for (int i = 0; i < 30; ++i) {
        // The engine must have drawn the picture before the replay is built from the renderer.
        s.Frame();
    }
    const bench::BareReplay bare(*s.renderer);
    for (int i = 0; i < 10; ++i) {
        bare.Frame(*s.renderer);
    }
    const long long before = bench::AllocationCount();
    for (auto _ : state) {
        bare.Frame(*s.renderer);
    }
    state.counters["allocs_per_frame"] = static_cast<double>(bench::AllocationCount() - before) /
                                         static_cast<double>(state.iterations());
    // The replay drew outside the engine's own frame, so what the renderer remembers of the
    // picture no longer counts.
    s.renderer->Invalidate();
}
BENCHMARK(BM_IdleScreenBareSdl)->Unit(benchmark::kMicrosecond);

// The same screen without the software rasteriser: component updates, layout checks and the
// interface's geometry, which is what the toolkit itself costs.
void BM_IdleScreenLogicAndGeometry(benchmark::State& state) {
    Screen s;
    BuildIdleScreen(s);
    for (int i = 0; i < 30; ++i) {
        s.Frame();
    }
    DrawList list;
    Canvas* canvas = s.canvas->GetComponent<Canvas>();
    // Computed once, as neither the camera nor the output changes during the run. The camera's
    // matrix applies first, then the scaling to the output.
    const Affine2D toTarget =
        s.renderer->CanvasToOutput() * Canvas::UiCamera().WorldToTargetMatrix();
    list.Begin(toTarget);
    canvas->Draw(list); // grows the list's buffers once
    const long long before = bench::AllocationCount();
    for (auto _ : state) {
        s.Frame(false);
        // Starts the list anew, so batches do not pile up from one iteration to the next.
        list.Begin(toTarget);
        canvas->Draw(list);
        benchmark::DoNotOptimize(list.batchCount());
    }
    state.counters["allocs_per_frame"] = static_cast<double>(bench::AllocationCount() - before) /
                                         static_cast<double>(state.iterations());
}
BENCHMARK(BM_IdleScreenLogicAndGeometry)->Unit(benchmark::kMicrosecond);

void BM_FiftyTweensFrame(benchmark::State& state) {
    Screen s;
    // Nothing here calls Tweens::Update, so the tweens advance only through the automatic runner
    // during Frame.
    Tweens::SetAutoRunner(true);
    Tweens::Reserve(64);
    for (int i = 0; i < 50; ++i) {
        GameObject& b = GameObject::Create("Tweened" + std::to_string(i), s.canvas);
        auto& rt = b.AddComponent<RectTransform>();
        rt.sizeDelta = {60, 60};
        auto& img = b.AddComponent<Image>();
        img.type = Image::Type::Filled;
        // Ten objects for each of the five cases. Each tween loops without end, so none finishes
        // and the load stays level.
        switch (i % 5) {
        case 0:
            Tweens::LocalMove(b.transform(), {200, 300, 0}, 1.3f).SetLoops(-1, LoopType::Yoyo);
            break;
        case 1:
            Tweens::Scale(b.transform(), 1.5f, 0.7f)
                .SetEase(Ease::OutBack)
                .SetLoops(-1, LoopType::Yoyo);
            break;
        case 2:
            UiTweens::Fade(img, 0.2f, 0.9f).SetLoops(-1, LoopType::Yoyo);
            break;
        case 3:
            UiTweens::FillAmount(img, 0.0f, 1.1f)
                .SetEase(Ease::InOutSine)
                .SetLoops(-1, LoopType::Restart);
            break;
        default: {
            // One pass lasts 1.1 s: move and colour together until 0.5, a pause until 0.7, then
            // the punch. The move is relative, so {0, 100} is an offset and not a destination.
            Tween seq = Tweens::Sequence();
            seq.Append(UiTweens::AnchoredMove(rt, {0, 100}, 0.5f).SetRelative())
                .Join(UiTweens::ColorTo(img, Color::Hex(0xFFD23FFF), 0.5f))
                .AppendInterval(0.2f)
                .Append(Tweens::PunchScale(b.transform(), {0.3f, 0.3f}, 0.4f))
                .SetLoops(-1, LoopType::Restart);
            break;
        }
        }
    }
    for (int i = 0; i < 30; ++i) {
        s.Frame();
    }
    const long long before = bench::AllocationCount();
    for (auto _ : state) {
        s.Frame();
    }
    state.counters["allocs_per_frame"] = static_cast<double>(bench::AllocationCount() - before) /
                                         static_cast<double>(state.iterations());
    state.counters["tweens"] = Tweens::ActiveCount();
}
BENCHMARK(BM_FiftyTweensFrame)->Unit(benchmark::kMicrosecond);

void BM_StartTweenSteadyState(benchmark::State& state) {
    Screen s;
    // Time moves only through the explicit Update in the loop.
    Tweens::SetAutoRunner(false);
    Tweens::Reserve(16);
    GameObject& go = GameObject::Create("Target", s.canvas);
    int done = 0;
    const long long before = bench::AllocationCount();
    for (auto _ : state) {
        Tweens::LocalMoveX(go.transform(), 10.0f, 0.1f).SetEase(Ease::OutCubic).OnComplete([&done] {
            ++done;
        });
        // A step of 0.2 s exceeds the 0.1 s duration, so this one call finishes the tween and runs
        // its callback. Tweens therefore do not accumulate, and the reference to done stays valid.
        Tweens::Update(0.2f);
    }
    state.counters["allocs_per_tween"] = static_cast<double>(bench::AllocationCount() - before) /
                                         static_cast<double>(state.iterations());
    benchmark::DoNotOptimize(done);
    // The switch is global and outlives this Screen, so it is turned back on for whatever runs
    // next.
    Tweens::SetAutoRunner(true);
}
BENCHMARK(BM_StartTweenSteadyState);

void BM_TextRelayout(benchmark::State& state) {
    Screen s;
    GameObject& go = GameObject::Create("Text", s.canvas);
    go.AddComponent<RectTransform>().sizeDelta = {560, 200};
    auto& t = go.AddComponent<Text>();
    t.fontSize = 32;
    // Each refresh also has to find a font size that fits the box.
    t.bestFit = true;
    const std::string a = Localization::Translate("sampleBody");
    // Both strings are built before the loop, so the concatenation is not timed.
    const std::string b = a + "!";
    bool flip = false;
    for (auto _ : state) {
        // Alternates b, a, b and so on: the text differs from the previous one every time, so no
        // iteration can reuse the last layout as unchanged.
        t.SetText(flip ? a : b);
        flip = !flip;
        // No frame runs here, so the layout is forced within the timed iteration.
        t.Refresh();
    }
}
BENCHMARK(BM_TextRelayout)->Unit(benchmark::kMicrosecond);

} // namespace
} // namespace engine
