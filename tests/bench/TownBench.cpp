// The town's game logic per frame, as the game runs it: the spawn panel open over the main panel,
// 30 followers walking, 3 bosses hunting and striking every two seconds, the production clock,
// the shop and achievement trackers, tweens. Drawing is left out (the render benchmarks measure
// it). Reports the time and the heap allocations per frame in steady state, counted through
// malloc (operator new included, and the C libraries); the strike frames (one in 120) are
// included in the average. "setup_allocs" shows the counter at work: what building the town took.
// The second case saves the archive once a second (every 60th frame) through the archive manager
// into a data folder of its own, as the production clock's save point does, and reports the
// slowest save.
//
//   cmake --preset release && cmake --build --preset release -j6 --target bench_TownBench
//   build/release/tests/bench/bench_TownBench --benchmark_repetitions=7
//       --benchmark_report_aggregates_only=true
#include "engine/base/MainThreadQueue.h"
#include "engine/base/Paths.h"
#include "engine/base/Random.h"
#include "engine/base/Time.h"
#include "engine/i18n/Localization.h"
#include "engine/render/Input.h"
#include "engine/render/Renderer.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/Template.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "game/achieve/AchievementSystem.h"
#include "game/core/ArchiveMgr.h"
#include "game/core/GameConfig.h"
#include "game/core/GameData.h"
#include "game/core/GameMgr.h"
#include "game/core/views/GameController.h"
#include "game/guide/GuideManager.h"
#include "game/platform/views/GameScenes.h"
#include "game/scene/views/SpawnController.h"
#include "game/scene/views/SpawnPanel.h"
#include "game/shop/ShopListener.h"
#include "game/ui/views/UIMgr.h"
#include "tests/bench/BenchSupport.h"
#include "tests/support/AllocationCounter.h"

#include <algorithm>
#include <benchmark/benchmark.h>
#include <chrono>
#include <filesystem>
#include <memory>
#include <string>
#include <unistd.h>

namespace {

using bench::Frame;

void TownFrames(benchmark::State& state, bool saves) {
    const int64_t setupStart = bench::AllocationCount();
    bench::StartedGame game;
    if (!bench::StartGame(state, game)) {
        return;
    }
    const std::filesystem::path dataDir =
        std::filesystem::temp_directory_path() / ("bench-town-" + std::to_string(::getpid()));
    if (saves) {
        std::filesystem::remove_all(dataDir);
        engine::Paths::SetDataDir(dataDir);
        // The archive manager holds the graph the game manager plays on, as in the game.
        ArchiveMgr::instance().SetGameData(std::move(game.data));
    }
    GameMgr& mgr = GameMgr::instance();
    // Bosses that live through the run and a population that outlasts their strikes (each
    // strike still kills a number of sons that changes from strike to strike).
    mgr.playerVo()->sonsCount = 1'000'000'000;
    GameConfig::bossConfig.perTenLevelAppearMaxBossCounts = {3, 3};
    GameConfig::bossConfig.baseHp = 1'000'000;
    GameConfig::bossConfig.bossAttFactor = 0.0001f;

    engine::GameObject::Create("Canvas").AddComponent<engine::Canvas>();
    engine::Template::Parse(bench::kGameCamera, "bench camera")->Instantiate();
    auto& clock = engine::GameObject::Create("GameSystems").AddComponent<GameController>();
    if (!saves) {
        clock.clock.saveGame = [] {};
    }
    auto achievements = std::make_unique<AchievementSystem>();
    auto shop = std::make_unique<ShopListener>();
    Frame();
    UIMgr::instance().OpenWindows(WindowsType::MainPanel);
    for (int i = 0; i < 60; ++i) {
        Frame();
    }
    for (int i = 0; i < 3; ++i) {
        mgr.CreateBoss();
    }
    // Long enough for followers to die at the tenth strike and come back from the pool.
    for (int i = 0; i < 60 * 30; ++i) {
        Frame();
        if (saves && i % 60 == 0) {
            clock.clock.OnSaveGame();
        }
    }
    auto* panel = dynamic_cast<SpawnPanel*>(UIMgr::instance().Find(WindowsType::SpawnPanel));
    if (panel == nullptr || panel->spawnController == nullptr ||
        panel->spawnController->sceneSonList.size() != 30 ||
        panel->spawnController->bossActorCount() != 3) {
        state.SkipWithError("the town is not set up");
        return;
    }
    auto strikes = [&mgr] {
        int32_t n = 0;
        for (const auto& b : *mgr.playerVo()->recentBoss) {
            n += b->attTimes;
        }
        return n;
    };
    const int32_t strikesBefore = strikes();
    // Set before the count starts: a new counter is a new map node.
    state.counters["setup_allocs"] = static_cast<double>(bench::AllocationCount() - setupStart);
    const long long before = bench::AllocationCount();
    long long frames = 0;
    // The slowest frame too: strikes, deaths and replacements must not make spikes.
    double slowest = 0.0;
    double slowestSave = 0.0;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        Frame();
        const auto framed = std::chrono::steady_clock::now();
        if (saves && frames % 60 == 0) {
            clock.clock.OnSaveGame();
        }
        const auto end = std::chrono::steady_clock::now();
        const std::chrono::duration<double, std::micro> took = end - start;
        const std::chrono::duration<double, std::micro> saved = end - framed;
        slowest = std::max(slowest, took.count());
        slowestSave = std::max(slowestSave, saved.count());
        ++frames;
    }
    // Read before any counter below is added (each is a new map node).
    const long long allocations = bench::AllocationCount() - before;
    state.counters["allocs_per_frame"] =
        static_cast<double>(allocations) / static_cast<double>(frames);
    state.counters["slowest_frame_us"] = slowest;
    if (saves) {
        state.counters["slowest_save_us"] = slowestSave;
    }
    state.counters["strikes"] = static_cast<double>(strikes() - strikesBefore);
    state.counters["pooled"] = static_cast<double>(panel->spawnController->sonPool.size());
    state.counters["followers"] = static_cast<double>(panel->spawnController->sceneSonList.size());
    state.counters["bosses"] = static_cast<double>(panel->spawnController->bossActorCount());

    bench::StopGame(achievements, shop);
    if (saves) {
        ArchiveMgr::ResetForTests();
        std::filesystem::remove_all(dataDir);
    }
}

void BM_TownFrame30Followers3Bosses(benchmark::State& state) {
    TownFrames(state, false);
}
// 6000 frames: 100 seconds of play, 50 strikes of each boss, followers dying and coming back.
BENCHMARK(BM_TownFrame30Followers3Bosses)->Unit(benchmark::kMicrosecond)->Iterations(6000);

// The same with the archive saved once a second.
void BM_TownFrameWithSaveEachSecond(benchmark::State& state) {
    TownFrames(state, true);
}
BENCHMARK(BM_TownFrameWithSaveEachSecond)->Unit(benchmark::kMicrosecond)->Iterations(6000);

} // namespace
