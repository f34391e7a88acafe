// The whole program's frame on its main panel over the town, headless at 720 x 1280: the real
// start (loading screen, game scene, main panel) on a late-game archive (past the tutorial, whose
// story pages would otherwise cover every screen; the offline reward taken), then steady frames.
// Reports the frame as the loop runs it (unchanged frames are not drawn again), the frame drawn
// in full, the same picture drawn by bare SDL the simplest way, and every malloc per frame.
//
//   scripts/build release && build/release/tests/bench/bench_MainPanelBench
#include "app/Boot.h"
#include "engine/base/Log.h"
#include "engine/base/MainThreadQueue.h"
#include "engine/base/Paths.h"
#include "engine/base/Time.h"
#include "engine/bridge/DesktopPlatform.h"
#include "engine/render/Application.h"
#include "engine/scene/SceneManager.h"
#include "game/core/ArchiveMgr.h"
#include "game/shop/views/OfflineRewardDialog.h"
#include "game/ui/WindowsType.h"
#include "game/ui/views/BaseWindows.h"
#include "game/ui/views/Privacylog.h"
#include "game/ui/views/UIMgr.h"
#include "tests/bench/BareReplay.h"
#include "tests/bench/ProgramBenchSupport.h"
#include "tests/support/AllocationCounter.h"

#include <benchmark/benchmark.h>
#include <filesystem>
#include <memory>
#include <string>

