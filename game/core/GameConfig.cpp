/*
 * Loads the game's tables from one JSON document and answers lookups in them. A load parses the
 * text, lets the reader fill a local Tables, checks the values if the caller wants a playable set,
 * and only then has Install move everything into GameConfig's static members. A reported failure
 * returns before Install, so the tables of an earlier load stay in use. The Find functions search
 * those shared members, so don't keep a pointer from them across a later load or Clear.
 */
#include "game/core/GameConfig.h"

#include "game/core/ConfigJson.h"

#include <charconv>
#include <sstream>

namespace {

// Everything the document fills, so that a load can build it aside and swap it in whole.
struct Tables {
    std::vector<LevelConfig> levelTable;
    std::vector<RoleTextTable> roleTextTable;
    GlobalConfig globalConfig;
    ConfigDictionary<RoleMusic> roleMusic;
    ConfigDictionary<Role> role;
    ConfigDictionary<SkillConfig> skillTable;
    ConfigDictionary<EnhancementConfig> enhancementTable;
    ConfigDictionary<CoinConfig> coinTable;
    ConfigDictionary<GuideConfig> guideTable;
    ConfigDictionary<GiftConfig> giftTable;
    BossConfig bossConfig;
    std::vector<int32_t> giftIds;
    ConfigDictionary<AchieveConfigs> achieveTable;
};

// The reader finds this overload by argument-dependent lookup, so it must stay in the namespace of
// Tables. A new table needs a member above, a line here and a line in Install; without the line
// here the reader skips it silently.
template <class Visitor>
void Fields(Visitor&& v, Tables& t) {
    v("levelTable", t.levelTable);
    v("roleTextTable", t.roleTextTable);
    v("globalConfig", t.globalConfig);
    v("roleMusic", t.roleMusic);
    v("role", t.role);
    v("skillTable", t.skillTable);
    v("enhancementTable", t.enhancementTable);
    v("coinTable", t.coinTable);
    v("guideTable", t.guideTable);
    v("giftTable", t.giftTable);
    v("bossConfig", t.bossConfig);
    v("giftIds", t.giftIds);
    v("achieveTable", t.achieveTable);
}

// The decimal text of a key, on the stack: lookups by id allocate nothing.
class KeyText {
public:
    // Writes plain decimal without leading zeros, so id 7 matches the key "7" but not "007".
    explicit KeyText(int64_t value) {
        auto [end, ec] = std::to_chars(buffer_, buffer_ + sizeof buffer_, value);
        size_ = ec == std::errc() ? static_cast<size_t>(end - buffer_) : 0;
    }
    // The view points into this object. A temporary KeyText passed as an argument lives until the
    // full expression ends, which covers the lookup.
    operator std::string_view() const { return {buffer_, size_}; }

private:
    // The longest int64 text has 20 characters, sign included, and no terminator is stored.
    char buffer_[24];
    size_t size_ = 0;
};

void Install(Tables&& t) {
    GameConfig::levelTable = std::move(t.levelTable);
    GameConfig::roleTextTable = std::move(t.roleTextTable);
    GameConfig::globalConfig = std::move(t.globalConfig);
    GameConfig::roleMusic = std::move(t.roleMusic);
    GameConfig::role = std::move(t.role);
    GameConfig::skillTable = std::move(t.skillTable);
    GameConfig::enhancementTable = std::move(t.enhancementTable);
    GameConfig::coinTable = std::move(t.coinTable);
    GameConfig::guideTable = std::move(t.guideTable);
    GameConfig::giftTable = std::move(t.giftTable);
    GameConfig::bossConfig = std::move(t.bossConfig);
    GameConfig::giftIds = std::move(t.giftIds);
    GameConfig::achieveTable = std::move(t.achieveTable);
}

// Empty when the tables can be played; else which member is wrong, in the reader's form.
std::string CheckPlayable(const nlohmann::json& document, const Tables& t) {
    for (const char* name : GameConfig::RequiredTables) {
        auto it = document.find(name);
        // This looks at the JSON itself, so one test serves tables of different types: null, []
        // and {} all count as empty.
        if (it == document.end() || it->is_null() || it->empty()) {
            return std::string("member /") + name + ": the table is missing or empty";
        }
    }
    std::string error;
    auto atLeast = [&](const std::string& member, double value, double least) {
        // Only the first error is kept. The negated comparison also turns down NaN, which value <
        // least would let through.
        if (error.empty() && !(value >= least)) {
            std::ostringstream s;
            s << "member " << member << ": expected " << least << " or more, found " << value;
            error = s.str();
        }
    };
    auto within = [&](const std::string& member, double value, double least, double most) {
        if (error.empty() && !(value >= least && value <= most)) {
            std::ostringstream s;
            s << "member " << member << ": expected " << least << " to " << most << ", found "
              << value;
            error = s.str();
        }
    };
    const GlobalConfig& g = t.globalConfig;
    atLeast("/globalConfig/initSonCount", g.initSonCount, 0);
    // The share is a fraction: 0.25 passes, while 25 fails with "expected 0 to 1, found 25".
    within("/globalConfig/killSonPercent", g.killSonPercent, 0, 1);
    within("/globalConfig/critRate", g.critRate, 0, 1);
    atLeast("/globalConfig/critDamage", g.critDamage, 0);
    atLeast("/globalConfig/levelRewardDeadSonCountRate", g.levelRewardDeadSonCountRate, 0);
    atLeast("/globalConfig/shareGetSonCount", static_cast<double>(g.shareGetSonCount), 0);
    atLeast("/globalConfig/adAddSpawnSpeedMul", g.adAddSpawnSpeedMul, 0);
    // The boss timer saves the archive each time it runs out.
    atLeast("/bossConfig/bossAppearInterval", t.bossConfig.bossAppearInterval, 1);
    atLeast("/bossConfig/baseHp", t.bossConfig.baseHp, 1);
    // The dictionary key becomes part of the path, as in "/skillTable/2003/cd", the same form the
    // reader uses.
    for (const auto& [key, skill] : t.skillTable) {
        atLeast("/skillTable/" + key + "/cd", skill.cd, 0);
        atLeast("/skillTable/" + key + "/duration", skill.duration, 0);
    }
    return error;
}

} // namespace

