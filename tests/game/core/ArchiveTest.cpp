// Loading and saving the archive file: missing, unreadable and backed-up archives, atomic saves,
// write failures, the guide step rewrite, and saves killed at random moments.
#include "ArchiveTestUtil.h"
#include "engine/base/Log.h"
#include "engine/base/Paths.h"
#include "engine/base/WallClock.h"
#include "game/core/ArchiveCodec.h"
#include "game/core/ArchiveJson.h"
#include "game/core/ArchiveMgr.h"

#include <csignal>
#include <filesystem>
#include <gtest/gtest.h>
#include <random>
#include <sys/wait.h>
#include <unistd.h>

using namespace archivetest;
namespace fs = std::filesystem;

namespace {

// These tests run ArchiveMgr against real files and judge the outcome three ways: by the bytes on
// disk, by the JSON of the loaded graph, and by decoding the file again with ArchiveCodec. The
// fixture gives each test its own data directory, a reset manager, a frozen clock and a log sink
// that records each line with its level. A test usually installs fixture archives at the archive
// or backup path, loads, changes the live graph and saves. The manager, the paths, the clock and
// the log are process-wide, so a test that needs a reload from disk resets the manager first, and
// TearDown undoes the rest.
constexpr int64_t NowMs = 1'750'000'000'000;

class ArchiveTest : public ::testing::Test {
protected:
    // The directory name joins the process id and the test name, so test processes running side by
    // side do not share files. Leftovers under the same name are removed before the manager is
    // used.
    void SetUp() override {
        dir = fs::path(::testing::TempDir()) /
              ("archive-" + std::to_string(::getpid()) + "-" +
               ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(dir);
        engine::Paths::SetDataDir(dir);
        ArchiveMgr::ResetForTests();
        // Frozen because the name of a moved-aside archive carries the time in seconds:
        // 1'750'000'000'000 ms / 1000 gives the suffix bad-1750000000 that the tests look for.
        engine::WallClock::Freeze(NowMs);
        engine::Log::SetSink([this](engine::LogLevel level, std::string_view line) {
            lines.emplace_back(line);
            levels.push_back(level);
        });
    }
    void TearDown() override {
        // The sink captures this fixture, so it has to go before the fixture is destroyed.
        engine::Log::SetSink({});
        engine::WallClock::Unfreeze();
        ArchiveMgr::ResetForTests();
        std::error_code ec;
        fs::permissions(dir, fs::perms::owner_all, ec);
        fs::remove_all(dir, ec);
    }

    void Install(const char* fixture, const fs::path& as) {
        fs::copy_file(FixturePath(fixture), as, fs::copy_options::overwrite_existing);
    }
    // Counts on LoadGame calling back before it returns. Were the callback not run, the result
    // would be an empty string and the caller's comparison would fail.
    std::string LoadJson() {
        std::string json;
        ArchiveMgr::instance().LoadGame([&](GameData& d) { json = ArchiveJson::Write(d); });
        return json;
    }
    bool Logged(const std::string& prefix) const {
        return std::any_of(lines.begin(), lines.end(),
                           [&](const std::string& l) { return l.starts_with(prefix); });
    }

    fs::path dir;
    std::vector<std::string> lines;
    // Filled in step with lines, so both start with equal indexes. Tests clear only lines, and
    // after that just the last elements of the two still belong together.
    std::vector<engine::LogLevel> levels;
};

// The baseline for "a new graph was used": a default GameData written as JSON, built once before
// the tests run.
const std::string FreshJson = ArchiveJson::Write(GameData{});

} // namespace

TEST_F(ArchiveTest, MissingArchiveGivesANewGraphSynchronously) {
    bool called = false;
    ArchiveMgr::instance().LoadGame([&](GameData& d) {
        called = true;
        // Compares addresses: the callback gets the manager's own graph, not a copy, so changes
        // made through it are what a later save writes.
        EXPECT_EQ(&d, ArchiveMgr::instance().gameData());
        EXPECT_EQ(ArchiveJson::Write(d), FreshJson);
    });
    // Checked straight after the call with no waiting, which is what shows that loading is
    // synchronous.
    EXPECT_TRUE(called);
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0], "gamesave not exsit");
    EXPECT_EQ(levels[0], engine::LogLevel::Warning);
    ArchiveMgr::instance().LoadGame(); // no callback: nothing to call
    EXPECT_NE(ArchiveMgr::instance().gameData(), nullptr);
}

