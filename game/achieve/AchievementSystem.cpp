// The achievement tracker's handlers and stage updates.
#include "game/achieve/AchievementSystem.h"

#include "engine/base/Log.h"
#include "game/core/CountMath.h"
#include "game/core/GameConfig.h"
#include "game/core/GameMgr.h"
#include "game/core/LevelVo.h"
#include "game/core/PlayerVo.h"
#include "game/guide/GuideManager.h"

#include <string>

namespace {

GameMgr& Mgr() {
    return GameMgr::instance();
}

// For these two types the value passed to UpdateAchieve is an id, not a growing count, so a stage
// is matched by equality. With thresholds, reporting 103 would also mark the stages for 101 and
// 102.
bool IsEqualMatch(AchieveType type) {
    return type == AchieveType::UnlockGirl || type == AchieveType::GrilAllItem;
}

} // namespace

// Returns early when Init never ran, without touching the game manager. Each subscription made in
// Init needs its counterpart here, or the event would keep a pointer to a destroyed object. The
// manager's events must still exist at this point.
AchievementSystem::~AchievementSystem() {
    if (!subscribed_) {
        return;
    }
    GameEvents& e = Mgr().events();
    e.SpeedChangeEvent.Unsubscribe<&AchievementSystem::OnSpeedChange>(this);
    e.SonChangeEvent.Unsubscribe<&AchievementSystem::OnSonChange>(this);
    e.ClickHouseEvent.Unsubscribe<&AchievementSystem::OnClickHouse>(this);
    e.TeaseValueChangeEvent.Unsubscribe<&AchievementSystem::OnTeaseValueChange>(this);
    e.ItemSellEvent.Unsubscribe<&AchievementSystem::OnItemSell>(this);
    e.BossDieEvent.Unsubscribe<&AchievementSystem::OnBossDie>(this);
    e.PassLevelEvent.Unsubscribe<&AchievementSystem::OnPassLevel>(this);
    e.SecMaxAttTimeUpdateEvent.Unsubscribe<&AchievementSystem::OnSecMaxAtt>(this);
    e.SecMaxCritTimeUpdateEvent.Unsubscribe<&AchievementSystem::OnSecMaxCrit>(this);
    e.TenMaxTapTimeUpdateEvent.Unsubscribe<&AchievementSystem::OnTenMaxTap>(this);
    e.RefreshSkillEvent.Unsubscribe<&AchievementSystem::OnRefreshSkill>(this);
}

// Needs the player data to be loaded, since playerVo is dereferenced without a test. A repeated
// call skips the subscriptions but runs the counting again, which adds to achieveRedCount instead
// of setting it.
void AchievementSystem::Init() {
    GameMgr& mgr = Mgr();
    if (!subscribed_) {
        GameEvents& e = mgr.events();
        e.SpeedChangeEvent.Subscribe<&AchievementSystem::OnSpeedChange>(this);
        e.SonChangeEvent.Subscribe<&AchievementSystem::OnSonChange>(this);
        e.ClickHouseEvent.Subscribe<&AchievementSystem::OnClickHouse>(this);
        e.TeaseValueChangeEvent.Subscribe<&AchievementSystem::OnTeaseValueChange>(this);
        e.ItemSellEvent.Subscribe<&AchievementSystem::OnItemSell>(this);
        e.BossDieEvent.Subscribe<&AchievementSystem::OnBossDie>(this);
        e.PassLevelEvent.Subscribe<&AchievementSystem::OnPassLevel>(this);
        e.SecMaxAttTimeUpdateEvent.Subscribe<&AchievementSystem::OnSecMaxAtt>(this);
        e.SecMaxCritTimeUpdateEvent.Subscribe<&AchievementSystem::OnSecMaxCrit>(this);
        e.TenMaxTapTimeUpdateEvent.Subscribe<&AchievementSystem::OnTenMaxTap>(this);
        e.RefreshSkillEvent.Subscribe<&AchievementSystem::OnRefreshSkill>(this);
        subscribed_ = true;
    }
    PlayerVo& p = *mgr.playerVo();
    if (!p.achieveStates) {
        p.achieveStates.emplace();
    }
    // Only ever grows the outer list, so saved states keep their places and new achievements get
    // empty slots.
    if (p.achieveStates->size() < PlayerVo::AchieveCount) {
        p.achieveStates->resize(PlayerVo::AchieveCount);
    }
    for (size_t i = 0; i < PlayerVo::AchieveCount; ++i) {
        IntList& list = (*p.achieveStates)[i];
        const AchieveConfigs* cfg = GameConfig::FindAchieve(static_cast<int32_t>(i) + 1);
        const bool equal = IsEqualMatch(static_cast<AchieveType>(i));
        if (!list) {
            list.emplace();
        }
        // An equal-match list holds one entry per stage; an archive made before stages were
        // added gains the new ones as not reached.
        if (equal && cfg && list->size() < cfg->counts.size()) {
            // Existing states stay and the new ones start at -1: {2, 0} with four configured
            // stages becomes {2, 0, -1, -1}.
            list->resize(cfg->counts.size(), -1);
        }
        int32_t reached = 0;
        for (const int32_t s : *list) {
            // Only state 0, reached but not received, counts towards the red total; -1 and the
            // received states do not.
            reached += s == 0 ? 1 : 0;
        }
        mgr.SetAchieveRedCount(mgr.achieveRedCount() + reached);
    }
}

