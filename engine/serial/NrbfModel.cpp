// Object model helpers.
#include "engine/serial/NrbfModel.h"

#include <algorithm>
#include <cstring>
#include <new>

namespace engine::nrbf {

// Validates UTF-8 text, looks up class members by name, and manages the memory and lifetime of
// object graphs. Graph constructs its nodes inside an Arena, and the containers in those nodes
// draw on the same arena. Teardown therefore has a fixed order: node destructors run first, and
// only then may the arena reuse or free its blocks. The arena serves requests from its last block
// and adds another when that one is full.
bool IsValidUtf8(const uint8_t* s, size_t n) {
    size_t i = 0;
    while (i < n) {
        // Most text is ASCII: skip it eight bytes at a time.
        while (i + 8 <= n) {
            // Copied because s + i may be unaligned. The mask tests the top bit of each byte; on a
            // hit i stays put and the code below decodes from there.
            uint64_t word;
            std::memcpy(&word, s + i, 8);
            if (word & 0x8080808080808080ull) {
                break;
            }
            i += 8;
        }
        // The fast loop can end exactly at n, where s[i] would read past the end.
        if (i >= n) {
            break;
        }
        const uint8_t c = s[i];
        if (c < 0x80) {
            ++i;
            continue;
        }
        size_t len;
        uint32_t cp;
        // C0 and C1 could only start overlong forms, so they are left out here and two-byte
        // sequences need no later range check.
        if (c >= 0xC2 && c <= 0xDF) {
            len = 2;
            cp = c & 0x1F;
        } else if (c >= 0xE0 && c <= 0xEF) {
            len = 3;
            cp = c & 0x0F;
        } else if (c >= 0xF0 && c <= 0xF4) {
            len = 4;
            cp = c & 0x07;
        } else {
            return false;
        }
        if (n - i < len) {
            return false;
        }
        for (size_t k = 1; k < len; ++k) {
            if ((s[i + k] & 0xC0) != 0x80) {
                return false;
            }
            // Each continuation byte adds six bits: E2 82 AC goes from 2 to 0x82 to 0x20AC.
            cp = (cp << 6) | (s[i + k] & 0x3F);
        }
        // The lead byte alone does not settle the range: E0 80 80 decodes to 0, an overlong form,
        // and ED A0 80 to the surrogate 0xD800.
        if ((len == 3 && cp < 0x800) || (len == 4 && (cp < 0x10000 || cp > 0x10FFFF)) ||
            (cp >= 0xD800 && cp <= 0xDFFF)) {
            return false;
        }
        i += len;
    }
    return true;
}

std::string_view PrimitiveTypeName(PrimitiveType type) {
    switch (type) {
    case PrimitiveType::Boolean:
        return "Boolean";
    case PrimitiveType::Byte:
        return "Byte";
    case PrimitiveType::Char:
        return "Char";
    case PrimitiveType::Decimal:
        return "Decimal";
    case PrimitiveType::Double:
        return "Double";
    case PrimitiveType::Int16:
        return "Int16";
    case PrimitiveType::Int32:
        return "Int32";
    case PrimitiveType::Int64:
        return "Int64";
    case PrimitiveType::SByte:
        return "SByte";
    case PrimitiveType::Single:
        return "Single";
    case PrimitiveType::TimeSpan:
        return "TimeSpan";
    case PrimitiveType::DateTime:
        return "DateTime";
    case PrimitiveType::UInt16:
        return "UInt16";
    case PrimitiveType::UInt32:
        return "UInt32";
    case PrimitiveType::UInt64:
        return "UInt64";
    case PrimitiveType::Null:
        return "Null";
    case PrimitiveType::String:
        return "String";
    }
    // Reached for a value that is no enumerator, such as the unused 4.
    return "?";
}

int ClassLayout::IndexOf(std::string_view member) const {
    for (size_t i = 0; i < memberNames.size(); ++i) {
        if (memberNames[i] == member) {
            return static_cast<int>(i);
        }
    }
    return -1;
}

// Null means either an unknown name or fewer values than the layout has members. The layout must
// be set, and the pointer is lost if values reallocates.
const Value* ClassObject::Member(std::string_view name) const {
    const int i = layout->IndexOf(name);
    return i < 0 || static_cast<size_t>(i) >= values.size() ? nullptr : &values[i];
}

Arena::~Arena() {
    for (const Block& b : blocks_) {
        ::operator delete(b.data, std::align_val_t(alignof(std::max_align_t)));
    }
}

void Arena::AddBlock(size_t size) {
    auto* data =
        static_cast<std::byte*>(::operator new(size, std::align_val_t(alignof(std::max_align_t))));
    blocks_.push_back({data, size});
    used_ = 0;
}

void* Arena::do_allocate(size_t bytes, size_t alignment) {
    if (!blocks_.empty()) {
        Block& b = blocks_.back();
        const auto base = reinterpret_cast<uintptr_t>(b.data);
        // Rounds the address, not the offset, since the request may need more alignment than the
        // block has. With base 4096, 10 bytes used and alignment 8, 4106 rounds up to 4112 and at
        // is 16.
        const size_t at = ((base + used_ + alignment - 1) & ~(uintptr_t(alignment) - 1)) - base;
        // Testing at first keeps the unsigned subtraction from wrapping.
        if (at <= b.size && bytes <= b.size - at) {
            used_ = at + bytes;
            return b.data + at;
        }
    }
    // Each new block at least doubles what the arena holds, so a graph needs few of them.
    const size_t held = Capacity();
    // Adding the alignment leaves room for the shift below, so the request is sure to fit.
    AddBlock(std::max({firstBlock_, held, bytes + alignment}));
    Block& b = blocks_.back();
    const auto base = reinterpret_cast<uintptr_t>(b.data);
    const size_t at = ((base + alignment - 1) & ~(uintptr_t(alignment) - 1)) - base;
    used_ = at + bytes;
    return b.data + at;
}

void Arena::Reset() {
    if (blocks_.size() > 1) {
        // One block of the size that was needed: the next graph of this size fits in it.
        const size_t total = Capacity();
        for (const Block& b : blocks_) {
            ::operator delete(b.data, std::align_val_t(alignof(std::max_align_t)));
        }
        // Cleared before the new allocation, so that if it throws, the destructor does not free
        // these blocks again.
        blocks_.clear();
        AddBlock(total);
    }
    used_ = 0;
}

size_t Arena::Capacity() const {
    size_t total = 0;
    for (const Block& b : blocks_) {
        total += b.size;
    }
    return total;
}

Graph::~Graph() {
    DestroyNodes();
}

void Graph::DestroyNodes() {
    root = nullptr;
    for (Node* node : nodes_) {
        // Placement new made these nodes, so only the destructor is run; their memory belongs to
        // the arena.
        node->~Node();
    }
    nodes_.clear();
    adopted_.clear();
}

void Graph::Clear() {
    // Must come before Reset, as the destructors still use memory in the arena.
    DestroyNodes();
    arena_.Reset();
}

ClassObject* Graph::NewClass(const std::shared_ptr<const ClassLayout>& layout, bool isValueType) {
    ClassObject* node = Make<ClassObject>();
    node->values.resize(layout->memberNames.size());
    node->layout = layout;
    node->isValueType = isValueType;
    return node;
}

ArrayObject* Graph::NewArray(const TypeSpec& elementType, int32_t length) {
    ArrayObject* node = Make<ArrayObject>();
    // Copy assignment keeps the target's allocator, so the names are copied into the graph's
    // memory.
    node->elementType = elementType;
    node->lengths[0] = length;
    // The length must not be negative: the cast would make it huge and resize would throw.
    node->values.resize(static_cast<size_t>(length));
    return node;
}

StringObject* Graph::NewString(std::string_view text) {
    StringObject* node = Make<StringObject>();
    node->text = text;
    return node;
}

std::shared_ptr<ClassLayout> Graph::NewLayout() {
    // The layout and its reference count share one arena allocation, and the allocator is passed
    // on to the layout's strings and vectors.
    return std::allocate_shared<ClassLayout>(std::pmr::polymorphic_allocator<ClassLayout>(&arena_));
}

} // namespace engine::nrbf
