// One line a role says: entries 0 to 8 are the avatar texts, 9 to 17 the role tips.
#pragma once

#include "game/core/LanguageType.h"

#include <cstdint>
#include <string>

struct RoleTextTable {
    int32_t id = 0;
    int32_t type = 0;
    std::string roleText; // Chinese
    std::string roleText_en;
    std::string roleText_tran;
    std::string roleText_ru;
    std::string roleText_ja;
    std::string roleText_pt;

    // Falls back to English.
    const std::string& GetText(LanguageType language) const;
    const std::string& GetText() const;
};

template <class Visitor>
void Fields(Visitor&& v, RoleTextTable& c) {
    v("id", c.id);
    v("type", c.type);
    v("roleText", c.roleText);
    v("roleText_en", c.roleText_en);
    v("roleText_tran", c.roleText_tran);
    v("roleText_ru", c.roleText_ru);
    v("roleText_ja", c.roleText_ja);
    v("roleText_pt", c.roleText_pt);
}
