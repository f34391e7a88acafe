// The open figure panel of the real program, scrolled up and down its ten cards while the figures
// in view play their idle animations (five friends unlocked, two with the friend who joined
// them, the rest locked silhouettes). Reports the frame's game logic (updates, tweens, figures'
// tracks and poses, the scroll view and its layout pass), the logic with the interface's geometry
// (every visible graphic's mesh, the figures' included, without the rasteriser), and the whole
// frame as the loop runs it, each with every malloc per frame; and, once, the first opening of
// the panel (one card made) and the slowest frame while the other cards are made.
//
//   cmake --preset release && cmake --build --preset release -j6 &&
//   build/release/tests/bench/bench_FigurePanelBench
#include "app/Boot.h"
#include "engine/base/Log.h"
#include "engine/base/MainThreadQueue.h"
#include "engine/base/Time.h"
#include "engine/render/Application.h"
#include "engine/render/Camera.h"
#include "engine/render/DrawList.h"
#include "engine/render/Input.h"
#include "engine/render/Renderer.h"
#include "engine/scene/SceneManager.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "game/core/GameMgr.h"
#include "game/core/girl.h"
#include "game/roles/views/FigurePanel.h"
#include "game/roles/views/RoleController.h"
#include "game/roles/views/RoleFigure.h"
#include "game/ui/views/BaseWindows.h"
#include "game/ui/views/UIMgr.h"
#include "tests/bench/ProgramBenchSupport.h"
#include "tests/support/AllocationCounter.h"

#include <algorithm>
#include <benchmark/benchmark.h>
#include <chrono>
#include <cmath>
#include <filesystem>
#include <memory>
#include <string>

namespace {

namespace fs = std::filesystem;

constexpr float kDt = 1.0f / 60.0f;
// The list scrolls at a finger's brisk pace, back and forth over all ten cards.
constexpr float kScrollSpeed = 1500.0f;

class Program {
public:
    Program() {
        dataDir_ = bench::FreshDataDir("bench-figure-panel");
        const ProgramOptions options = bench::HeadlessProgramOptions(dataDir_, kDt);
        engine::Log::SetEnabled(false);
        app_ = std::make_unique<engine::Application>(options.app);
        ok_ = app_->Init() && StartProgram(options);
        text_ = std::make_unique<TextLibraryScope>();
        for (int i = 0; i < 3000 && ok_; ++i) {
            app_->Frame();
            if (bench::MainPanelOnTop()) {
                break;
            }
        }
        // A player some way in: five friends, the first two joined by their own friends.
        for (int id = 101; id <= 105; ++id) {
            if (girl* g = GameMgr::instance().GetGirl(id)) {
                g->value = 10 + id % 100;
                g->value2 = id <= 102 ? 3 : -1;
            }
        }
        const auto openStart = std::chrono::steady_clock::now();
        UIMgr::instance().JumpToPanel(WindowsType::FigurePanel);
        app_->Frame();
        firstOpenMs_ =
            std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - openStart)
                .count();
        panel_ = dynamic_cast<FigurePanel*>(UIMgr::instance().Find(WindowsType::FigurePanel));
        ok_ = ok_ && panel_ != nullptr && panel_->figure;
        // The other cards are made one by one and set up; the slowest of those frames is
        // reported.
        for (int i = 0; i < 120; ++i) {
            const auto start = std::chrono::steady_clock::now();
            app_->Frame();
            worstFillingFrameMs_ = std::max(
                worstFillingFrameMs_,
                std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start)
                    .count());
        }
        if (ok_) {
            engine::RectTransform* view =
                panel_->view->viewport
                    ? panel_->view->viewport.Get()
                    : panel_->view->gameObject().GetComponent<engine::RectTransform>();
            const float viewHeight = view ? view->rect().height : 0.0f;
            maxScroll_ = std::max(0.0f, panel_->figure->rect().height - viewHeight);
        }
        canvas_ = engine::SceneManager::FindObjectOfType<engine::Canvas>();
        toTarget_ =
            app_->renderer().CanvasToOutput() * engine::Canvas::UiCamera().WorldToTargetMatrix();
    }
    ~Program() { bench::StopBenchProgram(text_, app_, dataDir_); }
    bool ok() const { return ok_ && UIMgr::instance().Top() == panel_; }
    engine::Application& app() { return *app_; }
    FigurePanel& panel() { return *panel_; }
    // The first opening of the panel (its cards and figures made) and its first frame.
    double firstOpenMs() const { return firstOpenMs_; }
    // The slowest frame while the other cards are made and set up.
    double worstFillingFrameMs() const { return worstFillingFrameMs_; }

    // Moves the list on by one frame of scrolling, as a drag would.
    void Scroll() {
        y_ += direction_ * kScrollSpeed * kDt;
        if (y_ >= maxScroll_ || y_ <= 0.0f) {
            y_ = std::clamp(y_, 0.0f, maxScroll_);
            direction_ = -direction_;
        }
        engine::RectTransform& content = *panel_->figure.Get();
        content.SetAnchoredPosition({content.anchoredPosition().x, y_});
    }
    // The frame's game logic, as Application::Frame runs it before drawing.
    void Logic() {
        engine::Time::BeginFrame(kDt);
        engine::MainThreadQueue::Drain();
        engine::Input::BeginFrame();
        Scroll();
        engine::SceneManager::Update();
        engine::SceneManager::LateUpdate();
        engine::SceneManager::EndFrame();
    }
    void Geometry() {
        list_.Begin(toTarget_);
        if (canvas_ != nullptr) {
            canvas_->Draw(list_);
        }
        benchmark::DoNotOptimize(list_.batchCount());
    }
    // The figures playing in view, for the report.
    int FiguresInView() const {
        int n = 0;
        const float top = y_;
        const float bottom = y_ + 1000.0f;
        for (size_t i = 0; i < panel_->roles.size(); ++i) {
            const float cardTop = static_cast<float>(i) * FigurePanel::kCardHeight;
            if (cardTop + FigurePanel::kCardHeight > top && cardTop < bottom) {
                RoleController* card = panel_->roles[i].Get();
                n +=
                    (card && card->_roleSkeleton1 ? 1 : 0) + (card && card->_roleSkeleton2 ? 1 : 0);
            }
        }
        return n;
    }

