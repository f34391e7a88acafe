// The production clock frame with the economy attached: roles producing, the ad speed buff, a
// skill speed buff, an auto-attack buff driven by the battle driver, and the shop tracker
// listening to every son change. Reports the time per frame and the heap allocations per frame
// (every malloc, counted by tests/support/AllocationCounter; the goal is 0 in steady state).
#include "engine/base/Log.h"
#include "engine/base/Random.h"
#include "engine/base/Time.h"
#include "engine/base/WallClock.h"
#include "game/core/GameConfig.h"
#include "game/core/GameData.h"
#include "game/core/GameMgr.h"
#include "game/core/ProductionClock.h"
#include "game/shop/Buffs.h"
#include "game/shop/ShopListener.h"
#include "tests/support/AllocationCounter.h"

#include <atomic>
#include <benchmark/benchmark.h>
#include <cstdlib>
#include <memory>
#include <new>
#include <string>

namespace {

constexpr int kFrames = 10'000;
constexpr float kFrameSeconds = 1.0f / 60.0f;

// A mid-game economy: ten producing roles, bought shop items, a running campaign.
struct Economy {
    std::unique_ptr<GameData> data = std::make_unique<GameData>();
    ShopListener shop;
    SkillConfig speedSkill;
    SkillConfig autoAttack;

    Economy() {
        engine::Log::SetEnabled(false);
        engine::Random::InitState(7);
        engine::WallClock::Freeze(1'700'000'000'000);
        engine::Time::Reset();
        engine::Time::SetFixedStep(kFrameSeconds);
        GameMgr::ResetForTests();
        GameConfig::Clear();
        for (int32_t id = 101; id <= 111; ++id) {
            Role& r = GameConfig::role[std::to_string(id)];
            r.id = id;
            r.needSonSpeed = 1.5f + static_cast<float>(id - 100) * 0.25f;
        }
        GameConfig::globalConfig.killSonPercent = 0.01f;
        GameConfig::globalConfig.critRate = 0.2f;
        GameConfig::globalConfig.critDamage = 2.0f;
        GameConfig::globalConfig.adAddSpawnSpeedMul = 2;
        GameConfig::bossConfig.bossAppearInterval = 100000;
        for (int32_t i = 1; i <= 50; ++i) {
            LevelConfig l;
            l.levelId = i;
            l.needSonCount = int64_t{1} << 60; // never passed during the run
            GameConfig::levelTable.push_back(l);
        }
        for (int32_t chain = 1; chain <= 12; ++chain) {
            for (int32_t k = 1; k <= 5; ++k) {
                EnhancementConfig& e =
                    GameConfig::enhancementTable[std::to_string(chain * 1000 + k)];
                e.id = chain * 1000 + k;
                e.price = 1000 * k;
                e.payType = k % 2;
                e.maxCount = 5;
                e.unlockType = -1;
                e.effect = {1.0f, 1.0f};
            }
        }
        for (int32_t n = 1; n <= 6; ++n) {
            for (int32_t level = 1; level <= 3; ++level) {
                SkillConfig& s = GameConfig::skillTable[std::to_string(n * 1000 + level)];
                s.id = n * 1000 + level;
                s.price = 500 * level;
                s.maxCount = 3;
                s.multiple = {2.0f, 0.5f};
                s.duration = -1.0f;
            }
        }

        data->playerVo->alreadyOwnerProducts.emplace();
        data->playerVo->finishGuideIds->push_back(1);
        GameMgr& mgr = GameMgr::instance();
        mgr.SetGameData(*data);
        data->playerVo->sonsCount = 1'000'000;
        data->levelVo->currentLevel = 5;
        for (auto& g : *data->playerVo->girls) {
            g->value = 10 + g->id;
            g->value2 = g->id % 2 == 0 ? 0 : -1;
        }
        for (int32_t n = 1; n <= 6; ++n) {
            mgr.GetSkillVo(n)->level = 1;
        }
        shop.Init();

        mgr.globalSpeedBuff = std::make_unique<AdSpawnSpeedBuff>();
        mgr.globalSpeedBuff->Activate(nullptr);
        mgr.globalSpeedBuff->duration = -1.0f; // lives for the whole run
        speedSkill = *GameConfig::FindSkill(4, 1);
        mgr.AddBuff(std::make_unique<SpawnSpeedBuff>())->Activate(&speedSkill);
        autoAttack = *GameConfig::FindSkill(1, 1);
        mgr.AddBuff(std::make_unique<AutoAttackBuff>())->Activate(&autoAttack);
    }
    ~Economy() {
        GameMgr::ResetForTests();
        GameConfig::Clear();
        engine::WallClock::Unfreeze();
        engine::Time::SetFixedStep(0.0f);
    }
};

// One production clock frame plus the battle panel's buff step, as in a battle under auto-attack.
void BM_ProductionClockFrame(benchmark::State& state) {
    Economy economy;
    ProductionClock clock;
    int saves = 0;
    clock.saveGame = [&saves] { ++saves; };
    GameMgr& mgr = GameMgr::instance();
    auto frame = [&] {
        engine::Time::BeginFrame(0.0);
        engine::WallClock::Advance(kFrameSeconds); // the per-second records read the wall clock
        clock.Frame();
        mgr.UpdateBuffs(engine::Time::deltaTime());
    };
    // Warm-up: the stamp lists and the per-second records reach their steady size.
    for (int i = 0; i < 600; ++i) {
        frame();
    }
    int64_t frames = 0;
    const int64_t before = bench::AllocationCount();
    for (auto _ : state) {
        for (int i = 0; i < kFrames; ++i) {
            frame();
        }
        frames += kFrames;
    }
    const int64_t allocations = bench::AllocationCount() - before;
    state.SetItemsProcessed(frames);
    state.counters["ns_per_frame"] = benchmark::Counter(
        static_cast<double>(frames), benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    state.counters["allocs_per_frame"] =
        static_cast<double>(allocations) / static_cast<double>(frames);
    state.counters["sons"] = static_cast<double>(mgr.playerVo()->sonsCount);
    benchmark::DoNotOptimize(saves);
}
BENCHMARK(BM_ProductionClockFrame)->Unit(benchmark::kMillisecond);

// The production speed alone, as views evaluate it.
void BM_Speed(benchmark::State& state) {
    Economy economy;
    GameMgr& mgr = GameMgr::instance();
    const int64_t before = bench::AllocationCount();
    int64_t calls = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(mgr.speed());
        ++calls;
    }
    state.counters["allocs_per_call"] =
        static_cast<double>(bench::AllocationCount() - before) / static_cast<double>(calls);
}
BENCHMARK(BM_Speed);

} // namespace
