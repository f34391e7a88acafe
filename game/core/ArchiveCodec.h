// The mapping between the save records and the archive's object model, in the shapes the
// platform's binary serializer gives lists, dictionaries, arrays, enums, value types and
// date-times.
//
// Reading accepts any library name for the game's types (earlier releases name their own), skips
// members it does not know and leaves members the archive lacks at zero, as the platform does.
// Writing names the game's library "Assembly-CSharp, Version=0.0.0.0, Culture=neutral,
// PublicKeyToken=null".
#pragma once

#include "engine/serial/NrbfModel.h"
#include "engine/serial/NrbfWriter.h"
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

// The static Read and Write start from nothing each time. An ArchiveCodec object keeps its object
// graph and the writer's tables from call to call, and Decode fills records that already exist,
// so once it has handled an archive of a given shape, encoding and decoding archives of that
// shape allocate nothing. Decode and the static Read accept and reject exactly the same bytes.
class ArchiveCodec {
public:
    static constexpr const char* GameLibrary =
        "Assembly-CSharp, Version=0.0.0.0, Culture=neutral, PublicKeyToken=null";

    // How floats that are not finite are written. Exact keeps every bit (tools copying an
    // archive); Finite writes the member's default instead, for what the game saves.
    enum class Floats { Exact, Finite };

    static ArchiveReadResult Read(std::span<const uint8_t> bytes);

    // Appends the archive of data to out. replaced, when given, receives the names of the members
    // whose non-finite values were replaced (Floats::Finite only), as "PlayerVo.rewardSpeedMul".
    static void Write(const GameData& data, std::vector<uint8_t>& out,
                      Floats floats = Floats::Exact, std::vector<const char*>* replaced = nullptr);

    // Write, reusing this codec's memory. Throws engine::nrbf::WriteError as Write does.
    void Encode(const GameData& data, std::vector<uint8_t>& out, Floats floats = Floats::Exact,
                std::vector<const char*>* replaced = nullptr);
    // Read into `into`, whose records, lists and strings are reused where the archive has them
    // (and dropped where it does not), so into ends equal to what Read would return. False on
    // failure, with errorType and error set as Read sets them; into is then unspecified.
    bool Decode(std::span<const uint8_t> bytes, GameData& into, std::string& errorType,
                std::string& error);

private:
    engine::nrbf::Graph graph_;
    engine::nrbf::Writer writer_;
};
