// Deep copy of the save graph.
#include "game/core/GameData.h"

namespace {

// Copies through T's copy constructor, so it suits only records that hold no unique_ptr
// themselves. A null pointer stays null instead of becoming a default record.
template <class T>
std::unique_ptr<T> CopyRecord(const std::unique_ptr<T>& p) {
    return p ? std::make_unique<T>(*p) : nullptr;
}

// Keeps an absent list apart from an empty one, because GameMgr::SetGameData creates the roles
// only when the list is absent. Null entries keep their place, so [a, null, b] copies to three
// entries with the same indexes.
template <class T>
std::optional<std::vector<std::unique_ptr<T>>>
CopyRecords(const std::optional<std::vector<std::unique_ptr<T>>>& list) {
    if (!list) {
        return std::nullopt;
    }
    std::vector<std::unique_ptr<T>> out;
    out.reserve(list->size());
    for (const auto& p : *list) {
        out.push_back(CopyRecord(p));
    }
    return out;
}

// Adds the entries in the order the source yields them; a key whose record is null is kept with a
// null record.
template <class K, class V>
std::optional<OrderedDict<K, std::unique_ptr<V>>>
CopyDict(const std::optional<OrderedDict<K, std::unique_ptr<V>>>& dict) {
    if (!dict) {
        return std::nullopt;
    }
    OrderedDict<K, std::unique_ptr<V>> out;
    out.Reserve(dict->size());
    for (const auto& [key, value] : *dict) {
        out.Add(key, CopyRecord(value));
    }
    return out;
}

// Written out field by field because the lists of unique_ptr leave PlayerVo without a copy
// constructor. A field added to PlayerVo needs a line here too; without one the clone silently
// holds its default value.
std::unique_ptr<PlayerVo> CopyPlayer(const std::unique_ptr<PlayerVo>& p) {
    if (!p) {
        return nullptr;
    }
    auto out = std::make_unique<PlayerVo>();
    PlayerVo& o = *out;
    o.userGander = p->userGander;
    o.coin = p->coin;
    o.sonsCount = p->sonsCount;
    o.accumuSonsCount = p->accumuSonsCount;
    o.bossKillSonCount = p->bossKillSonCount;
    o.clickSpawnSonCount = p->clickSpawnSonCount;
    o.maxLiveSonCount = p->maxLiveSonCount;
    o.levelRewardSpeed = p->levelRewardSpeed;
    o.achiveRewardSpeedMul = p->achiveRewardSpeedMul;
    o.rewardSpeedMul = p->rewardSpeedMul;
    o.baseSpeedMul = p->baseSpeedMul;
    o.rewardAttackMul = p->rewardAttackMul;
    o.rewardCritDamageMul = p->rewardCritDamageMul;
    o.rewardCritChance = p->rewardCritChance;
    o.clickHouseCount = p->clickHouseCount;
    o.clickAddCount = p->clickAddCount;
    o.achieveStates = p->achieveStates;
    o.isOwnerAchieveIds = p->isOwnerAchieveIds;
    o.isUnlockAchieveIds = p->isUnlockAchieveIds;
    o.girls = CopyRecords(p->girls);
    o.flashCount = p->flashCount;
    o.flashMaxCount = p->flashMaxCount;
    o.selectLanguage = p->selectLanguage;
    o.Kai = p->Kai;
    o.Sex = p->Sex;
    o.recentBoss = CopyRecords(p->recentBoss);
    o.killBossCount = p->killBossCount;
    o.autoKillBossCount = p->autoKillBossCount;
    o.bossCount = p->bossCount;
    o.secCritMaxTimes = p->secCritMaxTimes;
    o.secAttMaxTimes = p->secAttMaxTimes;
    o.TenTapMaxTimes = p->TenTapMaxTimes;
    o.skillList = CopyRecords(p->skillList);
    o.itemVoDict = CopyDict(p->itemVoDict);
    o.finishGuideIds = p->finishGuideIds;
    o.currentGuidId = p->currentGuidId;
    o.currentGuideLevel = p->currentGuideLevel;
    o.lastShareTime = p->lastShareTime;
    o.firstLoginTime = p->firstLoginTime;
    o.currentInstallDays = p->currentInstallDays;
    o.alreadyOwnerProducts = p->alreadyOwnerProducts;
    o.version = p->version;
    o.redDotId = p->redDotId;
    o.lastQuitTime = p->lastQuitTime;
    return out;
}

} // namespace

// make_unique first fills the new graph with default records, and each assignment then replaces
// one. A record that is null here is therefore null in the clone as well, not a fresh default.
std::unique_ptr<GameData> GameData::Clone() const {
    auto out = std::make_unique<GameData>();
    out->skillVo = CopyDict(skillVo);
    out->playerVo = CopyPlayer(playerVo);
    out->levelVo = CopyRecord(levelVo);
    out->audioData = CopyRecord(audioData);
    return out;
}
