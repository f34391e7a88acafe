// Number, clock and random helpers. Texts are built on the stack and returned as new strings, so
// a per-frame counter allocates only its result (nothing at all while it fits the string's small
// buffer).
#include "game/core/Utils.h"

#include "engine/base/Random.h"
#include "engine/base/WallClock.h"

#include <charconv>
#include <cmath>
#include <limits>

namespace {

// Plain decimal digits of v, with a leading '-' when negative; returns the length written.
// 20 characters hold every int64.
int WriteInt(char* out, int64_t v) {
    // The longest value, the int64 minimum, is a sign and 19 digits, so the conversion cannot run
    // out of room. No terminator is written, hence the returned length.
    auto [end, ec] = std::to_chars(out, out + 20, v);
    (void)ec;
    return static_cast<int>(end - out);
}

// v with thousands grouping into `out` (27 characters hold every int64); returns the length.
int WriteGrouped(char* out, int64_t v) {
    char digits[20];
    const int n = WriteInt(digits, v);
    const int sign = digits[0] == '-' ? 1 : 0;
    const int count = n - sign;
    int len = 0;
    if (sign != 0) {
        out[len++] = '-';
    }
    for (int i = 0; i < count; ++i) {
        // A separator goes before a digit when the digits left, itself included, are a multiple of
        // three: 1234567 is split before its second and fifth digits, into 1, 234 and 567.
        if (i > 0 && (count - i) % 3 == 0) {
            out[len++] = Utils::kGroupSeparator;
        }
        out[len++] = digits[sign + i];
    }
    return len;
}

// v with at least `width` digits after the sign ("D2": -5 -> "-05").
void AppendPadded(std::string& out, int64_t v, int width) {
    char digits[20];
    const int n = WriteInt(digits, v);
    const int sign = digits[0] == '-' ? 1 : 0;
    if (sign != 0) {
        out.push_back('-');
    }
    for (int i = n - sign; i < width; ++i) {
        out.push_back('0');
    }
    out.append(digits + sign, digits + n);
}

// With isSingle the value is narrowed to float before its shortest digits are sought: 0.1f prints
// as "0.1", where its widened double would print as 0.10000000149011612.
void AppendFloat(std::string& out, double v, bool isSingle) {
    if (std::isnan(v)) {
        out += "NaN";
        return;
    }
    if (std::isinf(v)) {
        out += v < 0 ? "-Infinity" : "Infinity";
        return;
    }
    // The shortest digits that read back as the same value; plain notation from 1E-05 up to
    // 1E+15, scientific outside ("10000000", "0.0001", "1E+15").
    const double magnitude = std::fabs(v);
    // Zero is named explicitly because it lies below the lower bound and would otherwise come out
    // in scientific form.
    const bool plain = magnitude == 0.0 || (magnitude >= 1e-5 && magnitude < 1e15);
    const std::chars_format form = plain ? std::chars_format::fixed : std::chars_format::scientific;
    char buf[400];
    auto [end, ec] = isSingle ? std::to_chars(buf, buf + sizeof buf, static_cast<float>(v), form)
                              : std::to_chars(buf, buf + sizeof buf, v, form);
    (void)ec;
    for (char* p = buf; p != end; ++p) {
        out.push_back(*p == 'e' ? 'E' : *p);
    }
}

// Fixed-point text with `decimals` digits, rounded half away from zero; grouped when asked.
void AppendFixed(std::string& out, double v, int decimals, bool grouped) {
    if (!std::isfinite(v)) {
        AppendFloat(out, v, false);
        return;
    }
    char buf[400];
    auto [end, ec] = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::fixed, decimals);
    // A large precision, such as 400 digits, does not fit the buffer. The value is then written in
    // its shortest form, without the requested decimals or grouping.
    if (ec != std::errc()) {
        AppendFloat(out, v, false);
        return;
    }
    std::string_view text(buf, static_cast<size_t>(end - buf));
    // With 0 decimals there is no point: find gives npos and substr then takes the whole text.
    const size_t point = text.find('.');
    std::string_view whole = text.substr(0, point);
    // The sign is taken off before grouping. Counted as a character, it would put a separator
    // right after the minus of -123.
    if (!whole.empty() && whole[0] == '-') {
        out.push_back('-');
        whole.remove_prefix(1);
    }
    for (size_t i = 0; i < whole.size(); ++i) {
        if (grouped && i > 0 && (whole.size() - i) % 3 == 0) {
            out.push_back(Utils::kGroupSeparator);
        }
        out.push_back(whole[i]);
    }
    if (point != std::string_view::npos) {
        out.push_back(Utils::kDecimalPoint);
        out.append(text.substr(point + 1));
    }
}

