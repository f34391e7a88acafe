// Named values pushed into localized texts; a parameter's name in the texts is the enumerator's
// name.
#pragma once

#include <cstdint>
#include <string_view>

// A new enumerator also needs a case in ParamsTypeName; without one its name is empty and texts
// cannot refer to it.
enum class ParamsType : int32_t {
    maxflashCount = 0,
    flashNeedSonCount = 1,
    bossKillInfo = 2,
    resetSkillPrice = 3,
    ItemPrice = 4,
    doublePeopleCount = 5,
    rank = 6,
    unlockRoleTip = 7,
    battleLevelName = 8,
};

// The views point at string literals, so they stay valid for the whole run. Having no default case
// lets compilers warn about a forgotten enumerator.
constexpr std::string_view ParamsTypeName(ParamsType type) {
    switch (type) {
    case ParamsType::maxflashCount:
        return "maxflashCount";
    case ParamsType::flashNeedSonCount:
        return "flashNeedSonCount";
    case ParamsType::bossKillInfo:
        return "bossKillInfo";
    case ParamsType::resetSkillPrice:
        return "resetSkillPrice";
    case ParamsType::ItemPrice:
        return "ItemPrice";
    case ParamsType::doublePeopleCount:
        return "doublePeopleCount";
    case ParamsType::rank:
        return "rank";
    case ParamsType::unlockRoleTip:
        return "unlockRoleTip";
    case ParamsType::battleLevelName:
        return "battleLevelName";
    }
    // Reached only by values outside the enumerators, such as a cast from 9.
    return {};
}
