/*
 * Holds the process-wide language provider and turns texts and floats into display strings.
 * SetLanguageProvider stores the function that CurrentLanguage calls anew each time, so a language
 * change shows at the next call. Both Format overloads end in Utils::Format.
 */
#include "game/core/ConfigText.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <iterator>

namespace {

std::function<LanguageType()>& Provider() {
    static std::function<LanguageType()> provider;
    return provider;
}

} // namespace

void ConfigText::SetLanguageProvider(std::function<LanguageType()> provider) {
    Provider() = std::move(provider);
}

LanguageType ConfigText::CurrentLanguage() {
    const auto& provider = Provider();
    // Calling an empty std::function would throw, hence the test.
    return provider ? provider() : LanguageType::None;
}

std::string ConfigText::Format(std::string_view format, std::span<const std::string> args) {
    // Texts only: at most a handful of arguments.
    Utils::FormatArg views[8];
    // Arguments past the eighth are dropped, so {8} stays as written.
    const size_t count = std::min(args.size(), std::size(views));
    for (size_t i = 0; i < count; ++i) {
        views[i] = std::string_view(args[i]);
    }
    return Utils::Format(format, std::span<const Utils::FormatArg>(views, count));
}

std::string ConfigText::Format(std::string_view format, std::span<const Utils::FormatArg> args) {
    return Utils::Format(format, args);
}

std::string ConfigText::FloatText(float value) {
    if (!std::isfinite(value)) {
        return std::isnan(value) ? "NaN" : (value > 0 ? "Infinity" : "-Infinity");
    }
    char buffer[64];
    auto [ptr, ec] = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed);
    if (ec != std::errc()) {
        return {};
    }
    std::string text(buffer, ptr);
    // Negative zero prints as "-0"; players see "0".
    return text == "-0" ? "0" : text;
}
