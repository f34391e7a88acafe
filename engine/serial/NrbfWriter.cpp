// [MS-NRBF] writer.
#include "engine/serial/NrbfWriter.h"

#include "engine/serial/NrbfRecords.h"

#include <bit>
#include <memory_resource>
#include <string>
#include <string_view>
#include <unordered_map>

namespace engine::nrbf {
namespace {

// Serializes an object graph breadth first. Emitter::Run writes the header and then drains a queue
// of nodes, which RecordValue fills as it meets classes and arrays for the first time; strings and
// value-type objects are written in place instead. The tables of ids are shared by all methods, so
// a node, layout or library is written in full once and named by id afterwards. Library records
// have to go out before the record that mentions them. A graph that cannot be expressed raises
// WriteError.
static_assert(std::endian::native == std::endian::little, "the writer copies little-endian bytes");

// Its tables live in the scratch memory it is given.
class Emitter {
public:
    Emitter(std::vector<uint8_t>& out, std::pmr::memory_resource* scratch)
        : out_(out), ids_(scratch), layoutIds_(scratch), libraries_(scratch), queue_(scratch) {}

    // The root must take the first number, since the header names object 1 as a literal.
    void Run(const Node& root) {
        ids_[&root] = next_++;
        U8(Rec::SerializedStreamHeader);
        I32(1);  // root id
        I32(-1); // header id
        I32(1);  // major version
        I32(0);  // minor version
        queue_.push_back(&root);
        // Walks by index because writing a node can append to the queue, and the growth would
        // invalidate iterators.
        for (size_t next = 0; next < queue_.size(); ++next) {
            const Node* node = queue_[next];
            // The id was assigned when the node was queued, as references to it may already have
            // been written with that number.
            const int32_t id = ids_.at(node);
            switch (node->kind) {
            case NodeKind::Class:
                WriteClass(static_cast<const ClassObject&>(*node), id);
                break;
            case NodeKind::Array:
                WriteArray(static_cast<const ArrayObject&>(*node), id);
                break;
            case NodeKind::String:
                U8(Rec::BinaryObjectString);
                I32(id);
                String(static_cast<const StringObject&>(*node).text);
                break;
            }
        }
        U8(Rec::MessageEnd);
    }

private:
    void U8(uint8_t v) { out_.push_back(v); }
    // Appends the bytes of v in native order, with no padding. The offset is taken before the
    // resize, which may move the buffer.
    template <class T>
    void Raw(T v) {
        const size_t at = out_.size();
        out_.resize(at + sizeof(T));
        std::memcpy(out_.data() + at, &v, sizeof(T));
    }
    void I32(int32_t v) { Raw(v); }

    // Writes the length as a 7-bit varint, low bits first, then the text. Both checks come before
    // the first byte. A length of 300 gives AC with the continuation bit set, then 300 >> 7 = 2,
    // so AC 02. An empty string is the single byte 0.
    void String(std::string_view s) {
        if (!IsValidUtf8(reinterpret_cast<const uint8_t*>(s.data()), s.size())) {
            throw WriteError("a string that is not valid UTF-8");
        }
        if (s.size() > 0x7FFFFFFFu) {
            throw WriteError("a string longer than a stream can hold");
        }
        uint32_t n = static_cast<uint32_t>(s.size());
        while (n >= 0x80) {
            U8(static_cast<uint8_t>(n | 0x80));
            n >>= 7;
        }
        U8(static_cast<uint8_t>(n));
        out_.insert(out_.end(), s.begin(), s.end());
    }

    // Declares a library on first use and does nothing for an empty name, which marks a system
    // class. Call it before starting a record: its own record cannot stand in the middle of a
    // class or array header. Library ids come from the same counter as object ids.
    void Library(std::string_view name) {
        if (name.empty() || libraries_.contains(name)) {
            return;
        }
        const int32_t id = next_++;
        libraries_.emplace(name, id);
        U8(Rec::BinaryLibrary);
        I32(id);
        String(name);
    }

