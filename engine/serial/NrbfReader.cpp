// [MS-NRBF] reader: records to the object model, references resolved after the last record.
#include "engine/serial/NrbfReader.h"

#include "engine/serial/NrbfRecords.h"

#include <algorithm>
#include <bit>
#include <memory_resource>
#include <stdexcept>
#include <unordered_map>
#include <utility>

namespace engine::nrbf {
namespace {

// Turns a byte stream into an object graph in one forward pass and a final patching step.
// Parser::Run checks the header, then reads top-level records until the end marker; ReadObject
// picks the reader for each record type, and classes and arrays come back to it through ReadSlot
// for records nested in their values. They all share one cursor, which Need guards before bytes
// are taken. Objects are entered in a table by id as they are made, while references are queued
// and resolved once the last record is in. Problems are thrown as Failure, which Reader::Read
// turns into an error text and an emptied graph.
static_assert(std::endian::native == std::endian::little, "the reader copies little-endian bytes");

// Thrown by Parser::Fail from any depth of the recursion and caught in Reader::Read, so the
// parsing methods need no error returns. It stays inside this file.
struct Failure : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// Accepts 1 to 16 except 4. PrimitiveTag casts a byte to PrimitiveType only after this check, so
// the switches in MinSize and Primitive never see a tag outside that range from the input.
bool IsValuePrimitive(uint8_t t) {
    return t >= 1 && t <= 16 && t != 4;
}

// Its tables live in the graph's memory, so a graph that is read again allocates nothing.
class Parser {
public:
    // Members are initialized in declaration order, not in the order written here: graph_ must be
    // declared before alloc_, and alloc_ before the tables that are built from it. A stream of 100
    // bytes gets a slot budget of 65636 and keeps ids of magnitude 0 to 100 in the flat tables.
    Parser(std::span<const uint8_t> bytes, Graph& graph)
        : begin_(bytes.data()), p_(bytes.data()), end_(bytes.data() + bytes.size()),
          slotBudget_(bytes.size() + 65536), idLimit_(bytes.size() + 1), graph_(graph),
          alloc_(graph.memory()), positive_(alloc_), negative_(alloc_), objects_(alloc_),
          layouts_(alloc_), libraries_(alloc_), fixups_(alloc_) {}

    void Run() {
        if (p_ == end_) {
            Fail("the stream is empty");
        }
        if (U8("the stream header") != Rec::SerializedStreamHeader) {
            Fail("the stream does not start with a header record");
        }
        // Kept until all records are read, because the root object does not exist yet at this
        // point.
        const int32_t rootId = I32("the stream header");
        I32("the stream header"); // header id: not used by object graphs
        const int32_t major = I32("the stream header");
        const int32_t minor = I32("the stream header");
        if (major != 1 || minor != 0) {
            Fail("unsupported stream version " + std::to_string(major) + "." +
                 std::to_string(minor));
        }
        positive_.reserve(256);
        negative_.reserve(256);
        fixups_.reserve(256);
        for (;;) {
            // Taken before the type byte is consumed, so that the error message points at the
            // record itself and not at the byte after it.
            const size_t at = Offset();
            const uint8_t rt = U8("a record");
            if (rt == Rec::MessageEnd) {
                break;
            }
            if (rt == Rec::BinaryLibrary) {
                ReadLibrary();
                continue;
            }
            if (!IsObjectRecord(rt)) {
                Fail("unexpected record type " + std::to_string(rt) + " at offset " +
                     std::to_string(at));
            }
            ReadObject(rt, 0, false);
        }
        // Runs after the last record because a reference may name an object that comes later in
        // the stream. The stored slot pointers still hold, since the value vectors are not resized
        // once reading into them has begun.
        for (const auto& [slot, id] : fixups_) {
            *slot = Value::Of(Find(id, "a reference"));
        }
        graph_.root = Find(rootId, "the root");
    }

private:
    [[noreturn]] void Fail(const std::string& why) { throw Failure(why); }

    size_t Offset() const { return static_cast<size_t>(p_ - begin_); }
    size_t Remaining() const { return static_cast<size_t>(end_ - p_); }

