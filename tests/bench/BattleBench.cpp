// A battle frame of the whole program, headless at 720 x 1280: the real start from an archive of
// a player on level 30 with plenty of sons, the battle panel opened, then a tap on the map every
// sixth frame (ten a second) so formations keep marching, the fire burns along the front and the
// damage numbers rise and fall. Reports the frame's game logic alone (input, views, formations,
// numbers, buffs, tweens; goal 0.5 ms), the frame as the loop runs it with its drawing, and every
// malloc per steady frame (goal 0), with the share of frames that allocated at all. The archive
// is saved each time the boss interval runs out (the production clock's rule, every few dozen
// seconds): the second logic benchmark moves that interval out of its run to show the battle's
// own frames alone.
//
//   scripts/build release && build/release/tests/bench/bench_BattleBench
#include "app/Boot.h"
#include "engine/base/Log.h"
#include "engine/base/MainThreadQueue.h"
#include "engine/base/Paths.h"
#include "engine/base/Time.h"
#include "engine/render/Application.h"
#include "engine/render/Input.h"
#include "engine/scene/SceneManager.h"
#include "game/campaign/views/BattleController.h"
#include "game/campaign/views/BattlePanel.h"
#include "game/campaign/views/HurtTextSpawn.h"
#include "game/campaign/views/SonFormatSpawn.h"
#include "game/core/ArchiveMgr.h"
#include "game/core/GameConfig.h"
#include "game/core/GameData.h"
#include "game/core/GameMgr.h"
#include "game/core/LevelConfig.h"
#include "game/core/LevelVo.h"
#include "game/core/PlayerVo.h"
#include "game/ui/views/BaseWindows.h"
#include "game/ui/views/UIMgr.h"
#include "tests/bench/ProgramBenchSupport.h"
#include "tests/support/AllocationCounter.h"

#include <benchmark/benchmark.h>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

constexpr int kLevel = 30;
constexpr int kFramesPerTap = 6;

// The archive of a player past the tutorial, on level 30, written with the game's own writer.
void WriteArchive(const fs::path& dir) {
    engine::Paths::SetDataDir(dir);
    ArchiveMgr::ResetForTests();
    GameMgr::ResetForTests();
    ArchiveMgr::instance().LoadGame([](GameData& d) {
        GameMgr::instance().SetGameData(d);
        PlayerVo& p = *d.playerVo;
        p.sonsCount = 1'000'000'000'000;
        p.finishGuideIds = std::vector<int32_t>{1, 2, 3, 4, 5, 6, 7, 8, 9, 10};
        p.currentGuidId = 0;
        p.currentGuideLevel = 0;
        p.Kai = true;
        p.Sex = 0;
        d.levelVo->currentLevel = kLevel;
        d.levelVo->levelDatas->clear();
        for (int l = 1; l < kLevel; ++l) {
            d.levelVo->levelDatas->push_back(LevelData{100, true, true, 10});
        }
    });
    ArchiveMgr::instance().SaveGame();
    ArchiveMgr::ResetForTests();
    GameMgr::ResetForTests();
}

// One start of the program, run to the town and then into the battle.
class Program {
public:
    Program() {
        dataDir_ = bench::FreshDataDir("bench-battle");
        engine::Log::SetEnabled(false);
        WriteArchive(dataDir_);
        const ProgramOptions options = bench::HeadlessProgramOptions(dataDir_, 1.0f / 60.0f);
        app_ = std::make_unique<engine::Application>(options.app);
        ok_ = app_->Init() && StartProgram(options);
        text_ = std::make_unique<TextLibraryScope>();
        for (int i = 0; i < 3000 && ok_; ++i) {
            app_->Frame();
            if (bench::MainPanelOnTop()) {
                break;
            }
        }
        UIMgr::instance().JumpToPanel(WindowsType::BattlePanel);
        panel_ = dynamic_cast<BattlePanel*>(UIMgr::instance().Find(WindowsType::BattlePanel));
        ok_ = ok_ && panel_ != nullptr && panel_->_controller != nullptr &&
              panel_->shownLevel() == kLevel;
        // Every pool grows to what ten taps a second need: formations, numbers, crit icons.
        for (int i = 0; i < 1200 && ok_; ++i) {
            Step(true);
        }
    }
    ~Program() { bench::StopBenchProgram(text_, app_, dataDir_); }
    bool ok() const { return ok_; }
    engine::Application& app() { return *app_; }
    BattlePanel& panel() { return *panel_; }

