/*
 * Checks the loaded game tables, the store settings and the translated terms against the rules the
 * game relies on, and returns each breach as one line of text. CheckContent runs the checks one
 * after another over the static GameConfig and SdkConfig data, which must be loaded before the
 * call, and over the term table it is given. They share one Findings list and go on after a
 * breach, so one run shows the problems of all tables together. A record that cannot be found is
 * reported and its remaining checks are skipped. An empty result means that no rule was broken.
 */
#include "ContentCheck.h"

#include "game/core/GameConfig.h"
#include "game/core/LanguageType.h"
#include "game/core/ParamsType.h"
#include "game/core/SdkConfig.h"
#include "game/guide/GuideOverEventEnum.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <set>
#include <sstream>

namespace {

// Levels are numbered 1 to this. The level count, the level conditions of skills and gifts and the
// boss bands are all measured against it.
constexpr int kLevels = 50;
// Chain c holds the items c * 1000 + 1, c * 1000 + 2 and so on, so the last chain starts at 12001.
constexpr int kChains = 12;

// Collects the lines in the order of the checks. The checks only ever add to it, so none of them
// depends on the result of another.
class Findings {
public:
    // Joins the parts without separators, so callers put their own spaces and colons into the
    // texts. Whatever an output stream accepts can be a part.
    template <class... Parts>
    void Add(const Parts&... parts) {
        std::ostringstream line;
        (line << ... << parts);
        lines_.push_back(line.str());
    }
    // Moves the lines out, so it is meant for one call after the last check.
    std::vector<std::string> Take() { return std::move(lines_); }

private:
    std::vector<std::string> lines_;
};

// Counts the characters of a UTF-8 text by leaving out continuation bytes, which have the bit
// pattern 10xxxxxx. A text of two Chinese characters has six bytes and counts as 2, so the title
// limit treats scripts alike whatever their byte length.
size_t CodePoints(const std::string& text) {
    return static_cast<size_t>(std::count_if(text.begin(), text.end(), [](char c) {
        return (static_cast<unsigned char>(c) & 0xC0) != 0x80;
    }));
}

// In UTF-8 a byte of 0xE3 or more can only start a character from U+3000 up, where kana and the
// Chinese characters lie. Accented Latin and Cyrillic letters start with lower bytes, and
// continuation bytes end at 0xBF.
bool HasCjk(const std::string& text) {
    return std::any_of(text.begin(), text.end(),
                       [](char c) { return static_cast<unsigned char>(c) >= 0xE3; });
}

// Six texts of one thing, in LanguageType order.
using Six = std::array<const std::string*, 6>;

// The position in the array is also the LanguageType value, so callers must list the texts in that
// order, and each pointer must point to a string.
void CheckSix(Findings& f, const std::string& where, const Six& texts, bool isTitle = false) {
    for (size_t i = 0; i < texts.size(); ++i) {
        const std::string& text = *texts[i];
        std::string language(LanguageName(static_cast<LanguageType>(i)));
        if (text.empty()) {
            f.Add(where, ": the ", language, " text is missing");
        } else if (isTitle && CodePoints(text) > (HasCjk(text) ? 16u : 24u)) {
            f.Add(where, ": the ", language, " title \"", text, "\" is too long for the screen");
        }
    }
}

// The format items "{0}", "{1}" ... and named parameters "{name}" of a text.
std::set<std::string> Placeholders(const std::string& text) {
    // A set, because translations may repeat a placeholder or change the order. "{0} of {name},
    // {0}" gives just "0" and "name".
    std::set<std::string> out;
    size_t pos = 0;
    while ((pos = text.find('{', pos)) != std::string::npos) {
        size_t close = text.find('}', pos);
        // A brace that is never closed ends the scan, and the placeholders found before it still
        // count.
        if (close == std::string::npos) {
            break;
        }
        out.insert(text.substr(pos + 1, close - pos - 1));
        // Goes on behind the closing brace, which also guarantees that the loop moves forward on
        // "{}".
        pos = close + 1;
    }
    return out;
}

// The text at index 0 is the measure for the other five. If that one text is wrong, the findings
// therefore name the five others and not the culprit.
void CheckSamePlaceholders(Findings& f, const std::string& where, const Six& texts) {
    auto first = Placeholders(*texts[0]);
    for (size_t i = 1; i < texts.size(); ++i) {
        if (Placeholders(*texts[i]) != first) {
            f.Add(where, ": the ", LanguageName(static_cast<LanguageType>(i)),
                  " text has other placeholders than the Chinese one");
        }
    }
}

bool IsRoleId(int id) {
    return GameConfig::FindRole(id) != nullptr;
}

void CheckGlobal(Findings& f) {
    const GlobalConfig& g = GameConfig::globalConfig;
    // The ranges of fractions are written as a negated "inside" test, because a NaN fails every
    // comparison and is reported this way; "outside" tests would let it through.
    if (!(g.killSonPercent > 0 && g.killSonPercent <= 1))
        f.Add("globalConfig: killSonPercent outside (0, 1]");
    if (!(g.critRate >= 0 && g.critRate <= 1))
        f.Add("globalConfig: critRate outside [0, 1]");
    // Below 1 a critical hit would deal less than a plain one.
    if (!(g.critDamage >= 1))
        f.Add("globalConfig: critDamage below 1");
    if (!(g.levelRewardDeadSonCountRate >= 0 && g.levelRewardDeadSonCountRate <= 1))
        f.Add("globalConfig: levelRewardDeadSonCountRate outside [0, 1]");
    if (g.unlockBattleSpeed < 0)
        f.Add("globalConfig: negative unlockBattleSpeed");
    if (g.shareGetSonCount < 0 || g.initSonCount < 0)
        f.Add("globalConfig: negative son amount");
    if (g.adAddSpawnSpeedMul < 1)
        f.Add("globalConfig: adAddSpawnSpeedMul below 1");
    // Counts and prices are read as pairs by index, so each count needs its price. Equal
    // neighbours pass the order check below, since is_sorted only objects to a fall.
    if (g.rewardPeopleCounts.empty() || g.rewardPeopleCounts.size() != g.rewardPeoplePrice.size())
        f.Add("globalConfig: rewardPeopleCounts and rewardPeoplePrice differ in length");
    if (!std::is_sorted(g.rewardPeopleCounts.begin(), g.rewardPeopleCounts.end()))
        f.Add("globalConfig: rewardPeopleCounts not ascending");
    for (int32_t price : g.rewardPeoplePrice) {
        if (price < 0)
            f.Add("globalConfig: negative price in rewardPeoplePrice");
    }
    if (g.rewardPeopleLimitCount <= 0 || g.rewardPeopleHideAdBtnCount < 0)
        f.Add("globalConfig: doubled-people limits must be positive");
    if (g.isShield)
        f.Add("globalConfig: isShield is set by the boot, the document should leave it false");
}

void CheckLevels(Findings& f) {
    if (GameConfig::levelTable.size() != kLevels) {
        f.Add("levelTable: ", GameConfig::levelTable.size(), " levels, expected ", kLevels);
    }
    // Starting at 0 makes the first level need at least one son. From there each level must need
    // strictly more than the one before: 100, 100 is reported.
    int64_t previous = 0;
    // Runs over the real size and not kLevels, so a table of the wrong length still has all its
    // records checked and none is read beyond the end.
    for (size_t i = 0; i < GameConfig::levelTable.size(); ++i) {
        const LevelConfig& l = GameConfig::levelTable[i];
        std::string where = "levelTable[" + std::to_string(i) + "]";
        if (l.levelId != static_cast<int32_t>(i) + 1)
            f.Add(where, ": levelId ", l.levelId, " expected ", i + 1);
        if (l.needSonCount <= previous)
            f.Add(where, ": needSonCount not above the previous level's");
        previous = l.needSonCount;
        if (l.coinReward < 0 || l.speedReward < 0)
            f.Add(where, ": negative reward");
        // 0 or less means that the level gives no role, so only positive values are looked up.
        if (l.roleReward > 0 && !IsRoleId(l.roleReward))
            f.Add(where, ": roleReward ", l.roleReward, " is no role");
        CheckSix(f, where + " continent name",
                 {&l.continentName_cn, &l.continentName, &l.continentName_tran, &l.continentName_ja,
                  &l.continentName_ru, &l.continentName_pt},
                 true);
    }
}

void CheckRoles(Findings& f) {
    // Gathers the names of the roles as they are checked. The music loop further down needs the
    // full set, so it has to stay behind the role loop.
    std::set<std::string> names;
    for (int id = 101; id <= 111; ++id) {
        const Role* r = GameConfig::FindRole(id);
        std::string where = "role " + std::to_string(id);
        if (!r) {
            f.Add(where, ": missing");
            continue;
        }
        if (r->id != id)
            f.Add(where, ": id field ", r->id);
        // The length comes first, so a list that is too short is reported before its two entries
        // are read.
        if (r->needSonCounts.size() != 2 || r->needSonCounts[0] < 0 || r->needSonCounts[1] < 1)
            f.Add(where, ": needSonCounts must be [base >= 0, growth >= 1]");
        if (r->needSonSpeed <= 0)
            f.Add(where, ": needSonSpeed must be positive");
        // insert reports through second whether the name was new, so this one test both fills the
        // set and finds duplicates. An empty name is never inserted.
        if (r->womanName.empty() || !names.insert(r->womanName).second)
            f.Add(where, ": womanName empty or not unique");
        if (r->woman2Name.empty() || r->bgName.empty())
            f.Add(where, ": woman2Name or bgName missing");
        if (!GameConfig::FindRoleMusic(r->womanName))
            f.Add(where, ": no roleMusic for ", r->womanName);
        // The link between a role and its level is stored on both sides: the role names the level
        // that unlocks it, and that level must name the role as its reward.
        const LevelConfig* level = GameConfig::FindLevel(r->unlockLevelId);
        if (!level) {
            f.Add(where, ": unlockLevelId ", r->unlockLevelId, " is no level");
        } else if (level->roleReward != id) {
            f.Add(where, ": level ", r->unlockLevelId, " does not reward this role");
        }
        // How a role is paid for depends on its id: 101 to 108 cost coins, 109 and 110 are sold
        // for money as the products role9 and role10, and 111 falls under neither rule.
        if (id <= 108 && r->UnlockType <= 0)
            f.Add(where, ": needs a coin price (UnlockType above 0)");
        if ((id == 109 || id == 110) && (r->UnlockType > 0 || r->UnlockCount <= 0))
            f.Add(where, ": is sold for money: UnlockType 0 or less and UnlockCount above 0");
        if (r->hNeedLikeCount < 1 || r->needLastRoleLikeCount < 0 || r->doubleNeedlikeCount < 1)
            f.Add(where, ": tease thresholds out of range");
        // Type 3 is the one sold for money; its store product is looked up in CheckShopMoney.
        if (r->doubleUnlockType < 1 || r->doubleUnlockType > 3 || r->doubleUnlockCount <= 0)
            f.Add(where, ": double model unlock out of range");
    }
    // The other direction of the FindRoleMusic test above: together they make sure that each role
    // has music and that no music belongs to a name without a role.
    for (const auto& [key, music] : GameConfig::roleMusic) {
        if (!names.count(key))
            f.Add("roleMusic ", key, ": no role has this name");
        if (music.name != key || music.common.empty() || music.special.empty())
            f.Add("roleMusic ", key, ": name, common or special missing");
    }
    if (GameConfig::roleTextTable.size() != 18)
        f.Add("roleTextTable: ", GameConfig::roleTextTable.size(), " entries, expected 18");
    // The id must equal the position in the table, counted from 0, unlike levelId, which is one
    // more than its position.
    for (size_t i = 0; i < GameConfig::roleTextTable.size(); ++i) {
        const RoleTextTable& t = GameConfig::roleTextTable[i];
        std::string where = "roleTextTable[" + std::to_string(i) + "]";
        if (t.id != static_cast<int32_t>(i))
            f.Add(where, ": id ", t.id);
        CheckSix(f, where,
                 {&t.roleText, &t.roleText_en, &t.roleText_tran, &t.roleText_ja, &t.roleText_ru,
                  &t.roleText_pt});
    }
}

void CheckSkills(Findings& f) {
    // How many numbers the multiple list of skills 1 to 6 must hold. Skill 3 has two, a critical
    // chance and a critical factor; skills 5 and 6 have none. A seventh skill needs an entry here
    // as well as a wider loop.
    const size_t valuesPerSkill[] = {1, 1, 2, 1, 0, 0};
    for (int n = 1; n <= 6; ++n) {
        // The record of level 1 sets the number of levels for the whole skill. Without it there is
        // nothing to count by, so the skill is skipped.
        const SkillConfig* first = GameConfig::FindSkill(n, 1);
        std::string name = "skill " + std::to_string(n);
        if (!first) {
            f.Add(name, ": level 1 missing");
            continue;
        }
        if (first->maxCount < 1 || first->maxCount > 20)
            f.Add(name, ": maxCount out of range");
        if (first->unLockLevel < 1 || first->unLockLevel > kLevels)
            f.Add(name, ": unLockLevel is no level");
        if (first->refreshCoin < 0)
            f.Add(name, ": negative refreshCoin");
        for (int level = 1; level <= first->maxCount; ++level) {
            const SkillConfig* s = GameConfig::FindSkill(n, level);
            std::string where = name + " level " + std::to_string(level);
            if (!s) {
                f.Add(where, ": missing");
                continue;
            }
            if (s->id != n)
                f.Add(where, ": id field ", s->id);
            if (s->maxCount != first->maxCount)
                f.Add(where, ": maxCount disagrees with level 1");
            if (s->price < 0)
                f.Add(where, ": negative price");
            if (s->payType != 0 && s->payType != 1)
                f.Add(where, ": payType must be coins or sons");
            // A duration of -1 is the one negative value allowed.
            if (s->cd < 0 || (s->duration < 0 && s->duration != -1))
                f.Add(where, ": cd or duration out of range");
            if (s->multiple.size() != valuesPerSkill[n - 1])
                f.Add(where, ": multiple has ", s->multiple.size(), " values");
            Six names{&s->name, &s->name_en, &s->name_tran, &s->name_ja, &s->name_ru, &s->name_pt};
            Six descriptions{&s->description,    &s->description_en, &s->description_tran,
                             &s->description_ja, &s->description_ru, &s->description_pt};
            CheckSix(f, where + " name", names, true);
            CheckSix(f, where + " description", descriptions);
            CheckSix(f, where + " unlock tip",
                     {&s->unlockTip, &s->unlockTip_en, &s->unlockTip_tran, &s->unlockTip_ja,
                      &s->unlockTip_ru, &s->unlockTip_pt});
            CheckSamePlaceholders(f, where + " description", descriptions);
            // A placeholder is an index into multiple: with two values {0} and {1} are fine and
            // {2} is reported, as are {10} and names. Reading the English text is enough, because
            // the line above has compared the placeholders of all six.
            for (const std::string& p : Placeholders(s->description_en)) {
                if (p.size() != 1 || p[0] < '0' ||
                    static_cast<size_t>(p[0] - '0') >= s->multiple.size())
                    f.Add(where, ": description placeholder {", p, "} has no value");
            }
        }
        // Catches a table that was extended by a level while maxCount was left as it was.
        if (GameConfig::FindSkill(n, first->maxCount + 1))
            f.Add(name, ": a record beyond maxCount");
    }
    for (const auto& [key, s] : GameConfig::skillTable) {
        int n = s.id;
        // The key of a skill level is id * 1000 + level. Key 3002 with id 3 gives level 2; the
        // same key with id 2 gives 1002, which lies beyond maxCount and is reported. This also
        // finds records that the loop above never asks for.
        int level = std::atoi(key.c_str()) - n * 1000;
        const SkillConfig* first = GameConfig::FindSkill(n, 1);
        if (n < 1 || n > 6 || !first || level < 1 || level > first->maxCount)
            f.Add("skillTable ", key, ": not a level of a skill");
    }
}

void CheckEnhancements(Findings& f) {
    // The keys that the chains account for. What the table holds beyond them is reported at the
    // end, so an id goes in even if its item turns out to be missing.
    std::set<std::string> expected;
    for (int c = 1; c <= kChains; ++c) {
        const EnhancementConfig* first = GameConfig::FindEnhancement(c * 1000 + 1);
        std::string chain = "chain " + std::to_string(c);
        // Without the first item the length of the chain is unknown. The chain is skipped, and any
        // later items it has are reported below as outside every chain.
        if (!first) {
            f.Add(chain, ": first item missing");
            continue;
        }
        // Chains from 3 on belong to one role each: chain 3 to role 101, chain 12 to role 110.
        // Chains 1 and 2 are the house and stun items and have no role.
        int role = c >= 3 ? 100 + c - 2 : 0;
        if (c <= 2 && first->unlockType != -1)
            f.Add(chain, ": the first item must unlock at start (unlockType -1)");
        // The lower bound of 1 has the first item checked even if its maxCount is 0 or negative.
        for (int k = 1; k <= std::max(first->maxCount, 1); ++k) {
            int id = c * 1000 + k;
            expected.insert(std::to_string(id));
            const EnhancementConfig* e = GameConfig::FindEnhancement(id);
            std::string where = "item " + std::to_string(id);
            if (!e) {
                f.Add(where, ": missing");
                continue;
            }
            if (e->id != id)
                f.Add(where, ": id field ", e->id);
            if (e->maxCount != first->maxCount)
                f.Add(where, ": chain length disagrees with the chain's first item");
            if (e->price < 0)
                f.Add(where, ": negative price");
            if (e->payType < 0 || e->payType > 4)
                f.Add(where, ": payType is no PayType");
            // The first house item is held to -1 above, so only the later ones may choose between
            // 0 and -1.
            if (c == 1 && k > 1 && e->unlockType != 0 && e->unlockType != -1)
                f.Add(where, ": house unlock kind");
            if (c == 2 && e->unlockType != -1)
                f.Add(where, ": stun items unlock by the purchase before them");
            // Within a role chain the unlockType is the id of the role itself, so it must be the
            // same in all items of the chain.
            if (c >= 3 && e->unlockType != role)
                f.Add(where, ": unlockType ", e->unlockType, " expected role ", role);
            if (e->unlockType > 100 && !IsRoleId(e->unlockType))
                f.Add(where, ": unlockType names no role");
            if (e->unlcokCount < 0)
                f.Add(where, ": negative unlcokCount");
            // House items carry two effect values, the items of all other chains one.
            size_t values = c == 1 ? 2 : 1;
            if (e->effect.size() != values)
                f.Add(where, ": effect has ", e->effect.size(), " values, expected ", values);
            for (float v : e->effect) {
                if (!(v > 0))
                    f.Add(where, ": effect values must be positive");
            }
            Six descriptions{&e->description,    &e->description_en, &e->description_tran,
                             &e->description_ja, &e->description_ru, &e->description_pt};
            Six tips{&e->unlockTip,    &e->unlockTip_en, &e->unlockTip_tran,
                     &e->unlockTip_ja, &e->unlockTip_ru, &e->unlockTip_pt};
            CheckSix(f, where + " name",
                     {&e->name, &e->name_en, &e->name_tran, &e->name_ja, &e->name_ru, &e->name_pt},
                     true);
            CheckSix(f, where + " description", descriptions);
            CheckSix(f, where + " unlock tip", tips);
            CheckSamePlaceholders(f, where + " description", descriptions);
            CheckSamePlaceholders(f, where + " unlock tip", tips);
            // Index 1 is the English text, which stands for all six after the two comparisons
            // above. Only {0} can be filled, and only for items tied to a role, where unlockType
            // is above 100; in house and stun items any placeholder is an error.
            for (const Six* texts : {&descriptions, &tips}) {
                for (const std::string& p : Placeholders(*(*texts)[1])) {
                    if (p != "0" || e->unlockType <= 100)
                        f.Add(where, ": placeholder {", p, "} gets no value");
                }
            }
        }
    }
    for (const auto& [key, e] : GameConfig::enhancementTable) {
        if (!expected.count(key))
            f.Add("enhancementTable ", key, ": outside every chain");
    }
}

void CheckShopMoney(Findings& f) {
    const size_t n = GameConfig::coinTable.size();
    if (n < 2)
        f.Add("coinTable: needs at least one pack and the ad reward");
    // The keys must run from 0 to n - 1 without a gap. The last record is the ad reward and not a
    // pack, which is why the pack rule below leaves it out.
    for (size_t i = 0; i < n; ++i) {
        const CoinConfig* c = GameConfig::FindCoin(static_cast<int32_t>(i));
        std::string where = "coinTable " + std::to_string(i);
        if (!c) {
            f.Add(where, ": missing (keys must be 0 to n - 1)");
            continue;
        }
        if (c->id != static_cast<int32_t>(i))
            f.Add(where, ": id field ", c->id);
        if (c->count <= 0)
            f.Add(where, ": count must be positive");
        if (i + 1 < n && (c->payType != 2 || c->productName.rfind("coin", 0) != 0 || c->price <= 0))
            f.Add(where, ": a pack is sold for money under a product named coin...");
    }
    std::set<std::string> products(SdkConfig::IAPProductIds.begin(),
                                   SdkConfig::IAPProductIds.end());
    // Written as i + 1 < n because n is unsigned: for an empty table n - 1 would wrap around to a
    // huge number.
    for (size_t i = 0; i + 1 < n; ++i) {
        const CoinConfig* c = GameConfig::FindCoin(static_cast<int32_t>(i));
        // A record that could not be found has been reported in the loop above, so it is passed
        // over in silence here.
        if (c && !products.count(c->productName))
            f.Add("coinTable ", i, ": product ", c->productName, " not in IAPProductIds");
    }
    if (GameConfig::giftIds.empty())
        f.Add("giftIds: empty");
    for (int32_t id : GameConfig::giftIds) {
        const GiftConfig* g = GameConfig::FindGift(id);
        std::string where = "gift " + std::to_string(id);
        if (!g) {
            f.Add(where, ": listed in giftIds but missing");
            continue;
        }
        if (g->id != id)
            f.Add(where, ": id field ", g->id);
        // The other products are named coin..., doublerole... and role..., so a gift must not
        // begin with any of these, or the start of the name would no longer tell the kinds apart.
        for (const char* reserved : {"role", "doub", "coin"}) {
            if (g->productName.rfind(reserved, 0) == 0)
                f.Add(where, ": product name uses the reserved prefix ", reserved);
        }
        if (g->productName.empty() || !products.count(g->productName))
            f.Add(where, ": product not in IAPProductIds");
        // The size is settled before the six entries are addressed by index below.
        if (g->title.size() != 6) {
            f.Add(where, ": title needs one entry per language");
        } else {
            CheckSix(f, where + " title",
                     {&g->title[0], &g->title[1], &g->title[2], &g->title[3], &g->title[4],
                      &g->title[5]},
                     true);
        }
        // A gift may leave out any of the three, but not all of them.
        if (g->people < 0 || g->flash < 0 || g->coin < 0 || g->people + g->flash + g->coin == 0)
            f.Add(where, ": contents out of range");
        if (g->levelCondition < 0 || g->levelCondition > kLevels)
            f.Add(where, ": levelCondition is no level");
        if (g->price.empty())
            f.Add(where, ": price text missing");
    }
    // The product is numbered from 1 and not by the role id: role 103 needs doublerole3. Roles
    // whose double model is unlocked in another way need no product.
    for (int id = 101; id <= 111; ++id) {
        const Role* r = GameConfig::FindRole(id);
        if (r && r->doubleUnlockType == 3 &&
            !products.count("doublerole" + std::to_string(id - 100)))
            f.Add("role ", id, ": double model product not in IAPProductIds");
    }
    for (const char* product : {"role9", "role10"}) {
        if (!products.count(product))
            f.Add("IAPProductIds: ", product, " missing");
    }
}

// The valid names are asked from the enumeration itself, so a new over-event is accepted here
// without a change. The walk stops at the first value without a name, so a gap in the numbers
// would cut off those behind it.
const std::set<std::string>& OverEvents() {
    // Every name of the game's over-event enumeration, which numbers its values from 0 up.
    static const std::set<std::string> names = [] {
        std::set<std::string> all;
        for (int32_t i = 0;; ++i) {
            const std::string_view name = GuideOverEventName(static_cast<GuideOverEventEnum>(i));
            if (name.empty()) {
                return all;
            }
            all.emplace(name);
        }
    }();
    return names;
}

// Checks each guide step by step, then the table for records that belong to no guide, and last the
// steps the panels name by number. Step s of guide g has the key g * 1000 + s.
void CheckGuides(Findings& f) {
    // Trigger names the game reports, by guide; "Auto" continues a guide.
    const std::map<int, std::set<std::string>> triggers = {
        {1, {"FirstLoginGame", "ClickHouseFifteen", "ClickHouseThirtyteen", "PassOneLevel"}},
        {2, {"PassThreeLevel"}},
        {3, {"TeaseFiftyValue"}},
        // Milestones no part of the game reports yet: these guides stay dormant until one does.
        {4, {"PassTwoLevel"}},
        {5, {"UnlockSecondRole"}},
        {6, {"PassLastLevel"}},
    };
    // The empty name is allowed for steps that point at no control.
    const std::set<std::string> positions = {"",
                                             "ShopBtn",
                                             "SpawnBtn",
                                             "FigureBtn",
                                             "BattleToggle",
                                             "MapDownPosition",
                                             "LevelRewardBtn",
                                             "GameView",
                                             "GetRewardBtn",
                                             "GirlPos",
                                             "PropBtn",
                                             "Skill1Btn",
                                             "BossPos",
                                             "GuideDescText",
                                             "BathRoom",
                                             "HouseBtn",
                                             "OneHouseBtn",
                                             "BackSceneBtn",
                                             "MainScrollView"};
    const std::set<std::string> conditions = {"", "OwnerFirstRoleItem", "OwnerSkill1", "IsDebug",
                                              "isDebugToRoom"};
    for (int guide = 1; guide <= 6; ++guide) {
        // Steps count up from 1, and the count ends at the first number without a record, so the
        // loop below can use each record without a null test.
        int steps = 0;
        while (GameConfig::FindGuide(guide, steps + 1))
            ++steps;
        if (steps == 0) {
            f.Add("guide ", guide, ": no step 1");
            continue;
        }
        for (int step = 1; step <= steps; ++step) {
            const GuideConfig& g = *GameConfig::FindGuide(guide, step);
            int key = guide * 1000 + step;
            std::string where = "guide step " + std::to_string(key);
            if (g.guideId != key)
                f.Add(where, ": guideId ", g.guideId);
            // at throws for a guide that the map above does not list, so a seventh guide needs an
            // entry there before the loops are widened.
            bool knownTrigger = triggers.at(guide).count(g.triggerEvent) > 0;
            // Only a later step may follow by itself with "Auto". The first step has nothing
            // before it to continue from and must wait for a reported trigger.
            if (step == 1 ? !knownTrigger : !(knownTrigger || g.triggerEvent == "Auto"))
                f.Add(where, ": trigger \"", g.triggerEvent, "\" is never reported");
            if (!OverEvents().count(g.overEvent))
                f.Add(where, ": over-event \"", g.overEvent, "\" is not one");
            if (!positions.count(g.arrowPos))
                f.Add(where, ": arrowPos \"", g.arrowPos, "\" is no control");
            if (!conditions.count(g.condition))
                f.Add(where, ": condition \"", g.condition, "\" is not known");
            // These two conditions make a guide jump to a fixed step, 7 or 5, of the same guide,
            // so the target has to exist wherever the condition is used.
            if (g.condition == "IsDebug" && !GameConfig::FindGuide(guide, 7))
                f.Add(where, ": jump target step 7 missing");
            if (g.condition == "isDebugToRoom" && !GameConfig::FindGuide(guide, 5))
                f.Add(where, ": jump target step 5 missing");
            // 0 means no jump. Otherwise the value is a full step key of guide 1: 1010 splits into
            // guide 1 and step 10, while 2002 is refused whatever guide 2 holds.
            if (g.quitJumpToGuideId != 0 && (g.quitJumpToGuideId / 1000 != 1 ||
                                             !GameConfig::FindGuide(1, g.quitJumpToGuideId % 1000)))
                f.Add(where, ": quitJumpToGuideId ", g.quitJumpToGuideId, " is no step of guide 1");
            if (g.arrowType < 0 || g.arrowType > 3)
                f.Add(where, ": arrowType out of range");
            // The offset belongs to the arrow, so a step with arrowType 0 may leave it out.
            if (g.arrowType > 0 && g.offeset.size() != 2)
                f.Add(where, ": offeset needs two values");
            Six describe{&g.describe,    &g.describe_en, &g.describe_tran,
                         &g.describe_ja, &g.describe_ru, &g.describe_pt};
            // A step may be without any text, but once one language has a text all six must.
            bool anyText = std::any_of(describe.begin(), describe.end(),
                                       [](const std::string* t) { return !t->empty(); });
            if (anyText)
                CheckSix(f, where + " description", describe);
        }
    }
    for (const auto& [key, g] : GameConfig::guideTable) {
        // The whole part of key / 1000 is the guide and the remainder the step. Comparing guideId
        // with the key as text also catches a record filed under the wrong key.
        int guide = std::atoi(key.c_str()) / 1000;
        if (guide < 1 || guide > 6 ||
            !GameConfig::FindGuide(guide, std::atoi(key.c_str()) % 1000) ||
            std::to_string(g.guideId) != key)
            f.Add("guideTable ", key, ": not a step of guides 1 to 6");
    }
    // Steps that the game's panels name; each must be there and fit what the panel does then.
    struct Named {
        int key;
        const char* over;
        const char* position;
    };
    // A null entry means that only the existence of the step matters, or that its control is free.
    // Renumbering the steps of a guide has to be followed here and in the panels.
    const Named named[] = {
        {1003, nullptr, nullptr},
        {1005, nullptr, nullptr},
        {1007, "OpenBattlePanel", nullptr},
        {1009, "ReceiveReward", nullptr},
        {1010, "GetFirstGirl", nullptr},
        {1012, "OpenSpawnPanel", nullptr},
        {1014, "ClickGuideDesc", "GuideDescText"},
        {2002, "ClickSkill1Btn", "Skill1Btn"},
        {3002, "ClickProp1Btn", "PropBtn"},
    };
    for (const Named& n : named) {
        const GuideConfig* g = GameConfig::FindGuide(n.key / 1000, n.key % 1000);
        if (!g) {
            f.Add("guide step ", n.key, ": missing, the game refers to it");
            continue;
        }
        if (n.over && g->overEvent != n.over)
            f.Add("guide step ", n.key, ": over-event must be ", n.over);
        if (n.position && g->arrowPos != n.position)
            f.Add("guide step ", n.key, ": must point at ", n.position);
    }
}

void CheckAchievements(Findings& f) {
    for (int id = 1; id <= 11; ++id) {
        const AchieveConfigs* a = GameConfig::FindAchieve(id);
        std::string where = "achievement " + std::to_string(id);
        if (!a) {
            f.Add(where, ": missing");
            continue;
        }
        if (a->id != id)
            f.Add(where, ": id field ", a->id);
        // The number of thresholds sets the number of stages; the rewards and the stage names of
        // each language are measured against it.
        size_t stages = a->counts.size();
        if (stages == 0)
            f.Add(where, ": no stages");
        if (a->rewardCounts.size() != stages)
            f.Add(where, ": rewardCounts and counts differ in length");
        if (a->rewardType < 0 || a->rewardType > 3)
            f.Add(where, ": rewardType out of range");
        for (float r : a->rewardCounts) {
            // Reward type 0 may pay any positive amount. For the other types the reward is a share
            // and stays within (0, 1]. The negated test catches NaN as well.
            if (!(r > 0) || (a->rewardType != 0 && r > 1))
                f.Add(where, ": reward out of range");
        }
        // Achievements 4 and 5 keep ids in counts instead of amounts, so they are checked as
        // references and are free of the rising order asked of the others.
        if (id == 4) {
            for (int64_t c : a->counts) {
                if (!IsRoleId(static_cast<int32_t>(c)))
                    f.Add(where, ": stage threshold ", c, " is no role");
            }
        } else if (id == 5) {
            // Each stage of this achievement pairs an item with a role by position: stage 0 goes
            // with role 101, stage 1 with 102. There can be no more stages than there are roles
            // from 101 on.
            for (size_t i = 0; i < stages; ++i) {
                if (!GameConfig::FindEnhancement(static_cast<int32_t>(a->counts[i])))
                    f.Add(where, ": stage threshold ", a->counts[i], " is no item");
                if (!IsRoleId(static_cast<int32_t>(101 + i)))
                    f.Add(where, ": stage ", i, " names no role");
            }
        } else if (!std::is_sorted(a->counts.begin(), a->counts.end()) ||
                   std::adjacent_find(a->counts.begin(), a->counts.end()) != a->counts.end()) {
            // is_sorted alone would accept 10, 10, 20; adjacent_find adds that no two neighbours
            // are equal, so no two stages are reached at once.
            f.Add(where, ": thresholds must rise");
        }
        CheckSix(f, where + " name",
                 {&a->name, &a->name_en, &a->name_tran, &a->name_ja, &a->name_ru, &a->name_en},
                 true);
        const std::vector<std::string>* lists[] = {&a->achieveNames,      &a->achieveNames_en,
                                                   &a->achieveNames_tran, &a->achieveNames_ja,
                                                   &a->achieveNames_ru,   &a->achieveNames_pt};
        // The lists stand in LanguageType order, so that l can name the language in the message.
        for (size_t l = 0; l < 6; ++l) {
            if (lists[l]->size() != stages) {
                f.Add(where, ": ", LanguageName(static_cast<LanguageType>(l)), " stage names ",
                      lists[l]->size(), ", stages ", stages);
            }
            for (const std::string& s : *lists[l]) {
                if (s.empty())
                    f.Add(where, ": empty stage name");
            }
        }
        Six description{&a->description,    &a->description_en, &a->description_tran,
                        &a->description_ja, &a->description_ru, &a->description_pt};
        CheckSix(f, where + " description", description);
        CheckSamePlaceholders(f, where + " description", description);
        // Exactly one placeholder, {0}, no more and no fewer. The comparison above carries the
        // result over from English to the other languages.
        if (Placeholders(a->description_en) != std::set<std::string>{"0"})
            f.Add(where, ": description needs {0}");
    }
}

void CheckBoss(Findings& f) {
    const BossConfig& b = GameConfig::bossConfig;
    if (b.bossTypeDamages.empty())
        f.Add("bossConfig: no boss kinds");
    if (b.bossAppearInterval <= 0)
        f.Add("bossConfig: bossAppearInterval must be positive");
    // (50 + 9) / 10 gives 5 bands, so the list needs six entries, index 0 to 5. Entry 0 belongs to
    // no band, which is why the loop below starts at 1.
    const size_t bands = (kLevels + 9) / 10; // the last band is reached after level 50
    if (b.perTenLevelAppearMaxBossCounts.size() < bands + 1) {
        f.Add("bossConfig: perTenLevelAppearMaxBossCounts covers ",
              b.perTenLevelAppearMaxBossCounts.size(), " entries, bands 1 to ", bands, " need ",
              bands + 1);
    }
    for (size_t i = 1; i < b.perTenLevelAppearMaxBossCounts.size(); ++i) {
        if (b.perTenLevelAppearMaxBossCounts[i] < 1)
            f.Add("bossConfig: band ", i, " allows no boss");
    }
    if (b.baseHp <= 0 || b.normalAtt <= 0 || b.electricAtt <= 0)
        f.Add("bossConfig: hp and damage must be positive");
    if (!(b.bossAttFactor > 0 && b.bossAttFactor < 1))
        f.Add("bossConfig: bossAttFactor outside (0, 1)");
    // The length is tested first, so a shorter list never has its entries read. Equal bounds are
    // allowed and mean a fixed factor.
    if (b.rewardFactorRange.size() != 2 || b.rewardFactorRange[0] < 0 ||
        b.rewardFactorRange[0] > b.rewardFactorRange[1])
        f.Add("bossConfig: rewardFactorRange must be [low, high]");
}

void CheckSdk(Findings& f) {
    if (SdkConfig::channel != "Oversea")
        f.Add("SdkConfig: channel must be Oversea for purchases to work");
    if (SdkConfig::subChannel != "Google" && SdkConfig::subChannel != "Huawei")
        f.Add("SdkConfig: subChannel must be a store whose purchases work");
    const std::set<std::string> platforms = {"Admob", "Huawei", "CSJ"};
    if (!platforms.count(SdkConfig::adPlatform))
        f.Add("SdkConfig: adPlatform is not an ad network");
    // The placements are asked for the network set in adPlatform, so this also fails when the
    // network is changed without giving it ids.
    if (SdkConfig::RewardPlacement().empty() || SdkConfig::InterstitialPlacement().empty())
        f.Add("SdkConfig: no placement ids for ", SdkConfig::adPlatform);
    if (SdkConfig::isDebug)
        f.Add("SdkConfig: isDebug must be off");
    if (!SdkConfig::shieldVersions.empty())
        f.Add("SdkConfig: no version runs restricted");
}

void CheckTerms(Findings& f, const engine::TermTable& terms) {
    // Each language must have a column in the term table under its exact LanguageName, or every
    // lookup in that language would come back empty.
    for (int i = 0; i < static_cast<int>(LanguageType::Count); ++i) {
        if (!terms.LanguageIndex(LanguageName(static_cast<LanguageType>(i))))
            f.Add("terms: no column ", LanguageName(static_cast<LanguageType>(i)));
    }
    for (const std::string& key : NamedTerms()) {
        if (!terms.Contains(key))
            f.Add("terms: \"", key, "\" missing");
    }
    std::set<std::string> parameters;
    // Collects the parameter names from value 0 up to battleLevelName, the upper end of the loop.
    // A parameter added behind it stays unknown here until the bound is moved.
    for (int p = 0; p <= static_cast<int>(ParamsType::battleLevelName); ++p) {
        parameters.emplace(ParamsTypeName(static_cast<ParamsType>(p)));
    }
    for (const std::string& key : terms.Keys()) {
        std::array<std::string, 6> texts;
        for (int i = 0; i < 6; ++i) {
            // Find gives a null pointer for a text that is not there. It becomes an empty string,
            // so that CheckSix can report it as missing and the pointers in six stay valid.
            const std::string* t = terms.Find(key, LanguageName(static_cast<LanguageType>(i)));
            texts[static_cast<size_t>(i)] = t ? *t : std::string();
        }
        Six six{&texts[0], &texts[1], &texts[2], &texts[3], &texts[4], &texts[5]};
        std::string where = "term \"" + key + "\"";
        CheckSix(f, where, six);
        CheckSamePlaceholders(f, where, six);
        // Gathers the placeholders of all languages, so a misspelt name in a single translation is
        // looked at too, and one used in several is reported only once.
        std::set<std::string> used;
        for (const std::string& text : texts) {
            auto found = Placeholders(text);
            used.insert(found.begin(), found.end());
        }
        for (const std::string& p : used) {
            // A placeholder made of digits alone is filled by position and accepted with any
            // number. Anything else, the empty "{}" included, must be a name from the parameter
            // list.
            bool positional = !p.empty() && std::all_of(p.begin(), p.end(), [](char c) {
                return c >= '0' && c <= '9';
            });
            if (!positional && !parameters.count(p))
                f.Add(where, ": {", p, "} is no named parameter");
        }
    }
}

// Callers form keys as decimal texts without sign or leading zeros; any other key is unreachable.
template <class Table>
void CheckKeyForm(Findings& f, const char* table, const Table& entries) {
    for (const auto& entry : entries) {
        const std::string& key = entry.first;
        // Accepts "0" and "1203" but not "", "-1" or "007". With at most nine digits the value
        // also fits a 32-bit int, so the number conversions of keys in the other checks cannot
        // overflow for an accepted key.
        bool canonical =
            !key.empty() && key.size() < 10 &&
            std::all_of(key.begin(), key.end(), [](char c) { return c >= '0' && c <= '9'; }) &&
            (key == "0" || key[0] != '0');
        if (!canonical)
            f.Add(table, " ", key, ": not a decimal key without sign or leading zeros");
    }
}

// Covers the tables that are looked up by number. roleMusic is keyed by name and checked with the
// roles; the levels and role texts are plain lists with no keys.
void CheckKeyForms(Findings& f) {
    CheckKeyForm(f, "role", GameConfig::role);
    CheckKeyForm(f, "skillTable", GameConfig::skillTable);
    CheckKeyForm(f, "enhancementTable", GameConfig::enhancementTable);
    CheckKeyForm(f, "coinTable", GameConfig::coinTable);
    CheckKeyForm(f, "guideTable", GameConfig::guideTable);
    CheckKeyForm(f, "giftTable", GameConfig::giftTable);
    CheckKeyForm(f, "achieveTable", GameConfig::achieveTable);
}

} // namespace

