// Reads an [MS-NRBF] stream into the generic object model.
//
// Every count and length taken from the input is checked against the bytes that remain before
// anything is allocated, nesting is bounded, and the elements of object arrays (which runs of
// nulls could otherwise inflate) are limited to one per input byte plus 65536 in all, so memory
// stays within a small multiple of the input's size: a damaged or hostile stream fails with an
// error message, never a crash, a hang or a large allocation.
#pragma once

#include "engine/serial/NrbfModel.h"

#include <cstdint>
#include <memory>
#include <span>
#include <string>

namespace engine::nrbf {

struct ReadResult {
    std::unique_ptr<Graph> graph; // null on failure; graph->root is the header's root object
    std::string error;            // why it failed
};

class Reader {
public:
    // Deepest nesting of inline records (value types inside value types) that is accepted.
    static constexpr int MaxDepth = 64;

    static ReadResult Read(std::span<const uint8_t> bytes);
    // Reads into graph, which is cleared first and keeps its memory from read to read: a stream
    // of a size the graph has held before allocates nothing. False, with why in error and graph
    // left empty, on failure.
    static bool Read(std::span<const uint8_t> bytes, Graph& graph, std::string& error);
};

} // namespace engine::nrbf
