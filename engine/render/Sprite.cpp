// Sprite: construction and sampling.
#include "engine/render/Sprite.h"

namespace engine {

// Builds sprites from a rectangle of a texture and reads their alpha, converting sprite
// coordinates to texture coordinates.
std::shared_ptr<Sprite> Sprite::Create(std::shared_ptr<Texture> texture, Rect rect, Vec2 pivot,
                                       float pixelsPerUnit) {
    auto sprite = std::make_shared<Sprite>();
    if (rect.width <= 0.0f || rect.height <= 0.0f) {
        rect = texture ? Rect{0, 0, static_cast<float>(texture->width()),
                              static_cast<float>(texture->height())}
                       : Rect{};
    }
    // Moved only here, since the fallback above still reads the texture's size.
    sprite->texture = std::move(texture);
    sprite->rect = rect;
    sprite->pivot = pivot;
    sprite->pixelsPerUnit = pixelsPerUnit > 0.0f ? pixelsPerUnit : 100.0f;
    return sprite;
}

float Sprite::SampleAlpha(float u, float v) const {
    if (!texture || texture->width() == 0 || texture->height() == 0) {
        return 0.0f;
    }
    const float tw = static_cast<float>(texture->width());
    const float th = static_cast<float>(texture->height());
    const float tu = (rect.x + u * rect.width) / tw;
    // rect.y counts down but v and tv count up: with th 100, rect.y 20 and height 40, v = 1 gives
    // 0.8 and v = 0 gives 0.4.
    const float tv = 1.0f - (rect.y + (1.0f - v) * rect.height) / th;
    return texture->SampleAlpha(tu, tv);
}

} // namespace engine