// The terms that must exist in the table whatever else it holds. They are compared letter by
// letter, so an odd spelling such as "AD Raward text" has to stay the same here and in the table.
const std::vector<std::string>& NamedTerms() {
    static const std::vector<std::string> terms = {
        "sonNotEnough",   "coinNotEnough", "MaxFlashCountTip",  "FlashNeedSonCount",
        "MaxAdCountTip",  "ShareFail",     "shareMaxTip",       "AD Reward",
        "AD Raward text", "Share Reward",  "Share Reward text", "AD birthrate",
        "LevelLockTip1",  "LevelLockTip2", "rewardTip1",        "rewardTip2",
        "rewardTip3",     "rewardTip4",    "UnlockTip",         "UnlockRoleMoneyTip",
        "forward11Role",  "battleRole",    "sexModelTip",       "Currently over 99.99 of players",
        "花钱买金币",     "看广告买金币"};
    return terms;
}

// The key forms come first, because a malformed key makes its record unreachable and tends to
// cause the "missing" lines that follow. Otherwise the order only decides how the result is
// sorted.
std::vector<std::string> CheckContent(const engine::TermTable& terms) {
    Findings f;
    CheckKeyForms(f);
    CheckGlobal(f);
    CheckLevels(f);
    CheckRoles(f);
    CheckSkills(f);
    CheckEnhancements(f);
    CheckShopMoney(f);
    CheckGuides(f);
    CheckAchievements(f);
    CheckBoss(f);
    CheckSdk(f);
    CheckTerms(f, terms);
    return f.Take();
}
