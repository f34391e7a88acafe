// One level of one skill, keyed by skill number × 1000 + level.
#pragma once

#include "game/core/LanguageType.h"

#include <cstdint>
#include <string>
#include <vector>

// For example, skill 3 at level 12 has id 3012, so levels must stay below 1000 for ids to remain
// unique.
struct SkillConfig {
    int32_t id = 0;
    std::string name; // Chinese, and the fallback
    std::string name_en;
    std::string name_tran;
    std::string name_ja;
    std::string name_ru;
    std::string name_pt;
    int32_t price = 0;
    int32_t payType = 0; // a PayType
    int32_t maxCount = 0;
    std::string description; // format texts with {0} = multiple[0], {1} = multiple[1]
    std::string description_en;
    std::string description_tran;
    std::string description_ja;
    std::string description_ru;
    std::string description_pt;
    // The unsuffixed text is the fallback here too. Unlike the description, the tip is returned as
    // written, without format items being filled in.
    std::string unlockTip;
    std::string unlockTip_en;
    std::string unlockTip_tran;
    std::string unlockTip_ja;
    std::string unlockTip_ru;
    std::string unlockTip_pt;
    int32_t unLockLevel = 0;
    int32_t cd = 0;              // seconds
    std::vector<float> multiple; // empty when the document gives none
    int32_t refreshCoin = 0;
    float duration = 0; // seconds

    // The name and tip getters return references into this object, valid only while it lives and
    // the text is unchanged. GetDescription returns a new string, because it may have to insert
    // numbers.
    const std::string& GetName(LanguageType language) const;
    const std::string& GetName() const;
    const std::string& GetUnlockTip(LanguageType language) const;
    const std::string& GetUnlockTip() const;
    // The description with multiple[0] as {0} and multiple[1] as {1}; without multiple, as written.
    std::string GetDescription(LanguageType language) const;
    std::string GetDescription() const;
};

// Pairs each member with its key, spelled exactly like the member ("unLockLevel", "payType").
// Members are passed by non-const reference, so a visitor can write them as well as read them. A
// member added to the struct also needs a line here, or visitors will not see it.
template <class Visitor>
void Fields(Visitor&& v, SkillConfig& c) {
    v("id", c.id);
    v("name", c.name);
    v("name_en", c.name_en);
    v("name_tran", c.name_tran);
    v("name_ja", c.name_ja);
    v("name_ru", c.name_ru);
    v("name_pt", c.name_pt);
    v("price", c.price);
    v("payType", c.payType);
    v("maxCount", c.maxCount);
    v("description", c.description);
    v("description_en", c.description_en);
    v("description_tran", c.description_tran);
    v("description_ja", c.description_ja);
    v("description_ru", c.description_ru);
    v("description_pt", c.description_pt);
    v("unlockTip", c.unlockTip);
    v("unlockTip_en", c.unlockTip_en);
    v("unlockTip_tran", c.unlockTip_tran);
    v("unlockTip_ja", c.unlockTip_ja);
    v("unlockTip_ru", c.unlockTip_ru);
    v("unlockTip_pt", c.unlockTip_pt);
    v("unLockLevel", c.unLockLevel);
    v("cd", c.cd);
    v("multiple", c.multiple);
    v("refreshCoin", c.refreshCoin);
    v("duration", c.duration);
}
