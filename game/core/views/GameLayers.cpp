// The game's layer names.
#include "game/core/views/GameLayers.h"

#include "engine/render/SortingLayers.h"
#include "engine/scene/Layers.h"

// Registers three object layers by constant and four sorting layers by literal order; Default at 0
// is not defined here, between Background and Actors.
void RegisterGameLayers() {
    engine::Layers::Define(kMapLayer, "Map");
    engine::Layers::Define(kSonLayer, "Son");
    engine::Layers::Define(kBossLayer, "Boss");
    engine::SortingLayers::Define("Background", -10);
    engine::SortingLayers::Define("Actors", 10);
    engine::SortingLayers::Define("Effects", 20);
    engine::SortingLayers::Define("Texts", 30);
}
