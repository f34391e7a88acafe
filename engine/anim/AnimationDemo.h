// A small scene that shows the animation runtimes at work: a room playing its "love" animation
// now and then, a role figure idling and reacting to taps (once, then back to its loop), the
// same figure seen through a render texture, a follower walking and standing by its
// "isMoving" parameter, a boss striking, dying and coming back through its state-exit hook,
// and the tutorial finger cycling through "Idle", "Down" and "Up". Everything is driven by the
// game clock, so a fixed step makes it repeatable frame for frame.
#pragma once

#include "engine/scene/Scene.h"

#include <string_view>

namespace engine {

// The key the demo scene is registered under.
inline constexpr std::string_view AnimationDemoScene = "AnimationDemo";

// Registers the scene under AnimationDemoScene; load it with SceneManager::LoadScene.
void RegisterAnimationDemo();
// Builds the demo's objects into the scene being loaded (what the registered builder runs).
void BuildAnimationDemo(Scene& scene);

} // namespace engine
