// An achievement header.
#include "game/achieve/views/AchieveOpenBtn.h"

#include "engine/i18n/Localization.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Text.h"
#include "game/achieve/AchieveType.h"
#include "game/core/CountMath.h"
#include "game/core/GameConfig.h"
#include "game/core/GameMgr.h"
#include "game/core/LevelVo.h"
#include "game/core/PlayerVo.h"
#include "game/core/SkillVo.h"
#include "game/core/Utils.h"

#include <algorithm>

namespace {

// The achievement's stage list, or nullptr.
const std::vector<int32_t>* States(int32_t achieveIndex) {
    // The lookup gives nullptr for a missing player, an index out of range or a list not made yet,
    // so callers treat these alike as no stage reached. The negative check comes before the cast,
    // which would turn -1 into a huge index.
    const PlayerVo* p = GameMgr::instance().playerVo();
    if (p == nullptr || !p->achieveStates || achieveIndex < 0 ||
        static_cast<size_t>(achieveIndex) >= p->achieveStates->size()) {
        return nullptr;
    }
    const IntList& list = (*p->achieveStates)[static_cast<size_t>(achieveIndex)];
    // The result points into the player's own data, so use it at once and do not keep it while the
    // lists may be resized or replaced.
    return list ? &*list : nullptr;
}

// For these two, the record's counts are not thresholds to compare a counter with. NextTarget and
// ProgressText branch on this to show reached stages out of all stages.
bool IsEqualMatch(int32_t achieveIndex) {
    return achieveIndex == static_cast<int32_t>(AchieveType::UnlockGirl) ||
           achieveIndex == static_cast<int32_t>(AchieveType::GrilAllItem);
}

// The header's name in the current language: the term "AchieveName<id>" of the achievement
// texts (the record itself names it in Chinese and English only), else the record's name.
std::string HeaderName(const AchieveConfigs& cfg) {
    std::string text;
    if (engine::Localization::Translate("AchieveName" + std::to_string(cfg.id), text) &&
        !text.empty()) {
        return text;
    }
    return cfg.GetName();
}

} // namespace

void AchieveOpenBtn::CheckRedDot(bool show) {
    if (redDot) {
        redDot->SetActive(show);
    }
}

void AchieveOpenBtn::Refresh() {
    // Headers count from 0 and achievement ids from 1, so header 0 shows record 1.
    const AchieveConfigs* cfg = GameConfig::FindAchieve(index + 1);
    if (nameText && cfg) {
        nameText->SetText(HeaderName(*cfg));
    }
    if (progressText) {
        progressText->SetText(ProgressText(index));
    }
}

int64_t AchieveOpenBtn::CurrentValue(int32_t achieveIndex) {
    GameMgr& mgr = GameMgr::instance();
    const PlayerVo* p = mgr.playerVo();
    if (p == nullptr) {
        return 0;
    }
    switch (static_cast<AchieveType>(achieveIndex)) {
    case AchieveType::SpawnSonSpeed:
        return countmath::TruncToInt64(mgr.speed());
    case AchieveType::SonSumCount:
        return p->sonsCount;
    case AchieveType::ClickHouseCount:
        return p->clickHouseCount;
    case AchieveType::KillBoss:
        return p->killBossCount;
    case AchieveType::LevelPassCount:
        // The current level is still being played, so only the ones before it count: at level 5
        // the value is 4.
        return mgr.levelVo() ? mgr.levelVo()->currentLevel - 1 : 0;
    case AchieveType::OneSecondAttackCount:
        return p->secAttMaxTimes;
    case AchieveType::OneSecondCriticalCount:
        return p->secCritMaxTimes;
    case AchieveType::TenSecondClickHouseCount:
        return p->TenTapMaxTimes;
    case AchieveType::SonAttackMult: {
        const auto& list = p->skillList;
        // The value is the level of the second skill in the list. A shorter list or an empty entry
        // gives 0.
        const SkillVo* vo = list && list->size() >= 2 ? (*list)[1].get() : nullptr;
        return vo ? vo->level : 0;
    }
    default: {
        // Met by naming: the stages reached so far.
        int64_t reached = 0;
        if (const auto* states = States(achieveIndex)) {
            for (const int32_t s : *states) {
                // An entry below 0 marks a stage not reached, so a list of 0, -1, 2 counts as 2.
                reached += s >= 0 ? 1 : 0;
            }
        }
        return reached;
    }
    }
}

int64_t AchieveOpenBtn::NextTarget(int32_t achieveIndex) {
    const AchieveConfigs* cfg = GameConfig::FindAchieve(achieveIndex + 1);
    if (cfg == nullptr) {
        return -1;
    }
    const auto* states = States(achieveIndex);
    const size_t reached = states ? states->size() : 0;
    if (IsEqualMatch(achieveIndex)) {
        return static_cast<int64_t>(cfg->counts.size());
    }
    // The list holds one entry per reached stage, so its length is also the index of the next
    // threshold. With counts 10, 50, 100, one entry gives 50 and three entries give -1.
    return reached < cfg->counts.size() ? cfg->counts[reached] : -1;
}

std::string AchieveOpenBtn::ProgressText(int32_t achieveIndex) {
    const int64_t current = CurrentValue(achieveIndex);
    const int64_t target = NextTarget(achieveIndex);
    if (IsEqualMatch(achieveIndex)) {
        return std::to_string(current) + " / " + std::to_string(target);
    }
    if (target < 0) {
        return "\u2713";
    }
    // The counter can be past the target while the stage is not yet in the list, so it is capped:
    // 70 against 50 shows as 50 / 50.
    return Utils::SetStringToShort(std::min(current, target)) + " / " +
           Utils::SetStringToShort(target);
}

void AchieveOpenBtn::RemapReferences(const engine::CloneMap& map) {
    engine::Component::RemapReferences(map);
    redDot = map.Remap(redDot);
    nameText = map.Remap(nameText);
    progressText = map.Remap(progressText);
}
