// Template registration of the interface's skeletal figure (RegisterUiTemplates calls it):
//   {"type": "SkeletonGraphic", "skeleton": "anim/role/demo_role.json",
//    "startAnimation": "idle", "startLoop": true, "timeScale": 1, "skeletonScale": 100,
//    "hitTest": "Images", "color": "#ffffff", "raycastTarget": true}
// "hitTest" is "Images" (default), "Bounds" or "Rect". The data file is shared with every
// figure, world or interface, that names it.
#pragma once

namespace engine {

void RegisterSkeletonGraphicTemplates();

} // namespace engine
