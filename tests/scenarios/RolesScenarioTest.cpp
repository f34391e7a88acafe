// The roles through the real program, one run per step with the archive read back after each:
// an archive with three friends unlocked (Mia one cheer short of her outfit offer, Lily and Nora)
// opens the friends tab and cheers Nora (followers fall, her cheers and the production rise, she
// plays her tap animation and the cost floats up); Mia's twentieth cheer opens her outfit offer,
// paid with a watched ad through the desktop overlay; locked Ruby's hint opens, closes with the
// back button, and unlocks her for coins. Restricted mode (switched on by a content update, as
// the maker would) keeps every friend in her first outfit with no outfit offer. Two more runs
// scroll through every card with first outfits, then with second outfits and friends. Every
// screen is kept as a screenshot.
#include "ScenarioSupport.h"
#include "engine/assets/Sha256.h"
#include "engine/base/Paths.h"
#include "game/core/ArchiveMgr.h"
#include "game/core/GameConfig.h"
#include "game/core/GameData.h"
#include "game/core/GameMgr.h"
#include "game/core/LevelVo.h"
#include "game/core/PlayerVo.h"
#include "game/core/girl.h"
#include "game/platform/SystemLanguage.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <gtest/gtest.h>
#include <sstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

int RunProgram(const fs::path& data, const std::string& script, const std::string& language) {
    const std::string log = script.substr(0, script.find('.')) + "_log.txt";
    return scenario::RunProgram(data, script, log, {.language = language, .seed = 3});
}

using scenario::Read;
using scenario::Write;

girl& Girl(GameData& d, int roleId) {
    return *(*d.playerVo->girls)[static_cast<size_t>(roleId % 100 - 1)];
}

// The production of the archive's player (sons a second, everything counted) and of one role,
// as the game computes them.
struct Production {
    double total = 0.0;
    double role = 0.0;
};
Production ProductionOf(GameData& d, int roleId) {
    engine::Paths::SetAssetsDir(GAME_ASSETS_DIR);
    GameMgr::ResetForTests();
    EXPECT_TRUE(GameConfig::LoadConfig());
    auto copy = d.Clone();
    GameMgr::instance().SetGameData(*copy);
    const Production p{GameMgr::instance().speed(),
                       GameMgr::instance().GetRoleSpeed(roleId % 100 - 1)};
    GameMgr::ResetForTests();
    GameConfig::Clear();
    return p;
}

// A fresh archive written by the program's first start, changed by `edit` and written back with
// the game's own writer.
fs::path Prepare(const std::string& name, const std::function<void(GameData&)>& edit) {
    const fs::path data = fs::path(SCENARIO_OUT_DIR) / name;
    fs::remove_all(data);
    fs::create_directories(data);
    EXPECT_EQ(RunProgram(data, "roles_boot.json", "English"), 0);
    auto d = Read(data);
    EXPECT_TRUE(d);
    if (!d) {
        return data;
    }
    PlayerVo& p = *d->playerVo;
    p.currentGuidId = 0;
    p.finishGuideIds = std::vector<int32_t>{1, 2, 3, 4, 5, 6, 7, 8, 9, 10};
    edit(*d);
    Write(data, std::move(d));
    return data;
}

void ExpectScreenshots(const fs::path& data, const std::vector<std::string>& shots) {
    for (const std::string& shot : shots) {
        EXPECT_TRUE(fs::exists(data / "screenshots" / shot)) << shot;
    }
}

using scenario::ReadText;

// Installs, as downloaded content, an SDK configuration that lists this version of the game
// among the restricted ones.
void InstallRestrictedSdkConfig(const fs::path& data) {
    std::string sdk = ReadText(fs::path(GAME_ASSETS_DIR) / "config" / "SdkConfig.json");
    const size_t at = sdk.find("\"shieldVersions\"");
    const size_t open = sdk.find('[', at);
    const size_t close = sdk.find(']', open);
    ASSERT_NE(close, std::string::npos);
    sdk = sdk.substr(0, open) + "[\"" + std::string(kApplicationVersion) + "\"]" +
          sdk.substr(close + 1);
    const std::string sha = engine::Sha256::Hex(sdk);
    fs::create_directories(data / "content" / "files");
    std::ofstream(data / "content" / "files" / sha, std::ios::binary) << sdk;
    std::ofstream(data / "content" / "installed.json", std::ios::binary)
        << R"({"catalogs": [{"name": "main", "files": [{"path": "config/SdkConfig.json", "size": )"
        << sdk.size() << R"(, "sha256": ")" << sha << R"("}]}]})";
}

