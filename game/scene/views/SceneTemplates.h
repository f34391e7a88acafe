// Makes the town scene's (followers, bosses, rooms, spawn panel) components buildable from
// templates (their type names and fields). Called once by the game's template registration;
// repeated calls do nothing.
#pragma once

void RegisterSceneTemplates();
