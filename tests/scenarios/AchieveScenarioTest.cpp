// The achievements, settings and consent through the real program. A first start asks for the
// privacy consent: refusing leads to the think-again dialog, reading again back to the consent,
// agreeing to the game. Then an archive with stages of three achievements reached (and bosses
// chased away) opens the awards tab: each header unfolds its stages and the first stage is
// received (coins and the production bonus rise, the red dots clear), a boss's information
// opens and back closes it; the settings step the language through all six and back, the music
// goes to zero, the gender is chosen. A restart finds the music still off. The archive and the
// analytics lines are checked after the runs and every screen is kept as a screenshot.
#include "ScenarioSupport.h"
#include "engine/base/Paths.h"
#include "game/core/ArchiveMgr.h"
#include "game/core/AudioData.h"
#include "game/core/Boss.h"
#include "game/core/GameData.h"
#include "game/core/LanguageType.h"
#include "game/core/PlayerVo.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <string>

namespace fs = std::filesystem;

namespace {

int RunProgram(const fs::path& data, const std::string& script, const std::string& log,
               const std::string& language = "English") {
    return scenario::RunProgram(data, script, log, {.language = language, .seed = 5});
}

using scenario::Read;
using scenario::Write;

int32_t Stage(const GameData& d, int achieveId, size_t index) {
    const auto& list = (*d.playerVo->achieveStates)[static_cast<size_t>(achieveId - 1)];
    return list && index < list->size() ? (*list)[index] : -9;
}

std::unique_ptr<Boss> DeadBoss(int32_t id, int64_t count, int64_t time) {
    auto b = std::make_unique<Boss>();
    b->id = id;
    b->count = count;
    b->time = time;
    return b;
}

using scenario::ReadText;

TEST(AchieveScenario, ConsentThenReceiveThreeAchievementsAndChangeTheSettings) {
    const fs::path data = fs::path(SCENARIO_OUT_DIR) / "achieve";
    fs::remove_all(data);
    fs::create_directories(data);

    // A first start: the consent, refused, thought over, given.
    ASSERT_EQ(RunProgram(data, "achieve_boot.json", "boot_log.txt"), 0)
        << "see " << (data / "boot_log.txt");
    for (const char* shot :
         {"0_consent.png", "0_think_again.png", "0_consent_again.png", "0_think_again_by_back.png",
          "0_consent_by_back.png", "0_main_panel.png"}) {
        EXPECT_TRUE(fs::exists(data / "screenshots" / shot)) << shot;
    }
    {
        auto d = Read(data);
        ASSERT_TRUE(d);
        EXPECT_TRUE(d->playerVo->Kai) << "agreed after reading again";
        PlayerVo& p = *d->playerVo;
        // Past the tutorial, with the first stage of three achievements reached: production
        // (Speedster, a bonus), crowd (Big Crowd, coins) and house taps (Tap Master, coins).
        p.currentGuidId = 0;
        p.finishGuideIds = std::vector<int32_t>{1, 2, 3, 4, 5, 6, 7, 8, 9, 10};
        p.coin = 500;
        p.sonsCount = 5000;
        p.clickHouseCount = 150;
        (*p.achieveStates)[0] = std::vector<int32_t>{0};
        (*p.achieveStates)[1] = std::vector<int32_t>{0};
        (*p.achieveStates)[2] = std::vector<int32_t>{0};
        p.recentBoss.emplace();
        p.recentBoss->push_back(DeadBoss(2, 1234, 1'767'000'000));
        p.recentBoss->push_back(DeadBoss(1, 0, 0)); // still in the town
        p.recentBoss->push_back(DeadBoss(3, 98'765, 1'767'100'000));
        Write(data, std::move(d));
    }
    const auto before = Read(data);
    ASSERT_TRUE(before);

    ASSERT_EQ(RunProgram(data, "achieve_panel.json", "panel_log.txt"), 0)
        << "see " << (data / "panel_log.txt");
    for (const char* shot : {"1_panel.png",
                             "2_unfolded_1.png",
                             "3_received_1.png",
                             "4_unfolded_2.png",
                             "5_received_2.png",
                             "6_unfolded_3.png",
                             "7_received_3.png",
                             "9_folded.png",
                             "10_boss_info.png",
                             "11_boss_info_closed.png",
                             "12_settings_English.png",
                             "13_settings_ChineseTran.png",
                             "13_settings_Japanese.png",
                             "13_settings_Russian.png",
                             "13_settings_Portuguese.png",
                             "13_settings_Chinese.png",
                             "13_settings_English.png",
                             "14_settings_left_Chinese.png",
                             "15_music_off.png",
                             "16_gender.png",
                             "17_confirm.png",
                             "19_settings_closed.png"}) {
        EXPECT_TRUE(fs::exists(data / "screenshots" / shot)) << shot;
    }
    const auto after = Read(data);
    ASSERT_TRUE(after);
    const PlayerVo& p0 = *before->playerVo;
    const PlayerVo& p1 = *after->playerVo;
    EXPECT_EQ(Stage(*after, 1, 0), 2) << "Speedster's bonus received";
    EXPECT_EQ(Stage(*after, 2, 0), 1) << "Big Crowd's coins received, its ad step next";
    EXPECT_EQ(Stage(*after, 3, 0), 1) << "Tap Master's coins received, its ad step next";
    EXPECT_EQ(p1.coin, p0.coin + 20 + 20) << "the two coin stages' rewards";
    EXPECT_NEAR(p1.achiveRewardSpeedMul, p0.achiveRewardSpeedMul + 0.05f, 1e-5f);
    EXPECT_EQ(p1.selectLanguage, LanguageType::English) << "through all six and back";
    EXPECT_EQ(p1.Sex, 2);
    EXPECT_FLOAT_EQ(after->audioData->musicvolume, 0.0f);
    EXPECT_FLOAT_EQ(after->audioData->sFXvolume, before->audioData->sFXvolume);
    const std::string analytics = ReadText(data / "analytics.jsonl");
    EXPECT_NE(analytics.find("\"event\":\"SelectSex2\""), std::string::npos) << analytics;

    // A restart keeps the music off.
    ASSERT_EQ(RunProgram(data, "achieve_restart.json", "restart_log.txt"), 0)
        << "see " << (data / "restart_log.txt");
    EXPECT_TRUE(fs::exists(data / "screenshots" / "20_settings_after_restart.png"));
    const auto restarted = Read(data);
    ASSERT_TRUE(restarted);
    EXPECT_FLOAT_EQ(restarted->audioData->musicvolume, 0.0f);
    EXPECT_TRUE(restarted->playerVo->Kai);

    // The panel, a boss's information and the gender confirmation in the other five languages
    // (kept as screenshots for looking at; the texts shrink to fit their boxes).
    for (const char* language : {"Chinese", "ChineseTran", "Japanese", "Russian", "Portuguese"}) {
        SCOPED_TRACE(language);
        ASSERT_EQ(RunProgram(data, "achieve_lang.json", std::string("lang_") + language + ".txt",
                             language),
                  0)
            << "see " << (data / (std::string("lang_") + language + ".txt"));
        for (const char* shot : {"lang_panel.png", "lang_boss_info.png", "lang_confirm.png"}) {
            const fs::path from = data / "screenshots" / shot;
            ASSERT_TRUE(fs::exists(from)) << shot;
            fs::rename(from, data / "screenshots" /
                                 (std::string(language) + "_" + std::string(shot).substr(5)));
        }
    }
}

} // namespace