    // Every read goes through this check before it touches p_. It compares sizes instead of
    // computing p_ + n, which could run past the end of the buffer, and it leaves the cursor where
    // it was.
    void Need(size_t n, const char* what) {
        if (Remaining() < n) {
            Fail(std::string("end of stream inside ") + what + " at offset " +
                 std::to_string(Offset()));
        }
    }

    uint8_t U8(const char* what) {
        Need(1, what);
        return *p_++;
    }
    // Copies with memcpy because fields follow each other without padding, so p_ may not be
    // aligned for T. The bytes are taken in native order, which is what the assertion at the top
    // is for.
    template <class T>
    T Raw(const char* what) {
        Need(sizeof(T), what);
        T v;
        std::memcpy(&v, p_, sizeof(T));
        p_ += sizeof(T);
        return v;
    }
    int32_t I32(const char* what) { return Raw<int32_t>(what); }

    // A count that must not be negative and must fit in the remaining bytes at minBytes each.
    int32_t Count(const char* what, size_t minBytes) {
        const int32_t n = I32(what);
        if (n < 0) {
            Fail(std::string("negative count in ") + what);
        }
        // The product is formed in 64 bits, so a large count cannot wrap around and slip under the
        // limit.
        if (static_cast<uint64_t>(n) * minBytes > Remaining()) {
            Fail(std::string("count in ") + what + " exceeds the stream");
        }
        return n;
    }

    // Length-prefixed UTF-8 string; the prefix is a 7-bit varint of at most five bytes. The text
    // stays in the input.
    std::string_view String(const char* what) {
        uint32_t len = 0;
        for (int shift = 0;; shift += 7) {
            // Shifts 0, 7, 14, 21 and 28 serve the five permitted bytes; reaching 35 means the
            // fifth still had its continuation bit set. As an example, the bytes AC 02 give 0x2C |
            // (2 << 7) = 44 + 256 = 300.
            if (shift == 35) {
                Fail(std::string("over-long length prefix in ") + what);
            }
            const uint8_t b = U8(what);
            len |= static_cast<uint32_t>(b & 0x7F) << shift;
            if ((b & 0x80) == 0) {
                break;
            }
        }
        if (len > 0x7FFFFFFFu) {
            Fail(std::string("negative string length in ") + what);
        }
        // The length must be checked before validation, which reads len bytes from p_.
        Need(len, what);
        if (!IsValidUtf8(p_, len)) {
            Fail(std::string("invalid UTF-8 in ") + what + " at offset " +
                 std::to_string(Offset()));
        }
        const std::string_view s(reinterpret_cast<const char*>(p_), len);
        p_ += len;
        return s;
    }

    // Ids from a real serializer are small (below the number of objects, so below the stream's
    // size): those live in two tables by magnitude; any other id in a map.
    Node** Slot(int32_t id) {
        // Widening before negating keeps the smallest int32_t defined: -2147483648 becomes
        // 2147483648, which an int32_t negation could not represent.
        const uint64_t magnitude = id < 0 ? 0 - static_cast<uint64_t>(static_cast<int64_t>(id))
                                          : static_cast<uint64_t>(id);
        if (magnitude < idLimit_) {
            auto& table = id < 0 ? negative_ : positive_;
            // Grows to at least the wanted index and otherwise doubles, so rising ids do not cause
            // a resize each time: with 10 entries, id 25 gives max(26, 20) = 26. New entries are
            // nullptr, which Find and Register read as "not seen". Growth moves the table, so a
            // returned pointer is good only until the next call to Slot.
            if (table.size() <= magnitude) {
                table.resize(std::max<size_t>(magnitude + 1, table.size() * 2), nullptr);
            }
            return &table[magnitude];
        }
        return &objects_[id];
    }

    // Gives the node registered under id or fails, so callers never get null. It is used after all
    // records are read; earlier, an object still to come would look missing.
    Node* Find(int32_t id, const char* what) {
        Node* node = *Slot(id);
        if (!node) {
            Fail(std::string(what) + " names object " + std::to_string(id) +
                 ", which the stream does not hold");
        }
        return node;
    }

