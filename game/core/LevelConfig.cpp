/*
 * Picks a continent's name for a given or the current language.
 */
#include "game/core/LevelConfig.h"

#include "game/core/ConfigLanguagePick.h"
#include "game/core/ConfigText.h"

const std::string& LevelConfig::GetContinentName(LanguageType language) const {
    // The unsuffixed name is the English one, so it stands second and again last as the fallback.
    return PickByLanguage(language, continentName_cn, continentName, continentName_tran,
                          continentName_ja, continentName_ru, continentName_pt, continentName);
}

const std::string& LevelConfig::GetContinentName() const {
    return GetContinentName(ConfigText::CurrentLanguage());
}
