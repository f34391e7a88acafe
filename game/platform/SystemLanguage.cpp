// System language to display language.
#include "game/platform/SystemLanguage.h"

#include <cctype>
#include <string>

namespace {

// Chooses a display language from a locale tag. The tag is first put in lower case with hyphens,
// so "zh_Hant_TW" becomes "zh-hant-tw"; the part before the first hyphen then decides, and later
// parts matter only for Chinese.
std::string Lower(std::string_view s) {
    std::string out(s);
    for (char& c : out) {
        // The cast to unsigned char is required: std::tolower is undefined for negative values
        // other than EOF.
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        if (c == '_') {
            c = '-';
        }
    }
    return out;
}

// Compares whole hyphen-separated parts, so "mo" matches in "zh-mo" but not in "zh-mong".
bool HasPart(const std::string& tag, std::string_view part) {
    size_t start = 0;
    while (start <= tag.size()) {
        const size_t dash = tag.find('-', start);
        const size_t end = dash == std::string::npos ? tag.size() : dash;
        if (std::string_view(tag).substr(start, end - start) == part) {
            return true;
        }
        if (dash == std::string::npos) {
            break;
        }
        start = dash + 1;
    }
    return false;
}

} // namespace

LanguageType LanguageFromSystemLocale(std::string_view locale) {
    const std::string tag = Lower(locale);
    // Without a hyphen, find gives npos and substr takes the whole tag.
    const std::string primary = tag.substr(0, tag.find('-'));
    if (primary == "zh") {
        if (HasPart(tag, "hant") || HasPart(tag, "tw") || HasPart(tag, "hk") ||
            HasPart(tag, "mo")) {
            return LanguageType::ChineseTran;
        }
        return LanguageType::Chinese;
    }
    if (primary == "ja") {
        return LanguageType::Japanese;
    }
    if (primary == "ru") {
        return LanguageType::Russian;
    }
    if (primary == "pt") {
        return LanguageType::Portuguese;
    }
    return LanguageType::English;
}