    // Enters a new node under its id and stores the id in the node. Ids must be nonzero and unique
    // across strings, arrays and classes, or a reference could mean two objects. Negative ids are
    // accepted and kept apart from positive ones, so 5 and -5 are different objects.
    void Register(int32_t id, Node* node) {
        if (id == 0) {
            Fail("object id 0");
        }
        Node** slot = Slot(id);
        if (*slot) {
            Fail("object id " + std::to_string(id) + " used twice");
        }
        *slot = node;
        node->id = id;
    }

    void ReadLibrary() {
        const int32_t id = I32("a library record");
        const std::string_view name = String("a library name");
        // emplace leaves an existing entry alone and reports it, which is how a repeated id is
        // noticed. Library ids have their own map and are not compared with object ids here.
        if (!libraries_.emplace(id, name).second) {
            Fail("library id " + std::to_string(id) + " used twice");
        }
    }

    // A library must be declared earlier in the stream than the class that names it; unlike object
    // references, library ids are not resolved later.
    std::string_view Library(int32_t id) {
        auto it = libraries_.find(id);
        if (it == libraries_.end()) {
            Fail("library " + std::to_string(id) + " was not declared");
        }
        return it->second;
    }

    // Reads one tag byte and rejects it before the cast, for member types, array elements and
    // typed values alike.
    PrimitiveType PrimitiveTag(const char* what) {
        const uint8_t t = U8(what);
        if (!IsValuePrimitive(t)) {
            Fail("invalid primitive type " + std::to_string(t) + " in " + what);
        }
        return static_cast<PrimitiveType>(t);
    }

    // Smallest encoding of one primitive value, for bounding counts.
    static size_t MinSize(PrimitiveType t) {
        switch (t) {
        case PrimitiveType::Int16:
        case PrimitiveType::UInt16:
            return 2;
        case PrimitiveType::Int32:
        case PrimitiveType::UInt32:
        case PrimitiveType::Single:
            return 4;
        case PrimitiveType::Int64:
        case PrimitiveType::UInt64:
        case PrimitiveType::Double:
        case PrimitiveType::TimeSpan:
        case PrimitiveType::DateTime:
            return 8;
        // Covers the one-byte types and the two of variable size: a char below 0x80 takes one
        // byte, and a decimal with empty text takes just its length prefix.
        default:
            return 1;
        }
    }

    // Reads the bare payload of a value whose type is already known from a class layout, an array
    // header or a tag. Integers and floating-point values are passed on as unsigned bit patterns:
    // an Int16 of -1 goes in as 0xFFFF, without sign extension.
    Value Primitive(PrimitiveType t) {
        constexpr const char* what = "a primitive value";
        switch (t) {
        case PrimitiveType::Boolean:
            return Value::Boolean(U8(what) != 0);
        case PrimitiveType::Byte:
        case PrimitiveType::SByte:
            return Value::Primitive(t, U8(what));
        case PrimitiveType::Int16:
        case PrimitiveType::UInt16:
            return Value::Primitive(t, Raw<uint16_t>(what));
        case PrimitiveType::Int32:
        case PrimitiveType::UInt32:
        case PrimitiveType::Single:
            return Value::Primitive(t, Raw<uint32_t>(what));
        case PrimitiveType::Int64:
        case PrimitiveType::UInt64:
        case PrimitiveType::Double:
        case PrimitiveType::TimeSpan:
            return Value::Primitive(t, Raw<uint64_t>(what));
        case PrimitiveType::DateTime: {
            const uint64_t bits = Raw<uint64_t>(what);
            // The top two bits hold the kind, so they are masked off before the range check, but
            // the value is stored with them.
            if ((bits & DateTimeTicksMask) > DateTimeMaxTicks) {
                Fail("date-time ticks out of range");
            }
            return Value::DateTime(bits);
        }
        case PrimitiveType::Char: {
            const uint8_t c = U8(what);
            // The lead byte decides the length. A stray continuation byte such as 0x80 is taken as
            // length 2 here and then refused by the UTF-8 check, which starts at p_ - 1 because U8
            // has already consumed the lead byte.
            const size_t len = c < 0x80 ? 1 : c >= 0xF0 ? 4 : c >= 0xE0 ? 3 : 2;
            Need(len - 1, what);
            if (!IsValidUtf8(p_ - 1, len)) {
                Fail("invalid UTF-8 in a char value");
            }
            // The shifted mask keeps the payload bits of the lead byte: 0x1F, 0x0F or 0x07 for
            // lengths 2, 3 and 4. Each further byte adds six bits. E2 82 AC gives 0x02, then 0x82,
            // then 0x20AC.
            uint32_t cp = len == 1 ? c : c & (0x7F >> len);
            for (size_t k = 1; k < len; ++k) {
                cp = (cp << 6) | (*p_++ & 0x3F);
            }
            return Value::Primitive(t, cp);
        }
        case PrimitiveType::Decimal: {
            // A decimal travels as text, so its bits stay 0 and the text hangs on the value as a
            // string node. That node is not registered, since the stream gives it no id.
            Value v = Value::Primitive(t, 0);
            v.node = graph_.NewString(String("a decimal value"));
            return v;
        }
        default:
            Fail("invalid primitive type");
        }
    }

