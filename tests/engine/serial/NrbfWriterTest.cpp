// The format writer: what it writes reads back as the same graph, with metadata, strings and
// nulls in their compact forms.
#include "engine/serial/NrbfWriter.h"

#include "NrbfTestUtil.h"
#include "engine/serial/NrbfReader.h"

#include <algorithm>
#include <gtest/gtest.h>

using namespace engine::nrbf;
using nrbftest::Fixture;
using nrbftest::GraphEq;

namespace {

// Builds or loads graphs, writes them with Writer, reads the bytes back with Reader and compares
// both ends with GraphEq. GraphEq ignores sharing, so tests that care about it also count text in
// the output, check its size or compare node addresses. Nodes are plain pointers into a Graph,
// which must stay alive until the last comparison.
std::vector<uint8_t> WriteBytes(const Node& root) {
    std::vector<uint8_t> out;
    Writer().Write(root, out);
    return out;
}

// Moves on by one byte after a match, so overlapping matches count too: "aa" occurs twice in
// "aaa".
size_t Count(const std::vector<uint8_t>& hay, const std::string& needle) {
    size_t n = 0;
    for (auto it = hay.begin();
         (it = std::search(it, hay.end(), needle.begin(), needle.end())) != hay.end(); ++it) {
        ++n;
    }
    return n;
}

} // namespace

TEST(NrbfWriter, RoundTripsEveryFixture) {
    for (const char* name :
         {"fresh-default.save", "v3-lategame.save", "v0-tenroles.save", "audio-root.save"}) {
        const auto original = Fixture(name);
        ReadResult first = Reader::Read(original);
        // Stops the test here, because the next line dereferences the graph.
        ASSERT_TRUE(first.graph) << name << ": " << first.error;
        const auto written = WriteBytes(*first.graph->root);
        ReadResult second = Reader::Read(written);
        ASSERT_TRUE(second.graph) << name << ": " << second.error;
        GraphEq eq;
        // Would still pass if a shared object had been written as several copies; the size limit
        // that follows helps to catch such growth.
        EXPECT_TRUE(eq(first.graph->root, second.graph->root)) << name << ": " << eq.diff;
        // Same records, same metadata reuse: no larger than what the platform wrote.
        EXPECT_LE(written.size(), original.size()) << name;
    }
}

// Three objects share one layout and one string, so the class name, the library name and the label
// text must each occur once in the bytes, with the later uses written as references.
TEST(NrbfWriter, ReusesMetadataStringsAndLibraries) {
    Graph g;
    auto point = std::make_shared<ClassLayout>(
        ClassLayout{"Point",
                    "Lib, Version=1.0.0.0, Culture=neutral, PublicKeyToken=null",
                    {"x", "label"},
                    {TypeSpec::Primitive(PrimitiveType::Int32), TypeSpec::String()}});
    ArrayObject* arr = g.NewArray(TypeSpec::Object(), 3);
    StringObject* shared = g.NewString("shared-label");
    for (int i = 0; i < 3; ++i) {
        ClassObject* p = g.NewClass(point);
        p->values = {Value::Int32(i), Value::Of(shared)};
        arr->values[i] = Value::Of(p);
    }
    const auto bytes = WriteBytes(*arr);
    EXPECT_EQ(Count(bytes, "Point"), 1u);
    EXPECT_EQ(Count(bytes, "Lib, Version"), 1u);
    EXPECT_EQ(Count(bytes, "shared-label"), 1u);
    ReadResult r = Reader::Read(bytes);
    ASSERT_TRUE(r.graph) << r.error;
    GraphEq eq;
    EXPECT_TRUE(eq(arr, r.graph->root)) << eq.diff;
    // The shared string is still one object after reading.
    const auto* back = static_cast<const ArrayObject*>(r.graph->root);
    // Gives the node of member 1, the label, of the i-th point. Addresses are compared because
    // GraphEq would accept equal copies.
    auto label = [&](int i) {
        return static_cast<const ClassObject*>(back->values[i].node)->values[1].node;
    };
    EXPECT_EQ(label(0), label(2));
}

