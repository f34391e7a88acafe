// Writes an object model as an [MS-NRBF] stream the platform's binary serializer reads back.
//
// Objects are written in the order they are first reached from the root (breadth first, as the
// platform's serializer does): a reference member holds the id and the object's record follows
// later. A class's metadata is written once and reused through ClassWithId; a library record is
// written just before the first record that needs it; a string node reached again is a reference
// to its first record; value-type objects are written inline; consecutive null elements become
// one null run.
#pragma once

#include "engine/serial/NrbfModel.h"

#include <cstdint>
#include <stdexcept>
#include <vector>

namespace engine::nrbf {

// A model that cannot be written as it stands: values that do not match their types, or that the
// reader would reject (date-times out of range, strings that are not UTF-8). The message names
// the class and member that holds the value.
struct WriteError : std::logic_error {
    using std::logic_error::logic_error;
};

class Writer {
public:
    // Appends the stream of the graph reachable from root to out. Throws WriteError. The tables
    // of a write are kept for the next one, so a writer used again for a graph of the same size
    // allocates nothing (nor does out, when it has the room).
    void Write(const Node& root, std::vector<uint8_t>& out);

private:
    Arena scratch_{8192};
};

} // namespace engine::nrbf
