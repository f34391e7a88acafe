// The game manager: the one object that owns the player's state at run time and announces every
// change of it through its events. Its operations are grouped by subject, one source file each:
// GameMgr.cpp (the object, records, coins and sons, bonuses, production speed, language),
// GameMgrCampaign.cpp, GameMgrSkills.cpp, GameMgrShop.cpp, GameMgrRoles.cpp.
//
// Main thread only. Before SetGameData the records are absent and no operation that reads them
// may run.
#pragma once

#include "game/core/GameData.h"
#include "game/core/GameEvents.h"
#include "game/core/LanguageType.h"

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class AdSpawnSpeedBuff;
class BaseBuff;
class Skill;

class GameMgr {
public:
    // The archive version SetGameData brings every graph up to.
    static constexpr int32_t ArchiveVersion = 3;
    static constexpr int32_t RoleCount = 11;

    // What the migration reads from the game configuration: the sons of a first start
    // (GlobalConfig.initSonCount) and a role's unlock level (Role.unlockLevelId under the role id
    // in decimal, "101" to "111"; nullopt when the configuration has no such role).
    struct MigrationConfig {
        int64_t initSonCount = 0;
        std::function<std::optional<int32_t>(const std::string& roleKey)> roleUnlockLevelId;
    };

    // The single manager, created on first use.
    static GameMgr& instance();
    // The manager if one exists, without creating it (for code that unsubscribes while shutting
    // down).
    static GameMgr* existingInstance();
    // Drops the manager (records, buffs, skills, handlers); the next instance() makes a fresh one.
    // For tests, so that none sees another's state.
    static void ResetForTests();

    ~GameMgr();
    GameMgr(const GameMgr&) = delete;
    GameMgr& operator=(const GameMgr&) = delete;

    // The adopted records; null before SetGameData. The graph (owned by ArchiveMgr) outlives them.
    PlayerVo* playerVo() const { return _playerVo; }
    LevelVo* levelVo() const { return _levelVo; }
    AudioData* audioData() const { return _audioData; }

    void SetMigrationConfig(MigrationConfig config) { migration_ = std::move(config); }

    // Adopts the graph's records and migrates them to the current archive version, in place.
    void SetGameData(GameData& gameData);

    // Subscribing and unsubscribing are open to all; raising belongs to the operations below.
    GameEvents& events() { return _events; }

    // Coins and sons.
    void AddCoin(int32_t value, bool isFly);
    // Not enough coins: a log line and no change.
    void SubCoin(int32_t value);
    // Saturates at the largest 64-bit count; 0 (or a negative value) changes nothing.
    void AddSon(int64_t value);
    // Not enough sons: a log line and no change.
    void SubSon(int64_t value);

    // Permanent bonuses, stored in the player record.
    void AddLeveRewardSpeed(int32_t value);
    void AddAchiveSpawnSpeedMul(float value);
    void AddAttackMul(float value);
    void AddCritDamageMul(float value);

    // Production, in sons per second. Role arithmetic is in float, widened to double.
    double speed() const;
    double baseSpeed() const;
    double GetFloatRolesSpeed() const;
    double GetRoleSpeed(int32_t index) const;
    // Announces a change of speed (the speed buffs call it when they start and end).
    void SpeedChange();

    void SetLanguage(LanguageType language);

    // Campaign (GameMgrCampaign.cpp).
    static constexpr int32_t kMaxLevel = 50;
    void SelectLevel(int32_t level);
    void AttackMap();
    // The cost, and base damage, of the next attack.
    int64_t GetDamage() const;
    void BeginNextLevel();
    void GetRewardByLevel(int32_t level);
    void GetLevelAdReward(int32_t level);
    void ExitBattle();
    void CheckSecAttMaxTimes();
    void CheckSecCritMaxTimes();

    // Skills and buffs (GameMgrSkills.cpp).
    using Buffs = std::vector<std::unique_ptr<BaseBuff>>;
    const Buffs& buffs() const { return _buffs; }
    // Appends the buff and returns it; a buff already listed is refused with an error log.
    BaseBuff* AddBuff(std::unique_ptr<BaseBuff> buff);
    // Takes the buff out of the list and hands it back; null (and a log line) if not listed.
    std::unique_ptr<BaseBuff> RemoveBuff(BaseBuff* buff);
    // Index of the first buff of class T, or -1.
    template <class T>
    int32_t CheckBuff() const {
        for (size_t i = 0; i < _buffs.size(); ++i) {
            if (dynamic_cast<const T*>(_buffs[i].get())) {
                return static_cast<int32_t>(i);
            }
        }
        return -1;
    }
    // The first buff of class T, or null.
    template <class T>
    T* FindBuff() const {
        const int32_t i = CheckBuff<T>();
        return i < 0 ? nullptr : static_cast<T*>(_buffs[static_cast<size_t>(i)].get());
    }
    // The battle panel's frame step: ticks every buff in list order; a finished buff is removed
    // and ended, and the walk continues with the buff that moved into its place.
    void UpdateBuffs(float deltaTime);
    // The battle panel closes: every buff, from the front, is removed and ended.
    void EndAllBuffs();

    void AddSkill(int32_t skillId);
    // The stored skill, or null with a warning when it was never added.
    Skill* GetSkill(int32_t skillId) const;
    void UseSkill(Skill& skill);
    void UpdateDoubleSkill(bool isShow);
    void UseSpeedUpSkill(bool isUse);
    void CastResetSkill(int32_t skillId);
    void PayToResetSkill(int32_t skillId, const std::function<void()>& successful);
    // The skill's stored state, created locked when empty; null for a number outside 1 to 6.
    SkillVo* GetSkillVo(int32_t skillId);
    void UpgradeSkill(int32_t skillId, const std::function<void()>& successful,
                      const std::function<void()>& fail);

