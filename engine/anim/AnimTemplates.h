// The animation components in templates (figures, followers, bosses, effects):
//   {"type": "Animator", "controller": "anim/boss/boss1.json", "speed": 1}
//   {"type": "SkeletonAnimation", "skeleton": "anim/role/demo_role.json",
//    "startAnimation": "animation", "startLoop": true, "timeScale": 1, "color": "#ffffff",
//    "rasterScale": 100, "sortingOrder": 0}
// Data files are asset paths, loaded once and shared by every object that names them.
#pragma once

namespace engine {

// Registers "Animator" and "SkeletonAnimation" with ComponentRegistry and their fields with
// TemplateFields. Safe to call more than once.
void RegisterAnimTemplates();

} // namespace engine
