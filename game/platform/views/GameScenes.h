// The two scenes of the game, built from scene assets under assets/scenes/: "LoadingScene" (the
// loading screen running the boot) and "GameScene" (the game proper, started by InitCtrl).
// A scene asset is {"objects": [<template object>, ...]}: every entry becomes a root object.
#pragma once

#include <string_view>

inline constexpr std::string_view kLoadingSceneKey = "LoadingScene";
inline constexpr std::string_view kGameSceneKey = "GameScene";

// Registers the component types the scenes and windows use and both scene builders; installs
// the game's template resolver. Repeated calls do nothing.
void RegisterGameScenes();
// The term tables of the game (the shipped terms and the interface shell's), loaded when the
// localization service has none yet.
void LoadGameTerms();