TEST_F(ArchiveTest, ReadsAnExistingArchive) {
    Install("v3-lategame.save", ArchiveMgr::ArchivePath());
    EXPECT_EQ(LoadJson(), ReadText(FixturePath("v3-lategame.expected.json")));
    EXPECT_TRUE(lines.empty());
}

TEST_F(ArchiveTest, UnreadableArchiveIsMovedAsideAndANewGraphUsed) {
    for (const char* name : RejectedCases) {
        const std::string file = std::string(name) + ".save";
        Install(file.c_str(), ArchiveMgr::ArchivePath());
        lines.clear();
        EXPECT_EQ(LoadJson(), FreshJson) << name;
        ASSERT_FALSE(lines.empty()) << name;
        EXPECT_TRUE(lines[0].starts_with("读取失败----")) << lines[0];
        EXPECT_GT(lines[0].size(), std::string("读取失败----").size()) << "the message follows";
        EXPECT_FALSE(fs::exists(ArchiveMgr::ArchivePath())) << name;
        // With the clock frozen, each round moves its archive to this same name, which is why the
        // round ends by removing it.
        const fs::path aside = dir / "gamesave.save.bad-1750000000";
        ASSERT_TRUE(fs::exists(aside)) << name;
        EXPECT_EQ(ReadBytes(aside), ReadBytes(FixturePath(file))) << name;
        // The next save cannot touch the damaged file.
        EXPECT_TRUE(ArchiveMgr::instance().SaveGame());
        EXPECT_EQ(ReadBytes(aside), ReadBytes(FixturePath(file))) << name;
        fs::remove(aside);
        // A backup left over from this round would be preferred to a new graph in the next one and
        // break its FreshJson check. Removing a file that does not exist is no error here.
        fs::remove(ArchiveMgr::ArchivePath());
        fs::remove(ArchiveMgr::BackupPath());
    }
}

TEST_F(ArchiveTest, OversizedArchiveIsNotReadIntoMemory) {
    Install("v3-lategame.save", ArchiveMgr::ArchivePath());
    // Starts from a fixture that loads and sets its length to one byte over the limit, so the size
    // is the reason for the rejection.
    fs::resize_file(ArchiveMgr::ArchivePath(), ArchiveMgr::MaxArchiveBytes + 1);
    EXPECT_EQ(LoadJson(), FreshJson);
    ASSERT_FALSE(lines.empty());
    EXPECT_TRUE(lines[0].starts_with("读取失败----")) << lines[0];
    EXPECT_TRUE(fs::exists(dir / "gamesave.save.bad-1750000000"));
}

TEST_F(ArchiveTest, ReadableBackupIsPreferredOverANewGraph) {
    // The archive is one of the rejected fixtures and the backup a valid one with different
    // contents, so the JSON tells which file was read.
    Install("flip-strlen.save", ArchiveMgr::ArchivePath());
    Install("v0-tenroles.save", ArchiveMgr::BackupPath());
    EXPECT_EQ(LoadJson(), ReadText(FixturePath("v0-tenroles.expected.json")));
    EXPECT_TRUE(Logged("读取失败----"));
    EXPECT_TRUE(Logged("gamesave restored from its backup gamesave.save.bak"));

    // A backup alone (the archive vanished) is used too.
    fs::remove(dir / "gamesave.save.bad-1750000000");
    lines.clear();
    EXPECT_EQ(LoadJson(), ReadText(FixturePath("v0-tenroles.expected.json")));
    // The first load moved the bad archive aside, and restoring from the backup did not write a
    // new archive. The second load therefore finds none and reports that before it turns to the
    // backup.
    EXPECT_TRUE(Logged("gamesave not exsit"));
    EXPECT_TRUE(Logged("gamesave restored"));

    // An unreadable backup leaves the new graph.
    Install("trunc-header.save", ArchiveMgr::BackupPath());
    EXPECT_EQ(LoadJson(), FreshJson);
}