    int32_t lastSkillId = 0;
    // The ad speed buff, outside the buff list; ticked by the production clock.
    std::unique_ptr<AdSpawnSpeedBuff> globalSpeedBuff;

    // Shop items (GameMgrShop.cpp). Ids below 1000 are skill numbers.
    bool CheckOwnerItem(int32_t id) const;
    void UnlockItem(int32_t id);
    void BuyItem(int32_t id, const std::function<void()>& successfil,
                 const std::function<void()>& fail);
    void AddWaitBuyItem(int32_t id);
    void SubWaitBuyItem(int32_t id);
    bool CheckItemCanBuy(int32_t id) const;
    void AddCanBuyItem(int32_t id);
    void SubCanBuyItem(int32_t id);
    const std::vector<int32_t>& waitBuyItemIds() const { return _waitBuyItemIds; }
    const std::vector<int32_t>& canBuyItemIds() const { return _canBuyItemIds; }

    // Roles (GameMgrRoles.cpp).
    void AddTeaseValue(int32_t girlId, int32_t amount);

    // Run-time counters, not saved.
    std::vector<int64_t> secAttTimes;  // Unix ms of the attacks of the last second
    std::vector<int64_t> secCritTimes; // the same for critical hits
    std::vector<int64_t> TenTapTimes;  // stamps of recent house taps
    int32_t _achieveRedCount = 0;
    // Living bosses (recentBoss entries whose time <= 0), counted by SetGameData.
    int liveBossCount = 0;
    int64_t twoSecDeadSonCount = 0;
    int64_t outlineReward = 0;

    // ---- Progression: roles, achievements, bosses, houses, flashes, packs, rewarded actions ----
    // Roles (GameMgrRoles.cpp). Role ids run 101 to 111; a role's record is girls[id % 100 - 1].
    // The record of a role id; null outside 101 to 111 or when the archive lacks it.
    girl* GetGirl(int32_t roleId) const;
    // Son cost of the role's next tease (0 for role 111 and for a role without configuration).
    int64_t ConsumeSon(int32_t roleId) const;
    int32_t GetGirlCount(int32_t roleId) const;
    void UnlockSexModel(int32_t roleId);
    bool CheckIsDoubleModel(int32_t roleId) const;
    bool CheckCanDoubleModel(int32_t roleId) const;
    // One unlock step of the double model by `type` (1 ads, 2 coins, 3 purchase).
    void UnlockDoubleModel(int32_t roleId, int32_t type);
    void OpenRedDot(int32_t index);
    void RefreshFigure(int32_t roleId);
    void SonTips(int32_t roleId);
    void FirGureActions(int32_t roleId);
    void particlTransform(float x, float y, float z);
    void Speed();
    void OnRedDot();
    void OnCloseRedDot();
    void TipRefreshFigure(int32_t index);

    // Achievements (GameMgrAchieve.cpp). Reached stages not yet received.
    int32_t achieveRedCount() const { return _achieveRedCount; }
    // Below 0: an error log and no change; otherwise stored and announced.
    void SetAchieveRedCount(int32_t value);
    void ReceiveAchieve(int32_t id, int32_t index, bool isAd);

    // Bosses and stun charges (GameMgrBoss.cpp).
    void CreateBoss();
    int64_t BossAttackSon(Boss& boss);
    void AttackBoss(BossAttackType attWay, Boss& boss);
    int32_t GetMinHpBoss() const;
    void UseFlashKillBoss();
    void CreateBossReward(engine::Vec3 pos);
    void AddFlashCount(int32_t count, const std::function<void()>& callBack);

    // House taps (GameMgrHouse.cpp).
    void ClickHouse();
    void CheckTenSecTapMaxTimes();
    // Drops the stamps more than 10 s old, appends now (Unix seconds), returns the count.
    static int32_t TapGetMaxTimes(std::vector<int64_t>& times);
    void SwichRoomId(int32_t id);
    void RewardTipImageAppear(engine::Vec3 position, const engine::Texture* rewardImage);

    // Paid packs (GameMgrPacks.cpp).
    void BuyGift(const std::string& productId);
    bool BuyDoubleSonCount(int64_t count);

    // Offline reward and share reward (GameMgrRewards.cpp).
    bool CheckOutlineReward();
    void ReceiveOutlineReward(bool isDouble);
    void ShareFaceBook();
    // Stamps lastQuitTime with the current time in whole Unix seconds (UTC).
    void StampQuitTime();
    // Opens the text tip with a localization key (TipContentEvent), for rules outside GameMgr.
    void TipContent(std::string_view key) { _events.TipContentEvent.Raise(key); }
    // ---- end of progression ----

private:
    GameMgr();

    void CreateRoles(PlayerVo& p);
    void MigrateVersion0(PlayerVo& p, const LevelVo& level);
    void MigrateToVersion3(PlayerVo& p);

    // Number of stamps within the last 1000 ms, the one appended now included.
    static int32_t GetSecMaxTimes(std::vector<int64_t>& times);
    void GiveNormalLevelReward(int32_t level);
    void AddMarkItem(int32_t id);
    void GetHouseItem(const std::vector<float>& effect);
    void GetGirlItem(int32_t unlockType, const std::vector<float>& effect);

    PlayerVo* _playerVo = nullptr;
    LevelVo* _levelVo = nullptr;
    AudioData* _audioData = nullptr;
    MigrationConfig migration_;

    GameEvents _events;
    Buffs _buffs;
    std::map<int32_t, std::unique_ptr<Skill>> _skillDict;
    std::vector<int32_t> _waitBuyItemIds;
    std::vector<int32_t> _canBuyItemIds;
};
