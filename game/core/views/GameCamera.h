// The town scene's camera: draws the scene into a render texture (shown by the spawn panel's
// preview image) and knows the visible world size and the area in which followers and bosses may
// stand.
#pragma once

#include "engine/base/Math.h"
#include "engine/scene/Component.h"
#include "engine/scene/Object.h"

#include <memory>

namespace engine {
class Camera;
class Texture;
} // namespace engine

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

    float worldWidth = 6.0f;
    // The camera of the same object, found when this component wakes (add the camera first).
    engine::Camera* cam = nullptr;
    // The camera's target; null without a renderer (headless logic tests).
    std::shared_ptr<engine::Texture> _render;

    // (worldWidth, 2 x the camera's orthographic size) as they were when it woke.
    engine::Vec2 worldSize() const { return _worldSize; }
    // The allowed area at the camera's current position: 2 units inside the bottom edge and 1
    // inside the top one.
    LimitRange GetRange() const;
    static LimitRange RangeAround(engine::Vec3 position, engine::Vec2 size);

    // The game scene's main camera: the first game camera that woke and still lives (the town
    // and the battle map are both drawn by it); nullptr before the game scene exists.
    static GameCamera* Main() { return main_.Get(); }

protected:
    void Awake() override;

private:
    engine::Vec2 _worldSize;
    static inline engine::Handle<GameCamera> main_;
};
