// The world objects in templates: what the town and battle scenes are made of.
//
//   {"name": "Boss", "layer": "Boss", "position": [1, 0.5, 0], "components": [
//     {"type": "SpriteRenderer", "sprite": "anim/boss/boss1_idle.svg", "sortingLayer": "Actors",
//      "sortingOrder": 2, "color": "#ffffff", "flipX": false, "flipY": false,
//      "maskEnabled": false, "maskOffset": [0, 0.8], "maskEdge": 0.9},
//     {"type": "Animator", "controller": "anim/boss/boss1.json", "bools": {"isMoving": false}},
//     {"type": "PolygonCollider2D", "fromSprite": true},
//     {"type": "ParticleSystem", "sprite": "anim/fx/hit_burst.svg", "playOnAwake": true,
//      "loop": true, "emissionRate": 30, "lifetime": 0.8, "startColor": "#ffe066"},
//     {"type": "WorldText", "text": "+12", "font": "fonts/NotoSans-Bold.subset.ttf",
//      "fontSize": 48, "color": "#ffffff", "characterSize": 0.01, "anchor": [0.5, 0.5]},
//     {"type": "Camera", "orthographicSize": 1.9625, "cullingMask": ["Default", "Son", "Boss"],
//      "backgroundColor": "#8fd16a", "depth": 0, "renderTexture": [720, 471]}]}
//
// Sprites ("sprite" of sprite renderers and particle systems) are named one of four ways:
//   "anim/boss/boss1_idle.svg"                 an image under the assets folder, at its own size
//   {"file": "...svg", "width": 120}           the same rasterised at that width in pixels
//                                              (100 pixels per world unit)
//   {"key": "map3"}                            an address of the asset catalog
//   {"atlas": "redmap", "name": "redmap3"}     a named sprite of the atlas at that address
// Images are shared with the animation data (AnimSprites), so an animator's frames and the
// template's first frame are one texture.
//
// Colliders take "points" ([[x, y], ...], local units), "box" ([w, h], or {"size", "center"}),
// or "fromSprite": true (the outline or bounds of the sprite renderer listed before it), and an
// "offset". Cameras take "renderTexture": [w, h] to draw into a new render texture of that size
// (none without a renderer). A world text's "font" is a font file under the assets folder.
#pragma once

namespace engine {

// Registers SpriteRenderer, ParticleSystem, WorldText, Camera and PolygonCollider2D with their
// fields, and the animation components (RegisterAnimTemplates). Safe to call more than once.
void RegisterWorldTemplates();

} // namespace engine
