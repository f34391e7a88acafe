// Saves that always read back: skill cooldown stamps at the ends of the date range, values the
// reader would reject, saves into a read-only or full folder, and archives that would make the
// decoder copy far more values than they hold.
#include "ArchiveTestUtil.h"
#include "engine/base/Paths.h"
#include "engine/serial/NrbfReader.h"
#include "engine/serial/NrbfRecords.h"
#include "engine/serial/NrbfWriter.h"
#include "game/core/ArchiveCodec.h"
#include "game/core/ArchiveMgr.h"
#include "game/core/ProductionClock.h"
#include "game/core/SkillVo.h"
#include "game/shop/Skill.h"
#include "tests/game/core/EconomyFixture.h"

#include <csignal>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

using namespace archivetest;
namespace fs = std::filesystem;

namespace {

class Saves : public EconomyTest {
protected:
    void SetUp() override {
        EconomyTest::SetUp();
        dir = fs::path(::testing::TempDir()) /
              ("saves-" + std::to_string(::getpid()) + "-" +
               ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(dir);
        fs::create_directories(dir);
        engine::Paths::SetDataDir(dir);
        AddSkillLevel(2, 1, {1.0f}, 10.0f, 60);
        Start();
    }
    void TearDown() override {
        EconomyTest::TearDown(); // the game manager goes before the graph it points into
        ArchiveMgr::ResetForTests();
        std::error_code ec;
        fs::permissions(dir, fs::perms::owner_all, ec);
        fs::remove_all(dir, ec);
    }

    // A fresh run: a new graph held by the archive manager and adopted by the game manager, and
    // the production clock's save wired as the scene wires it.
    void Start(std::unique_ptr<GameData> graph = nullptr) {
        GameMgr::ResetForTests();
        engine::Time::Reset();
        if (!graph) {
            graph = std::make_unique<GameData>();
            graph->playerVo->alreadyOwnerProducts.emplace();
        }
        GameData* raw = graph.get();
        ArchiveMgr::instance().SetGameData(std::move(graph));
        mgr().SetGameData(*raw);
        log.Attach(mgr().events());
        clock = std::make_unique<ProductionClock>();
        clock->saveGame = [this] { clock->ReportSave(ArchiveMgr::instance().SaveGame()); };
    }
    // Reads the archive at path, or fails the test.
    static std::unique_ptr<GameData> Read(const fs::path& path) {
        ArchiveReadResult r = ArchiveCodec::Read(ReadBytes(path));
        EXPECT_TRUE(r.data) << path << ": " << r.error;
        return std::move(r.data);
    }
    bool LoggedPart(std::string_view part) const {
        return std::any_of(logs.begin(), logs.end(),
                           [&](const std::string& l) { return l.find(part) != std::string::npos; });
    }
    size_t Tips() {
        const size_t n = log.Only({"Tip:saveFailedTip"}).size();
        log.Take();
        return n;
    }

    fs::path dir;
    std::unique_ptr<ProductionClock> clock;
};

} // namespace

// A bought skill whose stored stamp is the earliest or the latest date (never written, or
// damaged), created late in a session and saved twice: both saves read back, the backup holds the
// first, a restart loads the player's progress, and the cooldown is over or at most the whole
// cooldown.
TEST_F(Saves, CooldownStampsAtTheEndsOfTheDateRangeKeepTheArchiveReadable) {
    struct Case {
        const char* name;
        int64_t ticks;
        float session; // seconds into the run when the skill is made
        float leftMin, leftMax;
    };
    const int64_t latest = engine::DateTime::MaxTicks;
    const Case cases[] = {
        {"earliest, 26 min", 0, 1600.0f, 0.0f, 0.0f},
        {"earliest, 9000 s", 0, 9000.0f, 0.0f, 0.0f},
        {"earliest, 30 days", 0, 30.0f * 86400.0f, 0.0f, 0.0f},
        {"latest, 26 min", latest, 1600.0f, 58.0f, 60.0f},
        {"latest, 9000 s", latest, 9000.0f, 58.0f, 60.0f},
        {"latest, 30 days", latest, 30.0f * 86400.0f, 58.0f, 60.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fs::remove_all(dir);
        fs::create_directories(dir);
        Start();
        player().coin = 1234;
        mgr().GetSkillVo(2)->level = 1;
        mgr().GetSkillVo(2)->lastApplyTime = engine::DateTime{c.ticks, engine::DateTimeKind::Utc};
        Step(c.session);
        mgr().AddSkill(2);
        EXPECT_LE(mgr().GetSkill(2)->GetRemainCdTime(), 60.0f);
        clock->OnSaveGame();
        Step(1.0f);
        player().coin = 1235;
        clock->OnSaveGame();
        EXPECT_EQ(Tips(), 0u);

        auto saved = Read(ArchiveMgr::ArchivePath());
        auto backup = Read(ArchiveMgr::BackupPath());
        ASSERT_TRUE(saved && backup);
        EXPECT_EQ(saved->playerVo->coin, 1235);
        EXPECT_EQ(backup->playerVo->coin, 1234);
        // The stamp is a recent instant: at most one second past the whole cooldown ago.
        const int64_t stamp = (*saved->playerVo->skillList)[1]->lastApplyTime.ticks;
        const int64_t now = engine::WallClock::Now().ticks;
        EXPECT_LE(stamp, now);
        EXPECT_GE(stamp, now - 61 * engine::DateTime::TicksPerSecond);

        // Restart from the file.
        GameMgr::ResetForTests();
        ArchiveMgr::ResetForTests();
        engine::Time::Reset();
        ArchiveMgr::instance().LoadGame([](GameData& d) { mgr().SetGameData(d); });
        EXPECT_EQ(player().coin, 1235);
        mgr().AddSkill(2);
        const float left = mgr().GetSkill(2)->GetRemainCdTime();
        EXPECT_GE(left, c.leftMin);
        EXPECT_LE(left, c.leftMax);
    }
}

// The cooldown read from a stamp: never negative, never more than the configured cooldown.
TEST_F(Saves, CooldownFromAStampStaysWithinTheConfiguredCooldown) {
    const int64_t now = engine::WallClock::Now().ticks;
    const int64_t second = engine::DateTime::TicksPerSecond;
    struct Case {
        int64_t ticks;
        double since;
    };
    const Case cases[] = {
        {0, 61.0},
        {-5, 61.0},
        {engine::DateTime::MaxTicks, 0.0},
        {now + 1000 * second, 0.0},
        {now - 20 * second, 20.0},
        {now - 3600 * second, 61.0},
        {engine::DateTime::MaxTicks + 1, 61.0},
    };
    for (const Case& c : cases) {
        EXPECT_DOUBLE_EQ(Skill::SecondsSinceStamp(engine::DateTime{c.ticks}, 60.0f), c.since)
            << c.ticks;
    }
}

// Each kind of value the reader rejects is refused by the writer, naming the member: the save
// returns false, and the archive and its backup stay as they were.
TEST_F(Saves, ValuesTheReaderRejectsAreRefusedAndNothingIsReplaced) {
    struct Case {
        const char* member;
        std::function<void(GameData&)> spoil;
    };
    const Case cases[] = {
        {"PlayerVo.firstLoginTime", [](GameData& d) { d.playerVo->firstLoginTime.ticks = -1; }},
        {"PlayerVo.firstLoginTime",
         [](GameData& d) { d.playerVo->firstLoginTime.ticks = engine::DateTime::MaxTicks + 1; }},
        {"PlayerVo.lastShareTime",
         [](GameData& d) {
             d.playerVo->lastShareTime.ticks = std::numeric_limits<int64_t>::max();
         }},
        {"SkillVo.lastApplyTime",
         [](GameData&) { mgr().GetSkillVo(4)->lastApplyTime.ticks = -(1ll << 62); }},
        {"SkillVo.id", [](GameData&) { mgr().GetSkillVo(1)->id = "\xed\xa0\x80"; }},
        {"PlayerVo.alreadyOwnerProducts",
         [](GameData& d) { d.playerVo->alreadyOwnerProducts->push_back("gift\xff"); }},
        {"GameData.skillVo",
         [](GameData& d) { d.skillVo->Add("\xc0\x80", std::make_unique<SkillVo>()); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.member);
        fs::remove_all(dir);
        fs::create_directories(dir);
        Start();
        player().coin = 1;
        ASSERT_TRUE(ArchiveMgr::instance().SaveGame());
        player().coin = 2;
        ASSERT_TRUE(ArchiveMgr::instance().SaveGame());
        const auto archive = ReadBytes(ArchiveMgr::ArchivePath());
        const auto backup = ReadBytes(ArchiveMgr::BackupPath());

        player().coin = 3;
        c.spoil(*ArchiveMgr::instance().gameData());
        logs.clear();
        EXPECT_FALSE(ArchiveMgr::instance().SaveGame());
        EXPECT_TRUE(LoggedPart(std::string("gamesave not written: ") + c.member)) << logs.back();
        EXPECT_EQ(ReadBytes(ArchiveMgr::ArchivePath()), archive);
        EXPECT_EQ(ReadBytes(ArchiveMgr::BackupPath()), backup);
        EXPECT_FALSE(fs::exists(dir / "gamesave.save.tmp"));
    }
}

// The writer refuses on its own too, whoever builds the model.
TEST_F(Saves, TheStreamWriterRefusesWhatItsReaderRejects) {
    using namespace engine::nrbf;
    auto layout = std::make_shared<ClassLayout>();
    layout->name = "Stamp";
    layout->library = "Lib";
    layout->memberNames = {"when", "text"};
    layout->memberTypes = {TypeSpec::Primitive(PrimitiveType::DateTime), TypeSpec::String()};
    struct Case {
        uint64_t dateBits;
        std::string text;
        const char* error;
    };
    const Case cases[] = {
        {DateTimeMaxTicks + 1, "ok", "Stamp.when: date-time ticks out of range"},
        {~0ull, "ok", "Stamp.when: date-time ticks out of range"},
        {1, "\xff", "Stamp.text: a string that is not valid UTF-8"},
        {1, "\xe0\x80\x80", "Stamp.text: a string that is not valid UTF-8"},
    };
    for (const Case& c : cases) {
        Graph g;
        ClassObject* o = g.NewClass(layout);
        o->values[0] = Value::DateTime(c.dateBits);
        o->values[1] = Value::Of(g.NewString(c.text));
        std::vector<uint8_t> out;
        try {
            Writer().Write(*o, out);
            ADD_FAILURE() << "written: " << c.error;
        } catch (const WriteError& e) {
            EXPECT_EQ(std::string(e.what()), c.error);
        }
    }
}

// A read-only data folder and a full file system: the player sees one tip, the log says why, the
// archive is not touched, and a later save works once the folder can be written again.
TEST_F(Saves, FailedSavesAreShownOnceAndLoseNothing) {
    player().coin = 1;
    clock->OnSaveGame();
    ASSERT_EQ(Read(ArchiveMgr::ArchivePath())->playerVo->coin, 1);
    const auto first = ReadBytes(ArchiveMgr::ArchivePath());
    log.Take();

    // Read-only: the permission bits do not stop root, so the check drops to another user.
    fs::permissions(dir, fs::perms::owner_read | fs::perms::owner_exec | fs::perms::group_read |
                             fs::perms::group_exec | fs::perms::others_read |
                             fs::perms::others_exec);
    const bool asRoot = ::geteuid() == 0;
    if (asRoot) {
        ASSERT_EQ(::seteuid(65534), 0);
    }
    player().coin = 2;
    logs.clear();
    clock->OnSaveGame();
    clock->OnSaveGame();
    if (asRoot) {
        ASSERT_EQ(::seteuid(0), 0);
    }
    EXPECT_EQ(Tips(), 1u);
    EXPECT_TRUE(LoggedPart("gamesave not written: cannot create the temporary file: Permission "
                           "denied"));
    EXPECT_EQ(ReadBytes(ArchiveMgr::ArchivePath()), first);
    fs::permissions(dir, fs::perms::owner_all);
    clock->OnSaveGame();
    EXPECT_EQ(Tips(), 0u);
    EXPECT_EQ(Read(ArchiveMgr::ArchivePath())->playerVo->coin, 2);
    const auto second = ReadBytes(ArchiveMgr::ArchivePath());

    // Full: no file may grow past 256 bytes, as on a disk with no room left.
    player().coin = 3;
    struct rlimit old {};
    ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &old), 0);
    const auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
    struct rlimit small = old;
    small.rlim_cur = 256;
    ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &small), 0);
    logs.clear();
    clock->OnSaveGame();
    clock->OnSaveGame();
    ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &old), 0);
    std::signal(SIGXFSZ, oldHandler);
    EXPECT_EQ(Tips(), 1u);
    EXPECT_TRUE(LoggedPart("gamesave not written: write failed: File too large"));
    EXPECT_EQ(ReadBytes(ArchiveMgr::ArchivePath()), second);
    EXPECT_EQ(Read(ArchiveMgr::BackupPath())->playerVo->coin, 1);
    EXPECT_FALSE(fs::exists(dir / "gamesave.save.tmp"));
    clock->OnSaveGame();
    EXPECT_EQ(Tips(), 0u);
    EXPECT_EQ(Read(ArchiveMgr::ArchivePath())->playerVo->coin, 3);
    EXPECT_EQ(Read(ArchiveMgr::BackupPath())->playerVo->coin, 2);
}

