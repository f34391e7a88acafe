// The two scenes of the game, built from scene assets under assets/scenes/: "LoadingScene" (the
// loading screen running the boot) and "GameScene" (the game proper, started by InitCtrl).
// A scene asset is {"objects": [<template object>, ...]}: every entry becomes a root object.
#pragma once

#include <filesystem>
#include <string_view>
#include <vector>

inline constexpr std::string_view kLoadingSceneKey = "LoadingScene";
inline constexpr std::string_view kGameSceneKey = "GameScene";

// Registers the component types the scenes and windows use and both scene builders; installs
// the game's template resolver. Repeated calls do nothing.
void RegisterGameScenes();
// The term tables of the game: the configuration's terms (assets/i18n/terms.csv), then every
// screen's own table (assets/ui/<screen>_terms.csv, in name order; the engine's sample table
// excluded). Each subsystem keeps its texts in a table of its own.
std::vector<std::filesystem::path> GameTermFiles();
// Loads GameTermFiles() when the localization service has no terms yet.
void LoadGameTerms();
