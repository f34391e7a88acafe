// Makes the game scene's own components buildable from templates (the main camera, the
// production clock, the rectangle markers and world previews), together with the engine's world
// objects and the game's layer names. Called first by the game's template registration; repeated
// calls do nothing.
#pragma once

void RegisterCoreTemplates();
