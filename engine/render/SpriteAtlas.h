// A sprite atlas: one texture and named sprites cut from it.
#pragma once

#include "engine/render/Sprite.h"

#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace engine {

class SpriteAtlas {
public:
    explicit SpriteAtlas(std::shared_ptr<Texture> texture) : texture_(std::move(texture)) {}

    const std::shared_ptr<Texture>& texture() const { return texture_; }
    // Adds (or replaces) the sprite cut at `rect` (texture pixels, top-left origin).
    const std::shared_ptr<Sprite>& Add(std::string name, Rect rect, Vec2 pivot = {0.5f, 0.5f},
                                       float pixelsPerUnit = 100.0f);
    // nullptr when the atlas has no sprite of that name.
    std::shared_ptr<Sprite> Get(std::string_view name) const;
    int spriteCount() const { return static_cast<int>(sprites_.size()); }
    // Names in the order they were added.
    const std::vector<std::string>& names() const { return names_; }

private:
    std::shared_ptr<Texture> texture_;
    std::unordered_map<std::string, std::shared_ptr<Sprite>> sprites_;
    std::vector<std::string> names_;
};

} // namespace engine
