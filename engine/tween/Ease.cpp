// Easing curves (the classic closed forms).
#include "engine/tween/Ease.h"

#include <array>
#include <cmath>

namespace engine {
namespace {

// Maps a progress value to an eased one for a given enum value, and converts between enum values
// and their names. EvaluateEase first settles progress at or beyond either end, then picks a
// closed form. Bounce and elastic go through helpers that write out one direction; the others come
// from mirroring it, 1 - f(1 - t), or from joining two half-size copies. The name table is indexed
// by the enum value, so its order is tied to Ease. No state is kept between calls.
constexpr float kPi = 3.14159265358979f;

// Four parabolas of the same steepness, shifted so that neighbours meet at 1. The first reaches
// 7.5625 * (1 / 2.75)^2 = 1 at t = 0.364; the next ones bottom out at 0.75, 0.9375 and 0.984375,
// and the last ends at 0.984375 + 0.015625 = 1.
float OutBounce(float t) {
    constexpr float n = 7.5625f;
    constexpr float d = 2.75f;
    if (t < 1.0f / d) {
        return n * t * t;
    }
    if (t < 2.0f / d) {
        t -= 1.5f / d;
        return n * t * t + 0.75f;
    }
    if (t < 2.5f / d) {
        t -= 2.25f / d;
        return n * t * t + 0.9375f;
    }
    t -= 2.625f / d;
    return n * t * t + 0.984375f;
}

float InElastic(float t, float amplitude, float period) {
    if (t <= 0.0f || t >= 1.0f) {
        return t <= 0.0f ? 0.0f : 1.0f;
    }
    // asin below needs an argument of at most 1, so smaller amplitudes are raised to 1.
    const float a = amplitude < 1.0f ? 1.0f : amplitude;
    // This phase shift makes the curve land on 1: at the end the sine is -1 / a, which the factor
    // -a turns into 1. With a = 1 and period 0.3 the shift is a quarter period, 0.075.
    const float s = period / (2.0f * kPi) * std::asin(1.0f / a);
    t -= 1.0f;
    return -(a * std::pow(2.0f, 10.0f * t) * std::sin((t - s) * (2.0f * kPi) / period));
}

float OutElastic(float t, float amplitude, float period) {
    return 1.0f - InElastic(1.0f - t, amplitude, period);
}

// Must keep the order of Ease: a name left out shifts those after it and leaves an empty view at
// the end, and still compiles.
constexpr std::array<std::string_view, static_cast<size_t>(Ease::Count)> kNames = {
    "Linear",    "InQuad",    "OutQuad",    "InOutQuad",    "InCubic",   "OutCubic",  "InOutCubic",
    "InQuart",   "OutQuart",  "InOutQuart", "InSine",       "OutSine",   "InOutSine", "InExpo",
    "OutExpo",   "InOutExpo", "InCirc",     "OutCirc",      "InOutCirc", "InBack",    "OutBack",
    "InOutBack", "InElastic", "OutElastic", "InOutElastic", "InBounce",  "OutBounce", "InOutBounce",
};

} // namespace

float EvaluateEase(Ease ease, float t, float overshoot, float period) {
    // Besides clamping, the two early returns give exact ends to curves whose formula misses them:
    // InExpo at 0 would yield 2^-10, about 0.001.
    if (t <= 0.0f) {
        return 0.0f;
    }
    if (t >= 1.0f) {
        return 1.0f;
    }
    const float s = overshoot;
    switch (ease) {
    case Ease::Linear:
        return t;
    case Ease::InQuad:
        return t * t;
    case Ease::OutQuad:
        return t * (2.0f - t);
    case Ease::InOutQuad:
        return t < 0.5f ? 2.0f * t * t : 1.0f - 2.0f * (1.0f - t) * (1.0f - t);
    case Ease::InCubic:
        return t * t * t;
    case Ease::OutCubic: {
        const float u = 1.0f - t;
        return 1.0f - u * u * u;
    }
    case Ease::InOutCubic: {
        if (t < 0.5f) {
            return 4.0f * t * t * t;
        }
        // The second half is the first one turned about (0.5, 0.5): t = 0.25 gives 0.0625, and t =
        // 0.75 gives u = 0.5 and 0.9375.
        const float u = 2.0f - 2.0f * t;
        return 1.0f - u * u * u / 2.0f;
    }
    case Ease::InQuart:
        return t * t * t * t;
    case Ease::OutQuart: {
        const float u = 1.0f - t;
        return 1.0f - u * u * u * u;
    }
    case Ease::InOutQuart: {
        if (t < 0.5f) {
            return 8.0f * t * t * t * t;
        }
        const float u = 2.0f - 2.0f * t;
        return 1.0f - u * u * u * u / 2.0f;
    }
    case Ease::InSine:
        return 1.0f - std::cos(t * kPi / 2.0f);
    case Ease::OutSine:
        return std::sin(t * kPi / 2.0f);
    case Ease::InOutSine:
        return -(std::cos(kPi * t) - 1.0f) / 2.0f;
    case Ease::InExpo:
        return std::pow(2.0f, 10.0f * t - 10.0f);
    case Ease::OutExpo:
        return 1.0f - std::pow(2.0f, -10.0f * t);
    case Ease::InOutExpo:
        return t < 0.5f ? std::pow(2.0f, 20.0f * t - 10.0f) / 2.0f
                        : (2.0f - std::pow(2.0f, -20.0f * t + 10.0f)) / 2.0f;
    case Ease::InCirc:
        return 1.0f - std::sqrt(1.0f - t * t);
    case Ease::OutCirc:
        return std::sqrt(1.0f - (t - 1.0f) * (t - 1.0f));
    case Ease::InOutCirc:
        return t < 0.5f ? (1.0f - std::sqrt(1.0f - 4.0f * t * t)) / 2.0f
                        : (std::sqrt(1.0f - (-2.0f * t + 2.0f) * (-2.0f * t + 2.0f)) + 1.0f) / 2.0f;
    case Ease::InBack:
        // Negative while t < s / (s + 1), which is the pull back before the start: with s =
        // 1.70158, t = 0.5 gives about -0.088.
        return t * t * ((s + 1.0f) * t - s);
    case Ease::OutBack: {
        const float u = t - 1.0f;
        return u * u * ((s + 1.0f) * u + s) + 1.0f;
    }
    case Ease::InOutBack: {
        const float s2 = s * 1.525f;
        if (t < 0.5f) {
            const float u = 2.0f * t;
            return u * u * ((s2 + 1.0f) * u - s2) / 2.0f;
        }
        const float u = 2.0f * t - 2.0f;
        return (u * u * ((s2 + 1.0f) * u + s2) + 2.0f) / 2.0f;
    }
    case Ease::InElastic:
        return InElastic(t, overshoot, period > 0.0f ? period : 0.3f);
    case Ease::OutElastic:
        return OutElastic(t, overshoot, period > 0.0f ? period : 0.3f);
    case Ease::InOutElastic: {
        const float p = period > 0.0f ? period : 0.45f;
        return t < 0.5f ? InElastic(2.0f * t, overshoot, p) / 2.0f
                        : 0.5f + OutElastic(2.0f * t - 1.0f, overshoot, p) / 2.0f;
    }
    case Ease::InBounce:
        return 1.0f - OutBounce(1.0f - t);
    case Ease::OutBounce:
        return OutBounce(t);
    case Ease::InOutBounce:
        return t < 0.5f ? (1.0f - OutBounce(1.0f - 2.0f * t)) / 2.0f
                        : (1.0f + OutBounce(2.0f * t - 1.0f)) / 2.0f;
    // Count, like a value outside the enum, ends up at the linear result below.
    case Ease::Count:
        break;
    }
    return t;
}

std::string_view EaseName(Ease ease) {
    // A negative value turns into a huge index here, so the one bound check covers both sides.
    const auto i = static_cast<size_t>(ease);
    return i < kNames.size() ? kNames[i] : std::string_view{};
}

// Compares exactly, case included.
std::optional<Ease> EaseFromName(std::string_view name) {
    for (size_t i = 0; i < kNames.size(); ++i) {
        if (kNames[i] == name) {
            return static_cast<Ease>(i);
        }
    }
    return std::nullopt;
}

} // namespace engine
