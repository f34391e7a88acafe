// Keyframe sampling.
#include "engine/anim/Curve.h"

#include <algorithm>
#include <cassert>

namespace engine {

// Stores keys in three parallel arrays and samples between them. Sample relies on the order AddKey
// asserts: its binary search needs sorted times, and strictly increasing ones keep the division
// from being by zero.
void Curve::AddKey(float time, const Value& value, Interp interp) {
    assert((times_.empty() || time > times_.back()) && "curve keys must increase in time");
    times_.push_back(time);
    values_.push_back(value);
    interps_.push_back(interp);
}

Curve::Value Curve::Sample(float time) const {
    if (times_.empty()) {
        return {};
    }
    if (time <= times_.front()) {
        return values_.front();
    }
    if (time >= times_.back()) {
        return values_.back();
    }
    // First key strictly after `time`; the segment starts one before it.
    const auto next = std::upper_bound(times_.begin(), times_.end(), time);
    // The early returns leave `time` strictly between the first and last key, so both i and i + 1
    // exist. For keys -4 at 0 and 4 at 0.25, time 0.125 gives f = 0.5 and the value 0.
    const size_t i = static_cast<size_t>(next - times_.begin()) - 1;
    if (interps_[i] == Interp::Step) {
        return values_[i];
    }
    const float t0 = times_[i];
    const float t1 = times_[i + 1];
    const float f = (time - t0) / (t1 - t0);
    Value out{};
    for (int c = 0; c < channels_; ++c) {
        out[c] = values_[i][c] + (values_[i + 1][c] - values_[i][c]) * f;
    }
    return out;
}

} // namespace engine
