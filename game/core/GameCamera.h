// The town scene's camera: knows the visible world size and the area in which followers and
// bosses may stand. The render texture the camera draws into (720 x 471, 16-bit depth) is set up
// by the drawing layer's camera component on the same object.
#pragma once

#include "engine/base/Math.h"
#include "engine/scene/Component.h"

// x min, x max, y min, y max.
struct LimitRange {
    float xMin = 0.0f;
    float xMax = 0.0f;
    float yMin = 0.0f;
    float yMax = 0.0f;
};

class GameCamera : public engine::Component {
public:
    static constexpr int kRenderWidth = 720;
    static constexpr int kRenderHeight = 471;
    static constexpr int kRenderDepthBits = 16;

    float worldWidth = 6.0f;
    // Half the visible height, as the scene's orthographic camera is set.
    float orthographicSize = 5.0f;

    engine::Vec2 worldSize() const { return _worldSize; }
    // The allowed area at the camera's current position: 2 units inside the bottom edge and 1
    // inside the top one.
    LimitRange GetRange() const;
    static LimitRange RangeAround(engine::Vec3 position, engine::Vec2 size);

protected:
    void Awake() override;

private:
    engine::Vec2 _worldSize;
};
