// The current Android activity and what the game asks of it, through the bridge.
#pragma once

#include "engine/bridge/JavaObject.h"

#include <string>

// The engine's current activity (null when the platform has none).
engine::JavaObjectRef CurrentActivity();

// Whether an application with exactly this package name is installed on the device (the
// activity's package manager, installed packages with flags 0).
bool IsContainPackName(const std::string& packName);