// A run of nulls costs 1 byte for a single null, 2 bytes up to 255 and 5 bytes from 256 on, where
// the count no longer fits one byte. For 300 nulls that makes 17 + 9 + 5 + 1 = 32 bytes.
TEST(NrbfWriter, CompressesRunsOfNulls) {
    struct Case {
        int32_t length;
        size_t expectedBytes; // header 17 + array record 9 + nulls + end 1
    };
    for (const Case c :
         {Case{1, 17 + 9 + 1 + 1}, Case{2, 17 + 9 + 2 + 1}, Case{255, 17 + 9 + 2 + 1},
          Case{256, 17 + 9 + 5 + 1}, Case{300, 17 + 9 + 5 + 1}}) {
        Graph g;
        ArrayObject* arr = g.NewArray(TypeSpec::String(), c.length);
        const auto bytes = WriteBytes(*arr);
        EXPECT_EQ(bytes.size(), c.expectedBytes) << c.length;
        ReadResult r = Reader::Read(bytes);
        ASSERT_TRUE(r.graph) << r.error;
        // The compact run has to expand again to one value per element.
        EXPECT_EQ(static_cast<const ArrayObject*>(r.graph->root)->values.size(),
                  static_cast<size_t>(c.length));
    }
}

// Puts one member of each listed primitive type, a boxed value and two kinds of array into a
// single class, so one round trip covers them together. A value read with the wrong width would
// also shift the members after it.
TEST(NrbfWriter, RoundTripsEveryPrimitiveAndArrayShape) {
    Graph g;
    const PrimitiveType types[] = {
        PrimitiveType::Boolean, PrimitiveType::Byte,     PrimitiveType::Char,
        PrimitiveType::Decimal, PrimitiveType::Double,   PrimitiveType::Int16,
        PrimitiveType::Int32,   PrimitiveType::Int64,    PrimitiveType::SByte,
        PrimitiveType::Single,  PrimitiveType::TimeSpan, PrimitiveType::DateTime,
        PrimitiveType::UInt16,  PrimitiveType::UInt32,   PrimitiveType::UInt64};
    // Filled in step with values, one name, type and value per member, and complete before
    // NewClass gets it, as NewClass sizes the object's values from the layout.
    auto layout = std::make_shared<ClassLayout>();
    layout->name = "System.AllPrimitives";
    std::vector<Value> values;
    for (PrimitiveType t : types) {
        layout->memberNames.emplace_back(PrimitiveTypeName(t));
        layout->memberTypes.push_back(TypeSpec::Primitive(t));
        Value v = Value::Primitive(t, 0);
        switch (t) {
        case PrimitiveType::Boolean:
            v.bits = 1;
            break;
        case PrimitiveType::Char:
            // Above 0xFFFF, so it needs four bytes in UTF-8 and would not fit a single UTF-16
            // unit.
            v.bits = 0x1F600;
            break;
        case PrimitiveType::Decimal:
            // A Decimal travels as text in the node, not in bits. This is the lowest value a
            // 96-bit decimal can hold, -(2^96 - 1).
            v.node = g.NewString("-79228162514264337593543950335");
            break;
        case PrimitiveType::DateTime:
            // Sets a bit above the tick count, so the flag bits at the top have to survive along
            // with the time.
            v.bits = (1ull << 62) | 638775617660000000ull;
            break;
        case PrimitiveType::Byte:
        case PrimitiveType::SByte:
            // The bits are kept without sign extension: 0xFE is 254 as a Byte and -2 as an SByte,
            // and both must read back as 0xFE.
            v.bits = 0xFE;
            break;
        case PrimitiveType::Int16:
        case PrimitiveType::UInt16:
            v.bits = 0xFFFE;
            break;
        case PrimitiveType::Int32:
        case PrimitiveType::UInt32:
        case PrimitiveType::Single:
            v.bits = 0x7FC00001;
            break; // a NaN payload stays as it is
        default:
            // Used for Double, Int64, TimeSpan and UInt64. The highest and lowest bits are both
            // set, so losing either half of the eight bytes shows.
            v.bits = 0x8000000000000001ull;
            break;
        }
        values.push_back(v);
    }
    // An Object-typed member holding a boxed primitive, and a string member.
    layout->memberNames.push_back("boxed");
    layout->memberTypes.push_back(TypeSpec::Object());
    values.push_back(Value::Int64(-42));
    // A 2 x 3 rectangular array with lower bounds, and a jagged array of int arrays.
    auto* grid = g.Adopt(std::make_unique<ArrayObject>());
    grid->shape = ArrayShape::RectangularOffset;
    grid->lengths = {2, 3};
    grid->lowerBounds = {1, -1};
    grid->elementType = TypeSpec::Primitive(PrimitiveType::Int16);
    // A rectangular array keeps its elements in one flat list, so the count is the product of the
    // lengths, 2 x 3 = 6.
    for (int i = 0; i < 6; ++i) {
        grid->values.push_back(Value::Primitive(PrimitiveType::Int16, static_cast<uint64_t>(i)));
    }
    layout->memberNames.push_back("grid");
    layout->memberTypes.push_back(TypeSpec::Object());
    values.push_back(Value::Of(grid));
    ArrayObject* jagged = g.NewArray(TypeSpec::PrimitiveArray(PrimitiveType::Int32), 2);
    jagged->shape = ArrayShape::Jagged;
    ArrayObject* inner = g.NewArray(TypeSpec::Primitive(PrimitiveType::Int32), 2);
    inner->values = {Value::Int32(INT32_MIN), Value::Int32(INT32_MAX)};
    // Element 0 stays null, so the jagged array covers a missing row as well as a filled one.
    jagged->values[1] = Value::Of(inner);
    layout->memberNames.push_back("jagged");
    layout->memberTypes.push_back(TypeSpec::Object());
    values.push_back(Value::Of(jagged));

    ClassObject* root = g.NewClass(layout);
    root->values.assign(values.begin(), values.end());
    ReadResult r = Reader::Read(WriteBytes(*root));
    ASSERT_TRUE(r.graph) << r.error;
    GraphEq eq;
    EXPECT_TRUE(eq(root, r.graph->root)) << eq.diff;
}

