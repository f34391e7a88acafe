// Loaders for the renderer's asset types: textures (PNG, or SVG rasterised at the catalog's
// size), sprites (a whole texture, pivot at the centre) and sprite atlases. They need a current
// renderer, like every texture.
//
// Atlas files are JSON: the texture and the named rectangles cut from it (pixels, top-left
// origin), optionally with a pivot and pixels per unit:
//   {"texture": "art/maps/redmap.svg", "width": 512, "height": 512,
//    "sprites": [{"name": "map1", "rect": [0, 0, 256, 256], "pivot": [0.5, 0.5]}]}
#pragma once

namespace engine {

// Registered with the built-in loaders.
void RegisterRenderLoaders();

} // namespace engine
