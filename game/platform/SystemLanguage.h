// The display language chosen for a player who never picked one, from the device's language.
#pragma once

#include "game/core/LanguageType.h"

#include <string_view>

// `locale` is a language tag as the system reports it ("zh", "zh_CN", "zh-Hant-TW", "ru",
// "pt_BR", "ko"...). Chinese and Simplified Chinese give Chinese; Traditional Chinese (the Hant
// script, or Taiwan, Hong Kong and Macao) gives ChineseTran; Japanese, Russian and Portuguese
// give themselves; anything else English.
LanguageType LanguageFromSystemLocale(std::string_view locale);

// The application's version string, compared with the SDK configuration's restricted versions.
inline constexpr std::string_view kApplicationVersion = "1.0.0";
