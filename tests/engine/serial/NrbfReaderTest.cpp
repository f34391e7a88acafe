// The format reader: real serializer output, and damaged or hostile streams that must fail cleanly.
#include "engine/serial/NrbfReader.h"

#include "NrbfTestUtil.h"

#include <cmath>
#include <gtest/gtest.h>

using namespace engine::nrbf;
using nrbftest::Bytes;
using nrbftest::Fixture;

namespace {

// Feeds saved files and hand-built byte streams to the reader and checks that it returns either a
// complete graph or an error text. Good input is examined by walking from the root through named
// members, with this helper turning a member value into the class object it refers to. Bad input
// covers damaged fixtures, each possible truncation of a large save, and small streams that break
// one rule apiece.
const ClassObject& AsClass(const Value* v) {
    EXPECT_TRUE(v && v->kind == Value::Kind::Node && v->node->kind == NodeKind::Class);
    return *static_cast<const ClassObject*>(v->node);
}

// Compared as a whole string, so version, culture and token have to come through unchanged too.
const char* const GameLibrary =
    "Assembly-CSharp, Version=0.0.0.0, Culture=neutral, PublicKeyToken=null";

} // namespace

TEST(NrbfReader, ReadsTheLateGameArchive) {
    const auto bytes = Fixture("v3-lategame.save");
    // Pins the fixture itself: the exact values below hold for this one file.
    ASSERT_EQ(bytes.size(), 11477u);
    ReadResult r = Reader::Read(bytes);
    ASSERT_TRUE(r.graph) << r.error;
    ASSERT_EQ(r.graph->root->kind, NodeKind::Class);
    const auto& root = *static_cast<const ClassObject*>(r.graph->root);
    EXPECT_EQ(root.layout->name, "GameData");
    EXPECT_EQ(root.layout->library, GameLibrary);

    const ClassObject& player = AsClass(root.Member("playerVo"));
    EXPECT_EQ(player.layout->memberNames.size(), 44u);
    EXPECT_EQ(player.Member("coin")->AsInt32(), 2147480000);
    // The largest 64-bit value would show any narrowing on the way.
    EXPECT_EQ(player.Member("accumuSonsCount")->AsInt64(), INT64_MAX);
    // NaN is not equal to itself, so it needs isnan and not an equality check.
    EXPECT_TRUE(std::isnan(player.Member("rewardSpeedMul")->AsSingle()));
    // The enum is an inline value-type object with a single value__ member.
    const ClassObject& language = AsClass(player.Member("selectLanguage"));
    EXPECT_TRUE(language.isValueType);
    EXPECT_EQ(language.Member("value__")->AsInt32(), 2);

    // girls: a List`1 whose _items array (capacity 16) was a forward reference.
    const ClassObject& girls = AsClass(player.Member("girls"));
    EXPECT_EQ(girls.Member("_size")->AsInt32(), 11);
    const auto* items = static_cast<const ArrayObject*>(girls.Member("_items")->node);
    ASSERT_EQ(items->values.size(), 16u);
    EXPECT_EQ(items->elementType, TypeSpec::Class("girl", GameLibrary));
    const ClassObject& first = AsClass(&items->values[0]);
    EXPECT_EQ(first.Member("value")->AsInt32(), 35);
    // Eleven of the sixteen slots are in use, so the last one must read as null.
    EXPECT_TRUE(items->values[15].IsNull());

    // levelDatas: 64 inline LevelData structs that share one metadata record.
    const ClassObject& level = AsClass(root.Member("levelVo"));
    const ClassObject& datas = AsClass(level.Member("levelDatas"));
    const auto* structs = static_cast<const ArrayObject*>(datas.Member("_items")->node);
    ASSERT_EQ(structs->values.size(), 64u);
    const ClassObject& d0 = AsClass(&structs->values[0]);
    const ClassObject& d1 = AsClass(&structs->values[1]);
    EXPECT_TRUE(d0.isValueType);
    // Compares the layouts' identity, not their contents: both structs must refer to the one
    // layout built from the shared record.
    EXPECT_EQ(d0.layout, d1.layout);
    EXPECT_EQ(d0.Member("deadSonCount")->AsInt64(), 1000);
}

