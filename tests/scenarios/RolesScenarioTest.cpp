// The roles through the real program: an archive with three friends unlocked (Mia one cheer short
// of her outfit offer, Lily and Nora) opens the friends tab; a tap cheers Mia (followers fall, her
// cheers and the production rise), her outfit offer opens and is paid with a watched ad through
// the desktop overlay; Nora is cheered; locked Ruby's hint unlocks her for coins. The archive is
// checked after the run and every screen is kept as a screenshot.
#include "engine/base/Paths.h"
#include "game/core/ArchiveMgr.h"
#include "game/core/GameData.h"
#include "game/core/LevelVo.h"
#include "game/core/PlayerVo.h"
#include "game/core/girl.h"

#include <cstdlib>
#include <filesystem>
#include <gtest/gtest.h>
#include <string>
#include <sys/wait.h>

namespace fs = std::filesystem;

namespace {

int RunProgram(const fs::path& data, const std::string& script, const std::string& log) {
    const std::string command = "timeout 180 \"" + std::string(GAME_PROGRAM) +
                                "\" --headless --fixed-dt 0.0333333 --seed 3 --lang English" +
                                " --data-dir \"" + data.string() + "\" --script \"" +
                                SCENARIO_SCRIPTS_DIR + "/" + script + "\" > \"" +
                                (data / log).string() + "\" 2>&1";
    const int status = std::system(command.c_str());
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// The archive in `data`, read by the game's reader.
std::unique_ptr<GameData> Read(const fs::path& data) {
    engine::Paths::SetDataDir(data);
    ArchiveMgr::ResetForTests();
    std::unique_ptr<GameData> read;
    ArchiveMgr::instance().LoadGame([&read](GameData& d) { read = d.Clone(); });
    ArchiveMgr::ResetForTests();
    return read;
}

girl& Girl(GameData& d, int roleId) {
    return *(*d.playerVo->girls)[static_cast<size_t>(roleId % 100 - 1)];
}

TEST(RolesScenario, CheerAFriendUnlockHerOutfitByAnAdAndBuyALockedFriendWithCoins) {
    const fs::path data = fs::path(SCENARIO_OUT_DIR) / "roles";
    fs::remove_all(data);
    fs::create_directories(data);
    ASSERT_EQ(RunProgram(data, "roles_boot.json", "boot_log.txt"), 0);
    ASSERT_TRUE(fs::exists(data / "gamesave.save"));

    // The archive of a player some levels in, written with the game's own writer.
    {
        auto d = Read(data);
        ASSERT_TRUE(d);
        PlayerVo& p = *d->playerVo;
        p.sonsCount = 5'000'000;
        p.coin = 1200;
        p.currentGuidId = 0;
        p.finishGuideIds = std::vector<int32_t>{1, 2, 3, 4, 5, 6, 7, 8, 9, 10};
        p.redDotId = 2;
        Girl(*d, 101).value = 19;
        Girl(*d, 102).value = 12;
        Girl(*d, 103).value = 15;
        d->levelVo->currentLevel = 9; // levels 1 to 8 passed: Ruby's (12) is not
        engine::Paths::SetDataDir(data);
        ArchiveMgr::ResetForTests();
        ArchiveMgr::instance().SetGameData(std::move(d));
        ASSERT_TRUE(ArchiveMgr::instance().SaveGame());
        ArchiveMgr::ResetForTests();
    }
    const auto before = Read(data);
    ASSERT_TRUE(before);

    ASSERT_EQ(RunProgram(data, "roles_panel.json", "panel_log.txt"), 0)
        << "see " << (data / "panel_log.txt");
    for (const char* shot :
         {"1_panel.png", "2_tease.png", "3_outfit_dialog.png", "4_ad.png", "5_outfit.png",
          "6_nora.png", "6b_nora_cheered.png", "7_hint.png", "8_unlocked.png"}) {
        EXPECT_TRUE(fs::exists(data / "screenshots" / shot)) << shot;
    }

    const auto after = Read(data);
    ASSERT_TRUE(after);
    const PlayerVo& p0 = *before->playerVo;
    const PlayerVo& p1 = *after->playerVo;
    EXPECT_EQ(Girl(*after, 101).value, 20) << "one cheer for Mia";
    EXPECT_TRUE(Girl(*after, 101).isSex) << "her second outfit, paid with the watched ad";
    EXPECT_EQ(Girl(*after, 102).value, 12);
    EXPECT_EQ(Girl(*after, 103).value, 16) << "one cheer for Nora";
    EXPECT_EQ(Girl(*after, 104).value, 0) << "Ruby unlocked with coins";
    EXPECT_EQ(p1.coin, p0.coin - 900) << "Ruby's price";
    EXPECT_GE(p1.redDotId, 3) << "the red dot moves to the newest friend";
    // Two cheers cost followers (Mia's 20th: 20 x 1.18^19 = 464, Nora's 16th: 5100 x 1.18^15 =
    // 61,068) while production (at most 1,700 a second with these friends) ran for less than the
    // script's 26 seconds: at most 44,200 came back, so the count fell by more than 17,000.
    EXPECT_LT(p1.sonsCount, p0.sonsCount - 17'000);
}

} // namespace
