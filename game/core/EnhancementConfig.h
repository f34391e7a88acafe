// One shop item, keyed by its id (chain × 1000 + position).
#pragma once

#include "game/core/LanguageType.h"

#include <cstdint>
#include <string>
#include <vector>

struct EnhancementConfig {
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
    std::string description;
    std::string description_en;
    std::string description_tran;
    std::string description_ja;
    std::string description_ru;
    std::string description_pt;
    std::string unlockTip;
    std::string unlockTip_en;
    std::string unlockTip_tran;
    std::string unlockTip_ja;
    std::string unlockTip_ru;
    std::string unlockTip_pt;
    int32_t unlockType = 0; // above 100 it is a role id
    int32_t unlcokCount = 0;
    std::vector<float> effect;

    const std::string& GetName(LanguageType language) const;
    const std::string& GetName() const;
    // For an item unlocked by a role (unlockType above 100) the texts get that role's womanName as
    // {0}; other texts are returned as written.
    std::string GetDescription(LanguageType language) const;
    std::string GetDescription() const;
    std::string GetUnlockTip(LanguageType language) const;
    std::string GetUnlockTip() const;
};

template <class Visitor>
void Fields(Visitor&& v, EnhancementConfig& c) {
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
    v("unlockType", c.unlockType);
    v("unlcokCount", c.unlcokCount);
    v("effect", c.effect);
}