// The first save has no earlier archive to keep, so no backup appears. The second must leave the
// first file's exact bytes as the backup and no temporary file behind.
TEST_F(ArchiveTest, SaveReplacesTheArchiveAndKeepsThePreviousOneAsBackup) {
    ArchiveMgr::instance().LoadGame();
    GameData& d = *ArchiveMgr::instance().gameData();
    d.playerVo->coin = 10;
    ASSERT_TRUE(ArchiveMgr::instance().SaveGame());
    const auto first = ReadBytes(ArchiveMgr::ArchivePath());
    EXPECT_FALSE(fs::exists(ArchiveMgr::BackupPath()));

    d.playerVo->coin = 20;
    ASSERT_TRUE(ArchiveMgr::instance().SaveGame());
    EXPECT_EQ(ReadBytes(ArchiveMgr::BackupPath()), first);
    EXPECT_FALSE(fs::exists(dir / "gamesave.save.tmp"));

    // Drops the graph in memory, so the 20 read below can come only from the file.
    ArchiveMgr::ResetForTests();
    ArchiveMgr::instance().LoadGame();
    EXPECT_EQ(ArchiveMgr::instance().gameData()->playerVo->coin, 20);
}

TEST_F(ArchiveTest, WriteFailureKeepsTheOldArchiveAndIsLogged) {
    Install("v3-lategame.save", ArchiveMgr::ArchivePath());
    ArchiveMgr::instance().LoadGame();
    // The temporary file cannot be created: a directory is in its place.
    fs::create_directory(dir / "gamesave.save.tmp");
    lines.clear();
    EXPECT_FALSE(ArchiveMgr::instance().SaveGame());
    EXPECT_EQ(ReadBytes(ArchiveMgr::ArchivePath()), ReadBytes(FixturePath("v3-lategame.save")));
    ASSERT_FALSE(lines.empty());
    EXPECT_TRUE(lines.back().starts_with("gamesave not written: ")) << lines.back();
    // Uses the last level, not the first, because levels still holds entries from before lines was
    // cleared.
    EXPECT_EQ(levels.back(), engine::LogLevel::Error);

    // Saving before anything was loaded is refused the same way.
    ArchiveMgr::ResetForTests();
    EXPECT_FALSE(ArchiveMgr::instance().SaveGame());
}