private:
    fs::path dataDir_;
    std::unique_ptr<engine::Application> app_;
    std::unique_ptr<TextLibraryScope> text_;
    FigurePanel* panel_ = nullptr;
    engine::Canvas* canvas_ = nullptr;
    engine::DrawList list_;
    engine::Affine2D toTarget_;
    float y_ = 0.0f;
    float direction_ = 1.0f;
    float maxScroll_ = 0.0f;
    double firstOpenMs_ = 0.0;
    double worstFillingFrameMs_ = 0.0;
    bool ok_ = false;
};

Program& P() {
    static Program program;
    return program;
}

void Report(benchmark::State& state, long long allocsBefore, int figures) {
    state.counters["allocs_per_frame"] =
        static_cast<double>(bench::AllocationCount() - allocsBefore) /
        static_cast<double>(state.iterations());
    state.counters["figures_in_view"] = figures;
    state.counters["first_open_ms"] = P().firstOpenMs();
    state.counters["worst_filling_frame_ms"] = P().worstFillingFrameMs();
}

// Warms every path once (each card scrolled past, every figure posed and meshed).
void WarmUp() {
    for (int i = 0; i < 900; ++i) {
        P().Logic();
        P().Geometry();
    }
}

void BM_FigurePanelScrollLogic(benchmark::State& state) {
    if (!P().ok()) {
        state.SkipWithError("the program did not open its figure panel");
        return;
    }
    WarmUp();
    const long long before = bench::AllocationCount();
    for (auto _ : state) {
        P().Logic();
    }
    Report(state, before, P().FiguresInView());
}
BENCHMARK(BM_FigurePanelScrollLogic)->Unit(benchmark::kMicrosecond);

void BM_FigurePanelScrollLogicAndGeometry(benchmark::State& state) {
    if (!P().ok()) {
        state.SkipWithError("the program did not open its figure panel");
        return;
    }
    WarmUp();
    const long long before = bench::AllocationCount();
    for (auto _ : state) {
        P().Logic();
        P().Geometry();
    }
    Report(state, before, P().FiguresInView());
}
BENCHMARK(BM_FigurePanelScrollLogicAndGeometry)->Unit(benchmark::kMicrosecond);

// The whole frame as the loop runs it (the list moved first, as a drag moves it), drawn by the
// software renderer at 720 x 1280.
void BM_FigurePanelScrollFrame(benchmark::State& state) {
    if (!P().ok()) {
        state.SkipWithError("the program did not open its figure panel");
        return;
    }
    WarmUp();
    engine::Application& app = P().app();
    for (int i = 0; i < 60; ++i) {
        P().Scroll();
        app.Frame();
    }
    const long long before = bench::AllocationCount();
    for (auto _ : state) {
        P().Scroll();
        app.Frame();
    }
    Report(state, before, P().FiguresInView());
}
BENCHMARK(BM_FigurePanelScrollFrame)->Unit(benchmark::kMillisecond);

} // namespace