// Saves handed to the writer thread: the newest state handed over is what lands, a save made on
// this thread waits for the one being written (so the backup is the state before it), and a write
// that fails is reported once, with the archive left as it was.
TEST_F(Saves, BackgroundSavesLandInOrderAndReportFailures) {
    ArchiveMgr& archive = ArchiveMgr::instance();
    EXPECT_EQ(archive.TakeWriteResult(), std::nullopt);
    player().coin = 1;
    ASSERT_TRUE(archive.SaveGameInBackground());
    player().coin = 2;
    ASSERT_TRUE(archive.SaveGameInBackground());
    archive.WaitForWriter();
    EXPECT_EQ(archive.TakeWriteResult(), std::optional<bool>(true));
    EXPECT_EQ(archive.TakeWriteResult(), std::nullopt) << "taken once";
    EXPECT_EQ(Read(ArchiveMgr::ArchivePath())->playerVo->coin, 2);

    player().coin = 3;
    ASSERT_TRUE(archive.SaveGameInBackground());
    player().coin = 4;
    ASSERT_TRUE(archive.SaveGame());
    EXPECT_EQ(Read(ArchiveMgr::ArchivePath())->playerVo->coin, 4);
    EXPECT_EQ(Read(ArchiveMgr::BackupPath())->playerVo->coin, 3);
    EXPECT_EQ(archive.TakeWriteResult(), std::optional<bool>(true));
    const auto written = ReadBytes(ArchiveMgr::ArchivePath());

    fs::permissions(dir, fs::perms::owner_read | fs::perms::owner_exec | fs::perms::group_read |
                             fs::perms::group_exec | fs::perms::others_read |
                             fs::perms::others_exec);
    const bool asRoot = ::geteuid() == 0;
    if (asRoot) {
        ASSERT_EQ(::seteuid(65534), 0); // for every thread of the process
    }
    player().coin = 5;
    logs.clear();
    EXPECT_TRUE(archive.SaveGameInBackground()) << "encoded and handed over";
    archive.WaitForWriter();
    if (asRoot) {
        ASSERT_EQ(::seteuid(0), 0);
    }
    fs::permissions(dir, fs::perms::owner_all);
    EXPECT_EQ(archive.TakeWriteResult(), std::optional<bool>(false));
    EXPECT_TRUE(LoggedPart("gamesave not written: cannot create the temporary file"));
    EXPECT_EQ(ReadBytes(ArchiveMgr::ArchivePath()), written);
}