TEST_F(ArchiveTest, SaveWritesDefaultsForNonFiniteFloats) {
    ArchiveMgr::instance().LoadGame();
    GameData& d = *ArchiveMgr::instance().gameData();
    d.playerVo->rewardSpeedMul = std::numeric_limits<float>::quiet_NaN();
    d.playerVo->baseSpeedMul = std::numeric_limits<float>::infinity();
    // The list is optional and has to be created before a girl can be added to it.
    d.playerVo->girls.emplace();
    d.playerVo->girls->push_back(std::make_unique<girl>());
    (*d.playerVo->girls)[0]->speedMul = -std::numeric_limits<float>::infinity();
    d.audioData->musicvolume = std::numeric_limits<float>::quiet_NaN();
    ASSERT_TRUE(ArchiveMgr::instance().SaveGame());
    EXPECT_TRUE(Logged("gamesave: PlayerVo.rewardSpeedMul was not finite"));
    EXPECT_TRUE(Logged("gamesave: girl.speedMul was not finite"));
    // The records keep their values, so the next saves meet them again: said once, and again
    // when the members change.
    lines.clear();
    // Changes the graph but not the set of non-finite members, so this save must stay quiet. The
    // infinite sFXvolume set further down adds a member to that set, and the message returns.
    d.playerVo->coin += 1;
    ASSERT_TRUE(ArchiveMgr::instance().SaveGame());
    EXPECT_FALSE(Logged("gamesave: ")) << lines.front();
    d.audioData->sFXvolume = std::numeric_limits<float>::infinity();
    ASSERT_TRUE(ArchiveMgr::instance().SaveGame());
    EXPECT_TRUE(Logged("gamesave: AudioData.sFXvolume was not finite"));

    // Decodes the file itself, since the live graph still holds the bad values. Each member falls
    // back to its own default: the NaN in rewardSpeedMul is stored as 0, the infinity in
    // baseSpeedMul as 1.
    ArchiveReadResult r = ArchiveCodec::Read(ReadBytes(ArchiveMgr::ArchivePath()));
    ASSERT_TRUE(r.data) << r.error;
    EXPECT_EQ(r.data->playerVo->rewardSpeedMul, 0.0f);
    EXPECT_EQ(r.data->playerVo->baseSpeedMul, 1.0f);
    EXPECT_EQ((*r.data->playerVo->girls)[0]->speedMul, 1.0f);
    EXPECT_EQ(r.data->audioData->musicvolume, 1.0f);
}

// A save goes to the data directory in use at the time of the save.
TEST_F(ArchiveTest, SavesFollowTheDataDirectory) {
    ArchiveMgr::instance().LoadGame();
    ASSERT_TRUE(ArchiveMgr::instance().SaveGame());
    // Lies inside dir, so TearDown removes it as well.
    const fs::path other = dir / "other";
    engine::Paths::SetDataDir(other);
    ArchiveMgr::instance().gameData()->playerVo->coin = 42;
    ASSERT_TRUE(ArchiveMgr::instance().SaveGame());
    ArchiveReadResult r = ArchiveCodec::Read(ReadBytes(other / "gamesave.save"));
    ASSERT_TRUE(r.data) << r.error;
    EXPECT_EQ(r.data->playerVo->coin, 42);
    // The save into the other directory must leave this one alone: it still has the coin count 0
    // from the first save.
    EXPECT_EQ(ArchiveCodec::Read(ReadBytes(dir / "gamesave.save")).data->playerVo->coin, 0);
    engine::Paths::SetDataDir(dir);
}

TEST_F(ArchiveTest, SaveRewritesAnEarlyGuideStep) {
    struct Case {
        bool hooks;
        int32_t guide, step;
        bool shield;
        int32_t stored;
    };
    // The stored level starts at 2, so an expected 2 means "not rewritten". In these rows guide 1
    // below step 3 is rewritten, to 3 with the shield and to 5 without it. Step 3, guide 2 and a
    // missing hook leave the 2.
    const Case cases[] = {
        {true, 1, 1, true, 3}, {true, 1, 2, false, 5}, {true, 1, 0, false, 5},
        {true, 1, 3, true, 2}, {true, 2, 1, false, 2}, {false, 1, 1, false, 2},
    };
    for (const Case& c : cases) {
        ArchiveMgr::ResetForTests();
        ArchiveMgr::instance().LoadGame();
        GameData& d = *ArchiveMgr::instance().gameData();
        d.playerVo->currentGuidId = c.guide;
        // Set in every round because LoadGame reads back the archive the previous row saved.
        d.playerVo->currentGuideLevel = 2;
        int32_t guideStep = c.step; // the guide manager's own step
        if (c.hooks) {
            // The hooks refer to locals of this round and must not be called after it. The reset
            // that opens the next round has to drop them, and the last row, which sets no hooks,
            // depends on that.
            ArchiveMgr::instance().SetGuideHooks(
                [&]() {
                    return std::optional(ArchiveMgr::GuideProgress{c.guide, guideStep});
                },
                [&]() { return c.shield; });
        }
        ASSERT_TRUE(ArchiveMgr::instance().SaveGame());
        EXPECT_EQ(d.playerVo->currentGuideLevel, c.stored) << c.guide << "/" << c.step;
        // The rewrite reaches the live record and the file but not the guide manager's own step.
        EXPECT_EQ(guideStep, c.step);
        ArchiveReadResult r = ArchiveCodec::Read(ReadBytes(ArchiveMgr::ArchivePath()));
        ASSERT_TRUE(r.data);
        EXPECT_EQ(r.data->playerVo->currentGuideLevel, c.stored);
    }
}

