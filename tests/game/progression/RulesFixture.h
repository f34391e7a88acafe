// The economy fixture (fresh manager, frozen clocks, captured log) plus a fresh guide manager, a
// guide driver and a recorder for the events of the progression rules. Shared by the rule tests
// of roles, achievements, bosses, houses, packs and rewards.
#pragma once

#include "game/core/PlayerVo.h"
#include "game/guide/GuideDriver.h"
#include "game/guide/GuideManager.h"
#include "tests/game/core/EconomyFixture.h"

#include <memory>
#include <string>
#include <vector>

// Records the progression events in the order they are raised.
struct RulesLog {
    // Tests compare this list whole, so both the order and the exact text of each entry matter.
    // Arguments are folded into the text, which lets plain string comparison check them.
    std::vector<std::string> names;

    void Add(std::string n) { names.push_back(std::move(n)); }
    // The id and the new value share one entry: Tease(101, 3) is stored as "Tease101=3".
    void Tease(int32_t id, int32_t value) {
        Add("Tease" + std::to_string(id) + "=" + std::to_string(value));
    }
    // SpeedChangeEvent is logged as "Speed", while the separate SpeedEvent is logged as
    // "SpeedEvent" below. Keep the two texts distinct, or a test could not tell which was raised.
    void Speed() { Add("Speed"); }
    void RedDot() { Add("RedDot"); }
    void CloseRedDot() { Add("CloseRedDot"); }
    void SexDone(int32_t id) { Add("Sex" + std::to_string(id)); }
    void DoubleDone(int32_t id) { Add("Double" + std::to_string(id)); }
    void DoubleAd() { Add("DoubleAd"); }
    // Copies the key into the entry, because the view need not stay valid after the event has been
    // raised.
    void Tip(std::string_view key) { Add("Tip:" + std::string(key)); }
    void SonTip(int32_t id) { Add("SonTip" + std::to_string(id)); }
    void BuyRole(int32_t id) { Add("BuyRole" + std::to_string(id)); }
    void TipRefresh(int32_t index) { Add("TipRefresh" + std::to_string(index)); }
    void Figure(int32_t id) { Add("Figure" + std::to_string(id)); }
    void SpeedEvent() { Add("SpeedEvent"); }
    // The casts drop the fraction towards zero, so (1.9, -0.5, 3) is stored as "Particle1,0,3".
    // Positions that differ by less than a whole unit can look the same here.
    void Particle(engine::Vec3 p) {
        Add("Particle" + std::to_string(static_cast<int>(p.x)) + "," +
            std::to_string(static_cast<int>(p.y)) + "," + std::to_string(static_cast<int>(p.z)));
    }
    void CostSon(int64_t cost) { Add("CostSon" + std::to_string(cost)); }
    void Coin(bool fly) { Add(fly ? "Coin(fly)" : "Coin"); }
    void Son() { Add("Son"); }
    void Click() { Add("ClickHouse"); }
    void TenMax() { Add("TenMax"); }
    void Room(int32_t id) { Add("Room" + std::to_string(id)); }
    // Position and texture are left out, so this entry proves only that the event was raised, and
    // when.
    void RewardImage(engine::Vec3, const engine::Texture*) { Add("RewardImage"); }
    void SpawnBoss(Boss&) { Add("SpawnBoss"); }
    // Every attack type other than ClickAtt is logged as a flash, so a new type would need its own
    // text here.
    void Hurt(BossAttackType t, Boss&) {
        Add(t == BossAttackType::ClickAtt ? "Hurt(click)" : "Hurt(flash)");
    }
    void Die(Boss&) { Add("Die"); }
    void KillSon() { Add("KillSon"); }
    // Only the coin amount is kept; the spawn position is ignored.
    void BossReward(int32_t coins, engine::Vec3) { Add("BossReward" + std::to_string(coins)); }
    void Flash() { Add("Flash"); }
    void Gift() { Add("Gift"); }
    void RedAchieve() { Add("RedAchieve"); }
    void Receive(int32_t id, int32_t index) {
        Add("Receive" + std::to_string(id) + "/" + std::to_string(index));
    }
    void AttackMul() { Add("AttackMul"); }
    void CritMul() { Add("CritMul"); }

