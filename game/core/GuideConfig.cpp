/*
 * Picks a tutorial step's text for a given or the current language.
 */
#include "game/core/GuideConfig.h"

#include "game/core/ConfigLanguagePick.h"
#include "game/core/ConfigText.h"

const std::string& GuideConfig::GetDescribe(LanguageType language) const {
    // Arguments follow LanguageType's order, Japanese before Russian, unlike the struct's fields;
    // the last is the fallback.
    return PickByLanguage(language, describe, describe_en, describe_tran, describe_ja, describe_ru,
                          describe_pt, describe_en);
}

const std::string& GuideConfig::GetDescribe() const {
    return GetDescribe(ConfigText::CurrentLanguage());
}
