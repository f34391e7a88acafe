// Adoption and migration of the save graph by the game manager.
#include "ArchiveTestUtil.h"
#include "engine/base/Log.h"
#include "engine/base/Paths.h"
#include "engine/base/WallClock.h"
#include "game/core/ArchiveCodec.h"
#include "game/core/ArchiveMgr.h"
#include "game/core/GameMgr.h"

#include <gtest/gtest.h>
#include <map>
#include <string>
#include <vector>

using namespace archivetest;

namespace {

// Passed to the migration config as the starting amount. First-start tests expect exactly this in
// sonsCount, while archives that have a products list keep their own figure, such as 48213 or 777.
constexpr int64_t InitSons = 200;
// The wall clock is frozen here, so firstLoginTime can be compared for equality instead of within
// a tolerance.
constexpr int64_t NowMs = 1'750'000'000'000;

// Most tests own their graph and pass it straight to SetGameData, which edits it in place, so the
// results are read back from the test's own object. Only the first-start test goes through
// ArchiveMgr's load.
class SetGameDataTest : public ::testing::Test {
protected:
    void SetUp() override {
        GameMgr::ResetForTests();
        ArchiveMgr::ResetForTests();
        engine::WallClock::Freeze(NowMs);
        // Keeps each line whatever its level. The lambda captures the fixture, so the sink must be
        // taken off before the fixture is destroyed.
        engine::Log::SetSink(
            [this](engine::LogLevel, std::string_view line) { lines.emplace_back(line); });
        // The lookup reads unlockLevels when it is called, not here, so a test can fill the map
        // after SetUp. A key that is absent yields nullopt, which stands for a role without
        // configuration.
        GameMgr::instance().SetMigrationConfig(
            {InitSons, [this](const std::string& key) -> std::optional<int32_t> {
                 auto it = unlockLevels.find(key);
                 return it == unlockLevels.end() ? std::nullopt : std::optional(it->second);
             }});
    }
    void TearDown() override {
        // Detached first, so that nothing logged by the resets below reaches this fixture's lines.
        engine::Log::SetSink({});
        engine::WallClock::Unfreeze();
        GameMgr::ResetForTests();
        ArchiveMgr::ResetForTests();
    }

    // Decodes the file without involving ArchiveMgr or GameMgr, so the graph comes back unmigrated
    // and a test can alter it before adoption. A failed read is recorded as a non-fatal failure
    // and returns null.
    std::unique_ptr<GameData> Fixture(const char* name) {
        ArchiveReadResult r = ArchiveCodec::Read(ReadBytes(FixturePath(name)));
        EXPECT_TRUE(r.data) << r.error;
        return std::move(r.data);
    }

    // Follows list order, so position i in the result is index i in girls. The list must exist and
    // hold no null entry, because both are dereferenced unchecked.
    std::vector<int32_t> Values(const PlayerVo& p) {
        std::vector<int32_t> out;
        for (const auto& g : *p.girls) {
            out.push_back(g->value);
        }
        return out;
    }

    // Counts over all lines since SetUp. Nothing clears them in between, so a test that adopts
    // twice has to count before the second adoption.
    int Count(const std::string& prefix) {
        return static_cast<int>(
            std::count_if(lines.begin(), lines.end(),
                          [&](const std::string& l) { return l.starts_with(prefix); }));
    }

    std::vector<std::string> lines;
    std::map<std::string, int32_t> unlockLevels;
};

std::unique_ptr<girl> Role(int32_t id, int32_t value, int32_t value2) {
    auto g = std::make_unique<girl>();
    g->id = id;
    g->value = value;
    g->value2 = value2;
    g->speedMul = 1.0f;
    return g;
}

} // namespace

TEST_F(SetGameDataTest, FirstStartMakesElevenLockedRolesAndTheStartingSons) {
    engine::Paths::SetDataDir(::testing::TempDir() + "/setgamedata-first-start");
    // A folder left by an earlier run could hold an archive, and the load would then no longer be
    // a first start.
    std::filesystem::remove_all(engine::Paths::DataDir());
    ArchiveMgr::instance().LoadGame([](GameData& d) { GameMgr::instance().SetGameData(d); });

    const PlayerVo& p = *GameMgr::instance().playerVo();
    ASSERT_TRUE(p.girls);
    ASSERT_EQ(p.girls->size(), 11u);
    for (int i = 0; i < 11; ++i) {
        const girl& g = *(*p.girls)[i];
        EXPECT_EQ(g.id, i + 1);
        EXPECT_EQ(g.value, -1);
        EXPECT_EQ(g.value2, -1);
        EXPECT_EQ(g.speedMul, 1.0f);
        EXPECT_FALSE(g.isSex);
        EXPECT_EQ(g.adTimes, 0);
    }
    EXPECT_EQ(p.sonsCount, InitSons);
    EXPECT_EQ(p.firstLoginTime,
              engine::DateTime::FromUnixMilliseconds(NowMs, engine::DateTimeKind::Utc));
    ASSERT_TRUE(p.alreadyOwnerProducts);
    EXPECT_TRUE(p.alreadyOwnerProducts->empty());
    EXPECT_EQ(p.version, 3);
    EXPECT_EQ(p.redDotId, 0);
    EXPECT_EQ(Count("红点id"), 0) << "no migration step runs on a first start";
    EXPECT_EQ(Count("gamesave not exsit"), 1);
    EXPECT_EQ(GameMgr::instance().levelVo()->currentLevel, 0);
    EXPECT_EQ(GameMgr::instance().audioData()->musicvolume, 1.0f);
    EXPECT_EQ(GameMgr::instance().liveBossCount, 0);
}

