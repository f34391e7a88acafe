// A fresh game manager over a new archive graph, with a fixed clock, wall clock and random seed,
// captured log lines and helpers to fill the configuration tables. Shared by the economy tests.
#pragma once

#include "engine/base/Log.h"
#include "engine/base/Random.h"
#include "engine/base/Time.h"
#include "engine/base/WallClock.h"
#include "game/core/EventReporter.h"
#include "game/core/GameConfig.h"
#include "game/core/GameData.h"
#include "game/core/GameMgr.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

// Raises events whose raising operations belong to other subjects (house taps, bosses).
struct GameEventTestRaiser {
    // The event's parameter types and the call's argument types are deduced separately, so a test
    // can pass a plain int to an event that takes int64_t and it converts in the call to Raise.
    template <class... A, class... Args>
    static void Raise(const GameEvent<A...>& e, Args&&... args) {
        e.Raise(std::forward<Args>(args)...);
    }
};

// Records the economy's events in the order they are raised.
struct EventLog {
    // One list for all events, so a test can check the order between different events as well as
    // their number.
    std::vector<std::string> names;

    void Coin(bool fly) { names.push_back(fly ? "Coin(fly)" : "Coin"); }
    void Check() { names.push_back("Check"); }
    void Son() { names.push_back("Son"); }
    void MaxLive() { names.push_back("MaxLive"); }
    void Speed() { names.push_back("Speed"); }
    void AttackMul() { names.push_back("AttackMul"); }
    void CritMul() { names.push_back("CritMul"); }
    void Language() { names.push_back("Language"); }
    void Select(int32_t level) { names.push_back("Select" + std::to_string(level)); }
    // Flags are appended as marks: 50 damage that is critical with the attack bonus on is recorded
    // as "Attack50!+", and a plain hit as "Attack50".
    void Attack(int64_t damage, bool critical, bool attackUp) {
        names.push_back("Attack" + std::to_string(damage) + (critical ? "!" : "") +
                        (attackUp ? "+" : ""));
    }
    void Pass() { names.push_back("Pass"); }
    void AutoNext() { names.push_back("AutoNext"); }
    void Reward(int32_t level, int32_t kind) {
        names.push_back("Reward" + std::to_string(level) + "/" + std::to_string(kind));
    }
    void SecAtt() { names.push_back("SecAtt"); }
    void SecCrit() { names.push_back("SecCrit"); }
    void ExitBattle() { names.push_back("Exit"); }
    void Tip(std::string_view key) { names.push_back("Tip:" + std::string(key)); }
    void Double(bool show) { names.push_back(show ? "Double(on)" : "Double(off)"); }
    void SpeedSkill(bool use) { names.push_back(use ? "SpeedSkill(on)" : "SpeedSkill(off)"); }
    void CastReset(int32_t id) { names.push_back("CastReset" + std::to_string(id)); }
    void Refresh(int32_t id) { names.push_back("Refresh" + std::to_string(id)); }
    void Unlocked(int32_t id) { names.push_back("Unlocked" + std::to_string(id)); }
    void Sell(int32_t kind, int32_t id) {
        names.push_back("Sell" + std::to_string(kind) + "/" + std::to_string(id));
    }
    void RedShop() { names.push_back("RedShop"); }
    void Tease(int32_t id, int32_t value) {
        names.push_back("Tease" + std::to_string(id) + "=" + std::to_string(value));
    }

