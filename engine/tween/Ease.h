// The standard easing curves: linear and, for quad, cubic, quart, sine, expo, circ, back,
// elastic and bounce, the in, out and in-out forms. Evaluate maps progress t in [0, 1] to the
// eased progress; every curve starts at 0 and ends at 1 exactly (back and elastic overshoot in
// between).
#pragma once

#include <optional>
#include <string_view>

namespace engine {

enum class Ease {
    Linear,
    InQuad,
    OutQuad,
    InOutQuad,
    InCubic,
    OutCubic,
    InOutCubic,
    InQuart,
    OutQuart,
    InOutQuart,
    InSine,
    OutSine,
    InOutSine,
    InExpo,
    OutExpo,
    InOutExpo,
    InCirc,
    OutCirc,
    InOutCirc,
    InBack,
    OutBack,
    InOutBack,
    InElastic,
    OutElastic,
    InOutElastic,
    InBounce,
    OutBounce,
    InOutBounce,
    Count,
};

// `overshoot` is the back curves' overshoot and the elastic curves' amplitude (values below 1
// count as 1 for elastic); `period` is the elastic curves' period (0 picks the usual 0.3, or 0.45
// for in-out).
float EvaluateEase(Ease ease, float t, float overshoot = 1.70158f, float period = 0.0f);

std::string_view EaseName(Ease ease);
std::optional<Ease> EaseFromName(std::string_view name);

} // namespace engine