TEST_F(SetGameDataTest, Version0ArchiveWithTenRolesIsBroughtToVersion3) {
    // Level 1 is passed and rewarded, the campaign is at level 2.
    unlockLevels = {{"101", 1}, {"102", 1}, {"103", 1}, {"104", 1}, {"105", 1},
                    {"106", 1}, {"107", 1}, {"108", 2}, {"109", 1}};
    auto data = Fixture("v0-tenroles.save");
    GameMgr::instance().SetGameData(*data);
    const PlayerVo& p = *data->playerVo;

    // The archive holds ten roles; the migration appends the eleventh, which stays locked at -1.
    ASSERT_EQ(p.girls->size(), 11u);
    EXPECT_EQ((*p.girls)[10]->id, 11);
    EXPECT_EQ((*p.girls)[10]->speedMul, 1.0f);
    // Index 2 (locked, level 1 rewarded) is unlocked and then locked again with the first four;
    // indexes 5 and 8 are unlocked; 7 needs level 2 (not below the current level); role 110 has
    // no configuration.
    EXPECT_EQ(Values(p), (std::vector<int32_t>{-1, -1, -1, 5, 0, 0, 0, -1, 0, -1, -1}));
    EXPECT_EQ(Count("no role configuration 110"), 1);
    for (const auto& g : *p.girls) {
        EXPECT_EQ(g->value2, -1) << g->id;
        EXPECT_FALSE(g->isSex) << g->id;
    }
    // Copied into a vector so that one comparison covers ids, states and order, and a missing or
    // extra item fails too.
    std::vector<std::pair<int32_t, ItemStateType>> items;
    for (const auto& [id, item] : *p.itemVoDict) {
        items.emplace_back(id, item->state);
    }
    using S = ItemStateType;
    EXPECT_EQ(items, (std::vector<std::pair<int32_t, ItemStateType>>{{101, S::Sell},
                                                                     {102, S::UnLock},
                                                                     {103, S::UnLock},
                                                                     {104, S::Lock},
                                                                     {201, S::UnLock},
                                                                     {202, S::UnLock},
                                                                     {301, S::Lock}}));
    EXPECT_EQ(*p.finishGuideIds, (std::vector<int32_t>{1, 2, 3}));
    EXPECT_EQ(p.version, 3);
    EXPECT_EQ(p.redDotId, 8);
    EXPECT_EQ(lines.back(), "红点id8");
    EXPECT_EQ(p.sonsCount, 48213) << "not a first start: the products list is there";
    EXPECT_EQ(GameMgr::instance().liveBossCount, 1);
}

TEST_F(SetGameDataTest, GuideFourIsKeptPastLevelTwo) {
    // The level is set before adoption because the migration reads it then. Level 2 drops guide 4
    // and level 3 keeps it, which pins the boundary between them.
    for (const auto& [level, expected] : {std::pair{2, std::vector<int32_t>{1, 2, 3}},
                                          std::pair{3, std::vector<int32_t>{1, 2, 3, 4}}}) {
        auto data = Fixture("v0-tenroles.save");
        data->levelVo->currentLevel = level;
        GameMgr::instance().SetGameData(*data);
        EXPECT_EQ(*data->playerVo->finishGuideIds, expected) << "level " << level;
    }
}

TEST_F(SetGameDataTest, Version2ArchiveIsMigratedOnce) {
    GameData data;
    PlayerVo& p = *data.playerVo;
    p.version = 2;
    p.alreadyOwnerProducts.emplace();
    p.sonsCount = 777;
    // 20 and 19 sit on either side of the isSex threshold: index 1 gets the flag, index 2 does
    // not. Each role's value2 starts as its index, so the reset to -1 is visible on every one.
    const int32_t values[11] = {35, 20, 19, -1, 0, 7, -1, -1, 3, -1, -1};
    p.girls.emplace();
    for (int i = 0; i < 11; ++i) {
        p.girls->push_back(Role(i + 1, values[i], i));
    }
    GameMgr::instance().SetGameData(data);
    for (int i = 0; i < 11; ++i) {
        EXPECT_EQ((*p.girls)[i]->value2, -1) << i;
        EXPECT_EQ((*p.girls)[i]->isSex, values[i] >= 20) << i;
    }
    EXPECT_EQ(p.redDotId, 8);
    EXPECT_EQ(Count("红点id"), 6);
    EXPECT_EQ(p.version, 3);
    EXPECT_EQ(p.sonsCount, 777);

    // The next load leaves them alone: the archive is at version 3 now.
    (*p.girls)[0]->value2 = 4;
    (*p.girls)[2]->value = 25;
    p.redDotId = 1;
    // A second migration would undo all three edits: value2 would go back to -1, the 25 would set
    // isSex, and redDotId would return to 8.
    GameMgr::instance().SetGameData(data);
    EXPECT_EQ((*p.girls)[0]->value2, 4);
    EXPECT_FALSE((*p.girls)[2]->isSex);
    EXPECT_EQ(p.redDotId, 1);
}