    // Each subscription holds a pointer to this log, so the log must stay at its address and
    // outlive the manager's events. An event that is not subscribed here is never recorded, so a
    // test expecting it would find nothing.
    void Attach(GameEvents& e) {
        e.CoinChangeEvent.Subscribe<&EventLog::Coin>(this);
        e.CheckShopItemStateChangeEvent.Subscribe<&EventLog::Check>(this);
        e.SonChangeEvent.Subscribe<&EventLog::Son>(this);
        e.MaxLiveSonChangeEvent.Subscribe<&EventLog::MaxLive>(this);
        e.SpeedChangeEvent.Subscribe<&EventLog::Speed>(this);
        e.rewardAttackMulChangeEvent.Subscribe<&EventLog::AttackMul>(this);
        e.rewardCritDamageMulChangeEvent.Subscribe<&EventLog::CritMul>(this);
        e.LanguageChangeEvent.Subscribe<&EventLog::Language>(this);
        e.SelectLevelEvent.Subscribe<&EventLog::Select>(this);
        e.AttackMapCompleteEvent.Subscribe<&EventLog::Attack>(this);
        e.PassLevelEvent.Subscribe<&EventLog::Pass>(this);
        e.AutoNextLevelEvent.Subscribe<&EventLog::AutoNext>(this);
        e.GetLevelRewardCompleteEvent.Subscribe<&EventLog::Reward>(this);
        e.SecMaxAttTimeUpdateEvent.Subscribe<&EventLog::SecAtt>(this);
        e.SecMaxCritTimeUpdateEvent.Subscribe<&EventLog::SecCrit>(this);
        e.SureExitBattleEvent.Subscribe<&EventLog::ExitBattle>(this);
        e.TipContentEvent.Subscribe<&EventLog::Tip>(this);
        e.UpdateSkillDoubleEffectEvent.Subscribe<&EventLog::Double>(this);
        e.UseSpeedSkillStateUpdateEvent.Subscribe<&EventLog::SpeedSkill>(this);
        e.CastResetSkillEvent.Subscribe<&EventLog::CastReset>(this);
        e.RefreshSkillEvent.Subscribe<&EventLog::Refresh>(this);
        e.UnlockedEvent.Subscribe<&EventLog::Unlocked>(this);
        e.ItemSellEvent.Subscribe<&EventLog::Sell>(this);
        e.redShopTipChangeEvent.Subscribe<&EventLog::RedShop>(this);
        e.TeaseValueChangeEvent.Subscribe<&EventLog::Tease>(this);
    }

    // The swap leaves the list empty, so each call returns only the events since the previous one.
    // Tests use this to drop the events of their preparation.
    std::vector<std::string> Take() {
        std::vector<std::string> out;
        out.swap(names);
        return out;
    }
    // Only the names in `keep`, in order (a view of one subject among many events).
    std::vector<std::string> Only(std::initializer_list<std::string_view> keep) const {
        std::vector<std::string> out;
        for (const std::string& n : names) {
            for (std::string_view k : keep) {
                // Compares the beginning only, so "Coin" also keeps "Coin(fly)", and "Attack"
                // keeps "Attack50" but also "AttackMul". Pass a longer prefix where that matters.
                if (n.rfind(k, 0) == 0) {
                    out.push_back(n);
                    // Stops at the first match, so an event that fits two prefixes is still listed
                    // once.
                    break;
                }
            }
        }
        return out;
    }
};

// Collects analytics reports.
struct RecordingReporter : EventReporter {
    std::vector<std::string> names;
    // Keeps the name only; the parameters are dropped, so they cannot be checked through this
    // recorder.
    void ReportEvent(std::string_view name, const EventParams&) override {
        names.emplace_back(name);
    }
};

using Names = std::vector<std::string>;

// Derive from this to test against a real manager. SetUp leaves empty configuration tables, so
// each test adds the roles, skills, items and levels it needs through the Add helpers, moves time
// with Step, and then checks the player data, the events in `log` or the lines in `logs`.
class EconomyTest : public ::testing::Test {
protected:
    // 2023-11-14 22:13:20 UTC, in a zone one hour ahead.
    static constexpr int64_t kStartMs = 1'700'000'000'000;

    // Old state goes first, then clocks, random seed and log sink are fixed, and only then is the
    // game data built and handed over, so that nothing in it depends on the real time or on an
    // earlier test. The event log is attached last: events raised while the data is being set are
    // not recorded.
    void SetUp() override {
        GameMgr::ResetForTests();
        GameConfig::Clear();
        engine::Time::Reset();
        engine::Time::SetFixedStep(0.0f);
        // The offset is in seconds. Local time is therefore 23:13:20 on the same day, and the
        // local date changes 46 minutes and 40 seconds later, which matters to tests that advance
        // the wall clock.
        engine::WallClock::Freeze(kStartMs, 3600);
        engine::Random::InitState(1);
        // The sink captures the fixture, so it must be replaced in TearDown before the fixture is
        // destroyed.
        engine::Log::SetSink(
            [this](engine::LogLevel, std::string_view line) { logs.emplace_back(line); });
        data = std::make_unique<GameData>();
        data->playerVo->alreadyOwnerProducts.emplace(); // not a first start
        mgr().SetGameData(*data);                       // makes the 11 role records
        log.Attach(mgr().events());
    }

