// The canonical JSON text of a save graph, as the archive tools print it: two-space indent, one
// member or element per line, pure ASCII, members in record order, floats in round-trip form
// (7 significant digits when they read back exactly, else 9), non-finite floats as "NaN",
// "Infinity", "-Infinity", date-times as {"ticks", "kind"}, dictionaries as [{"key", "value"}].
#pragma once

#include "game/core/GameData.h"

#include <string>

class ArchiveJson {
public:
    static std::string Write(const GameData& data);

    // A float32 in round-trip form: "0.1", "1234.56775", "1E+30", "-0", "1.401298E-45".
    static std::string FormatFloat(float v);
};