TEST(NrbfReader, ReadsEveryWellFormedFixture) {
    for (const char* name : {"fresh-default.save", "v0-tenroles.save", "audio-root.save"}) {
        ReadResult r = Reader::Read(Fixture(name));
        EXPECT_TRUE(r.graph) << name << ": " << r.error;
    }
}

TEST(NrbfReader, RejectsDamagedFixtures) {
    for (const char* name :
         {"empty.save", "trunc-header.save", "trunc-in-string.save", "flip-strlen.save"}) {
        ReadResult r = Reader::Read(Fixture(name));
        EXPECT_FALSE(r.graph) << name;
        EXPECT_FALSE(r.error.empty()) << name;
    }
}

TEST(NrbfReader, EveryTruncationFails) {
    const auto bytes = Fixture("v3-lategame.save");
    // Begins with the empty prefix and stops one byte short of the whole file, so even a lost
    // final byte has to be noticed.
    for (size_t n = 0; n < bytes.size(); ++n) {
        ReadResult r = Reader::Read(std::span(bytes.data(), n));
        // ASSERT stops at the first accepted prefix, which avoids thousands of repeated failures.
        ASSERT_FALSE(r.graph) << "prefix of " << n << " bytes was accepted";
    }
    // Bytes after the end record are ignored, as the platform does.
    auto longer = bytes;
    longer.push_back(0xFF);
    EXPECT_TRUE(Reader::Read(longer).graph);
}

namespace {

// A stream with one system class "C" of one member "m" typed t; the caller appends the value
// bytes and whatever follows, then the end record.
Bytes OneMember(uint8_t binaryType, std::initializer_list<uint8_t> info) {
    Bytes b;
    b.header().u8(4).i32(1).str("C").i32(1).str("m").u8(binaryType).raw(info);
    return b;
}

struct Hostile {
    const char* name;
    Bytes bytes;
};

} // namespace

TEST(NrbfReader, RejectsHostileStreams) {
    // Some sizes worked out: the bytes FF FF 03 encode the length 65535, with far fewer bytes
    // following, and FF FF FF FF 0F sets all 32 bits, which is -1 as a signed length. The
    // rectangular array has 65536 * 65536 = 2^32 elements, which would wrap to 0 in 32 bits. The
    // huge counts must be refused without first reserving memory for them.
    const Hostile cases[] = {
        {"bad header version", Bytes().u8(0).i32(1).i32(-1).i32(2).i32(0).u8(11)},
        {"no end record", Bytes().header().u8(6).i32(1).str("x")},
        {"unknown record type", Bytes().header().u8(0x55).u8(11)},
        {"method call record", Bytes().header().u8(21).u8(11)},
        {"root missing", Bytes().header().u8(6).i32(2).str("x").u8(11)},
        {"duplicate id", Bytes().header().u8(6).i32(1).str("x").u8(6).i32(1).str("y").u8(11)},
        {"over-long varint",
         Bytes().header().u8(6).i32(1).raw({0x80, 0x80, 0x80, 0x80, 0x80, 0x01})},
        {"negative string length",
         Bytes().header().u8(6).i32(1).raw({0xFF, 0xFF, 0xFF, 0xFF, 0x0F})},
        {"string longer than the stream", Bytes().header().u8(6).i32(1).raw({0xFF, 0xFF, 0x03})},
        {"invalid UTF-8", Bytes().header().u8(6).i32(1).raw({2, 0xC0, 0x80}).u8(11)},
        {"encoded surrogate", Bytes().header().u8(6).i32(1).raw({3, 0xED, 0xA0, 0x80}).u8(11)},
        {"huge primitive array", Bytes().header().u8(15).i32(1).i32(0x7FFFFFFF).u8(8).u8(11)},
        {"negative array length", Bytes().header().u8(15).i32(1).i32(-1).u8(8).u8(11)},
        {"huge object array of nulls",
         Bytes().header().u8(16).i32(1).i32(0x7FFFFFFF).u8(14).i32(0x7FFFFFFF).u8(11)},
        {"null run past the array", Bytes().header().u8(16).i32(1).i32(2).u8(13).u8(3).u8(11)},
        {"empty null run", Bytes().header().u8(16).i32(1).i32(2).u8(13).u8(0).u8(11)},
        {"rectangular array overflowing int32",
         Bytes().header().u8(7).i32(1).u8(2).i32(2).i32(65536).i32(65536).u8(0).u8(8).u8(11)},
        {"huge member count", Bytes().header().u8(4).i32(1).str("C").i32(0x7FFFFFFF).u8(11)},
        {"null run as a member", OneMember(2, {}).u8(13).u8(2).u8(11)},
        {"dangling reference", OneMember(2, {}).u8(9).i32(7).u8(11)},
        {"metadata of an unknown class", Bytes().header().u8(1).i32(1).i32(5).u8(11)},
        {"library not declared", Bytes().header().u8(5).i32(1).str("C").i32(0).i32(2).u8(11)},
        {"invalid primitive type", OneMember(0, {4}).i32(0).u8(11)},
        {"invalid binary type", OneMember(9, {}).u8(11)},
        {"date-time beyond the maximum", OneMember(0, {13}).i64(0x3FFFFFFFFFFFFFFF).u8(11)},
    };
    for (const auto& c : cases) {
        ReadResult r = Reader::Read(c.bytes.b);
        EXPECT_FALSE(r.graph) << c.name;
        // A refusal must also give a reason, so a missing graph with an empty error counts as a
        // failure.
        EXPECT_FALSE(r.error.empty()) << c.name;
    }
}

