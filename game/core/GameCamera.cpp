// The town scene's camera limits.
#include "game/core/GameCamera.h"

#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"

void GameCamera::Awake() {
    // With the default fields this is 6 wide and 10 high.
    _worldSize = engine::Vec2{worldWidth, 2.0f * orthographicSize};
}

LimitRange GameCamera::RangeAround(engine::Vec3 p, engine::Vec2 size) {
    // A 6 by 10 world centred on the origin gives x -3 to 3 and y -3 to 4.
    return LimitRange{p.x - size.x / 2.0f, p.x + size.x / 2.0f, p.y - size.y / 2.0f + 2.0f,
                      p.y + size.y / 2.0f - 1.0f};
}

LimitRange GameCamera::GetRange() const {
    return RangeAround(transform().position(), _worldSize);
}