// A save whose bytes equal the archive on disk writes nothing; a stale temporary file, or a link
// in its place, is replaced and never written through.
TEST_F(Saves, EqualSavesWriteNothingAndTheTemporaryFileIsMadeFresh) {
    player().coin = 5;
    ASSERT_TRUE(ArchiveMgr::instance().SaveGame());
    struct stat before {};
    ASSERT_EQ(::stat(ArchiveMgr::ArchivePath().c_str(), &before), 0);
    ASSERT_TRUE(ArchiveMgr::instance().SaveGame());
    struct stat after {};
    ASSERT_EQ(::stat(ArchiveMgr::ArchivePath().c_str(), &after), 0);
    EXPECT_EQ(before.st_ino, after.st_ino); // not replaced
    EXPECT_FALSE(fs::exists(ArchiveMgr::BackupPath()));

    const fs::path outside = dir.parent_path() / (dir.filename().string() + "-outside");
    { std::ofstream(outside) << "not an archive"; }
    fs::create_symlink(outside, dir / "gamesave.save.tmp");
    player().coin = 6;
    ASSERT_TRUE(ArchiveMgr::instance().SaveGame());
    EXPECT_EQ(ReadText(outside.string()), "not an archive");
    EXPECT_EQ(Read(ArchiveMgr::ArchivePath())->playerVo->coin, 6);
    EXPECT_FALSE(fs::exists(dir / "gamesave.save.tmp"));
    fs::remove(outside);
}

