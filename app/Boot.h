// Starts what the program shows: the game's loading scene (which boots the game and opens the
// game scene), or the interim engine test scene when asked for.
#pragma once

#include "app/CommandLine.h"

// Registers the scenes and loads the first one; false when it cannot be loaded. Call after the
// application's Init.
bool StartProgram(const ProgramOptions& options);