    void TearDown() override {
        // Handlers point into this fixture: drop the manager before the fixture goes.
        GameMgr::ResetForTests();
        GameConfig::Clear();
        // A test may have installed a reporter of its own; removing it here keeps later tests from
        // reporting to an object that is gone.
        EventReporter::Install(nullptr);
        engine::Log::SetSink({});
        engine::WallClock::Unfreeze();
        engine::Time::SetFixedStep(0.0f);
        engine::Time::Reset();
    }

    static GameMgr& mgr() { return GameMgr::instance(); }
    PlayerVo& player() { return *mgr().playerVo(); }
    LevelVo& campaign() { return *mgr().levelVo(); }
    // The last two digits of the id count from 1, so 101 is index 0 and 111 is index 10, the last
    // of the 11 records. An id ending in 00 would give -1 and must not be passed.
    girl& role(int32_t roleId) { return *(*player().girls)[static_cast<size_t>(roleId % 100 - 1)]; }

    // One frame of `seconds` on the engine clock.
    static void Step(float seconds) {
        // The step length stays set after the call, until the next Step or TearDown changes it.
        engine::Time::SetFixedStep(seconds);
        engine::Time::BeginFrame(0.0);
    }

    bool Logged(std::string_view line) const {
        // Matches a whole line exactly; a part of a line is not found.
        return std::find(logs.begin(), logs.end(), line) != logs.end();
    }

    static Role& AddRole(int32_t roleId, float needSonSpeed) {
        // Creates the entry, or reuses it if the id was added before, in which case only these two
        // members are overwritten. The returned reference lets a test fill in further members.
        Role& r = GameConfig::role[std::to_string(roleId)];
        r.id = roleId;
        r.needSonSpeed = needSonSpeed;
        return r;
    }
    static SkillConfig& AddSkillLevel(int32_t skill, int32_t level, std::vector<float> multiple,
                                      float duration, int32_t cd = 60, int32_t maxCount = 3) {
        // Skill 2 at level 3 is stored under "2003", the key form that FindSkill(2, 3) reads. The
        // id member gets the same combined number.
        SkillConfig& s = GameConfig::skillTable[std::to_string(skill * 1000 + level)];
        s.id = skill * 1000 + level;
        s.multiple = std::move(multiple);
        s.duration = duration;
        s.cd = cd;
        s.maxCount = maxCount;
        return s;
    }
    static EnhancementConfig& AddItem(int32_t id, int32_t price, int32_t payType, int32_t maxCount,
                                      int32_t unlockType, int32_t unlcokCount,
                                      std::vector<float> effect = {}) {
        // Keyed by the plain decimal id, as FindEnhancement expects.
        EnhancementConfig& e = GameConfig::enhancementTable[std::to_string(id)];
        e.id = id;
        e.price = price;
        e.payType = payType;
        e.maxCount = maxCount;
        e.unlockType = unlockType;
        e.unlcokCount = unlcokCount;
        e.effect = std::move(effect);
        return e;
    }
    // `count` levels needing `need` damage each.
    static void AddLevels(int32_t count, int64_t need, int32_t coinReward = 0,
                          int32_t speedReward = 0) {
        // Ids start at 1 on every call and entries are appended, so the id matches the position
        // only if the table was empty before. Call it once per test.
        for (int32_t i = 1; i <= count; ++i) {
            LevelConfig l;
            l.levelId = i;
            l.needSonCount = need;
            l.coinReward = coinReward;
            l.speedReward = speedReward;
            GameConfig::levelTable.push_back(l);
        }
    }

    // Owned by the fixture while the manager works on it. TearDown resets the manager first, and
    // only afterwards is this object destroyed.
    std::unique_ptr<GameData> data;
    std::vector<std::string> logs;
    EventLog log;
};
