// The town scene's camera set-up and limits.
#include "game/core/views/GameCamera.h"

#include "engine/render/Camera.h"
#include "engine/render/Renderer.h"
#include "engine/render/Texture.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"

void GameCamera::Awake() {
    if (main_.Get() == nullptr) {
        main_ = engine::Handle<GameCamera>(this);
    }
    cam = gameObject().GetComponent<engine::Camera>();
    // The drawing layer's render textures carry no depth buffer of their own: sprites are
    // ordered by layer and sorting order, which is all the town scene needs.
    if (engine::Renderer::Current()) {
        // Drawn at the size it is shown: a window smaller than the canvas draws fewer pixels.
        _render = engine::Texture::CreateCanvasRenderTexture(kRenderWidth, kRenderHeight);
    }
    if (cam && _render) {
        cam->targetTexture = _render;
    }
    _worldSize = engine::Vec2{worldWidth, 2.0f * (cam ? cam->orthographicSize : 0.0f)};
}

LimitRange GameCamera::RangeAround(engine::Vec3 p, engine::Vec2 size) {
    return LimitRange{p.x - size.x / 2.0f, p.x + size.x / 2.0f, p.y - size.y / 2.0f + 2.0f,
                      p.y + size.y / 2.0f - 1.0f};
}

LimitRange GameCamera::GetRange() const {
    return RangeAround(transform().position(), _worldSize);
}
