// The generic object model of an [MS-NRBF] stream: classes with typed members, arrays and strings,
// linked by pointers once references are resolved. It knows no game type; the game maps its
// records onto it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <initializer_list>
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

// Memory handed out from blocks that are kept: Reset makes all of it free again without giving
// it back, so a graph rebuilt to the same size allocates nothing. Deallocation is a no-op; memory
// returns by Reset or with the arena. A Reset after growth merges the blocks into one.
class Arena final : public std::pmr::memory_resource {
public:
    explicit Arena(size_t firstBlock = 16384) : firstBlock_(firstBlock) {}
    Arena(const Arena&) = delete;
    Arena& operator=(const Arena&) = delete;
    ~Arena() override;

    // Everything handed out is free again; nothing handed out before may be used after.
    void Reset();
    // Bytes held in blocks.
    size_t Capacity() const;

private:
    void* do_allocate(size_t bytes, size_t alignment) override;
    void do_deallocate(void*, size_t, size_t) override {}
    bool do_is_equal(const std::pmr::memory_resource& other) const noexcept override {
        return this == &other;
    }
    void AddBlock(size_t size);

    struct Block {
        std::byte* data;
        size_t size;
    };
    size_t firstBlock_;
    std::vector<Block> blocks_;
    size_t used_ = 0; // bytes used in the last block
};

// The type of a member or of an array's elements, with the additional information the format
// keeps: the primitive type (Primitive, PrimitiveArray) or the class name (SystemClass, Class) and,
// for Class, the library's full name. Its names use the memory it is made with (a graph's, in a
// graph).
struct TypeSpec {
    using allocator_type = std::pmr::polymorphic_allocator<char>;

    BinaryType type = BinaryType::Object;
    PrimitiveType primitive = PrimitiveType::Int32;
    std::pmr::string className;
    std::pmr::string library;

    TypeSpec() = default;
    explicit TypeSpec(const allocator_type& a) : className(a), library(a) {}
    TypeSpec(BinaryType t, PrimitiveType p, std::string_view name = {}, std::string_view lib = {},
             const allocator_type& a = {})
        : type(t), primitive(p), className(name, a), library(lib, a) {}
    TypeSpec(const TypeSpec& o, const allocator_type& a = {})
        : type(o.type), primitive(o.primitive), className(o.className, a), library(o.library, a) {}
    TypeSpec(TypeSpec&& o) noexcept = default;
    TypeSpec(TypeSpec&& o, const allocator_type& a)
        : type(o.type), primitive(o.primitive), className(std::move(o.className), a),
          library(std::move(o.library), a) {}
    TypeSpec& operator=(const TypeSpec&) = default;
    TypeSpec& operator=(TypeSpec&&) = default;

    static TypeSpec Primitive(PrimitiveType p) { return {BinaryType::Primitive, p}; }
    static TypeSpec String() { return {BinaryType::String, PrimitiveType::Int32}; }
    static TypeSpec Object() { return {BinaryType::Object, PrimitiveType::Int32}; }
    static TypeSpec SystemClass(std::string_view name) {
        return {BinaryType::SystemClass, PrimitiveType::Int32, name};
    }
    static TypeSpec Class(std::string_view name, std::string_view library) {
        return {BinaryType::Class, PrimitiveType::Int32, name, library};
    }
    static TypeSpec StringArray() { return {BinaryType::StringArray, PrimitiveType::Int32}; }
    static TypeSpec PrimitiveArray(PrimitiveType p) { return {BinaryType::PrimitiveArray, p}; }

    friend bool operator==(const TypeSpec&, const TypeSpec&) = default;
};

// A class's metadata: shared by every object of the class, written once per stream and reused.
// The reader makes its layouts in the graph's memory: those must not be kept past the graph.
struct ClassLayout {
    using allocator_type = std::pmr::polymorphic_allocator<char>;

    std::pmr::string name;
    std::pmr::string library; // empty for the system library (mscorlib): SystemClass... records
    std::pmr::vector<std::pmr::string> memberNames;
    std::pmr::vector<TypeSpec> memberTypes; // empty when the stream gave no member types
    bool hasTypes = true;

    ClassLayout() = default;
    explicit ClassLayout(const allocator_type& a)
        : name(a), library(a), memberNames(a), memberTypes(a) {}
    ClassLayout(std::string_view n, std::string_view lib,
                std::initializer_list<std::string_view> members,
                std::initializer_list<TypeSpec> types, const allocator_type& a = {})
        : name(n, a), library(lib, a), memberNames(a), memberTypes(types, a) {
        memberNames.reserve(members.size());
        for (std::string_view m : members) {
            memberNames.emplace_back(m);
        }
    }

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
        : Node(NodeKind::Array), lengths(1, 0, pool), lowerBounds(1, 0, pool), elementType(pool),
          values(pool) {}
    ArrayShape shape = ArrayShape::Single;
    std::pmr::vector<int32_t> lengths;     // one per dimension
    std::pmr::vector<int32_t> lowerBounds; // one per dimension
    TypeSpec elementType;
    std::pmr::vector<Value> values; // row-major, product of the lengths
};

struct StringObject : Node {
    explicit StringObject(std::pmr::memory_resource* pool = std::pmr::get_default_resource())
        : Node(NodeKind::String), text(pool) {}
    std::pmr::string text; // UTF-8
};

// Owns every node of one object graph. Nodes, their values, texts and the reader's layouts come
// from one arena, so a graph costs a handful of allocations however many objects it holds, and
// one rebuilt after Clear none once it has held a graph of that size.
class Graph {
public:
    Graph() = default;
    Graph(const Graph&) = delete;
    Graph& operator=(const Graph&) = delete;
    ~Graph();

    // Destroys every node (root becomes null) and keeps the memory for the next graph.
    void Clear();
    // The graph's memory, for what is built alongside it (the reader's tables).
    std::pmr::memory_resource* memory() { return &arena_; }

    ClassObject* NewClass(const std::shared_ptr<const ClassLayout>& layout,
                          bool isValueType = false);
    ArrayObject* NewArray(const TypeSpec& elementType, int32_t length);
    StringObject* NewString(std::string_view text);
    // An empty layout in the graph's memory; it must not be kept past Clear or the graph.
    std::shared_ptr<ClassLayout> NewLayout();
    // A node of type T (ClassObject, ArrayObject, StringObject) in the pool, left empty.
    template <class T>
    T* Make() {
        void* at = arena_.allocate(sizeof(T), alignof(T));
        T* node = new (at) T(&arena_);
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
    void DestroyNodes();

    Arena arena_;              // declared first: everything below may point into it
    std::vector<Node*> nodes_; // destroyed by Clear and ~Graph; their memory stays in the arena
    std::vector<std::unique_ptr<Node>> adopted_;
};

} // namespace engine::nrbf
