// The states of a follower actor in the town scene.
#pragma once

#include <cstdint>

enum class SonState : int32_t {
    None = 0,     // in the pool
    Entering = 1, // walking in from a road exit
    Idle = 2,     // standing for a while
    Run = 3,      // walking to a road point
    Exiting = 4,  // dying where it stands, or walking out of the scene
};