// An archive on disk that does not read back never becomes the backup.
TEST_F(Saves, OnlyAnArchiveThatReadsBackBecomesTheBackup) {
    player().coin = 7;
    ASSERT_TRUE(ArchiveMgr::instance().SaveGame());
    player().coin = 8;
    ASSERT_TRUE(ArchiveMgr::instance().SaveGame());
    const auto backup = ReadBytes(ArchiveMgr::BackupPath());
    { std::ofstream(ArchiveMgr::ArchivePath(), std::ios::binary | std::ios::trunc) << "junk"; }
    player().coin = 9;
    ASSERT_TRUE(ArchiveMgr::instance().SaveGame());
    EXPECT_EQ(ReadBytes(ArchiveMgr::BackupPath()), backup);
    EXPECT_EQ(Read(ArchiveMgr::ArchivePath())->playerVo->coin, 9);
}

namespace {

// A valid archive whose achieveStates holds `refs` references to one list of `count` integers.
std::vector<uint8_t> AmplifyingArchive(int32_t refs, int32_t count) {
    using namespace engine::nrbf;
    GameData fresh;
    fresh.playerVo->isOwnerAchieveIds.emplace(static_cast<size_t>(count), 7);
    std::vector<uint8_t> bytes;
    ArchiveCodec::Write(fresh, bytes);
    ReadResult read = Reader::Read(bytes);
    EXPECT_TRUE(read.graph) << read.error;
    Graph& g = *read.graph;
    auto* root = static_cast<ClassObject*>(g.root);
    auto* player = static_cast<ClassObject*>(root->Member("playerVo")->node);
    const int states = player->layout->IndexOf("achieveStates");
    const Value list = *player->Member("isOwnerAchieveIds");
    ArrayObject* arr = g.NewArray(
        TypeSpec::SystemClass(
            "System.Collections.Generic.List`1[[System.Int32, mscorlib, Version=4.0.0.0, "
            "Culture=neutral, PublicKeyToken=b77a5c561934e089]]"),
        refs);
    for (Value& v : arr->values) {
        v = list;
    }
    player->values[static_cast<size_t>(states)] = Value::Of(arr);
    std::vector<uint8_t> out;
    Writer().Write(*root, out);
    return out;
}

} // namespace

