/*
 * Picks a skill's name, unlock tip and description by language, with the unsuffixed text as the
 * fallback, and puts the skill's multiples into the description. The overloads without a parameter
 * ask ConfigText for the current language on each call.
 */
#include "game/core/SkillConfig.h"

#include "game/core/ConfigLanguagePick.h"
#include "game/core/ConfigText.h"

const std::string& SkillConfig::GetName(LanguageType language) const {
    return PickByLanguage(language, name, name_en, name_tran, name_ja, name_ru, name_pt, name);
}

const std::string& SkillConfig::GetName() const {
    return GetName(ConfigText::CurrentLanguage());
}

const std::string& SkillConfig::GetUnlockTip(LanguageType language) const {
    return PickByLanguage(language, unlockTip, unlockTip_en, unlockTip_tran, unlockTip_ja,
                          unlockTip_ru, unlockTip_pt, unlockTip);
}

const std::string& SkillConfig::GetUnlockTip() const {
    return GetUnlockTip(ConfigText::CurrentLanguage());
}

std::string SkillConfig::GetDescription(LanguageType language) const {
    const std::string& text =
        PickByLanguage(language, description, description_en, description_tran, description_ja,
                       description_ru, description_pt, description);
    // Skips formatting altogether, so a {0} in the text would stay visible.
    if (multiple.empty()) {
        return text;
    }
    // The multiples go in as numbers, so the text's own format items ("{0:P0}") apply.
    Utils::FormatArg args[2];
    args[0] = static_cast<double>(multiple[0]);
    size_t count = 1;
    if (multiple.size() > 1) {
        args[1] = static_cast<double>(multiple[1]);
        count = 2;
    }
    // The span ends at count, so with a single multiple the unset args[1] is never offered as the
    // value of {1}.
    return ConfigText::Format(text, std::span<const Utils::FormatArg>(args, count));
}

std::string SkillConfig::GetDescription() const {
    return GetDescription(ConfigText::CurrentLanguage());
}
