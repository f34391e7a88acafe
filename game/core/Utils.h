// Shared helpers of the game: number and clock texts, Unix time stamps, weighted random choices
// and the quadratic Bezier point. Every text uses one culture, the invariant one (see
// kGroupSeparator):
// "," between thousands, "." before decimals, whatever the device's settings.
#pragma once

#include "engine/base/DateTime.h"
#include "engine/base/Math.h"

#include <cstdint>
#include <initializer_list>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <variant>

class BaseBuff;

class Utils {
public:
    // The one culture of every text the game makes.
    static constexpr char kGroupSeparator = ',';
    static constexpr char kDecimalPoint = '.';

    // Suffixes of the short number form, by group of three digits beyond the first thousand.
    static constexpr std::string_view symbol[8] = {"K", "M", "B", "T", "aa", "ab", "ac", "ad"};

    // Plain decimal texts; a float in its shortest form that reads back to the same value.
    static std::string SetStringBuilderNumber(int32_t value);
    static std::string SetStringBuilderNumber(int64_t value);
    static std::string SetStringBuilderNumber(float value);
    // Thousands grouping, no decimals: 1234567 -> "1,234,567".
    static std::string SetStringCommon(int64_t value);
    // Up to six characters as SetStringCommon; beyond, 2 to 4 digits, a point, two more digits
    // (cut, never rounded) and a suffix: 1234567 -> "1234.56K", 12345678 -> "12.34M".
    static std::string SetStringToShort(int64_t value);

    // The same texts in a buffer of their own, for counters set every frame: a grouped 64-bit
    // count is longer than a string keeps without allocating.
    class NumberText {
    public:
        operator std::string_view() const { return {chars_, size_}; }

    private:
        friend class Utils;
        char chars_[27];
        size_t size_ = 0;
    };
    static NumberText CommonText(int64_t value);
    static NumberText ShortText(int64_t value);

    // One argument of Format: an integer, a float or a text.
    using FormatArg = std::variant<int64_t, double, std::string_view>;
    // Composite formatting: "{i}" with an optional ",alignment" and ":format"; "{{" and "}}"
    // stand for braces. An item whose index has no argument is left as written. The numeric
    // formats, in the game's one culture ("," groups thousands, "." marks decimals): D<n> whole
    // number with at least n digits, F<n> fixed with n decimals, N<n> the same grouped, P<n> the
    // value times 100, grouped, with n decimals and "%" (precision 2 when not given). A text
    // ignores the format; a number without one takes its shortest form.
    static std::string Format(std::string_view src, std::initializer_list<FormatArg> args);
    static std::string Format(std::string_view src, std::span<const FormatArg> args);
    static std::string Concat(std::string_view s1, std::string_view s2);
    static std::string Concat(std::string_view s1, std::string_view s2, std::string_view s3);

    // Whole seconds (milliseconds) since 1970-01-01 UTC of `time` taken to universal time,
    // truncated toward zero. A local or unspecified instant is converted with the wall clock's
    // zone.
    static int64_t GetCurrentTimepByDateTime(engine::DateTime time);
    static int64_t GetCurrentMilliTimepByDateTime(engine::DateTime time);
    // 1970-01-01 at `timeZone` o'clock UTC plus the stamp (seconds or milliseconds), in local time.
    static engine::DateTime TimeStamp2DateTime(int64_t timeStamp, int32_t timeZone, bool isSecond);
    // "hh:mm:ss" and "mm:ss" with at least two digits per field.
    static std::string GetFormatStringTime(int32_t time);
    static std::string GetFormatStringTimeNoHour(int32_t time);

    // Index drawn by percentage weights; 0 when the weights leave the draw uncovered.
    static int32_t GetIndexByRateArr(std::span<const int32_t> rateArr);
    // True with chance `rate`, at a resolution of 1 %.
    static bool GetBoolByFloatRate(float rate);
    // Index of the first element >= num, else the last index (-1 for an empty array).
    static int32_t GetNumIndexInCountArr(int64_t num, std::span<const int64_t> arr);

    // The quadratic Bezier point (1 - t)^2 start + 2t(1 - t) center + t^2 end, per component.
    static engine::Vec3 GetBezierPoint(float t, engine::Vec3 start, engine::Vec3 center,
                                       engine::Vec3 end);

    // A new buff object for skills 1 to 6, null for any other number (defined with the buffs).
    static std::unique_ptr<BaseBuff> GetBuffBySkilId(int32_t skillId);
};
