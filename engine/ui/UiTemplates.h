// Makes the interface components buildable from templates: registers their type names and
// fields, and the loaders for the art they reference. Call once at start (repeated calls do
// nothing).
//
// Art fields take a path under the assets folder: "sprite": "ui/art/button.svg", or
// {"file": ..., "width": w, "height": h} to rasterise an SVG at a given size (a plain path
// rasterises it at the object's rectangle size, or at its own size for sliced images).
#pragma once

#include "engine/render/Sprite.h"
#include "engine/render/Texture.h"

#include <memory>
#include <string_view>

namespace engine {

void RegisterUiTemplates();
// Resolves template keys through the asset catalog (entries of type "template"), falling back
// to the default resolver.
void UseAssetCatalogForTemplates();

// A sprite of a whole image file under the assets folder, cached by path and size; nullptr
// (logged) when the path is not a plain relative one or the file cannot be loaded.
std::shared_ptr<Sprite> LoadUiSprite(std::string_view relativePath, int width = 0, int height = 0);
void ClearUiSpriteCache();

} // namespace engine