// An archive under the size cap whose lists are shared many times over is unreadable, decoded in
// bounded memory, kept aside, and the backup is loaded instead.
TEST_F(Saves, SharedListsCannotAmplifyTheDecode) {
    struct Case {
        int32_t refs, count;
    };
    for (const Case c : {Case{2000, 2000}, Case{200'000, 200'000}}) {
        SCOPED_TRACE(c.refs);
        const std::vector<uint8_t> bytes = AmplifyingArchive(c.refs, c.count);
        ASSERT_LT(bytes.size(), ArchiveMgr::MaxArchiveBytes);
        ArchiveReadResult r = ArchiveCodec::Read(bytes);
        EXPECT_FALSE(r.data);
        EXPECT_NE(r.error.find("more values than its size allows"), std::string::npos) << r.error;
    }

    // Through the load, in a child whose peak memory is measured.
    fs::remove_all(dir);
    fs::create_directories(dir);
    Start();
    player().coin = 77;
    ASSERT_TRUE(ArchiveMgr::instance().SaveGame());
    fs::rename(ArchiveMgr::ArchivePath(), ArchiveMgr::BackupPath());
    {
        const std::vector<uint8_t> bytes = AmplifyingArchive(200'000, 200'000);
        std::ofstream(ArchiveMgr::ArchivePath(), std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()),
                   static_cast<std::streamsize>(bytes.size()));
    }
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        struct rusage before {};
        ::getrusage(RUSAGE_SELF, &before);
        ArchiveMgr::ResetForTests();
        int32_t coin = -1;
        ArchiveMgr::instance().LoadGame([&](GameData& d) { coin = d.playerVo->coin; });
        struct rusage after {};
        ::getrusage(RUSAGE_SELF, &after);
        const long grownKb = after.ru_maxrss - before.ru_maxrss;
        ::_exit(coin != 77 ? 2 : grownKb > 256 * 1024 ? 3 : 0);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0) << "2: the backup was not loaded, 3: memory grew too much";
    bool keptAside = false;
    for (const auto& e : fs::directory_iterator(dir)) {
        keptAside |= e.path().filename().string().starts_with("gamesave.save.bad-");
    }
    EXPECT_TRUE(keptAside);
}