void AppendArg(std::string& out, const Utils::FormatArg& arg, std::string_view format) {
    // Clearing bit 0x20 turns an ASCII lower-case letter into upper case, so "n2" works like "N2".
    const char kind = format.empty() ? '\0' : static_cast<char>(format[0] & ~0x20);
    int precision = -1;
    if (format.size() > 1) {
        int p = 0;
        auto [ptr, ec] = std::from_chars(format.data() + 1, format.data() + format.size(), p);
        // The precision counts only if everything after the letter is a number. "F2x" leaves it at
        // -1, which selects the default: two decimals for N, F and P, no padding for D.
        if (ec == std::errc() && ptr == format.data() + format.size()) {
            precision = p;
        }
    }
    // Text ignores the format part, though Format still applies the alignment to it.
    if (const auto* s = std::get_if<std::string_view>(&arg)) {
        out.append(*s);
        return;
    }
    if (const auto* i = std::get_if<int64_t>(&arg)) {
        switch (kind) {
        case 'D':
            AppendPadded(out, *i, precision < 0 ? 0 : precision);
            return;
        case 'N':
            AppendFixed(out, static_cast<double>(*i), precision < 0 ? 2 : precision, true);
            return;
        case 'F':
            AppendFixed(out, static_cast<double>(*i), precision < 0 ? 2 : precision, false);
            return;
        case 'P':
            AppendFixed(out, static_cast<double>(*i) * 100.0, precision < 0 ? 2 : precision, true);
            out.push_back('%');
            return;
        default: {
            char digits[20];
            out.append(digits, static_cast<size_t>(WriteInt(digits, *i)));
            return;
        }
        }
    }
    const double d = std::get<double>(arg);
    switch (kind) {
    case 'N':
        AppendFixed(out, d, precision < 0 ? 2 : precision, true);
        return;
    case 'F':
        AppendFixed(out, d, precision < 0 ? 2 : precision, false);
        return;
    case 'P':
        // 0.25 with "P0" gives "25%".
        AppendFixed(out, d * 100.0, precision < 0 ? 2 : precision, true);
        // NaN and the infinities are written as words, without a percent sign.
        if (std::isfinite(d)) {
            out.push_back('%');
        }
        return;
    case 'D':
        // Whole numbers only; a fraction keeps its general form.
        if (std::isfinite(d) && d == std::trunc(d) && std::fabs(d) < 9.2e18) {
            // The 9.2e18 bound lies just under 2^63 (about 9.223e18), so this cast cannot
            // overflow.
            AppendPadded(out, static_cast<int64_t>(d), precision < 0 ? 0 : precision);
            return;
        }
        AppendFloat(out, d, static_cast<double>(static_cast<float>(d)) == d);
        return;
    default:
        // Floats print in their own shortest form when they hold a float value exactly.
        AppendFloat(out, d, static_cast<double>(static_cast<float>(d)) == d);
        return;
    }
}

} // namespace

std::string Utils::SetStringBuilderNumber(int32_t value) {
    return SetStringBuilderNumber(static_cast<int64_t>(value));
}

std::string Utils::SetStringBuilderNumber(int64_t value) {
    char buf[20];
    return std::string(buf, static_cast<size_t>(WriteInt(buf, value)));
}

std::string Utils::SetStringBuilderNumber(float value) {
    std::string out;
    AppendFloat(out, value, true);
    return out;
}

std::string Utils::SetStringCommon(int64_t value) {
    return std::string(CommonText(value));
}

std::string Utils::SetStringToShort(int64_t value) {
    return std::string(ShortText(value));
}

Utils::NumberText Utils::CommonText(int64_t value) {
    NumberText text;
    text.size_ = static_cast<size_t>(WriteGrouped(text.chars_, value));
    return text;
}