ConfigLoadResult GameConfig::LoadConfig() {
    return LoadConfig(DefaultConfigSource());
}

ConfigLoadResult GameConfig::LoadConfig(const ConfigTextSource& source) {
    // An empty source counts as a missing document, since calling it would throw.
    std::optional<std::string> text = source ? source(kAssetKey) : std::nullopt;
    if (!text) {
        return ConfigLoadResult::Failure(std::string(kAssetKey) + ": the document is missing");
    }
    return Load(*text, true);
}

ConfigLoadResult GameConfig::LoadFromText(std::string_view text) {
    // Without the playable check a partial document is enough. Tables it leaves out take their
    // defaults; they are not kept from the previous load.
    return Load(text, false);
}

ConfigLoadResult GameConfig::Load(std::string_view text, bool playable) {
    nlohmann::json document;
    std::string error;
    if (!config_json::ParseDocument(kAssetKey, text, document, error)) {
        // ParseDocument has already put the document's name in its message; the failures below add
        // it themselves.
        return ConfigLoadResult::Failure(std::move(error));
    }
    Tables tables;
    config_json::Reader reader;
    reader.Read(document, tables);
    if (reader.Failed()) {
        return ConfigLoadResult::Failure(std::string(kAssetKey) + ": " + reader.Error());
    }
    // The checks need a finished read. A member the document lacks is judged by its default: a
    // bossConfig without bossAppearInterval leaves it at 0 and fails the minimum of 1.
    if (playable) {
        if (std::string error = CheckPlayable(document, tables); !error.empty()) {
            return ConfigLoadResult::Failure(std::string(kAssetKey) + ": " + error);
        }
    }
    Install(std::move(tables));
    return ConfigLoadResult::Success();
}

void GameConfig::Clear() {
    // Freshly built tables replace the old ones, so globalConfig and bossConfig return to their
    // defaults and the rest become empty.
    Install(Tables{});
}

const LevelConfig* GameConfig::FindLevel(int32_t level) {
    // Levels count from 1: level 3 is entry 2. Testing for values below 1 first keeps a negative
    // level from reaching the unsigned cast.
    if (level < 1 || static_cast<size_t>(level) > levelTable.size()) {
        return nullptr;
    }
    return &levelTable[static_cast<size_t>(level) - 1];
}

const Role* GameConfig::FindRole(int32_t roleId) {
    return Find(role, KeyText(roleId));
}

const SkillConfig* GameConfig::FindSkill(int32_t skill, int32_t level) {
    // Skill 2 at level 3 has the key "2003". Levels must stay below 1000, or skill 1 at level 1003
    // would get the same key. The 64-bit product cannot overflow.
    return Find(skillTable, KeyText(int64_t{skill} * 1000 + level));
}

const EnhancementConfig* GameConfig::FindEnhancement(int32_t itemId) {
    return Find(enhancementTable, KeyText(itemId));
}

const CoinConfig* GameConfig::FindCoin(int32_t index) {
    return Find(coinTable, KeyText(index));
}

const CoinConfig* GameConfig::FindAdRewardCoin() {
    // The size serves as an index, so the keys must run from 0 without gaps: five entries give the
    // key "4".
    return coinTable.empty() ? nullptr : FindCoin(static_cast<int32_t>(coinTable.size()) - 1);
}

const GuideConfig* GameConfig::FindGuide(int32_t guideId, int32_t step) {
    // Composed like a skill key: guide 1, step 2 is "1002", so steps must stay below 1000 too.
    return Find(guideTable, KeyText(int64_t{guideId} * 1000 + step));
}

const GiftConfig* GameConfig::FindGift(int32_t giftId) {
    return Find(giftTable, KeyText(giftId));
}

const AchieveConfigs* GameConfig::FindAchieve(int32_t achieveId) {
    return Find(achieveTable, KeyText(achieveId));
}

const RoleMusic* GameConfig::FindRoleMusic(std::string_view womanName) {
    // This table is keyed by text, so the name goes in without a KeyText.
    return Find(roleMusic, womanName);
}
