// A keyframe clip for one object: curves for its local position, scale, rotation, colour and
// sprite frame. Only the properties a clip has curves for are written when it plays, so a walk
// cycle that bobs the scale leaves the position free for the code that moves the object.
#pragma once

#include "engine/anim/Curve.h"
#include "engine/base/Math.h"

#include <cstdint>
#include <string>
#include <vector>

namespace engine {

enum class ClipProperty : uint8_t { Position, Scale, Rotation, Color, Frame };

// Channels of each property's curve.
constexpr int ChannelsOf(ClipProperty p) {
    switch (p) {
    case ClipProperty::Position:
    case ClipProperty::Scale:
        return 2;
    case ClipProperty::Color:
        return 4;
    case ClipProperty::Rotation:
    case ClipProperty::Frame:
        return 1;
    }
    return 1;
}

// The values of a clip at one moment. `has` holds a bit (1 << property) for every property the
// clip sets.
struct ClipSample {
    uint32_t has = 0;
    Vec2 position{};
    Vec2 scale{1.0f, 1.0f};
    float rotation = 0.0f; // degrees counter-clockwise
    Color color = Color::White();
    int frame = 0; // index into the clip's frames

    bool Has(ClipProperty p) const { return (has & (1u << static_cast<int>(p))) != 0; }
};

class AnimationClip {
public:
    std::string name;
    // Seconds of one pass. Loaders set it from the data or from the last key.
    float length = 0.0f;
    bool loop = false;
    // Sprite names (asset paths) that the Frame curve indexes.
    std::vector<std::string> frames;

    void AddCurve(ClipProperty property, Curve curve);
    const Curve* FindCurve(ClipProperty property) const;

    // Clip-local time for `elapsed` seconds since the clip started: wrapped for a looping clip,
    // held at the end for a single one.
    float LocalTime(float elapsed) const;
    // The values at clip-local time `time`. Never allocates.
    void Sample(float time, ClipSample& out) const;

private:
    struct Track {
        ClipProperty property;
        Curve curve;
    };
    std::vector<Track> tracks_;
};

} // namespace engine