    // Writes what follows a type tag; the tag itself is the caller's job. For a class type the
    // library must already have been declared through Library, because the lookup throws when the
    // name is absent.
    void TypeInfo(const TypeSpec& t) {
        switch (t.type) {
        case BinaryType::Primitive:
        case BinaryType::PrimitiveArray:
            U8(static_cast<uint8_t>(t.primitive));
            break;
        case BinaryType::SystemClass:
            String(t.className);
            break;
        case BinaryType::Class:
            String(t.className);
            I32(libraries_.at(t.library));
            break;
        default:
            break;
        }
    }

    void Primitive(PrimitiveType t, const Value& v) {
        // The reader picks the payload's width from the declared type, so a value of another type
        // would shift everything after it.
        if (!v.Is(t)) {
            throw WriteError(std::string("a value does not have its declared type ") +
                             std::string(PrimitiveTypeName(t)));
        }
        switch (t) {
        case PrimitiveType::Boolean:
            U8(v.bits ? 1 : 0);
            break;
        case PrimitiveType::Byte:
        case PrimitiveType::SByte:
            U8(static_cast<uint8_t>(v.bits));
            break;
        case PrimitiveType::Int16:
        case PrimitiveType::UInt16:
            Raw(static_cast<uint16_t>(v.bits));
            break;
        case PrimitiveType::Int32:
        case PrimitiveType::UInt32:
        case PrimitiveType::Single:
            Raw(static_cast<uint32_t>(v.bits));
            break;
        case PrimitiveType::Int64:
        case PrimitiveType::UInt64:
        case PrimitiveType::Double:
        case PrimitiveType::TimeSpan:
            Raw(v.bits);
            break;
        case PrimitiveType::DateTime:
            // The same limit as in the reader, with the two kind bits masked off for the test but
            // written out.
            if ((v.bits & DateTimeTicksMask) > DateTimeMaxTicks) {
                throw WriteError("date-time ticks out of range");
            }
            Raw(v.bits);
            break;
        case PrimitiveType::Char: {
            const uint32_t cp = static_cast<uint32_t>(v.bits);
            // The range is tested on the full 64 bits, since cp has lost the upper half.
            // Surrogates are refused because they have no valid UTF-8 form.
            if (v.bits > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) {
                throw WriteError("a char that is not a Unicode scalar value");
            }
            // Encodes the code point as one to four UTF-8 bytes, without a length. U+00E9 gives
            // 0xC0 | 3 and 0x80 | 0x29, that is C3 A9.
            if (cp < 0x80) {
                U8(static_cast<uint8_t>(cp));
            } else if (cp < 0x800) {
                U8(static_cast<uint8_t>(0xC0 | (cp >> 6)));
                U8(static_cast<uint8_t>(0x80 | (cp & 0x3F)));
            } else if (cp < 0x10000) {
                U8(static_cast<uint8_t>(0xE0 | (cp >> 12)));
                U8(static_cast<uint8_t>(0x80 | ((cp >> 6) & 0x3F)));
                U8(static_cast<uint8_t>(0x80 | (cp & 0x3F)));
            } else {
                U8(static_cast<uint8_t>(0xF0 | (cp >> 18)));
                U8(static_cast<uint8_t>(0x80 | ((cp >> 12) & 0x3F)));
                U8(static_cast<uint8_t>(0x80 | ((cp >> 6) & 0x3F)));
                U8(static_cast<uint8_t>(0x80 | (cp & 0x3F)));
            }
            break;
        }
        case PrimitiveType::Decimal:
            if (!v.node || v.node->kind != NodeKind::String) {
                throw WriteError("a decimal value without its text");
            }
            String(static_cast<const StringObject*>(v.node)->text);
            break;
        default:
            throw WriteError("a primitive of no writable type");
        }
    }

