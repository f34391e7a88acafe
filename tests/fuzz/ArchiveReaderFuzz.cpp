// Fuzz target for the archive reader: any input must fail cleanly or read to a graph that the
// writers turn back into a stream that reads again; for a GameData, to the same graph. A codec
// and records reused from input to input (as the game's save check reuses them) must accept and
// reject exactly what a fresh read does, and decode to the same graph.
#include "engine/serial/NrbfReader.h"
#include "engine/serial/NrbfWriter.h"
#include "game/core/ArchiveCodec.h"
#include "game/core/ArchiveJson.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::span<const uint8_t> bytes(data, size);

    engine::nrbf::ReadResult generic = engine::nrbf::Reader::Read(bytes);
    if (generic.graph) {
        // Whatever the reader accepts, the writer can write; reading that back must not crash
        // (it may refuse: sharing can make value objects nest deeper than the limit).
        std::vector<uint8_t> out;
        try {
            engine::nrbf::Writer().Write(*generic.graph->root, out);
        } catch (const engine::nrbf::WriteError&) {
            // A stream without member types can put any value anywhere; refusing it is fine.
        }
        (void)engine::nrbf::Reader::Read(out);
    }

    ArchiveReadResult game = ArchiveCodec::Read(bytes);
    static ArchiveCodec reused;
    static GameData reusedInto;
    std::string errorType, error;
    const bool decoded = reused.Decode(bytes, reusedInto, errorType, error);
    if (decoded != (game.data != nullptr)) {
        std::fprintf(stderr, "a reused decode %s what a fresh read %s\n",
                     decoded ? "accepts" : "rejects", decoded ? "rejects" : "accepts");
        std::abort();
    }
    if (decoded && ArchiveJson::Write(reusedInto) != ArchiveJson::Write(*game.data)) {
        std::fprintf(stderr, "a reused decode gives another graph\n");
        std::abort();
    }
    if (game.data) {
        const std::string json = ArchiveJson::Write(*game.data);
        std::vector<uint8_t> out;
        ArchiveCodec::Write(*game.data, out);
        ArchiveReadResult again = ArchiveCodec::Read(out);
        if (!again.data) {
            std::fprintf(stderr, "written archive does not read back: %s\n", again.error.c_str());
            std::abort();
        }
        if (ArchiveJson::Write(*again.data) != json) {
            std::fprintf(stderr, "written archive reads back as another graph\n");
            std::abort();
        }
    }
    return 0;
}
