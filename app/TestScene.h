// A small scene that shows the engine at work until the game's own scenes exist: a town drawn
// by a camera into a render texture shown on the canvas, sprites from SVG, walkers, a turning
// sun, a drifting cloud, a map revealed by the mask, a world text, and sparks where you tap.
#pragma once

inline constexpr const char* TestSceneKey = "TestScene";

// Registers the scene under TestSceneKey.
void RegisterTestScene();