TEST(RolesScenario, CheerAFriendUnlockHerOutfitByAnAdAndALockedFriendWithCoins) {
    const fs::path data = Prepare("roles", [](GameData& d) {
        PlayerVo& p = *d.playerVo;
        p.sonsCount = 5'000'000;
        p.coin = 1200;
        p.redDotId = 2;
        Girl(d, 101).value = 19;
        Girl(d, 102).value = 12;
        Girl(d, 103).value = 15;
        d.levelVo->currentLevel = 9; // levels 1 to 8 passed: Ruby's (12) is not
    });

    // Step 1: Nora's cheer.
    auto before = Read(data);
    ASSERT_TRUE(before);
    ASSERT_EQ(RunProgram(data, "roles_tease.json", "English"), 0);
    ExpectScreenshots(data,
                      {"1_panel.png", "1b_between_cards.png", "2_nora.png", "3_nora_cheered.png"});
    auto after = Read(data);
    ASSERT_TRUE(after);
    EXPECT_EQ(Girl(*after, 103).value, 16) << "one cheer for Nora";
    EXPECT_EQ(Girl(*after, 101).value, 19);
    // Her 16th cheer costs 5100 x 1.18^15 = 61,068 followers; production (about 1,700 a second)
    // ran for less than the run's 9 seconds: the count fell by more than 45,000.
    EXPECT_LT(after->playerVo->sonsCount, before->playerVo->sonsCount - 45'000);
    const Production p0 = ProductionOf(*before, 103);
    const Production p1 = ProductionOf(*after, 103);
    EXPECT_GT(p1.role, p0.role) << "her production rises with her cheers";
    EXPECT_GT(p1.total, p0.total);

    // Step 2: Mia's twentieth cheer and her second outfit through a watched ad.
    before = std::move(after);
    ASSERT_EQ(RunProgram(data, "roles_outfit.json", "English"), 0);
    ExpectScreenshots(data,
                      {"4_mia_cheered.png", "5_outfit_dialog.png", "6_ad.png", "7_outfit.png"});
    after = Read(data);
    ASSERT_TRUE(after);
    EXPECT_EQ(Girl(*after, 101).value, 20);
    EXPECT_FALSE(Girl(*before, 101).isSex);
    EXPECT_TRUE(Girl(*after, 101).isSex) << "her second outfit, paid with the watched ad";
    EXPECT_EQ(after->playerVo->coin, before->playerVo->coin);

    // Step 3: locked Ruby: her hint, the back button, and her unlock for coins.
    before = std::move(after);
    ASSERT_EQ(RunProgram(data, "roles_hint.json", "English"), 0);
    ExpectScreenshots(data,
                      {"8_ruby_locked.png", "9_hint.png", "9b_hint_closed.png", "10_unlocked.png"});
    after = Read(data);
    ASSERT_TRUE(after);
    EXPECT_EQ(Girl(*before, 104).value, -1);
    EXPECT_EQ(Girl(*after, 104).value, 0) << "Ruby unlocked with coins";
    EXPECT_EQ(after->playerVo->coin, before->playerVo->coin - 900) << "Ruby's price";
    EXPECT_EQ(after->playerVo->redDotId, 3) << "the red dot moves to the newest friend";
}

TEST(RolesScenario, RestrictedModeKeepsTheFirstOutfitsAndHidesTheOutfitOffer) {
    const fs::path data = Prepare("roles_restricted", [](GameData& d) {
        PlayerVo& p = *d.playerVo;
        p.sonsCount = 5'000'000;
        p.redDotId = 0;
        girl& mia = Girl(d, 101);
        mia.value = 20;
        mia.isSex = true;
        mia.value2 = 20; // her friend Kiki has joined, with her own second outfit due
        Girl(d, 102).value = 20;
        d.levelVo->currentLevel = 9;
    });
    InstallRestrictedSdkConfig(data);
    ASSERT_EQ(RunProgram(data, "roles_restricted.json", "Chinese"), 0);
    ExpectScreenshots(data, {"r1_panel.png", "r2_cheered.png", "r3_panel_english.png"});
    auto after = Read(data);
    ASSERT_TRUE(after);
    EXPECT_EQ(Girl(*after, 101).value, 21) << "cheering works as ever";
    EXPECT_EQ(Girl(*after, 101).value2, 21);
    EXPECT_TRUE(Girl(*after, 101).isSex) << "restricted mode hides the outfit, never takes it";
}

// Every card, top to bottom: first with first outfits (both offers showing), then with second
// outfits and the friends who joined.
TEST(RolesScenario, EveryCardInBothOutfits) {
    const std::vector<std::string> shots = {
        "card101.png", "card102.png", "card103.png", "card104.png", "card105.png",
        "card106.png", "card107.png", "card108.png", "card109.png", "card110.png"};
    const fs::path first = Prepare("roles_cards_first", [](GameData& d) {
        d.playerVo->sonsCount = 1'000'000;
        for (int id = 101; id <= 110; ++id) {
            Girl(d, id).value = 20 + (id - 101);
        }
        d.levelVo->currentLevel = 50;
    });
    ASSERT_EQ(RunProgram(first, "roles_cards.json", "English"), 0);
    ExpectScreenshots(first, shots);

    const fs::path second = Prepare("roles_cards_second", [](GameData& d) {
        d.playerVo->sonsCount = 1'000'000;
        for (int id = 101; id <= 110; ++id) {
            girl& g = Girl(d, id);
            g.value = 40 + (id - 101);
            g.isSex = true;
            g.value2 = id % 2 == 0 ? 20 : 5; // even ids: the friend in her second outfit too
        }
        d.levelVo->currentLevel = 50;
    });
    ASSERT_EQ(RunProgram(second, "roles_cards.json", "Chinese"), 0);
    ExpectScreenshots(second, shots);
    auto after = Read(second);
    ASSERT_TRUE(after);
    EXPECT_EQ(Girl(*after, 110).value, 49) << "scrolling cheers nobody";
}

// Every dialog of the tab in the longest languages (and Chinese), opened by its control and
// closed by its close button or the back button; none of those taps cheers anybody.
TEST(RolesScenario, TheDialogsInTheLongestLanguages) {
    for (const char* language : {"Russian", "Portuguese", "Chinese"}) {
        SCOPED_TRACE(language);
        const fs::path data = Prepare(std::string("roles_dialogs_") + language, [](GameData& d) {
            d.playerVo->sonsCount = 5'000'000;
            d.playerVo->coin = 100;
            Girl(d, 101).value = 35; // both offers: her outfit and her friend
            Girl(d, 102).value = 12; // her friend is still far off: the tip
            Girl(d, 103).value = 15;
            d.levelVo->currentLevel = 9;
        });
        const auto before = Read(data);
        ASSERT_TRUE(before);
        ASSERT_EQ(RunProgram(data, "roles_dialogs.json", language), 0);
        ExpectScreenshots(data, {"d1_panel.png", "d2_outfit_offer.png", "d3_friend_offer.png",
                                 "d4_friend_tip.png", "d5_hint.png", "d6_closed.png"});
        const auto after = Read(data);
        ASSERT_TRUE(after);
        for (int id = 101; id <= 111; ++id) {
            EXPECT_EQ(Girl(*after, id).value, Girl(*before, id).value) << id;
            EXPECT_EQ(Girl(*after, id).isSex, Girl(*before, id).isSex) << id;
            EXPECT_EQ(Girl(*after, id).value2, Girl(*before, id).value2) << id;
        }
        EXPECT_EQ(after->playerVo->coin, before->playerVo->coin);
    }
}

// The panel's other controls: the jump to the red-dot card and back to the top, a friend joined
// for coins, a locked friend and another's friend bought through the desktop store sheet, and a
// hint's way to the level that brings its friend.
TEST(RolesScenario, JumpButtonsFriendsForCoinsAndMoneyABoughtFriendAndTheWayToHerLevel) {
    const fs::path data = Prepare("roles_controls", [](GameData& d) {
        PlayerVo& p = *d.playerVo;
        p.sonsCount = 50'000'000;
        p.coin = 2500;
        p.redDotId = 4;
        for (int id = 101; id <= 104; ++id) {
            Girl(d, id).value = 15;
        }
        Girl(d, 105).value = 30; // Ivy: her friend Effie is offered for 2,000 coins
        Girl(d, 110).value = 30; // Maya: her friend Juno is sold in the store
        d.levelVo->currentLevel = 20;
    });
    const auto before = Read(data);
    ASSERT_TRUE(before);
    ASSERT_EQ(RunProgram(data, "roles_controls.json", "English"), 0);
    ExpectScreenshots(data,
                      {"c1_ivy.png", "c2_friend_for_coins.png", "c3_effie_joined.png", "c4_top.png",
                       "c5_tessa_locked.png", "c6_tessa_hint.png", "c7_store_sheet.png",
                       "c8_tessa_unlocked.png", "c9_friend_for_money.png", "c10_juno_joined.png",
                       "c10b_cost_tip.png", "c11_hana_hint.png", "c12_battle.png"});
    const auto after = Read(data);
    ASSERT_TRUE(after);
    EXPECT_EQ(Girl(*before, 105).value2, -1);
    EXPECT_EQ(Girl(*after, 105).value2, 0) << "Effie joined Ivy";
    EXPECT_EQ(after->playerVo->coin, before->playerVo->coin - 2000);
    EXPECT_EQ(Girl(*after, 109).value, 0) << "Tessa bought";
    EXPECT_EQ(after->playerVo->redDotId, 8);
    EXPECT_EQ(Girl(*before, 110).value2, -1);
    EXPECT_EQ(Girl(*after, 110).value2, 0) << "Juno bought for Maya";
    EXPECT_EQ(Girl(*after, 108).value, -1) << "Hana's hint only shows the way";
    EXPECT_EQ(Girl(*after, 105).value, 30) << "no control cheered Ivy";
    EXPECT_EQ(Girl(*after, 110).value, 30) << "too few followers for Maya's cheer";
}

} // namespace
