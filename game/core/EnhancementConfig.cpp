/*
 * Picks a shop item's texts by language and puts the unlocking role's name into descriptions and
 * unlock tips. The getters without an argument ask ConfigText for the current language and forward
 * to the others. Names are returned as references into the record, the other texts as new strings.
 * The role is looked up in GameConfig at each call, so its tables must be loaded first.
 */
#include "game/core/EnhancementConfig.h"

#include "game/core/ConfigLanguagePick.h"
#include "game/core/ConfigText.h"
#include "game/core/GameConfig.h"

namespace {

// Fills {0} with the name of the role that unlocks the item; a role missing from the table gives
// an empty name rather than a failure.
std::string WithRoleName(const std::string& text, int32_t unlockType) {
    // Type 100 returns the text untouched, doubled braces included; type 101 looks up role 101.
    if (unlockType <= 100) {
        return text;
    }
    const Role* role = GameConfig::FindRole(unlockType);
    std::string args[1] = {role ? role->GetName() : std::string()};
    return ConfigText::Format(text, args);
}

} // namespace

const std::string& EnhancementConfig::GetName(LanguageType language) const {
    // The last argument is the fallback, so LanguageType::None gives the Chinese name.
    return PickByLanguage(language, name, name_en, name_tran, name_ja, name_ru, name_pt, name);
}

const std::string& EnhancementConfig::GetName() const {
    return GetName(ConfigText::CurrentLanguage());
}

std::string EnhancementConfig::GetDescription(LanguageType language) const {
    return WithRoleName(PickByLanguage(language, description, description_en, description_tran,
                                       description_ja, description_ru, description_pt, description),
                        unlockType);
}

std::string EnhancementConfig::GetDescription() const {
    return GetDescription(ConfigText::CurrentLanguage());
}

std::string EnhancementConfig::GetUnlockTip(LanguageType language) const {
    return WithRoleName(PickByLanguage(language, unlockTip, unlockTip_en, unlockTip_tran,
                                       unlockTip_ja, unlockTip_ru, unlockTip_pt, unlockTip),
                        unlockType);
}

std::string EnhancementConfig::GetUnlockTip() const {
    return GetUnlockTip(ConfigText::CurrentLanguage());
}
