// One achievement with its stages, keyed by index + 1.
#pragma once

#include "game/core/LanguageType.h"

#include <cstdint>
#include <string>
#include <vector>

struct AchieveConfigs {
    int32_t id = 0;
    std::string name; // Chinese
    std::string name_en;
    std::string name_tran;
    std::string name_ru;
    std::string name_ja;
    std::vector<std::string> achieveNames; // one per stage, Chinese
    std::vector<std::string> achieveNames_en;
    std::vector<std::string> achieveNames_tran;
    std::vector<std::string> achieveNames_ru;
    std::vector<std::string> achieveNames_ja;
    std::vector<std::string> achieveNames_pt;
    std::string description;
    std::string description_en;
    std::string description_tran;
    std::string description_ru;
    std::string description_ja;
    std::string description_pt;
    std::vector<int64_t> counts; // stage thresholds
    int32_t rewardType = 0;
    std::vector<float> rewardCounts;

    // English for English, the Chinese name for every other language.
    const std::string& GetName(LanguageType language) const;
    const std::string& GetName() const;
    // Falls back to English.
    const std::string& GetDescription(LanguageType language) const;
    const std::string& GetDescription() const;
    // The name of stage `index`; empty when the chosen list has no such stage.
    const std::string& GetAchieveName(int32_t index, LanguageType language) const;
    const std::string& GetAchieveName(int32_t index) const;
};

template <class Visitor>
void Fields(Visitor&& v, AchieveConfigs& c) {
    v("id", c.id);
    v("name", c.name);
    v("name_en", c.name_en);
    v("name_tran", c.name_tran);
    v("name_ru", c.name_ru);
    v("name_ja", c.name_ja);
    v("achieveNames", c.achieveNames);
    v("achieveNames_en", c.achieveNames_en);
    v("achieveNames_tran", c.achieveNames_tran);
    v("achieveNames_ru", c.achieveNames_ru);
    v("achieveNames_ja", c.achieveNames_ja);
    v("achieveNames_pt", c.achieveNames_pt);
    v("description", c.description);
    v("description_en", c.description_en);
    v("description_tran", c.description_tran);
    v("description_ru", c.description_ru);
    v("description_ja", c.description_ja);
    v("description_pt", c.description_pt);
    v("counts", c.counts);
    v("rewardType", c.rewardType);
    v("rewardCounts", c.rewardCounts);
}