    // A value in a member or element position that is not a raw primitive.
    void RecordValue(const Value& v) {
        switch (v.kind) {
        case Value::Kind::Null:
            U8(Rec::ObjectNull);
            return;
        case Value::Kind::Primitive:
            U8(Rec::MemberPrimitiveTyped);
            U8(static_cast<uint8_t>(v.type));
            Primitive(v.type, v);
            return;
        case Value::Kind::Node:
            break;
        }
        const Node* node = v.node;
        // Covers nodes already written and nodes still waiting in the queue, as both have their id
        // by now.
        if (auto it = ids_.find(node); it != ids_.end()) {
            U8(Rec::MemberReference);
            I32(it->second);
            return;
        }
        // Strings hold no further nodes, so they can be written in place without deepening the
        // recursion.
        if (node->kind == NodeKind::String) {
            const int32_t id = next_++;
            ids_.emplace(node, id);
            U8(Rec::BinaryObjectString);
            I32(id);
            String(static_cast<const StringObject*>(node)->text);
            return;
        }
        if (node->kind == NodeKind::Class && static_cast<const ClassObject*>(node)->isValueType) {
            // Inline where first reached; a value object reached again (only a hand-made or
            // damaged graph shares one, possibly with itself) becomes a reference to that record.
            const int32_t id = -(next_++);
            // Entered before the object is written, so that an object containing itself finds its
            // id and ends as a reference instead of recursing forever.
            ids_.emplace(node, id);
            WriteClass(*static_cast<const ClassObject*>(node), id);
            return;
        }
        // Other classes and arrays are written later from the queue and only referenced here. A
        // long chain of objects therefore costs queue entries, not stack depth. The reader
        // resolves such forward references at the end.
        const int32_t id = next_++;
        ids_.emplace(node, id);
        queue_.push_back(node);
        U8(Rec::MemberReference);
        I32(id);
    }

    // Writes the full layout the first time it is met and a short record naming the first object
    // with that layout from then on. Layouts are matched by address, so two equal layouts at
    // different addresses are both written in full.
    void WriteClass(const ClassObject& obj, int32_t id) {
        const ClassLayout& layout = *obj.layout;
        if (obj.values.size() != layout.memberNames.size() ||
            (layout.hasTypes && layout.memberTypes.size() != layout.memberNames.size())) {
            throw WriteError("class " + std::string(layout.name) +
                             " has values that do not match its members");
        }
        // Needed before any byte of the class record, whose header refers to these libraries by
        // id. Repeated calls for known names write nothing.
        Library(layout.library);
        for (const TypeSpec& t : layout.memberTypes) {
            if (t.type == BinaryType::Class) {
                Library(t.library);
            }
        }
        if (auto it = layoutIds_.find(&layout); it != layoutIds_.end()) {
            U8(Rec::ClassWithId);
            I32(id);
            I32(it->second);
        } else {
            // Recorded before the members are written, because a nested value object of the same
            // class may already use the short form. The reader stores its layout at the matching
            // point.
            layoutIds_.emplace(&layout, id);
            const bool system = layout.library.empty();
            U8(layout.hasTypes
                   ? (system ? Rec::SystemClassWithMembersAndTypes : Rec::ClassWithMembersAndTypes)
                   : (system ? Rec::SystemClassWithMembers : Rec::ClassWithMembers));
            I32(id);
            String(layout.name);
            I32(static_cast<int32_t>(layout.memberNames.size()));
            for (const std::pmr::string& name : layout.memberNames) {
                String(name);
            }
            if (layout.hasTypes) {
                // Two passes, since the reader expects all the tags first and then the additional
                // information of each member in the same order.
                for (const TypeSpec& t : layout.memberTypes) {
                    U8(static_cast<uint8_t>(t.type));
                }
                for (const TypeSpec& t : layout.memberTypes) {
                    TypeInfo(t);
                }
            }
            if (!system) {
                I32(libraries_.at(layout.library));
            }
        }
        for (size_t i = 0; i < obj.values.size(); ++i) {
            try {
                // This choice must match the one in the reader's ReadClass: a declared primitive
                // goes out bare, anything else as a record with its own type byte.
                if (layout.hasTypes && layout.memberTypes[i].type == BinaryType::Primitive) {
                    Primitive(layout.memberTypes[i].primitive, obj.values[i]);
                } else {
                    RecordValue(obj.values[i]);
                }
            } catch (const WriteError& e) {
                // Named from the innermost record out: "PlayerVo.lastShareTime: ...".
                throw WriteError(std::string(layout.name) + "." +
                                 std::string(layout.memberNames[i]) + ": " + e.what());
            }
        }
    }