namespace {

namespace fs = std::filesystem;

// One start of the program, run to the main panel and left there.
class Program {
public:
    Program() {
        dataDir_ = bench::FreshDataDir("bench-main-panel");
        fs::copy_file(fs::path(GAME_FIXTURES_DIR) / "archives" / "v3-lategame.save",
                      dataDir_ / "gamesave.save");
        const ProgramOptions options = bench::HeadlessProgramOptions(dataDir_, 1.0f / 60.0f);
        engine::Log::SetEnabled(false);
        engine::Paths::SetAssetsDir(GAME_ASSETS_DIR);
        app_ = std::make_unique<engine::Application>(options.app);
        ok_ = app_->Init() && StartProgram(options);
        text_ = std::make_unique<TextLibraryScope>();
        // The loading screen runs its course, then the main panel settles.
        for (int i = 0; i < 3000 && ok_; ++i) {
            app_->Frame();
            // A first start asks for the privacy consent on the loading screen: agreed to.
            if (auto* consent = engine::SceneManager::FindObjectOfType<Privacylog>()) {
                if (consent->gameObject().activeInHierarchy()) {
                    consent->Consent();
                }
            }
            // The time away is paid on the way in: taken.
            if (auto* reward = dynamic_cast<OfflineRewardDialog*>(UIMgr::instance().Top())) {
                reward->OnClickReceiveBtn();
            }
            if (bench::MainPanelOnTop()) {
                break;
            }
        }
        for (int i = 0; i < 120; ++i) {
            app_->Frame();
        }
        // The platform stand-ins answer the start's queries on their worker (the store's
        // product list among them) and the first saves prepare what later ones reuse: measured
        // once that is done, so the figures are those of the steady state.
        for (int round = 0; round < 10 && ok_; ++round) {
            engine::DesktopPlatform::WaitIdle(1.0);
            for (int i = 0; i < 120; ++i) {
                app_->Frame();
            }
            // An answer taken in these frames may have asked for more (the store's products
            // after its start).
            if (engine::DesktopPlatform::WaitIdle(0.0) && engine::MainThreadQueue::Pending() == 0) {
                break;
            }
        }
        ArchiveMgr::instance().WaitForWriter();
    }
    ~Program() { bench::StopBenchProgram(text_, app_, dataDir_); }
    bool ok() const { return ok_ && UIMgr::instance().Top() != nullptr; }
    engine::Application& app() { return *app_; }

private:
    fs::path dataDir_;
    std::unique_ptr<engine::Application> app_;
    std::unique_ptr<TextLibraryScope> text_;
    bool ok_ = false;
};

Program& P() {
    static Program program;
    return program;
}

// One frame as the loop runs it, tallied when it allocated at all: the share of such frames
// tells frames in which something new happened (a save, a first picture, a new text) from a
// frame cost that allocates every time.
void Frame(engine::Application& app, int64_t& allocatingFrames) {
    const int64_t before = bench::AllocationCount();
    app.Frame();
    allocatingFrames += bench::AllocationCount() != before ? 1 : 0;
}

void Report(benchmark::State& state, long long allocsBefore, int64_t allocatingFrames,
            int64_t drawnBefore, int64_t partialBefore) {
    state.counters["allocs_per_frame"] =
        static_cast<double>(bench::AllocationCount() - allocsBefore) /
        static_cast<double>(state.iterations());
    state.counters["allocating_frames"] =
        static_cast<double>(allocatingFrames) / static_cast<double>(state.iterations());
    engine::Renderer& r = P().app().renderer();
    state.counters["drawn_per_frame"] = static_cast<double>(r.framesDrawn() - drawnBefore) /
                                        static_cast<double>(state.iterations());
    // Of the drawn frames, those drawn only where they changed, and the share of the output the
    // last one drew again.
    state.counters["partial_per_frame"] = static_cast<double>(r.framesPartial() - partialBefore) /
                                          static_cast<double>(state.iterations());
    state.counters["last_drawn_share"] =
        static_cast<double>(r.lastPixelsDrawn()) /
        static_cast<double>(static_cast<int64_t>(r.outputWidth()) * r.outputHeight());
}

// The frame as the loop runs it.
void BM_MainPanelFrame(benchmark::State& state) {
    if (!P().ok()) {
        state.SkipWithError("the program did not reach its main panel");
        return;
    }
    engine::Application& app = P().app();
    const long long before = bench::AllocationCount();
    const int64_t drawn = app.renderer().framesDrawn();
    const int64_t partial = app.renderer().framesPartial();
    int64_t allocating = 0;
    for (auto _ : state) {
        Frame(app, allocating);
    }
    Report(state, before, allocating, drawn, partial);
}
BENCHMARK(BM_MainPanelFrame)->Unit(benchmark::kMillisecond);

// Drawn in full every frame, as when something on it changes.
void BM_MainPanelFrameRedrawn(benchmark::State& state) {
    if (!P().ok()) {
        state.SkipWithError("the program did not reach its main panel");
        return;
    }
    engine::Application& app = P().app();
    for (int i = 0; i < 10; ++i) {
        app.renderer().Invalidate();
        app.Frame();
    }
    const long long before = bench::AllocationCount();
    const int64_t drawn = app.renderer().framesDrawn();
    const int64_t partial = app.renderer().framesPartial();
    int64_t allocating = 0;
    for (auto _ : state) {
        app.renderer().Invalidate();
        Frame(app, allocating);
    }
    Report(state, before, allocating, drawn, partial);
}
BENCHMARK(BM_MainPanelFrameRedrawn)->Unit(benchmark::kMillisecond);

// The same picture drawn by bare SDL the simplest way (no game logic).
void BM_MainPanelBareSdl(benchmark::State& state) {
    if (!P().ok()) {
        state.SkipWithError("the program did not reach its main panel");
        return;
    }
    engine::Renderer& r = P().app().renderer();
    const bench::BareReplay bare(r);
    for (int i = 0; i < 10; ++i) {
        bare.Frame(r);
    }
    const long long before = bench::AllocationCount();
    for (auto _ : state) {
        bare.Frame(r);
    }
    state.counters["allocs_per_frame"] = static_cast<double>(bench::AllocationCount() - before) /
                                         static_cast<double>(state.iterations());
    state.counters["batches"] = static_cast<double>(bare.commandCount());
    r.Invalidate();
}
BENCHMARK(BM_MainPanelBareSdl)->Unit(benchmark::kMillisecond);

// Every screen the bottom bar opens, left alone after it settled: the frame as the loop runs it
// (what changed drawn again) and drawn in full, with every malloc per frame.
void BM_Screen(benchmark::State& state, WindowsType type, bool full) {
    if (!P().ok()) {
        state.SkipWithError("the program did not reach its main panel");
        return;
    }
    engine::Application& app = P().app();
    UIMgr::instance().JumpToPanel(type);
    for (int i = 0; i < 180; ++i) {
        app.Frame();
    }
    const long long before = bench::AllocationCount();
    const int64_t drawn = app.renderer().framesDrawn();
    const int64_t partial = app.renderer().framesPartial();
    int64_t allocating = 0;
    for (auto _ : state) {
        if (full) {
            app.renderer().Invalidate();
        }
        Frame(app, allocating);
    }
    Report(state, before, allocating, drawn, partial);
    BaseWindows* top = UIMgr::instance().Top();
    state.SetLabel(std::string(top != nullptr ? top->ClassName() : "none"));
}
BENCHMARK_CAPTURE(BM_Screen, Battle, WindowsType::BattlePanel, false)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Screen, BattleRedrawn, WindowsType::BattlePanel, true)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Screen, Friends, WindowsType::FigurePanel, false)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Screen, FriendsRedrawn, WindowsType::FigurePanel, true)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Screen, Awards, WindowsType::AchievePanel, false)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Screen, AwardsRedrawn, WindowsType::AchievePanel, true)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Screen, Shop, WindowsType::ShopPanel, false)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Screen, ShopRedrawn, WindowsType::ShopPanel, true)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Screen, Town, WindowsType::SpawnPanel, false)->Unit(benchmark::kMillisecond);

} // namespace
