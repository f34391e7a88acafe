// The generic object model of an [MS-NRBF] stream: classes with typed members, arrays and strings,
// linked by pointers once references are resolved. It knows no game type; the game maps its
// records onto it.
#pragma once

#include <cstdint>
#include <cstring>
#include <memory>
#include <memory_resource>
#include <string>
#include <string_view>
#include <vector>

namespace engine::nrbf {

// PrimitiveTypeEnum of the format. 4 is unused; Null and String appear only in type tags.
enum class PrimitiveType : uint8_t {
    Boolean = 1,
    Byte = 2,
    Char = 3,
    Decimal = 5,
    Double = 6,
    Int16 = 7,
    Int32 = 8,
    Int64 = 9,
    SByte = 10,
    Single = 11,
    TimeSpan = 12,
    DateTime = 13,
    UInt16 = 14,
    UInt32 = 15,
    UInt64 = 16,
    Null = 17,
    String = 18,
};

// BinaryTypeEnum: how a member or array element is typed.
enum class BinaryType : uint8_t {
    Primitive = 0,
    String = 1,
    Object = 2,
    SystemClass = 3,
    Class = 4,
    ObjectArray = 5,
    StringArray = 6,
    PrimitiveArray = 7,
};

// BinaryArrayTypeEnum.
enum class ArrayShape : uint8_t {
    Single = 0,
    Jagged = 1,
    Rectangular = 2,
    SingleOffset = 3,
    JaggedOffset = 4,
    RectangularOffset = 5,
};

std::string_view PrimitiveTypeName(PrimitiveType type);

// True when bytes[0, n) is well-formed UTF-8 (no overlong forms, surrogates or values above
// U+10FFFF), which is what the platform's strict decoder accepts. The reader rejects any other
// string and the writer refuses to write one.
bool IsValidUtf8(const uint8_t* s, size_t n);

// The type of a member or of an array's elements, with the additional information the format
// keeps: the primitive type (Primitive, PrimitiveArray) or the class name (SystemClass, Class) and,
// for Class, the library's full name.
struct TypeSpec {
    BinaryType type = BinaryType::Object;
    PrimitiveType primitive = PrimitiveType::Int32;
    std::string className;
    std::string library;

    static TypeSpec Primitive(PrimitiveType p) { return {BinaryType::Primitive, p, {}, {}}; }
    static TypeSpec String() { return {BinaryType::String, PrimitiveType::Int32, {}, {}}; }
    static TypeSpec Object() { return {BinaryType::Object, PrimitiveType::Int32, {}, {}}; }
    static TypeSpec SystemClass(std::string name) {
        return {BinaryType::SystemClass, PrimitiveType::Int32, std::move(name), {}};
    }
    static TypeSpec Class(std::string name, std::string library) {
        return {BinaryType::Class, PrimitiveType::Int32, std::move(name), std::move(library)};
    }
    static TypeSpec StringArray() {
        return {BinaryType::StringArray, PrimitiveType::Int32, {}, {}};
    }
    static TypeSpec PrimitiveArray(PrimitiveType p) {
        return {BinaryType::PrimitiveArray, p, {}, {}};
    }

    friend bool operator==(const TypeSpec&, const TypeSpec&) = default;
};

// A class's metadata: shared by every object of the class, written once per stream and reused.
struct ClassLayout {
    std::string name;
    std::string library; // empty for the system library (mscorlib): SystemClass... records
    std::vector<std::string> memberNames;
    std::vector<TypeSpec> memberTypes; // empty when the stream gave no member types
    bool hasTypes = true;

    // Index of a member by name, or -1.
    int IndexOf(std::string_view member) const;
};

struct Node;

// One member value or array element: null, a primitive (its bits, little-endian meaning), or an
// object of the graph. A Decimal keeps its text in a String node.
struct Value {
    enum class Kind : uint8_t { Null, Primitive, Node };

    Kind kind = Kind::Null;
    PrimitiveType type = PrimitiveType::Null;
    uint64_t bits = 0;
    Node* node = nullptr;

