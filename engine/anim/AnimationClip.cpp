// Sampling a keyframe clip.
#include "engine/anim/AnimationClip.h"

#include <cmath>

namespace engine {

// Stores at most one curve per property and evaluates them all at a given time. Callers turn
// elapsed seconds into clip time with LocalTime and pass that to Sample, which does no wrapping
// itself.
void AnimationClip::AddCurve(ClipProperty property, Curve curve) {
    for (auto& t : tracks_) {
        if (t.property == property) {
            t.curve = std::move(curve);
            return;
        }
    }
    tracks_.push_back({property, std::move(curve)});
}

const Curve* AnimationClip::FindCurve(ClipProperty property) const {
    for (const auto& t : tracks_) {
        if (t.property == property) {
            return &t.curve;
        }
    }
    return nullptr;
}

float AnimationClip::LocalTime(float elapsed) const {
    if (length <= 0.0f || elapsed <= 0.0f) {
        return 0.0f;
    }
    if (!loop) {
        return elapsed < length ? elapsed : length;
    }
    // With a length of 2, an elapsed time of 5 gives 1 and exactly 2 gives 0, so a looping clip
    // never reports its full length.
    return std::fmod(elapsed, length);
}

void AnimationClip::Sample(float time, ClipSample& out) const {
    // Clears values and bits left from an earlier clip.
    out = ClipSample{};
    for (const auto& t : tracks_) {
        const Curve::Value v = t.curve.Sample(time);
        out.has |= 1u << static_cast<int>(t.property);
        switch (t.property) {
        case ClipProperty::Position:
            out.position = {v[0], v[1]};
            break;
        case ClipProperty::Scale:
            out.scale = {v[0], v[1]};
            break;
        case ClipProperty::Rotation:
            out.rotation = v[0];
            break;
        case ClipProperty::Color:
            out.color = {v[0], v[1], v[2], v[3]};
            break;
        case ClipProperty::Frame:
            // Rounds to the nearest index: 1.4 gives 1 and 1.5 gives 2.
            out.frame = static_cast<int>(std::floor(v[0] + 0.5f));
            break;
        }
    }
}

} // namespace engine
