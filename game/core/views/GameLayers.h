// The game's named layers and sorting layers: the one place their numbers are chosen. Templates,
// cameras and ray-cast masks use the names ("layer": "Boss", "cullingMask": ["Default", "Son"],
// Layers::GetMask({"Boss"})).
#pragma once

inline constexpr int kMapLayer = 8;   // the battle map ("Map")
inline constexpr int kSonLayer = 9;   // followers on the road ("Son")
inline constexpr int kBossLayer = 10; // bosses, tapped through the town preview ("Boss")

// Names the layers above, and the sorting layers "Background" (-10), "Default" (0), "Actors"
// (10), "Effects" (20) and "Texts" (30). Repeated calls do nothing.
void RegisterGameLayers();
