// One step of the tutorial, keyed by guide id × 1000 + step.
#pragma once

#include "game/core/LanguageType.h"

#include <cstdint>
#include <string>
#include <vector>

// Members and the list in Fields must be kept in step: a member left out there is never visited.
struct GuideConfig {
    int32_t guideId = 0;
    std::string describe; // Chinese
    std::string describe_en;
    std::string describe_tran;
    std::string describe_ru;
    std::string describe_ja;
    std::string describe_pt;
    int32_t describePos = 0;
    int32_t arrowType = 0;
    std::vector<int32_t> offeset;
    int32_t arrowDir = 0;
    std::string arrowPos;
    std::string condition;
    std::string triggerEvent;
    std::string overEvent;
    int32_t quitJumpToGuideId = 0;

    // Falls back to English.
    const std::string& GetDescribe(LanguageType language) const;
    // Reads the current language at each call, so a text fetched before a language change has to
    // be fetched again.
    const std::string& GetDescribe() const;
};

// Passes each member by reference with its name, so a visitor can read or fill it. The strings are
// the names visitors see, so renaming a member need not change them; "offeset" is spelt that way
// here too.
template <class Visitor>
void Fields(Visitor&& v, GuideConfig& c) {
    v("guideId", c.guideId);
    v("describe", c.describe);
    v("describe_en", c.describe_en);
    v("describe_tran", c.describe_tran);
    v("describe_ru", c.describe_ru);
    v("describe_ja", c.describe_ja);
    v("describe_pt", c.describe_pt);
    v("describePos", c.describePos);
    v("arrowType", c.arrowType);
    v("offeset", c.offeset);
    v("arrowDir", c.arrowDir);
    v("arrowPos", c.arrowPos);
    v("condition", c.condition);
    v("triggerEvent", c.triggerEvent);
    v("overEvent", c.overEvent);
    v("quitJumpToGuideId", c.quitJumpToGuideId);
}