    // Chooses the shortest header that can describe the array, then writes the elements in their
    // stored order. The product of the lengths must equal the number of values, because the reader
    // derives the element count from the lengths alone.
    void WriteArray(const ArrayObject& arr, int32_t id) {
        if (arr.lengths.empty() || arr.lowerBounds.size() != arr.lengths.size()) {
            throw WriteError("an array without its dimensions");
        }
        size_t total = 1;
        for (int32_t n : arr.lengths) {
            total *= static_cast<size_t>(n);
        }
        if (total != arr.values.size()) {
            throw WriteError("an array whose values do not match its lengths");
        }
        const TypeSpec& type = arr.elementType;
        // The short records have no room for a shape, rank or lower bound, so they suit just
        // one-dimensional arrays that start at 0.
        const bool simple =
            arr.shape == ArrayShape::Single && arr.lengths.size() == 1 && arr.lowerBounds[0] == 0;
        if (simple && type.type == BinaryType::Primitive) {
            U8(Rec::ArraySinglePrimitive);
            I32(id);
            I32(arr.lengths[0]);
            U8(static_cast<uint8_t>(type.primitive));
        } else if (simple && (type.type == BinaryType::String || type.type == BinaryType::Object)) {
            U8(type.type == BinaryType::String ? Rec::ArraySingleString : Rec::ArraySingleObject);
            I32(id);
            I32(arr.lengths[0]);
        } else {
            // Declared ahead of the array record, as TypeInfo looks its id up once the header is
            // under way.
            if (type.type == BinaryType::Class) {
                Library(type.library);
            }
            U8(Rec::BinaryArray);
            I32(id);
            U8(static_cast<uint8_t>(arr.shape));
            I32(static_cast<int32_t>(arr.lengths.size()));
            for (int32_t n : arr.lengths) {
                I32(n);
            }
            // The reader expects lower bounds for exactly these shapes. For any other shape they
            // are left out, and it takes them as 0.
            if (arr.shape == ArrayShape::SingleOffset || arr.shape == ArrayShape::JaggedOffset ||
                arr.shape == ArrayShape::RectangularOffset) {
                for (int32_t b : arr.lowerBounds) {
                    I32(b);
                }
            }
            U8(static_cast<uint8_t>(type.type));
            TypeInfo(type);
        }
        if (type.type == BinaryType::Primitive) {
            for (const Value& v : arr.values) {
                Primitive(type.primitive, v);
            }
            return;
        }
        // Gathers neighbouring nulls into one record. A single null takes one byte, runs of 2 to
        // 255 take two because the count fits a byte, and longer ones take five: 300 nulls become
        // the type byte and a 32-bit 300.
        for (size_t i = 0; i < arr.values.size();) {
            size_t run = 0;
            while (i + run < arr.values.size() && arr.values[i + run].IsNull()) {
                ++run;
            }
            if (run == 0) {
                RecordValue(arr.values[i++]);
                continue;
            }
            if (run == 1) {
                U8(Rec::ObjectNull);
            } else if (run < 256) {
                U8(Rec::ObjectNullMultiple256);
                U8(static_cast<uint8_t>(run));
            } else {
                U8(Rec::ObjectNullMultiple);
                I32(static_cast<int32_t>(run));
            }
            i += run;
        }
    }

    std::vector<uint8_t>& out_;
    // The next free number for objects and libraries alike. It starts at 1 because the reader
    // refuses object id 0; inline value objects use the negated number.
    int32_t next_ = 1;
    std::pmr::unordered_map<const Node*, int32_t> ids_;
    // Maps a layout to the id of the object whose record carried it in full.
    std::pmr::unordered_map<const ClassLayout*, int32_t> layoutIds_;
    std::pmr::unordered_map<std::string_view, int32_t> libraries_; // names in the layouts
    std::pmr::vector<const Node*> queue_; // breadth first: written from the front, never popped
};

} // namespace

// Appends to out without clearing it. The scratch memory is reset first, which is possible because
// the tables of the previous Emitter were destroyed when that call ended.
void Writer::Write(const Node& root, std::vector<uint8_t>& out) {
    scratch_.Reset();
    Emitter(out, &scratch_).Run(root);
}

} // namespace engine::nrbf
