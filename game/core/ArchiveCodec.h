// The mapping between the save records and the archive's object model, in the shapes the
// platform's binary serializer gives lists, dictionaries, arrays, enums, value types and
// date-times.
//
// Reading accepts any library name for the game's types (earlier releases name their own), skips
// members it does not know and leaves members the archive lacks at zero, as the platform does.
// Writing names the game's library "Assembly-CSharp, Version=0.0.0.0, Culture=neutral,
// PublicKeyToken=null".
#pragma once

#include "game/core/GameData.h"

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

struct ArchiveReadResult {
    std::unique_ptr<GameData> data; // null on failure
    std::string errorType;          // "WrongRootType", "NullRoot" or "SerializationException"
    std::string error;              // what went wrong, one line
};

class ArchiveCodec {
public:
    static constexpr const char* GameLibrary =
        "Assembly-CSharp, Version=0.0.0.0, Culture=neutral, PublicKeyToken=null";

    // How floats that are not finite are written. Exact keeps every bit (tools copying an
    // archive); Finite writes the member's default instead, for what the game saves.
    enum class Floats { Exact, Finite };

    static ArchiveReadResult Read(std::span<const uint8_t> bytes);

    // Appends the archive of data to out. replaced, when given, receives the names of the members
    // whose non-finite values were replaced (Floats::Finite only).
    static void Write(const GameData& data, std::vector<uint8_t>& out,
                      Floats floats = Floats::Exact, std::vector<std::string>* replaced = nullptr);
};
