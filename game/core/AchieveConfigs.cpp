/*
 * Picks an achievement's texts by language. The overloads without a language ask ConfigText for
 * the current one and forward to the overload that takes it, so the choice is made in one place.
 * Results are references into the record, not copies, except for a stage out of range.
 */
#include "game/core/AchieveConfigs.h"

#include "game/core/ConfigLanguagePick.h"
#include "game/core/ConfigText.h"

const std::string& AchieveConfigs::GetName(LanguageType language) const {
    return language == LanguageType::English ? name_en : name;
}

const std::string& AchieveConfigs::GetName() const {
    return GetName(ConfigText::CurrentLanguage());
}

const std::string& AchieveConfigs::GetDescription(LanguageType language) const {
    return PickByLanguage(language, description, description_en, description_tran, description_ja,
                          description_ru, description_pt, description_en);
}

const std::string& AchieveConfigs::GetDescription() const {
    return GetDescription(ConfigText::CurrentLanguage());
}

const std::string& AchieveConfigs::GetAchieveName(int32_t index, LanguageType language) const {
    // Static because a reference to it is returned and has to outlive the call.
    static const std::string empty;
    const auto& names =
        PickByLanguage(language, achieveNames, achieveNames_en, achieveNames_tran, achieveNames_ja,
                       achieveNames_ru, achieveNames_pt, achieveNames_en);
    return index >= 0 && static_cast<size_t>(index) < names.size()
               ? names[static_cast<size_t>(index)]
               : empty;
}

const std::string& AchieveConfigs::GetAchieveName(int32_t index) const {
    return GetAchieveName(index, ConfigText::CurrentLanguage());
}