    // Frames that allocated since the last call.
    int64_t TakeAllocatingFrames() {
        const int64_t n = allocatingFrames_;
        allocatingFrames_ = 0;
        return n;
    }

    // One frame: a tap on the map every sixth frame on a level kept half conquered (so it is
    // never passed) with sons to spare, then the frame's logic alone or the whole frame.
    void Step(bool drawn) {
        const int64_t before = bench::AllocationCount();
        Frame(drawn);
        allocatingFrames_ += bench::AllocationCount() != before ? 1 : 0;
    }

private:
    void Frame(bool drawn) {
        if (++frame_ % kFramesPerTap == 0) {
            GameMgr& mgr = GameMgr::instance();
            mgr.playerVo()->sonsCount = 1'000'000'000'000;
            mgr.levelVo()->currentLevelDamage = GameConfig::FindLevel(kLevel)->needSonCount / 2;
            panel_->OnClickMap();
        }
        if (drawn) {
            app_->Frame();
            return;
        }
        // What Application::Frame does before it draws.
        engine::Time::BeginFrame(0.0);
        engine::MainThreadQueue::Drain();
        engine::Input::BeginFrame();
        engine::SceneManager::Update();
        engine::SceneManager::LateUpdate();
        engine::SceneManager::EndFrame();
    }

    fs::path dataDir_;
    std::unique_ptr<engine::Application> app_;
    std::unique_ptr<TextLibraryScope> text_;
    BattlePanel* panel_ = nullptr;
    int frame_ = 0;
    int64_t allocatingFrames_ = 0;
    bool ok_ = false;
};

Program& P() {
    static Program program;
    return program;
}

void Report(benchmark::State& state, int64_t allocsBefore) {
    const auto frames = static_cast<double>(state.iterations());
    state.counters["allocs_per_frame"] =
        static_cast<double>(bench::AllocationCount() - allocsBefore) / frames;
    state.counters["allocating_frames"] = static_cast<double>(P().TakeAllocatingFrames()) / frames;
    const BattleController& view = *P().panel()._controller;
    state.counters["formations"] =
        view.sonFormatSpawn->ActiveCount(0) + view.sonFormatSpawn->ActiveCount(1);
    state.counters["fire"] = view.sonFormatSpawn->IsFirePlaying() ? 1 : 0;
    state.counters["numbers_made"] = view.hurtTextSpawn->createdCount();
}

void BM_BattleLogicFrame(benchmark::State& state) {
    if (!P().ok()) {
        state.SkipWithError("the program did not reach its battle");
        return;
    }
    P().TakeAllocatingFrames();
    const int64_t before = bench::AllocationCount();
    for (auto _ : state) {
        P().Step(false);
    }
    Report(state, before);
}
BENCHMARK(BM_BattleLogicFrame)->Unit(benchmark::kMicrosecond);

// The same without the boss timer's periodic save.
void BM_BattleLogicFrameWithoutSave(benchmark::State& state) {
    if (!P().ok()) {
        state.SkipWithError("the program did not reach its battle");
        return;
    }
    const int32_t interval = GameConfig::bossConfig.bossAppearInterval;
    GameConfig::bossConfig.bossAppearInterval = 1'000'000'000;
    P().TakeAllocatingFrames();
    const int64_t before = bench::AllocationCount();
    for (auto _ : state) {
        P().Step(false);
    }
    Report(state, before);
    GameConfig::bossConfig.bossAppearInterval = interval;
}
BENCHMARK(BM_BattleLogicFrameWithoutSave)->Unit(benchmark::kMicrosecond);

void BM_BattleFrameDrawn(benchmark::State& state) {
    if (!P().ok()) {
        state.SkipWithError("the program did not reach its battle");
        return;
    }
    P().TakeAllocatingFrames();
    const int64_t before = bench::AllocationCount();
    for (auto _ : state) {
        P().Step(true);
    }
    Report(state, before);
}
BENCHMARK(BM_BattleFrameDrawn)->Unit(benchmark::kMillisecond);

} // namespace