// An Int64 in an Int32 member would put eight bytes where a reader expects four and misalign the
// rest of the stream, so the writer has to throw.
TEST(NrbfWriter, RejectsValuesThatDoNotMatchTheirTypes) {
    Graph g;
    auto layout = std::make_shared<ClassLayout>(
        ClassLayout{"C", "", {"m"}, {TypeSpec::Primitive(PrimitiveType::Int32)}});
    ClassObject* obj = g.NewClass(layout);
    obj->values[0] = Value::Int64(1);
    std::vector<uint8_t> out;
    EXPECT_THROW(Writer().Write(*obj, out), WriteError);
}

TEST(NrbfWriter, SharedValueObjectIsWrittenOnceAndReferenced) {
    // A value object that refers to itself (possible in a damaged stream) must not recurse.
    Graph g;
    auto layout =
        std::make_shared<ClassLayout>(ClassLayout{"S", "", {"self"}, {TypeSpec::Object()}});
    ClassObject* root = g.NewClass(std::make_shared<ClassLayout>(
        ClassLayout{"R", "", {"a", "b"}, {TypeSpec::Object(), TypeSpec::Object()}}));
    ClassObject* s = g.NewClass(layout, true);
    s->values[0] = Value::Of(s);
    // Both members point at the same object, which in turn points at itself.
    root->values = {Value::Of(s), Value::Of(s)};
    ReadResult r = Reader::Read(WriteBytes(*root));
    ASSERT_TRUE(r.graph) << r.error;
    const auto* back = static_cast<const ClassObject*>(r.graph->root);
    // Identity is the point here, so addresses are compared instead of using GraphEq.
    EXPECT_EQ(back->values[0].node, back->values[1].node);
    const auto* inner = static_cast<const ClassObject*>(back->values[0].node);
    EXPECT_EQ(inner->values[0].node, inner);
}