Utils::NumberText Utils::ShortText(int64_t value) {
    char s[20];
    const int length = WriteInt(s, value);
    if (length <= 6) {
        return CommonText(value);
    }
    const int group = (length - 5) / 3;
    const int lead = (length - 5) % 3 + 2;
    NumberText text;
    char* buf = text.chars_;
    size_t n = 0;
    for (int i = 0; i < lead; ++i) {
        buf[n++] = s[i];
    }
    buf[n++] = kDecimalPoint;
    buf[n++] = s[lead];
    buf[n++] = s[lead + 1];
    // 19 characters at most: group 4 ("aa") is the largest the 64-bit range reaches.
    for (char c : symbol[group]) {
        buf[n++] = c;
    }
    text.size_ = n;
    return text;
}

std::string Utils::Format(std::string_view src, std::initializer_list<FormatArg> args) {
    return Format(src, std::span<const FormatArg>(args.begin(), args.size()));
}

// Scans src once from left to right. Doubled braces become one brace and {index,alignment:format}
// becomes the argument. An item that cannot be resolved is copied as written, so a faulty template
// still gives a text. Inserted arguments are not scanned again, so braces inside them stay
// literal.
std::string Utils::Format(std::string_view src, std::span<const FormatArg> args) {
    std::string out;
    out.reserve(src.size() + 16);
    size_t i = 0;
    while (i < src.size()) {
        const char c = src[i];
        // A single '}' outside an item falls through and is copied like any other character.
        if (c == '}' && i + 1 < src.size() && src[i + 1] == '}') {
            out.push_back('}');
            i += 2;
            continue;
        }
        if (c != '{') {
            out.push_back(c);
            ++i;
            continue;
        }
        if (i + 1 < src.size() && src[i + 1] == '{') {
            out.push_back('{');
            i += 2;
            continue;
        }
        const size_t close = src.find('}', i);
        // An opening brace that is never closed makes the rest of the template plain text.
        if (close == std::string_view::npos) {
            out.append(src.substr(i));
            break;
        }
        const std::string_view item = src.substr(i + 1, close - i - 1);
        const size_t colon = item.find(':');
        std::string_view head = item.substr(0, colon);
        const std::string_view format =
            colon == std::string_view::npos ? std::string_view{} : item.substr(colon + 1);
        int alignment = 0;
        if (const size_t comma = head.find(','); comma != std::string_view::npos) {
            std::string_view a = head.substr(comma + 1);
            // std::from_chars does not skip spaces, so "{0, 5}" needs them removed here.
            while (!a.empty() && a.front() == ' ') {
                a.remove_prefix(1);
            }
            // The result is not checked: an alignment that is no number leaves 0, which means no
            // padding.
            std::from_chars(a.data(), a.data() + a.size(), alignment);
            head = head.substr(0, comma);
        }
        size_t index = 0;
        auto [ptr, ec] = std::from_chars(head.data(), head.data() + head.size(), index);
        // The whole head must be a number below the argument count, so "{}", "{name}" and "{2}"
        // with two arguments are all kept as text.
        if (ec != std::errc() || ptr != head.data() + head.size() || index >= args.size()) {
            out.append(src.substr(i, close - i + 1));
            i = close + 1;
            continue;
        }
        // Marks where the argument begins, so left padding can be inserted in front of it. 42 with
        // "{0,5}" gets three spaces before it, and with "{0,-5}" three after it. The width is
        // counted in bytes.
        const size_t start = out.size();
        AppendArg(out, args[index], format);
        const size_t width = static_cast<size_t>(alignment < 0 ? -alignment : alignment);
        const size_t written = out.size() - start;
        if (written < width) {
            // Positive alignment pads on the left, negative on the right.
            out.insert(alignment > 0 ? out.begin() + static_cast<std::ptrdiff_t>(start) : out.end(),
                       width - written, ' ');
        }
        i = close + 1;
    }
    return out;
}

std::string Utils::Concat(std::string_view s1, std::string_view s2) {
    std::string out;
    // Reserving the full length first means at most one allocation.
    out.reserve(s1.size() + s2.size());
    out.append(s1).append(s2);
    return out;
}

std::string Utils::Concat(std::string_view s1, std::string_view s2, std::string_view s3) {
    std::string out;
    out.reserve(s1.size() + s2.size() + s3.size());
    out.append(s1).append(s2).append(s3);
    return out;
}

