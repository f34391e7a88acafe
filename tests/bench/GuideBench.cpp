// The tutorial over the town per frame, as the game runs it: the main panel and the town, guide
// 1's room-tap step showing (the first room with its animation and fog, the overlay dimming
// around the room and its finger following the target every frame), the trackers and tweens.
// Drawing is left out. Reports the time and the heap allocations per frame in steady state,
// counted through malloc (operator new included).
//
//   cmake --preset release && cmake --build --preset release -j6 --target bench_GuideBench
//   build/release/tests/bench/bench_GuideBench --benchmark_repetitions=7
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
#include "game/achieve/AchievementSystem.h"
#include "game/core/GameConfig.h"
#include "game/core/GameData.h"
#include "game/core/GameMgr.h"
#include "game/core/GuideConfig.h"
#include "game/core/views/GameController.h"
#include "game/guide/GuideManager.h"
#include "game/guide/views/GuideController.h"
#include "game/guide/views/GuidePanel.h"
#include "game/platform/views/GameScenes.h"
#include "game/scene/views/RoomController.h"
#include "game/shop/ShopListener.h"
#include "game/ui/views/UIMgr.h"
#include "tests/bench/BenchSupport.h"
#include "tests/support/AllocationCounter.h"

#include <benchmark/benchmark.h>
#include <memory>

namespace {

using bench::Frame;

void BM_GuideStepOverTheRoom(benchmark::State& state) {
    bench::StartedGame game;
    if (!bench::StartGame(state, game)) {
        return;
    }

    engine::GameObject::Create("Canvas").AddComponent<engine::Canvas>();
    engine::Template::Parse(bench::kGameCamera, "bench camera")->Instantiate();
    engine::GameObject& systems = engine::GameObject::Create("GameSystems");
    auto& clock = systems.AddComponent<GameController>();
    clock.clock.saveGame = [] {};
    auto& guide = systems.AddComponent<GuideController>();
    guide.guidePanelPrefab = engine::TemplateRef(WindowsTemplateKey(WindowsType::GuidePanel));
    auto achievements = std::make_unique<AchievementSystem>();
    achievements->Init();
    auto shop = std::make_unique<ShopListener>();
    shop->Init();
    Frame();
    UIMgr::instance().OpenWindows(WindowsType::MainPanel);
    // The room view starts guide 1 and shows the first room; the two story pages are tapped.
    for (int i = 0; i < 30; ++i) {
        Frame();
    }
    GuideManager& g = GuideManager::instance();
    for (int page = 0; page < 2; ++page) {
        g.GuideOverTrigger(GuideOverEventEnum::Click, 1);
        for (int i = 0; i < 10; ++i) {
            Frame();
        }
    }
    // Past the fog's fade-in.
    for (int i = 0; i < 60 * 3; ++i) {
        Frame();
    }
    auto* rooms = engine::SceneManager::FindObjectOfType<RoomController>();
    GuidePanel* panel = guide.guidePanel.Get();
    if (rooms == nullptr || rooms->shownRoom() != 1001 || panel == nullptr || !panel->laidOut() ||
        g.guideConfig == nullptr || g.guideConfig->guideId != 1005) {
        state.SkipWithError("guide 1 does not show its room step");
        return;
    }
    const long long before = bench::AllocationCount();
    long long frames = 0;
    for (auto _ : state) {
        Frame();
        ++frames;
    }
    const long long allocations = bench::AllocationCount() - before;
    state.counters["allocs_per_frame"] =
        static_cast<double>(allocations) / static_cast<double>(frames);
    state.counters["step"] = static_cast<double>(g.guideConfig ? g.guideConfig->guideId : 0);

    bench::StopGame(achievements, shop);
}
// 3000 frames: 50 seconds of the step showing.
BENCHMARK(BM_GuideStepOverTheRoom)->Unit(benchmark::kMicrosecond)->Iterations(3000);

} // namespace
