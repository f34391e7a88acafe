// Makes the game's interface components buildable from templates (their type names and fields).
// Window templates are found through the asset catalog ("Assets/Res/Windows/<Name>.prefab" is
// assets/layouts/windows/<Name>.json). Call once at start; repeated calls do nothing.
#pragma once

void RegisterGameUiTemplates();
// Resolves template keys through the asset catalog (the windows' keys included).
void UseGameTemplates();
