// The game configuration document ("GameConfig"): every table that tunes the game, read once at
// boot and read-only afterwards (except globalConfig.isShield, which the boot sets after loading).
#pragma once

#include "game/core/AchieveConfigs.h"
#include "game/core/BossConfig.h"
#include "game/core/CoinConfig.h"
#include "game/core/ConfigSource.h"
#include "game/core/EnhancementConfig.h"
#include "game/core/GiftConfig.h"
#include "game/core/GlobalConfig.h"
#include "game/core/GuideConfig.h"
#include "game/core/LevelConfig.h"
#include "game/core/Role.h"
#include "game/core/RoleMusic.h"
#include "game/core/RoleTextTable.h"
#include "game/core/SkillConfig.h"

#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <vector>

// A table keyed by the decimal text of an id; looked up with string_view without a copy.
template <class T>
using ConfigDictionary = std::map<std::string, T, std::less<>>;

class GameConfig {
public:
    static inline std::vector<LevelConfig> levelTable; // index = level − 1
    static inline std::vector<RoleTextTable> roleTextTable;
    static inline GlobalConfig globalConfig;
    static inline ConfigDictionary<RoleMusic> roleMusic;                // by the role's womanName
    static inline ConfigDictionary<Role> role;                          // by role id, 101 to 111
    static inline ConfigDictionary<SkillConfig> skillTable;             // by skill × 1000 + level
    static inline ConfigDictionary<EnhancementConfig> enhancementTable; // by item id
    static inline ConfigDictionary<CoinConfig> coinTable; // "0" to "n−1"; the last is the ad reward
    static inline ConfigDictionary<GuideConfig> guideTable; // by guide × 1000 + step
    static inline ConfigDictionary<GiftConfig> giftTable;   // by gift id
    static inline BossConfig bossConfig;
    static inline std::vector<int32_t> giftIds;                  // the gifts offered, in order
    static inline ConfigDictionary<AchieveConfigs> achieveTable; // by index + 1

    // The asset key of the document.
    static constexpr std::string_view kAssetKey = "GameConfig";

    // Loads the document through DefaultConfigSource(), as the game does. Tables are replaced
    // only when the whole document reads cleanly and can be played (every table the rules need
    // present, counts and intervals in their sensible ranges); otherwise they stay as they were
    // and the result names the member that is wrong.
    static ConfigLoadResult LoadConfig();
    static ConfigLoadResult LoadConfig(const ConfigTextSource& source);
    // Loads from the document's text, checking its shape only, so that tests and tools can load
    // a few tables at a time.
    static ConfigLoadResult LoadFromText(std::string_view text);
    // The tables the rules cannot do without.
    static constexpr const char* RequiredTables[] = {
        "levelTable", "globalConfig", "role",       "skillTable",  "enhancementTable",
        "coinTable",  "guideTable",   "bossConfig", "achieveTable"};
    // Empties every table (tests).
    static void Clear();

    // Lookups by the key forms callers use; nullptr when the document lacks the key. They form
    // the key text on the stack, so they allocate nothing.
    static const LevelConfig* FindLevel(int32_t level);
    static const Role* FindRole(int32_t roleId);
    static const SkillConfig* FindSkill(int32_t skill, int32_t level);
    static const EnhancementConfig* FindEnhancement(int32_t itemId);
    static const CoinConfig* FindCoin(int32_t index);
    // The last coinTable entry: the coins of the ad reward.
    static const CoinConfig* FindAdRewardCoin();
    static const GuideConfig* FindGuide(int32_t guideId, int32_t step);
    static const GiftConfig* FindGift(int32_t giftId);
    static const AchieveConfigs* FindAchieve(int32_t achieveId);
    static const RoleMusic* FindRoleMusic(std::string_view womanName);

    template <class T>
    static const T* Find(const ConfigDictionary<T>& table, std::string_view key) {
        auto it = table.find(key);
        return it == table.end() ? nullptr : &it->second;
    }

private:
    static ConfigLoadResult Load(std::string_view text, bool playable);
};
