// The sprites that animation data names (clip frames, skeleton images): asset paths relative to
// the assets folder ("anim/follower/walk_a.svg"), loaded once per raster width and shared by
// every animator and figure. Loads happen when a frame or image is first drawn, never again on
// later frames. Files come from installed content first, then the built-in assets; the game can
// route the loads through its own resource cache with SetLoader.
#pragma once

#include "engine/render/Sprite.h"

#include <functional>
#include <memory>
#include <string_view>

namespace engine {

class AnimSprites {
public:
    // Makes the sprite for `name`; `pixelWidth` is the raster width for vector images (0: the
    // image's own size). Returns nullptr when it cannot.
    using Loader = std::function<std::shared_ptr<Sprite>(std::string_view name, int pixelWidth)>;

    // The sprite, loaded on first request. A failure is logged once and remembered (nullptr).
    // Names must stay inside the assets folder: absolute paths and ".." are refused.
    static std::shared_ptr<Sprite> Get(std::string_view name, int pixelWidth = 0);
    // Replaces the loader (an empty one restores loading asset files) and
    // forgets what was loaded.
    static void SetLoader(Loader loader);
    // Forgets every loaded sprite (they also drop when the renderer changes).
    static void Clear();
};

} // namespace engine
