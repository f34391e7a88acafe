// Text helpers shared by the configuration records: the display language the selectors follow, and
// the composite formatting ("{0}", "{1}") of configured texts.
#pragma once

#include "game/core/LanguageType.h"
#include "game/core/Utils.h"

#include <functional>
#include <span>
#include <string>
#include <string_view>

class ConfigText {
public:
    // The language the argument-less selectors use: the player's selectLanguage. The game manager
    // installs a provider reading the player record; until then (and in tools) it is None.
    static void SetLanguageProvider(std::function<LanguageType()> provider);
    static LanguageType CurrentLanguage();

    // Replaces the format items {0}, {1}, ... of `format` by `args` (Utils::Format: alignment and
    // the numeric formats D, F, N, P apply to numbers; a text ignores the format part). "{{" and
    // "}}" stand for single braces. An item whose index has no argument, and any unmatched brace,
    // is left as written, so a faulty text shows up on screen instead of failing.
    static std::string Format(std::string_view format, std::span<const std::string> args);
    static std::string Format(std::string_view format, std::span<const Utils::FormatArg> args);

    // A float as a format argument: the shortest text that reads back as the same float, without
    // an exponent ("1.5", "2", "0.05", "10000000").
    static std::string FloatText(float value);
};
