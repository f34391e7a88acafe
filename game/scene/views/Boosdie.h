// Marks the root object of a boss actor; the boss template carries one.
#pragma once

#include "engine/scene/Component.h"

class Boosdie : public engine::Component {};
