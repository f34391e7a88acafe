// The records against the archives the platform's serializer wrote: every fixture reads to the
// graph the real reader got, and writing it back gives the same graph in the same class shapes.
#include "ArchiveTestUtil.h"
#include "engine/serial/NrbfReader.h"
#include "game/core/ArchiveCodec.h"
#include "game/core/ArchiveJson.h"

#include <gtest/gtest.h>
#include <set>

using namespace archivetest;

// Holds the archive codec against fixture files by decoding their bytes to records, printing the
// records as JSON and comparing that text with the expected one. The same JSON serves as the
// equality test for whole graphs after a round trip. A walk over the raw stream then compares how
// classes are described, which JSON does not show. The last part runs a single codec over archives
// of many shapes, in every order of two for decoding, to prove that nothing from earlier use
// reaches a later result.
TEST(Records, NewGraphMatchesTheDefaultArchive) {
    EXPECT_EQ(ArchiveJson::Write(GameData{}), ReadText(FixturePath("fresh-default.expected.json")));
}

TEST(Records, EveryValidFixtureReadsToItsExpectedGraph) {
    for (const char* name : ValidCases) {
        ArchiveReadResult r =
            ArchiveCodec::Read(ReadBytes(FixturePath(std::string(name) + ".save")));
        // An assertion rather than an expectation, because the next line dereferences the data.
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
        // A refusal has two sides that callers can rely on: no data, and a text that says why.
        EXPECT_FALSE(r.data) << name;
        EXPECT_FALSE(r.error.empty()) << name;
    }
    ArchiveReadResult audio = ArchiveCodec::Read(ReadBytes(FixturePath("audio-root.save")));
    // This archive must be refused for its root type in particular, not merely fail to read.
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
        // Compares the graphs and not the bytes, so a different but equivalent order of records in
        // the stream would pass.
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
    // Nodes can be shared or refer back to each other; without this set the walk would repeat work
    // or never end.
    std::set<const Node*> seen;
    // An explicit stack replaces recursion, so a deeply nested graph cannot exhaust the call
    // stack. After a failed read the only entry is null, and the result is an empty set.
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
            std::string text = std::string(c.layout->name) + " @" + std::string(c.layout->library);
            // Members are added in stream order, so two classes with the same members in another
            // order count as different.
            for (size_t i = 0; i < c.layout->memberNames.size(); ++i) {
                const TypeSpec& t = c.layout->memberTypes[i];
                text += " | " + std::string(c.layout->memberNames[i]) + ":" +
                        std::to_string(static_cast<int>(t.type)) + "/" +
                        std::to_string(static_cast<int>(t.primitive)) + "/" +
                        std::string(t.className) + "/" + std::string(t.library);
            }
            // Many objects of one class give a single entry, unless their descriptions differ.
            // Inline value types are marked, because being written inline is part of the shape.
            out.insert(text + (c.isValueType ? " (inline)" : ""));
            values = &c.values;
        } else if (n->kind == NodeKind::Array) {
            const auto& a = static_cast<const ArrayObject&>(*n);
            out.insert("array of " + std::to_string(static_cast<int>(a.elementType.type)) + "/" +
                       std::string(a.elementType.className) + "/" +
                       std::string(a.elementType.library));
            values = &a.values;
        }
        if (values) {
            for (const Value& v : *values) {
                // Null nodes are pushed as well and dropped by the check at the top of the loop.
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
        // Comparing sets ignores how often and in what order classes appear, but a missing, extra
        // or differently described class fails.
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
    // Overwrites the text in place; growing or shrinking it would shift all the bytes that follow.
    std::copy(to.begin(), to.end(), it);
    ArchiveReadResult r = ArchiveCodec::Read(bytes);
    ASSERT_TRUE(r.data) << r.error;
    EXPECT_EQ(ArchiveJson::Write(*r.data), ReadText(FixturePath("fresh-default.expected.json")));
}

TEST(Records, FloatsUseTheRoundTripForm) {
    // The cases fit a form of seven significant digits where that reads back to the same float,
    // and nine otherwise: 1234.5678f would be 1234.568 with seven, which is another float, so
    // 1234.56775 is written. The switch to an exponent follows the digits in use: 1e7 becomes
    // 1E+07, while 123456792 needs nine digits and stays plain. Negative zero keeps its sign.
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

namespace {

// Archives of many shapes: the fixtures (rejected ones included), and the late-game graph with
// members absent, shortened, grown or emptied, so that a reused decode meets every change of
// shape in both directions.
std::vector<std::pair<std::string, std::vector<uint8_t>>> ArchivesOfManyShapes() {
    std::vector<std::pair<std::string, std::vector<uint8_t>>> out;
    for (const char* name : ValidCases) {
        out.emplace_back(name, ReadBytes(FixturePath(std::string(name) + ".save")));
    }
    for (const char* name : RejectedCases) {
        out.emplace_back(name, ReadBytes(FixturePath(std::string(name) + ".save")));
    }
    const auto late = ReadBytes(FixturePath("v3-lategame.save"));
    using Edit = void (*)(GameData&);
    // Three states are kept apart here: reset on a member makes it absent, clear keeps it with no
    // elements, and reset on an element leaves a null in its place.
    const std::pair<const char*, Edit> edits[] = {
        {"absent lists and records",
         [](GameData& d) {
             d.skillVo.reset();
             d.playerVo->girls.reset();
             d.playerVo->achieveStates.reset();
             d.playerVo->skillList.reset();
             d.playerVo->itemVoDict.reset();
             d.playerVo->alreadyOwnerProducts.reset();
             d.levelVo->levelDatas.reset();
             d.audioData.reset();
         }},
        {"shorter and null elements",
         [](GameData& d) {
             // A shorter list has to drop the extra elements that an earlier, longer decode left
             // in reused records.
             d.playerVo->girls->resize(3);
             (*d.playerVo->girls)[1].reset();
             d.playerVo->recentBoss->resize(1);
             (*d.playerVo->skillList)[0].reset();
             (*d.playerVo->skillList)[2]->id.reset();
             d.playerVo->itemVoDict->Truncate(2);
             d.playerVo->alreadyOwnerProducts->front().reset();
             d.levelVo->levelDatas->resize(1);
             (*d.playerVo->achieveStates)[0].reset();
         }},
        {"longer lists and texts",
         [](GameData& d) {
             for (int i = 0; i < 20; ++i) {
                 // Growth past the earlier size makes reused lists allocate new elements next to
                 // those they already hold.
                 d.playerVo->girls->push_back(std::make_unique<girl>());
                 d.playerVo->itemVoDict->Add(90000 + i, std::make_unique<ItemVo>());
                 // Lengths run from 40 to 59 characters, more than common std::string
                 // implementations store inside the object, so the texts need heap memory.
                 d.playerVo->alreadyOwnerProducts->push_back(std::string(40 + i, 'p'));
             }
             d.skillVo->Add(std::string(64, 'k'), std::make_unique<SkillVo>());
             (*d.playerVo->skillList)[1]->id = std::string(100, 's');
         }},
        {"empty dictionaries and no player", [](GameData& d) {
             d.skillVo->Clear();
             d.playerVo.reset();
             d.levelVo->levelDatas->clear();
         }}};
    for (const auto& [name, edit] : edits) {
        // Decoded anew for each edit, so that the edits do not pile up.
        ArchiveReadResult r = ArchiveCodec::Read(late);
        edit(*r.data);
        std::vector<uint8_t> bytes;
        ArchiveCodec::Write(*r.data, bytes);
        out.emplace_back(name, std::move(bytes));
    }
    return out;
}

} // namespace

// Decoding into records that held another archive gives exactly what a fresh read gives, and
// accepts and rejects the same archives: for every ordered pair of archives of many shapes.
TEST(Records, ADecodeIntoReusedRecordsEqualsAFreshRead) {
    const auto archives = ArchivesOfManyShapes();
    ArchiveCodec codec;
    for (const auto& [firstName, first] : archives) {
        for (const auto& [name, bytes] : archives) {
            SCOPED_TRACE(firstName + " then " + name);
            // The records are new for each pair, while the codec lives through all of them, so its
            // own leftover state is tested too.
            GameData into;
            std::string errorType, error;
            // The result is ignored on purpose: when the first archive is a rejected one, the
            // records may be left partly filled, and the next decode has to cope with that.
            codec.Decode(first, into, errorType, error);
            const ArchiveReadResult fresh = ArchiveCodec::Read(bytes);
            // Clears what the first decode may have reported, so the comparison below sees only
            // the second.
            errorType.clear();
            error.clear();
            const bool decoded = codec.Decode(bytes, into, errorType, error);
            ASSERT_EQ(decoded, fresh.data != nullptr) << error << " / " << fresh.error;
            if (decoded) {
                EXPECT_EQ(ArchiveJson::Write(into), ArchiveJson::Write(*fresh.data));
            } else {
                // After a failure only the error is compared; the contents of the records are not
                // part of the promise.
                EXPECT_EQ(errorType, fresh.errorType);
                EXPECT_EQ(error, fresh.error);
            }
        }
    }
}

// A codec used again writes the same bytes as a fresh writer, whatever it wrote before.
TEST(Records, AReusedEncoderWritesWhatAFreshOneWrites) {
    const auto archives = ArchivesOfManyShapes();
    ArchiveCodec codec;
    for (const auto& [name, bytes] : archives) {
        ArchiveReadResult r = ArchiveCodec::Read(bytes);
        // Rejected archives give no records to encode.
        if (!r.data) {
            continue;
        }
        SCOPED_TRACE(name);
        std::vector<uint8_t> fresh, reused;
        ArchiveCodec::Write(*r.data, fresh, ArchiveCodec::Floats::Finite);
        // The output buffer is new each time, so any difference comes from state kept inside the
        // codec.
        codec.Encode(*r.data, reused, ArchiveCodec::Floats::Finite);
        // Stricter than comparing graphs: the order and numbering of the records in the stream
        // must match as well.
        EXPECT_EQ(reused, fresh);
    }
}
