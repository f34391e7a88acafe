/*
 * Picks a role's line in the given or current language, passing the English text last as the
 * fallback.
 */
#include "game/core/RoleTextTable.h"

#include "game/core/ConfigLanguagePick.h"
#include "game/core/ConfigText.h"

const std::string& RoleTextTable::GetText(LanguageType language) const {
    return PickByLanguage(language, roleText, roleText_en, roleText_tran, roleText_ja, roleText_ru,
                          roleText_pt, roleText_en);
}

const std::string& RoleTextTable::GetText() const {
    return GetText(ConfigText::CurrentLanguage());
}
