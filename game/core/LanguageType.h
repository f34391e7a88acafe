// The display languages; the localization table's columns carry the same names.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

enum class LanguageType : int32_t {
    Chinese = 0,
    English = 1,
    ChineseTran = 2,
    Japanese = 3,
    Russian = 4,
    Portuguese = 5,
    Count = 6,
    None = 7,
};

// The localization service's name of a language ("Chinese", "English", ...); empty for Count/None.
constexpr std::string_view LanguageName(LanguageType language) {
    switch (language) {
    case LanguageType::Chinese:
        return "Chinese";
    case LanguageType::English:
        return "English";
    case LanguageType::ChineseTran:
        return "ChineseTran";
    case LanguageType::Japanese:
        return "Japanese";
    case LanguageType::Russian:
        return "Russian";
    case LanguageType::Portuguese:
        return "Portuguese";
    default:
        return {};
    }
}

constexpr std::optional<LanguageType> LanguageFromName(std::string_view name) {
    for (int32_t i = 0; i < static_cast<int32_t>(LanguageType::Count); ++i) {
        if (LanguageName(static_cast<LanguageType>(i)) == name) {
            return static_cast<LanguageType>(i);
        }
    }
    return std::nullopt;
}