// The time is converted to UTC first, because Unix time counts from an epoch in UTC.
int64_t Utils::GetCurrentTimepByDateTime(engine::DateTime time) {
    return engine::WallClock::ToUniversal(time).ClockUnixSeconds();
}

int64_t Utils::GetCurrentMilliTimepByDateTime(engine::DateTime time) {
    return engine::WallClock::ToUniversal(time).ClockUnixMilliseconds();
}

engine::DateTime Utils::TimeStamp2DateTime(int64_t timeStamp, int32_t timeZone, bool isSecond) {
    // One tick count per input unit lets the same sum serve seconds and milliseconds.
    const int64_t perUnit =
        isSecond ? engine::DateTime::TicksPerSecond : engine::DateTime::TicksPerMillisecond;
    // The epoch is moved by timeZone hours before the timestamp is added: with timeZone 8,
    // timestamp 0 stands for 08:00 UTC on 1 January 1970, which ToLocal then converts. Widening
    // timeZone to 64 bits keeps the product from overflowing.
    const engine::DateTime start{engine::DateTime::UnixEpochTicks +
                                     int64_t{timeZone} * 3600 * engine::DateTime::TicksPerSecond,
                                 engine::DateTimeKind::Utc};
    return engine::WallClock::ToLocal(
        engine::DateTime{start.ticks + timeStamp * perUnit, engine::DateTimeKind::Utc});
}

// 3725 gives "01:02:05". Hours are not wrapped into days, so 360000 gives "100:00:00".
std::string Utils::GetFormatStringTime(int32_t time) {
    std::string out;
    AppendPadded(out, time / 3600, 2);
    out.push_back(':');
    AppendPadded(out, (time % 3600) / 60, 2);
    out.push_back(':');
    AppendPadded(out, (time % 3600) % 60, 2);
    return out;
}

// Minutes run on past 59: 3725 gives "62:05".
std::string Utils::GetFormatStringTimeNoHour(int32_t time) {
    std::string out;
    AppendPadded(out, time / 60, 2);
    out.push_back(':');
    AppendPadded(out, time % 60, 2);
    return out;
}

// Picks an index by cumulative weight: with rates 30, 50, 20 and a draw of 35, the sums 30 and 80
// select index 1. If the sum never reaches the draw, or the array is empty, the result is 0.
int32_t Utils::GetIndexByRateArr(std::span<const int32_t> rateArr) {
    const int r = engine::Random::Range(1, 101);
    int64_t sum = 0;
    for (size_t i = 0; i < rateArr.size(); ++i) {
        sum += rateArr[i];
        if (sum >= r) {
            return static_cast<int32_t>(i);
        }
    }
    return 0;
}

// Rates at or beyond either end are decided without using up a random number. In between, the rate
// works in steps of one hundredth: 0.25 succeeds for k up to 25.
bool Utils::GetBoolByFloatRate(float rate) {
    if (rate >= 1.0f) {
        return true;
    }
    if (rate <= 0.0f) {
        return false;
    }
    const int k = engine::Random::Range(1, 101);
    return static_cast<float>(k) * 0.01f <= rate;
}

// Returns the first entry not below num, so arr should be ascending. With 10, 50, 100, the value
// 50 gives 1, 51 gives 2, and 500 also gives 2, the last index. An empty arr gives -1, which
// callers must not use as an index.
int32_t Utils::GetNumIndexInCountArr(int64_t num, std::span<const int64_t> arr) {
    for (size_t i = 0; i < arr.size(); ++i) {
        if (arr[i] >= num) {
            return static_cast<int32_t>(i);
        }
    }
    return static_cast<int32_t>(arr.size()) - 1;
}

// Quadratic Bezier curve: the three weights add up to 1, t = 0 gives start and t = 1 gives end. At
// t = 0.5 they are 0.25, 0.5 and 0.25, so center pulls the curve without the curve generally
// passing through it. t is not clamped.
engine::Vec3 Utils::GetBezierPoint(float t, engine::Vec3 start, engine::Vec3 center,
                                   engine::Vec3 end) {
    const float u = 1.0f - t;
    return start * (u * u) + center * (2.0f * t * u) + end * (t * t);
}
