// SpriteAtlas: the name table.
#include "engine/render/SpriteAtlas.h"

namespace engine {

// Cuts named sprites from the atlas's one texture and finds them again by name.
const std::shared_ptr<Sprite>& SpriteAtlas::Add(std::string name, Rect rect, Vec2 pivot,
                                                float pixelsPerUnit) {
    auto [it, inserted] =
        sprites_.insert_or_assign(name, Sprite::Create(texture_, rect, pivot, pixelsPerUnit));
    // A replaced sprite keeps its name's first place in names_, so no name is listed twice.
    if (inserted) {
        names_.push_back(std::move(name));
    }
    return it->second;
}

std::shared_ptr<Sprite> SpriteAtlas::Get(std::string_view name) const {
    auto it = sprites_.find(std::string(name));
    return it == sprites_.end() ? nullptr : it->second;
}

} // namespace engine
