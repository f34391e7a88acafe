#include "game/core/ConfigText.h"

#include <charconv>
#include <cmath>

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
    return provider ? provider() : LanguageType::None;
}

std::string ConfigText::Format(std::string_view format, std::span<const std::string> args) {
    std::string out;
    out.reserve(format.size());
    size_t i = 0;
    while (i < format.size()) {
        char c = format[i];
        if (c == '{' && i + 1 < format.size() && format[i + 1] == '{') {
            out += '{';
            i += 2;
            continue;
        }
        if (c == '}' && i + 1 < format.size() && format[i + 1] == '}') {
            out += '}';
            i += 2;
            continue;
        }
        if (c == '{') {
            size_t close = format.find('}', i + 1);
            if (close != std::string_view::npos) {
                std::string_view item = format.substr(i + 1, close - i - 1);
                size_t end = item.find_first_of(",:");
                std::string_view digits = item.substr(0, end);
                size_t index = 0;
                auto [ptr, ec] =
                    std::from_chars(digits.data(), digits.data() + digits.size(), index);
                if (!digits.empty() && ec == std::errc() && ptr == digits.data() + digits.size() &&
                    index < args.size()) {
                    out += args[index];
                    i = close + 1;
                    continue;
                }
            }
        }
        out += c;
        ++i;
    }
    return out;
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
    return text == "-0" ? "0" : text;
}