    // In the graph's memory.
    TypeSpec AdditionalInfo(BinaryType type) {
        switch (type) {
        case BinaryType::Primitive:
        case BinaryType::PrimitiveArray:
            return TypeSpec(type, PrimitiveTag("a member type"), {}, {}, alloc_);
        case BinaryType::SystemClass:
            return TypeSpec(type, PrimitiveType::Int32, String("a class name"), {}, alloc_);
        case BinaryType::Class: {
            // The name is read in a statement of its own because it precedes the library id in the
            // stream, and C++ does not fix the order in which function arguments are evaluated.
            const std::string_view name = String("a class name");
            return TypeSpec(type, PrimitiveType::Int32, name, Library(I32("a class type")), alloc_);
        }
        case BinaryType::String:
        case BinaryType::Object:
        case BinaryType::ObjectArray:
        case BinaryType::StringArray:
            // These types carry no further bytes. Int32 merely fills the primitive field, which
            // the writer's TypeInfo does not look at for them.
            return TypeSpec(type, PrimitiveType::Int32, {}, {}, alloc_);
        }
        Fail("invalid binary type");
    }

    BinaryType BinaryTypeTag(const char* what) {
        const uint8_t t = U8(what);
        if (t > 7) {
            Fail("invalid binary type " + std::to_string(t) + " in " + what);
        }
        return static_cast<BinaryType>(t);
    }

    // True for types 1 to 7 and 15 to 17, the ones ReadObject has a case for. Both callers test
    // this first so that their message can give the record's offset.
    static bool IsObjectRecord(uint8_t rt) {
        return (rt >= Rec::ClassWithId && rt <= Rec::BinaryArray) ||
               (rt >= Rec::ArraySinglePrimitive && rt <= Rec::ArraySingleString);
    }

    // Reads the rest of a record whose type byte is already consumed and returns the registered
    // node. depth counts the enclosing records and is handed on to whatever can contain others;
    // inlined tells a class object whether it sits inside another record's value.
    Node* ReadObject(uint8_t rt, int depth, bool inlined) {
        switch (rt) {
        case Rec::ClassWithId:
        case Rec::SystemClassWithMembers:
        case Rec::ClassWithMembers:
        case Rec::SystemClassWithMembersAndTypes:
        case Rec::ClassWithMembersAndTypes:
            return ReadClass(rt, depth, inlined);
        case Rec::BinaryObjectString: {
            const int32_t id = I32("a string record");
            StringObject* s = graph_.NewString(String("a string value"));
            Register(id, s);
            return s;
        }
        case Rec::ArraySinglePrimitive: {
            const int32_t id = I32("an array record");
            const int32_t length = I32("an array record");
            if (length < 0) {
                Fail("negative array length");
            }
            const PrimitiveType t = PrimitiveTag("an array record");
            const int32_t lowerBound = 0;
            // The short array records lack a shape, rank and lower bounds, so a one-dimensional
            // shape starting at 0 is supplied and the code for general arrays is shared.
            return ReadPrimitiveArray(id, TypeSpec::Primitive(t), ArrayShape::Single, {&length, 1},
                                      {&lowerBound, 1}, length);
        }
        case Rec::ArraySingleObject:
        case Rec::ArraySingleString: {
            const int32_t id = I32("an array record");
            const int32_t length = I32("an array record");
            if (length < 0) {
                Fail("negative array length");
            }
            const TypeSpec type =
                rt == Rec::ArraySingleObject ? TypeSpec::Object() : TypeSpec::String();
            const int32_t lowerBound = 0;
            return ReadRecordArray(id, type, ArrayShape::Single, {&length, 1}, {&lowerBound, 1},
                                   length, depth);
        }
        case Rec::BinaryArray:
            return ReadBinaryArray(depth);
        default:
            Fail("record type " + std::to_string(rt) + " cannot hold an object");
        }
    }