TEST_F(SetGameDataTest, MissingProductListMeansFirstStartEvenWithProgress) {
    auto data = Fixture("v3-lategame.save");
    // The absent list is what marks a first start. An empty list does not: the version 2 test
    // adopts one and keeps its 777 sons.
    data->playerVo->alreadyOwnerProducts.reset();
    const auto girlsBefore = Values(*data->playerVo);
    GameMgr::instance().SetGameData(*data);
    const PlayerVo& p = *data->playerVo;
    EXPECT_EQ(p.sonsCount, InitSons);
    EXPECT_EQ(p.firstLoginTime,
              engine::DateTime::FromUnixMilliseconds(NowMs, engine::DateTimeKind::Utc));
    ASSERT_TRUE(p.alreadyOwnerProducts);
    EXPECT_TRUE(p.alreadyOwnerProducts->empty());
    EXPECT_EQ(Values(p), girlsBefore);
    // This counter is already at the top of its type, so adding the starting sons to it would
    // overflow; the first start leaves it as it was.
    EXPECT_EQ(p.accumuSonsCount, INT64_MAX);
}

TEST_F(SetGameDataTest, CountsLivingBosses) {
    struct Case {
        std::vector<int64_t> times;
        int living;
    };
    // A boss counts as living when its time is zero or below: {-1, 0, 5} gives 2, and two positive
    // stamps with a 0 give 1. The same manager serves all the cases, so the count must be set
    // afresh on each adoption, not added to.
    for (const Case& c : {Case{{1700000100, 1700000200, 0}, 1}, Case{{}, 0}, Case{{-1, 0, 5}, 2}}) {
        GameData data;
        data.playerVo->alreadyOwnerProducts.emplace();
        for (int64_t t : c.times) {
            auto b = std::make_unique<Boss>();
            b->time = t;
            data.playerVo->recentBoss->push_back(std::move(b));
        }
        // Each case also ends in a null entry, which must be skipped; with no times at all the
        // count is still 0.
        data.playerVo->recentBoss->push_back(nullptr);
        GameMgr::instance().SetGameData(data);
        EXPECT_EQ(GameMgr::instance().liveBossCount, c.living);
    }
    auto lategame = Fixture("v3-lategame.save");
    GameMgr::instance().SetGameData(*lategame);
    EXPECT_EQ(GameMgr::instance().liveBossCount, 2);
}

TEST_F(SetGameDataTest, DamagedGraphsDoNotBreakTheMigration) {
    // No records at all.
    GameData empty;
    // With the player record gone the products list is gone too, so this takes the first-start
    // path and ends with eleven roles.
    empty.playerVo.reset();
    empty.levelVo.reset();
    empty.audioData.reset();
    GameMgr::instance().SetGameData(empty);
    ASSERT_TRUE(empty.playerVo && empty.levelVo && empty.audioData);
    // The same address shows that the new record was put into the caller's graph and that the
    // manager points into it instead of holding a copy.
    EXPECT_EQ(GameMgr::instance().playerVo(), empty.playerVo.get());
    EXPECT_EQ(empty.playerVo->girls->size(), 11u);

    // Version 0 with three roles, a null role, no level list and no item dictionary.
    GameData few;
    PlayerVo& p = *few.playerVo;
    p.version = 0;
    p.alreadyOwnerProducts.emplace();
    p.girls.emplace();
    p.girls->push_back(Role(1, 0, 3));
    p.girls->push_back(nullptr);
    p.girls->push_back(Role(3, -1, 3));
    p.itemVoDict.reset();
    p.finishGuideIds.reset();
    p.recentBoss.reset();
    few.levelVo->levelDatas.reset();
    // Level 5 is past both unlock levels set below, so the unlock step has a reason to look for
    // level records that are not there.
    few.levelVo->currentLevel = 5;
    unlockLevels = {{"101", 1}, {"103", 1}};
    GameMgr::instance().SetGameData(few);
    // A list of three is not filled up to eleven, unlike the ten-role archive, and the null entry
    // keeps its place.
    EXPECT_EQ(p.girls->size(), 3u);
    // This role started at 0, so the step that locks the first roles again also works on a list
    // shorter than four.
    EXPECT_EQ((*p.girls)[0]->value, -1);
    EXPECT_EQ((*p.girls)[2]->value, -1);
    EXPECT_EQ(p.version, 3);
    EXPECT_EQ(GameMgr::instance().liveBossCount, 0);
}