// A child process saves in a loop and is killed at a random moment; every time, what is on disk
// (the archive, or else its backup) loads as one of the graphs that were saved.
TEST_F(ArchiveTest, ArchiveSurvivesSavesKilledAtRandomMoments) {
    // Replaces the recording sink, which would otherwise keep collecting lines through the child's
    // endless loop.
    engine::Log::SetSink([](engine::LogLevel, std::string_view) {});
    ArchiveMgr::instance().LoadGame();
    ArchiveMgr::instance().gameData()->playerVo->coin = 1;
    ASSERT_TRUE(ArchiveMgr::instance().SaveGame());

    // The fixed seed repeats the same delays of 0 to 30 ms on each run, though where in a save the
    // kill lands still depends on scheduling.
    std::mt19937 rng(20261222);
    constexpr int Rounds = 150;
    int32_t lastSeen = 1;
    for (int round = 0; round < Rounds; ++round) {
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        // The child never leaves this branch: its loop has no exit, so it ends by SIGKILL or by
        // the alarm and cannot run on into the parent's checks.
        if (child == 0) {
            ::alarm(20); // never outlive the test
            // The fork copied the parent's graph, whose coin count is still 1. Reloading lets the
            // child go on from what the last round left on disk: if that is 57, it stamps 58 next.
            ArchiveMgr::ResetForTests();
            ArchiveMgr::instance().LoadGame();
            GameData& d = *ArchiveMgr::instance().gameData();
            // Archives of changing sizes, each stamped with an increasing coin count.
            for (int32_t n = d.playerVo->coin + 1;; ++n) {
                d.playerVo->coin = n;
                // Replaces the list with 0 to 39 entries, so successive archives differ in length.
                d.playerVo->alreadyOwnerProducts.emplace(static_cast<size_t>(n % 40), "product");
                ArchiveMgr::instance().SaveGame();
            }
        }
        ::usleep(std::uniform_int_distribution<useconds_t>(0, 30000)(rng));
        ::kill(child, SIGKILL);
        int status = 0;
        // Waits until the child is really gone, so nothing is writing while the files are read.
        ASSERT_EQ(::waitpid(child, &status, 0), child);

        std::string error;
        // A missing archive reads as no bytes, which the codec rejects, so that case falls through
        // to the backup too.
        ArchiveReadResult r = ArchiveCodec::Read(ReadBytes(ArchiveMgr::ArchivePath()));
        if (!r.data) {
            r = ArchiveCodec::Read(ReadBytes(ArchiveMgr::BackupPath()));
        }
        ASSERT_TRUE(r.data) << "round " << round << ": neither the archive nor its backup loads";
        // Equal is allowed because a child killed before finishing its first save leaves the
        // previous count. A lower count would mean that a completed save was lost.
        EXPECT_GE(r.data->playerVo->coin, lastSeen) << "round " << round;
        lastSeen = r.data->playerVo->coin;
        fs::remove(dir / "gamesave.save.tmp");
    }
    // Without this the test would also pass if no child ever got as far as replacing the first
    // archive.
    EXPECT_GT(lastSeen, 1) << "the child never completed a save";
    RecordProperty("saves", lastSeen);
}