// Lists come in two forms. An equal-match list has a slot per stage with -1 for unreached; the
// others hold reached stages only, so their length is the number reached. A missing configuration
// or missing player states makes the call do nothing.
void AchievementSystem::UpdateAchieve(AchieveType type, int64_t v) {
    GameMgr& mgr = Mgr();
    const auto x = static_cast<size_t>(type);
    const AchieveConfigs* cfg = GameConfig::FindAchieve(static_cast<int32_t>(x) + 1);
    auto& states = mgr.playerVo()->achieveStates;
    if (!cfg || !states || x >= states->size()) {
        return;
    }
    IntList& list = (*states)[x];
    if (!list) {
        list.emplace();
    }
    // Counter and threshold are both compared as float, so whole numbers beyond 16,777,216 are
    // compared after rounding.
    const auto value = static_cast<float>(v);
    if (IsEqualMatch(type)) {
        for (size_t i = 0; i < cfg->counts.size(); ++i) {
            if (value == static_cast<float>(cfg->counts[i])) {
                if (list->size() <= i) {
                    // Filling with -1 keeps the stages before this one unreached: matching stage 2
                    // on an empty list gives {-1, -1, 0}.
                    list->resize(i + 1, -1);
                }
                (*list)[i] = 0;
                mgr.SetAchieveRedCount(mgr.achieveRedCount() + 1);
                return;
            }
        }
        return;
    }
    // Starting at the list's length means a stage already marked is not marked or counted again,
    // even if the counter falls and rises. Stopping at the first unmet threshold needs the counts
    // in ascending order. With counts {10, 50, 100}, a list of {2} and a value of 120, two zeros
    // are added and the red count rises by 2.
    for (size_t i = list->size(); i < cfg->counts.size(); ++i) {
        if (value < static_cast<float>(cfg->counts[i])) {
            break;
        }
        list->push_back(0);
        mgr.SetAchieveRedCount(mgr.achieveRedCount() + 1);
    }
}

void AchievementSystem::OnSpeedChange() {
    UpdateAchieve(AchieveType::SpawnSonSpeed, countmath::TruncToInt64(Mgr().speed()));
}

void AchievementSystem::OnSonChange() {
    UpdateAchieve(AchieveType::SonSumCount, Mgr().playerVo()->sonsCount);
}

void AchievementSystem::OnClickHouse() {
    const int32_t count = Mgr().playerVo()->clickHouseCount;
    GuideManager& guide = GuideManager::instance();
    // The tests are for equality, so the guide is told at exactly 15 and 30 taps and not on later
    // ones. At 15 the bathroom step is ended before the next one is entered and ended.
    if (count == 15) {
        guide.GuideOverTrigger(GuideOverEventEnum::ClickBathRoom, 1);
        guide.GuideEnterTrigger("ClickHouseFifteen", 1);
        guide.GuideOverTrigger(GuideOverEventEnum::ClickHouseFifteen, 1);
    } else if (count == 30) {
        guide.GuideEnterTrigger("ClickHouseThirtyteen", 1);
    }
    UpdateAchieve(AchieveType::ClickHouseCount, count);
}

// Value 10 for role 101 is a guide trigger only. Value 1 is what marks an unlock, and it is the
// role id, not the value, that goes on to be matched against the stages.
void AchievementSystem::OnTeaseValueChange(int32_t roleId, int32_t value) {
    if (roleId == 101 && value == 10) {
        GuideManager::instance().GuideEnterTrigger("TeaseFiftyValue", 3);
        return;
    }
    if (value == 1) {
        engine::Log::Info(std::to_string(value) + "====" + std::to_string(roleId));
        UpdateAchieve(AchieveType::UnlockGirl, roleId);
    }
}

// Passes the item id itself, which is matched for equality with the configured counts.
void AchievementSystem::OnItemSell(int32_t /*kind*/, int32_t itemId) {
    UpdateAchieve(AchieveType::GrilAllItem, itemId);
}

// The boss is not used; the total is read from the player, so killBossCount must already include
// this kill when the event is raised.
void AchievementSystem::OnBossDie(Boss& /*boss*/) {
    UpdateAchieve(AchieveType::KillBoss, Mgr().playerVo()->killBossCount);
}

void AchievementSystem::OnPassLevel() {
    UpdateAchieve(AchieveType::LevelPassCount, Mgr().levelVo()->currentLevel);
}

void AchievementSystem::OnSecMaxAtt() {
    UpdateAchieve(AchieveType::OneSecondAttackCount, Mgr().playerVo()->secAttMaxTimes);
}

void AchievementSystem::OnSecMaxCrit() {
    UpdateAchieve(AchieveType::OneSecondCriticalCount, Mgr().playerVo()->secCritMaxTimes);
}

void AchievementSystem::OnTenMaxTap() {
    UpdateAchieve(AchieveType::TenSecondClickHouseCount, Mgr().playerVo()->TenTapMaxTimes);
}

// Skill 2 sits at index 1 of the skill list, so the list needs at least two entries. A missing
// list or an empty slot reports level 0.
void AchievementSystem::OnRefreshSkill(int32_t skillId) {
    if (skillId != 2) {
        return;
    }
    const auto& list = Mgr().playerVo()->skillList;
    const SkillVo* vo = list && list->size() >= 2 ? (*list)[1].get() : nullptr;
    UpdateAchieve(AchieveType::SonAttackMult, vo ? vo->level : 0);
}