    // Builds an object from either a full class record or a short one that reuses an earlier
    // layout. The metadata id of a short record must be the id of an object that came with a full
    // record, because only those enter layouts_. Objects of one class thus share a single layout.
    Node* ReadClass(uint8_t rt, int depth, bool inlined) {
        const int32_t id = I32("a class record");
        std::shared_ptr<const ClassLayout> layout;
        if (rt == Rec::ClassWithId) {
            const int32_t metadataId = I32("a class record");
            auto it = layouts_.find(metadataId);
            if (it == layouts_.end()) {
                Fail("class metadata " + std::to_string(metadataId) + " not found");
            }
            layout = it->second;
        } else {
            std::shared_ptr<ClassLayout> made = graph_.NewLayout();
            made->name = String("a class name");
            // One byte per member is the least possible, as each name has at least its length
            // prefix. This bounds the reserve below.
            const int32_t count = Count("a class record", 1);
            made->memberNames.reserve(count);
            for (int32_t i = 0; i < count; ++i) {
                made->memberNames.emplace_back(String("a member name"));
            }
            made->hasTypes =
                rt == Rec::SystemClassWithMembersAndTypes || rt == Rec::ClassWithMembersAndTypes;
            if (made->hasTypes) {
                // All the tags come first, then the additional information of each in order.
                Need(static_cast<size_t>(count), "member types");
                // Remembers where the tags start, since the loop moves the cursor past them to the
                // additional information. BinaryTypeTag has checked each one by the time the bytes
                // are cast below.
                const uint8_t* tags = p_;
                for (int32_t i = 0; i < count; ++i) {
                    BinaryTypeTag("member types");
                }
                made->memberTypes.reserve(count);
                for (int32_t i = 0; i < count; ++i) {
                    made->memberTypes.push_back(AdditionalInfo(static_cast<BinaryType>(tags[i])));
                }
            }
            if (rt == Rec::ClassWithMembers || rt == Rec::ClassWithMembersAndTypes) {
                made->library = Library(I32("a class record"));
            }
            layout = made;
            // Stored before the member values are read, because a value nested in this very object
            // may be of the same class and refer to this layout by id.
            layouts_[id] = layout;
        }
        // Every member value takes at least one byte.
        Need(layout->memberNames.size(), "member values");
        ClassObject* obj = graph_.NewClass(layout, inlined);
        Register(id, obj);
        const ClassLayout& members = *obj->layout;
        for (size_t i = 0; i < obj->values.size(); ++i) {
            // A member with a declared primitive type is stored bare, with no record type byte.
            // hasTypes must be tested first, as memberTypes stays empty for records without types;
            // their members all come as records.
            if (members.hasTypes && members.memberTypes[i].type == BinaryType::Primitive) {
                obj->values[i] = Primitive(members.memberTypes[i].primitive);
            } else if (ReadSlot(&obj->values[i], depth, false) != 1) {
                Fail("a run of nulls in a member value");
            }
        }
        return obj;
    }