TEST(NrbfReader, BoundsNestingOfInlineRecords) {
    // A chain of inline objects, each the only member of the previous one.
    auto chain = [](int depth) {
        Bytes b;
        b.header().u8(2).i32(1).str("C").i32(1).str("m");
        for (int i = 0; i < depth; ++i) {
            // Ids run -2, -3, -4 and so on, so none repeats, and each record reuses the metadata
            // of object 1 instead of carrying its own.
            b.u8(1).i32(-(i + 2)).i32(1);
        }
        // One more record fills the member of the innermost object, so the chain is complete and
        // depth is the only thing that can make it fail.
        b.u8(10).u8(11);
        return b;
    };
    // Exactly MaxDepth inline objects pass and one more fails, which fixes the limit on both
    // sides. The chain of 100000 must end in an ordinary error and not exhaust the stack.
    EXPECT_TRUE(Reader::Read(chain(Reader::MaxDepth).b).graph);
    EXPECT_FALSE(Reader::Read(chain(Reader::MaxDepth + 1).b).graph);
    EXPECT_FALSE(Reader::Read(chain(100000).b).graph);
}

TEST(NrbfReader, ResolvesForwardReferencesAndNullRuns) {
    // Root: object[] of 300 elements: a forward reference, a run of 298 nulls, a typed primitive.
    Bytes b;
    // The records cover the array exactly: 1 reference + 298 nulls + 1 number = 300.
    b.header().u8(16).i32(1).i32(300).u8(9).i32(2).u8(14).i32(298).u8(8).u8(9).i64(-7);
    // Object 2 is defined after the array that refers to it, so element 0 can be filled in only
    // once this record has been read.
    b.u8(6).i32(2).str("later").u8(11);
    ReadResult r = Reader::Read(b.b);
    ASSERT_TRUE(r.graph) << r.error;
    const auto* arr = static_cast<const ArrayObject*>(r.graph->root);
    ASSERT_EQ(arr->values.size(), 300u);
    ASSERT_EQ(arr->values[0].node->kind, NodeKind::String);
    EXPECT_EQ(static_cast<const StringObject*>(arr->values[0].node)->text, "later");
    // Indexes 1 and 298 are the two ends of the null run; a run that is off by one would displace
    // the number expected at 299.
    EXPECT_TRUE(arr->values[1].IsNull() && arr->values[298].IsNull());
    EXPECT_TRUE(arr->values[299].Is(PrimitiveType::Int64));
    EXPECT_EQ(arr->values[299].AsInt64(), -7);
}