    // Handlers are bound to this object's address, and nothing here unsubscribes them. The log
    // must therefore stay in place for as long as the events can be raised. A new event needs a
    // handler above and a line here.
    void Attach(GameEvents& e) {
        e.TeaseValueChangeEvent.Subscribe<&RulesLog::Tease>(this);
        e.SpeedChangeEvent.Subscribe<&RulesLog::Speed>(this);
        e.RedDotEvent.Subscribe<&RulesLog::RedDot>(this);
        e.CloseRedDotEvent.Subscribe<&RulesLog::CloseRedDot>(this);
        e.UnlockSexModelCompleteEvent.Subscribe<&RulesLog::SexDone>(this);
        e.UnlockDoubleModelCompleteEvent.Subscribe<&RulesLog::DoubleDone>(this);
        e.UnlockDoubleModelAdCountEvent.Subscribe<&RulesLog::DoubleAd>(this);
        e.TipContentEvent.Subscribe<&RulesLog::Tip>(this);
        e.SonTipEvent.Subscribe<&RulesLog::SonTip>(this);
        e.BuyRoleSuccessful.Subscribe<&RulesLog::BuyRole>(this);
        e.TipRefreshFigureEvent.Subscribe<&RulesLog::TipRefresh>(this);
        e.FigureActionEvent.Subscribe<&RulesLog::Figure>(this);
        e.SpeedEvent.Subscribe<&RulesLog::SpeedEvent>(this);
        e.ParticleEvent.Subscribe<&RulesLog::Particle>(this);
        e.ShowCostSonEvent.Subscribe<&RulesLog::CostSon>(this);
        e.CoinChangeEvent.Subscribe<&RulesLog::Coin>(this);
        e.SonChangeEvent.Subscribe<&RulesLog::Son>(this);
        e.ClickHouseEvent.Subscribe<&RulesLog::Click>(this);
        e.TenMaxTapTimeUpdateEvent.Subscribe<&RulesLog::TenMax>(this);
        e.SwitchRommIdEvent.Subscribe<&RulesLog::Room>(this);
        e.PressRewardImage.Subscribe<&RulesLog::RewardImage>(this);
        e.SpawnBossEvent.Subscribe<&RulesLog::SpawnBoss>(this);
        e.BossHurtEvent.Subscribe<&RulesLog::Hurt>(this);
        e.BossDieEvent.Subscribe<&RulesLog::Die>(this);
        e.BossKillSonEvent.Subscribe<&RulesLog::KillSon>(this);
        e.BossRewardItemSpawnEvent.Subscribe<&RulesLog::BossReward>(this);
        e.FlashCountChangeEvent.Subscribe<&RulesLog::Flash>(this);
        e.GiftStateUpdateEvent.Subscribe<&RulesLog::Gift>(this);
        e.redAchieveTipChangeEvent.Subscribe<&RulesLog::RedAchieve>(this);
        e.ReceiveAchieveEvent.Subscribe<&RulesLog::Receive>(this);
        e.rewardAttackMulChangeEvent.Subscribe<&RulesLog::AttackMul>(this);
        e.rewardCritDamageMulChangeEvent.Subscribe<&RulesLog::CritMul>(this);
    }

    // Swapping leaves the log empty, so each call returns only what was raised since the last one.
    // After Coin and Son it gives {"Coin", "Son"}, and a second call straight after gives an empty
    // list.
    std::vector<std::string> Take() {
        std::vector<std::string> out;
        out.swap(names);
        return out;
    }
};

// Records the guide manager's events.
struct GuideLog {
    // This list is separate from the one in RulesLog, so the order between a rule event and a
    // guide event can't be read from the two logs.
    std::vector<std::string> names;
    void Trigger(std::string_view name, int32_t guide) {
        names.push_back("Trigger:" + std::string(name) + "/" + std::to_string(guide));
    }
    void OverEvent(std::string_view name, int32_t guide) {
        names.push_back("OverEvent:" + std::string(name) + "/" + std::to_string(guide));
    }
    // Unlike the triggers, this entry carries no step number; a test that cares has to read the
    // step from the guide manager.
    void Enter() { names.push_back("Enter"); }
    void Over() { names.push_back("Over"); }
    void Highlight(std::string_view name) { names.push_back("Highlight:" + std::string(name)); }

    // Binds to the manager passed in, by this log's address, so call it after any reset of the
    // guide manager.
    void Attach(GuideManager& g) {
        g.GuideTriggerEvent.Subscribe<&GuideLog::Trigger>(this);
        g.GuideOverTriggerEvent.Subscribe<&GuideLog::OverEvent>(this);
        g.EnterGuideEvent.Subscribe<&GuideLog::Enter>(this);
        g.OverGuideEvent.Subscribe<&GuideLog::Over>(this);
        g.MarkHighlightRectEvent.Subscribe<&GuideLog::Highlight>(this);
    }
    std::vector<std::string> Take() {
        std::vector<std::string> out;
        out.swap(names);
        return out;
    }
};

// Connects both logs to fresh managers before each test body. Tests configure roles, perform
// operations and compare what Take returns.
class RulesTest : public EconomyTest {
protected:
    // The order matters: the base prepares the game manager whose events the first log needs, and
    // the guide manager is reset before the second log subscribes to it.
    void SetUp() override {
        EconomyTest::SetUp();
        GuideManager::ResetForTests();
        rules.Attach(mgr().events());
        guideLog.Attach(GuideManager::instance());
    }
    // Undoes SetUp in reverse. Both logs are still alive at this point, since members are
    // destroyed only after TearDown returns.
    void TearDown() override {
        GuideManager::ResetForTests();
        EconomyTest::TearDown();
    }

    // Looks the instance up on every call, so no reference is kept across a reset.
    static GuideManager& guide() { return GuideManager::instance(); }

    // A role with the given tease cost and thresholds.
    static Role& ConfigureRole(int32_t roleId, std::vector<float> needSonCounts = {20.0f, 1.5f}) {
        Role& r = AddRole(roleId, 1.0f);
        r.needSonCounts = std::move(needSonCounts);
        r.hNeedLikeCount = 20.0f;
        r.needLastRoleLikeCount = 10.0f;
        r.UnlockType = 30;
        // Levels follow the role ids: role 101 gets level 1 and role 111 gets level 11.
        r.unlockLevelId = roleId - 100;
        r.doubleNeedlikeCount = 30;
        r.doubleUnlockType = 1;
        r.doubleUnlockCount = 3.0f;
        return r;
    }
    static void ConfigureAllRoles() {
        for (int32_t id = 101; id <= 111; ++id) {
            ConfigureRole(id);
        }
    }

    RulesLog rules;
    GuideLog guideLog;
};