    Node* ReadBinaryArray(int depth) {
        const int32_t id = I32("an array record");
        const uint8_t shapeTag = U8("an array record");
        if (shapeTag > 5) {
            Fail("invalid array shape " + std::to_string(shapeTag));
        }
        const auto shape = static_cast<ArrayShape>(shapeTag);
        const int32_t rank = I32("an array record");
        // The upper limit is also the size of the two local arrays that follow.
        if (rank < 1 || rank > 32) {
            Fail("invalid array rank " + std::to_string(rank));
        }
        int32_t lengths[32];
        int32_t lowerBounds[32] = {};
        int64_t total = 1;
        for (int32_t d = 0; d < rank; ++d) {
            int32_t& n = lengths[d];
            n = I32("array lengths");
            if (n < 0) {
                Fail("negative array length");
            }
            // Neither factor exceeds 0x7FFFFFFF when multiplied, so the 64-bit product cannot
            // overflow before it is checked. Lengths 65536 and 32768 give 2147483648 and are
            // refused. A zero length makes the total 0 whatever the other lengths are.
            total *= n;
            if (total > 0x7FFFFFFF) {
                Fail("array too large");
            }
        }
        // Lower bounds are present in the stream just for the offset shapes; for the others they
        // remain 0.
        if (shape == ArrayShape::SingleOffset || shape == ArrayShape::JaggedOffset ||
            shape == ArrayShape::RectangularOffset) {
            for (int32_t d = 0; d < rank; ++d) {
                lowerBounds[d] = I32("array lower bounds");
            }
        }
        const TypeSpec type = AdditionalInfo(BinaryTypeTag("an array record"));
        const std::span<const int32_t> dims(lengths, static_cast<size_t>(rank));
        const std::span<const int32_t> bounds(lowerBounds, static_cast<size_t>(rank));
        if (type.type == BinaryType::Primitive) {
            return ReadPrimitiveArray(id, type, shape, dims, bounds, static_cast<int32_t>(total));
        }
        return ReadRecordArray(id, type, shape, dims, bounds, static_cast<int32_t>(total), depth);
    }

    // Creates and registers an array with all its values in place. Sizing the vector once is
    // essential: ReadSlot keeps pointers to its elements in fixups_, and a later resize would
    // leave them dangling.
    ArrayObject* NewArray(int32_t id, const TypeSpec& type, ArrayShape shape,
                          std::span<const int32_t> lengths, std::span<const int32_t> lowerBounds,
                          int32_t total) {
        ArrayObject* arr = graph_.Make<ArrayObject>();
        arr->shape = shape;
        arr->lengths.assign(lengths.begin(), lengths.end());
        arr->lowerBounds.assign(lowerBounds.begin(), lowerBounds.end());
        arr->elementType = type;
        arr->values.resize(static_cast<size_t>(total));
        Register(id, arr);
        return arr;
    }

    Node* ReadPrimitiveArray(int32_t id, const TypeSpec& type, ArrayShape shape,
                             std::span<const int32_t> lengths, std::span<const int32_t> lowerBounds,
                             int32_t total) {
        // Checked before the array is made, so the allocation is backed by real input: 1000
        // doubles need 8000 remaining bytes.
        Need(static_cast<uint64_t>(total) * MinSize(type.primitive), "array elements");
        const PrimitiveType t = type.primitive;
        ArrayObject* arr = NewArray(id, type, shape, lengths, lowerBounds, total);
        for (auto& v : arr->values) {
            v = Primitive(t);
        }
        return arr;
    }

    Node* ReadRecordArray(int32_t id, const TypeSpec& type, ArrayShape shape,
                          std::span<const int32_t> lengths, std::span<const int32_t> lowerBounds,
                          int32_t total, int depth) {
        // Elements take a byte each, except runs of nulls; those may expand only so far.
        if (static_cast<uint64_t>(total) > slotBudget_) {
            Fail("array of " + std::to_string(total) +
                 " elements is larger than the stream allows");
        }
        // The budget is shared by all record arrays of the stream, so many arrays cannot each
        // claim the full amount. With 100 input bytes, an array of 60000 leaves 5636, and a second
        // one of 6000 fails.
        slotBudget_ -= static_cast<uint64_t>(total);
        ArrayObject* arr = NewArray(id, type, shape, lengths, lowerBounds, total);
        size_t i = 0;
        while (i < arr->values.size()) {
            // For a run of nulls ReadSlot writes nothing, so the covered elements keep the value
            // that resize gave them. With 5 elements and i at 2, a run of 3 ends the array and a
            // run of 4 fails.
            const size_t n = ReadSlot(&arr->values[i], depth, true);
            if (n > arr->values.size() - i) {
                Fail("a run of nulls overruns its array");
            }
            i += n;
        }
        return arr;
    }