    static Value Null() { return {}; }
    static Value Of(Node* n) { return n ? Value{Kind::Node, PrimitiveType::Null, 0, n} : Value{}; }
    static Value Primitive(PrimitiveType t, uint64_t bits) {
        return {Kind::Primitive, t, bits, {}};
    }
    static Value Boolean(bool v) { return Primitive(PrimitiveType::Boolean, v ? 1 : 0); }
    static Value Int32(int32_t v) {
        return Primitive(PrimitiveType::Int32, static_cast<uint32_t>(v));
    }
    static Value Int64(int64_t v) {
        return Primitive(PrimitiveType::Int64, static_cast<uint64_t>(v));
    }
    static Value Single(float v) {
        uint32_t b;
        std::memcpy(&b, &v, 4);
        return Primitive(PrimitiveType::Single, b);
    }
    // DateTime bits: 62 bits of ticks, then the kind in the top two bits.
    static Value DateTime(uint64_t bits) { return Primitive(PrimitiveType::DateTime, bits); }

    bool IsNull() const { return kind == Kind::Null; }
    bool Is(PrimitiveType t) const { return kind == Kind::Primitive && type == t; }
    int32_t AsInt32() const { return static_cast<int32_t>(static_cast<uint32_t>(bits)); }
    int64_t AsInt64() const { return static_cast<int64_t>(bits); }
    bool AsBoolean() const { return bits != 0; }
    float AsSingle() const {
        const uint32_t b = static_cast<uint32_t>(bits);
        float v;
        std::memcpy(&v, &b, 4);
        return v;
    }
};

enum class NodeKind : uint8_t { Class, Array, String };

struct Node {
    explicit Node(NodeKind k) : kind(k) {}
    virtual ~Node() = default;
    NodeKind kind;
    int32_t id = 0; // the object id it had in the stream it was read from (0 if built)
};

// Nodes made by a Graph keep their values in the graph's memory pool; nodes made on their own
// use the default heap.
struct ClassObject : Node {
    explicit ClassObject(std::pmr::memory_resource* pool = std::pmr::get_default_resource())
        : Node(NodeKind::Class), values(pool) {}
    std::shared_ptr<const ClassLayout> layout;
    // Value types (structs, enums) are written inline where they are used, never referenced.
    bool isValueType = false;
    std::pmr::vector<Value> values; // one per member, in layout order

    const Value* Member(std::string_view name) const;
};

struct ArrayObject : Node {
    explicit ArrayObject(std::pmr::memory_resource* pool = std::pmr::get_default_resource())
        : Node(NodeKind::Array), lengths(1, 0, pool), lowerBounds(1, 0, pool), values(pool) {}
    ArrayShape shape = ArrayShape::Single;
    std::pmr::vector<int32_t> lengths;     // one per dimension
    std::pmr::vector<int32_t> lowerBounds; // one per dimension
    TypeSpec elementType;
    std::pmr::vector<Value> values; // row-major, product of the lengths
};

struct StringObject : Node {
    explicit StringObject(std::pmr::memory_resource* = nullptr) : Node(NodeKind::String) {}
    std::string text; // UTF-8
};

// Owns every node of one object graph. Nodes and their values come from one growing pool, so a
// graph costs a handful of allocations however many objects it holds.
class Graph {
public:
    Graph() = default;
    Graph(const Graph&) = delete;
    Graph& operator=(const Graph&) = delete;
    ~Graph();

    ClassObject* NewClass(std::shared_ptr<const ClassLayout> layout, bool isValueType = false);
    ArrayObject* NewArray(TypeSpec elementType, int32_t length);
    StringObject* NewString(std::string text);
    // A node of type T (ClassObject, ArrayObject, StringObject) in the pool, left empty.
    template <class T>
    T* Make() {
        void* at = pool_.allocate(sizeof(T), alignof(T));
        T* node = new (at) T(&pool_);
        nodes_.push_back(node);
        return node;
    }
    // Takes ownership of a node made elsewhere.
    template <class T>
    T* Adopt(std::unique_ptr<T> node) {
        T* raw = node.get();
        adopted_.push_back(std::move(node));
        return raw;
    }

    Node* root = nullptr;
    size_t NodeCount() const { return nodes_.size() + adopted_.size(); }

private:
    std::pmr::monotonic_buffer_resource pool_{16384};
    std::vector<Node*> nodes_; // destroyed by ~Graph; their memory goes with the pool
    std::vector<std::unique_ptr<Node>> adopted_;
};

} // namespace engine::nrbf
