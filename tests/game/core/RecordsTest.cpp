// The records against the archives the platform's serializer wrote: every fixture reads to the
// graph the real reader got, and writing it back gives the same graph in the same class shapes.
#include "ArchiveTestUtil.h"
#include "engine/serial/NrbfReader.h"
#include "game/core/ArchiveCodec.h"
#include "game/core/ArchiveJson.h"

#include <gtest/gtest.h>
#include <set>

using namespace archivetest;

TEST(Records, NewGraphMatchesTheDefaultArchive) {
    EXPECT_EQ(ArchiveJson::Write(GameData{}), ReadText(FixturePath("fresh-default.expected.json")));
}

TEST(Records, EveryValidFixtureReadsToItsExpectedGraph) {
    for (const char* name : ValidCases) {
        ArchiveReadResult r =
            ArchiveCodec::Read(ReadBytes(FixturePath(std::string(name) + ".save")));
        ASSERT_TRUE(r.data) << name << ": " << r.error;
        EXPECT_EQ(ArchiveJson::Write(*r.data),
                  ReadText(FixturePath(std::string(name) + ".expected.json")))
            << name;
    }
}

TEST(Records, EveryRejectedFixtureIsRejected) {
    for (const char* name : RejectedCases) {
        ArchiveReadResult r =
            ArchiveCodec::Read(ReadBytes(FixturePath(std::string(name) + ".save")));
        EXPECT_FALSE(r.data) << name;
        EXPECT_FALSE(r.error.empty()) << name;
    }
    ArchiveReadResult audio = ArchiveCodec::Read(ReadBytes(FixturePath("audio-root.save")));
    EXPECT_EQ(audio.errorType, "WrongRootType");
}

TEST(Records, WrittenGraphReadsBackTheSame) {
    for (const char* name : ValidCases) {
        ArchiveReadResult r =
            ArchiveCodec::Read(ReadBytes(FixturePath(std::string(name) + ".save")));
        ASSERT_TRUE(r.data) << name;
        std::vector<uint8_t> bytes;
        ArchiveCodec::Write(*r.data, bytes);
        ArchiveReadResult back = ArchiveCodec::Read(bytes);
        ASSERT_TRUE(back.data) << name << ": " << back.error;
        EXPECT_EQ(ArchiveJson::Write(*back.data), ArchiveJson::Write(*r.data)) << name;
    }
}

namespace {

using namespace engine::nrbf;

// Every class layout (name, library, members and their types) reachable in a stream.
std::set<std::string> Layouts(const std::vector<uint8_t>& bytes) {
    ReadResult r = Reader::Read(bytes);
    EXPECT_TRUE(r.graph) << r.error;
    std::set<std::string> out;
    std::set<const Node*> seen;
    std::vector<const Node*> todo{r.graph ? r.graph->root : nullptr};
    while (!todo.empty()) {
        const Node* n = todo.back();
        todo.pop_back();
        if (!n || !seen.insert(n).second) {
            continue;
        }
        const std::pmr::vector<Value>* values = nullptr;
        if (n->kind == NodeKind::Class) {
            const auto& c = static_cast<const ClassObject&>(*n);
            std::string text = c.layout->name + " @" + c.layout->library;
            for (size_t i = 0; i < c.layout->memberNames.size(); ++i) {
                const TypeSpec& t = c.layout->memberTypes[i];
                text += " | " + c.layout->memberNames[i] + ":" +
                        std::to_string(static_cast<int>(t.type)) + "/" +
                        std::to_string(static_cast<int>(t.primitive)) + "/" + t.className + "/" +
                        t.library;
            }
            out.insert(text + (c.isValueType ? " (inline)" : ""));
            values = &c.values;
        } else if (n->kind == NodeKind::Array) {
            const auto& a = static_cast<const ArrayObject&>(*n);
            out.insert("array of " + std::to_string(static_cast<int>(a.elementType.type)) + "/" +
                       a.elementType.className + "/" + a.elementType.library);
            values = &a.values;
        }
        if (values) {
            for (const Value& v : *values) {
                todo.push_back(v.node);
            }
        }
    }
    return out;
}

} // namespace

TEST(Records, WriterDescribesClassesAsThePlatformDoes) {
    for (const char* name : ValidCases) {
        const auto original = ReadBytes(FixturePath(std::string(name) + ".save"));
        ArchiveReadResult r = ArchiveCodec::Read(original);
        ASSERT_TRUE(r.data) << name;
        std::vector<uint8_t> ours;
        ArchiveCodec::Write(*r.data, ours);
        EXPECT_EQ(Layouts(ours), Layouts(original)) << name;
    }
}

TEST(Records, ReaderAcceptsAnyLibraryNameForTheGameTypes) {
    auto bytes = ReadBytes(FixturePath("fresh-default.save"));
    // Same length, so the length prefix stays right: version 0.0.0.0 -> 1.2.3.4.
    const std::string from = "Assembly-CSharp, Version=0.0.0.0";
    const std::string to = "Assembly-CSharp, Version=1.2.3.4";
    auto it = std::search(bytes.begin(), bytes.end(), from.begin(), from.end());
    ASSERT_NE(it, bytes.end());
    std::copy(to.begin(), to.end(), it);
    ArchiveReadResult r = ArchiveCodec::Read(bytes);
    ASSERT_TRUE(r.data) << r.error;
    EXPECT_EQ(ArchiveJson::Write(*r.data), ReadText(FixturePath("fresh-default.expected.json")));
}

TEST(Records, FloatsUseTheRoundTripForm) {
    const struct {
        float value;
        const char* text;
    } cases[] = {
        {0.1f, "0.1"},
        {1234.5678f, "1234.56775"},
        {1.0f / 3.0f, "0.333333343"},
        {1e30f, "1E+30"},
        {1.401298e-45f, "1.401298E-45"},
        {-0.0f, "-0"},
        {3.4028235e38f, "3.40282347E+38"},
        {100000.0f, "100000"},
        {1e7f, "1E+07"},
        {0.0001f, "0.0001"},
        {0.00001f, "1E-05"},
        {-2.5f, "-2.5"},
        {1.00000012f, "1.00000012"},
        {123456792.0f, "123456792"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(ArchiveJson::FormatFloat(c.value), c.text);
    }
}