    // Reads the record of one member value or array element into *slot and returns how many
    // slots it covers (more than one only for a run of nulls, which elements may use).
    size_t ReadSlot(Value* slot, int depth, bool element) {
        for (;;) {
            const size_t at = Offset();
            const uint8_t rt = U8("a value");
            switch (rt) {
            case Rec::BinaryLibrary:
                // A library record may stand in front of the value that needs it. It fills no
                // slot, so the loop goes on to the next record.
                ReadLibrary();
                continue;
            case Rec::ObjectNull:
                *slot = Value::Null();
                return 1;
            case Rec::ObjectNullMultiple256:
            case Rec::ObjectNullMultiple: {
                const int32_t n =
                    rt == Rec::ObjectNullMultiple256 ? U8("a null run") : I32("a null run");
                // A negative count would become a huge size_t in the return value, and a zero
                // count would cover no element at all.
                if (!element || n <= 0) {
                    Fail("invalid run of nulls at offset " + std::to_string(at));
                }
                return static_cast<size_t>(n);
            }
            case Rec::MemberReference:
                *slot = Value::Null();
                // The id is not looked up here since its object may not have been read yet; Run
                // fills the slot at the end.
                fixups_.emplace_back(slot, I32("a reference"));
                return 1;
            case Rec::MemberPrimitiveTyped:
                *slot = Primitive(PrimitiveTag("a typed value"));
                return 1;
            default:
                if (!IsObjectRecord(rt)) {
                    Fail("unexpected record type " + std::to_string(rt) + " at offset " +
                         std::to_string(at));
                }
                // Limits the recursion from ReadSlot through ReadObject and back, which would
                // otherwise be as deep as the input asks. Top-level records have depth 0, so a
                // record nested at depth 64 is accepted and one at 65 is not.
                if (depth + 1 > Reader::MaxDepth) {
                    Fail("records nested too deeply");
                }
                *slot = Value::Of(ReadObject(rt, depth + 1, true));
                return 1;
            }
        }
    }

    const uint8_t* begin_;
    const uint8_t* p_;
    const uint8_t* end_;
    // Elements that record arrays may still claim; ReadRecordArray subtracts from it and nothing
    // adds to it.
    uint64_t slotBudget_;
    uint64_t idLimit_;
    Graph& graph_;
    std::pmr::polymorphic_allocator<char> alloc_;
    // Indexed by the magnitude of the id, one table for each sign; nullptr marks an id without an
    // object.
    std::pmr::vector<Node*> positive_, negative_;
    // Holds ids too large for the two tables, so that a single id such as 2000000000 does not
    // force a table of that length.
    std::pmr::unordered_map<int32_t, Node*> objects_;
    std::pmr::unordered_map<int32_t, std::shared_ptr<const ClassLayout>> layouts_;
    std::pmr::unordered_map<int32_t, std::string_view> libraries_; // names in the input
    // Slots waiting for the object with the given id. The pointers lead into the values of nodes
    // in the graph.
    std::pmr::vector<std::pair<Value*, int32_t>> fixups_;
};

} // namespace

// Uses a fresh graph for each call and hands it over only on success, so a null graph and an error
// text go together.
ReadResult Reader::Read(std::span<const uint8_t> bytes) {
    ReadResult result;
    auto graph = std::make_unique<Graph>();
    if (Read(bytes, *graph, result.error)) {
        result.graph = std::move(graph);
    }
    return result;
}

bool Reader::Read(std::span<const uint8_t> bytes, Graph& graph, std::string& error) {
    // Must come before the parser is built, because the parser's tables are allocated from this
    // graph's memory.
    graph.Clear();
    try {
        Parser(bytes, graph).Run();
        return true;
    } catch (const Failure& e) {
        error = e.what();
    } catch (const std::bad_alloc&) {
        error = "out of memory";
    }
    // No partial graph is handed on (the parser's tables went before its memory).
    graph.Clear();
    return false;
}

} // namespace engine::nrbf
