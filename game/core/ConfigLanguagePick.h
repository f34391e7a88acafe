// The language-to-field choice shared by the records whose texts come as six fields.
#pragma once

#include "game/core/LanguageType.h"

// Picks the field for `language`, or `fallback` for any value outside the six languages.
template <class T>
const T& PickByLanguage(LanguageType language, const T& chinese, const T& english,
                        const T& chineseTran, const T& japanese, const T& russian,
                        const T& portuguese, const T& fallback) {
    switch (language) {
    case LanguageType::Chinese:
        return chinese;
    case LanguageType::English:
        return english;
    case LanguageType::ChineseTran:
        return chineseTran;
    case LanguageType::Japanese:
        return japanese;
    case LanguageType::Russian:
        return russian;
    case LanguageType::Portuguese:
        return portuguese;
    default:
        return fallback;
    }
}
