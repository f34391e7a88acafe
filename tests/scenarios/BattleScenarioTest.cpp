// The battle through the real program, headless and scripted, as a player taps it. One archive
// goes through several starts: the first attacks level 1 until it is conquered; five more look
// at the battle in the other languages; the next collects level 1's reward and doubles its coins
// through a rewarded ad; the next selects level 2, casts a skill, watches its cooldown, pays to
// reset it, meets the back button's questions and leaves the battle through the exit question
// while the buff runs; the last pages the level strip over all fifty levels after the restart.
// Two more archives restart on level 23 and with every continent conquered. After each start
// the archive's counts (read back by the game's own reader) and the analytics log are checked;
// the screenshots are kept under the build tree.
#include "engine/base/Log.h"
#include "engine/base/Paths.h"
#include "game/core/ArchiveMgr.h"
#include "game/core/GameData.h"
#include "game/core/LevelData.h"
#include "game/core/LevelVo.h"
#include "game/core/PlayerVo.h"
#include "game/core/SkillVo.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <gtest/gtest.h>
#include <memory>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <sys/wait.h>
#include <vector>

namespace fs = std::filesystem;
using nlohmann::json;

namespace {

class BattleScenario : public ::testing::Test {
protected:
    void SetUp() override {
        data_ = fs::path(SCENARIO_OUT_DIR) /
                ::testing::UnitTest::GetInstance()->current_test_info()->name();
        fs::remove_all(data_);
        fs::create_directories(data_);
    }

    // The fresh archive of a first start, turned into a player who finished the tutorial, with a
    // few hundred sons, the campaign open at level 1 and the attack-up skill bought, then changed
    // by `more`; written by the game's own archive writer.
    void WriteArchive(const std::function<void(GameData&)>& more = {}) {
        Run("battle_0_boot.json");
        ASSERT_TRUE(fs::exists(data_ / "gamesave.save"));
        engine::Log::SetSink([](engine::LogLevel, std::string_view) {});
        engine::Paths::SetDataDir(data_);
        ArchiveMgr::ResetForTests();
        bool read = false;
        ArchiveMgr::instance().LoadGame([&read, &more](GameData& d) {
            ASSERT_TRUE(d.playerVo && d.levelVo && d.playerVo->skillList);
            read = d.playerVo->alreadyOwnerProducts.has_value();
            PlayerVo& p = *d.playerVo;
            p.sonsCount = 300;
            p.finishGuideIds = std::vector<int32_t>{1, 2, 3, 4, 5, 6, 7, 8, 9, 10};
            p.currentGuidId = 0;
            p.currentGuideLevel = 0;
            for (auto& vo : *p.skillList) {
                vo->level = vo && vo->id == "2" ? 1 : -2;
            }
            d.levelVo->currentLevel = 1;
            if (more) {
                more(d);
            }
        });
        EXPECT_TRUE(read) << "the first start's archive";
        ASSERT_TRUE(ArchiveMgr::instance().SaveGame());
        ArchiveMgr::ResetForTests();
        engine::Log::SetSink({});
    }

    // One start of the program with a script, in a language; it must end by itself and every
    // step must have found what it taps. The output of every start is kept in log.txt.
    void Run(const std::string& script, const std::string& language = "English") {
        const fs::path out = data_ / "run.txt";
        const std::string command = "timeout 180 \"" + std::string(GAME_PROGRAM) +
                                    "\" --headless --fixed-dt 0.0333333 --seed 3 --lang " +
                                    language + " --data-dir \"" + data_.string() +
                                    "\" --script \"" + SCENARIO_SCRIPTS_DIR + "/" + script +
                                    "\" > \"" + out.string() + "\" 2>&1";
        const int status = std::system(command.c_str());
        std::stringstream text;
        text << std::ifstream(out).rdbuf();
        std::ofstream(data_ / "log.txt", std::ios::app) << text.str();
        ASSERT_TRUE(WIFEXITED(status)) << script;
        ASSERT_EQ(WEXITSTATUS(status), 0) << script << ": see " << (data_ / "log.txt");
        EXPECT_EQ(text.str().find("error: script"), std::string::npos)
            << script << " (" << language
            << "): " << text.str().substr(text.str().find("error: script"), 200);
    }

    // The screenshots a script wrote, renamed with a prefix so the next start keeps them.
    void KeepShots(const std::vector<std::string>& names, const std::string& prefix) {
        for (const std::string& n : names) {
            const fs::path from = data_ / "screenshots" / n;
            EXPECT_TRUE(fs::exists(from)) << prefix << n;
            std::error_code ec;
            fs::rename(from, data_ / "screenshots" / (prefix + n), ec);
        }
    }

    // The archive as the game's dump tool prints it.
    json Archive() {
        const std::string command = "\"" + std::string(GAME_PROGRAM) + "\" archive dump \"" +
                                    (data_ / "gamesave.save").string() + "\"";
        std::string out;
        if (FILE* pipe = popen(command.c_str(), "r")) {
            char buffer[4096];
            size_t n = 0;
            while ((n = fread(buffer, 1, sizeof buffer, pipe)) > 0) {
                out.append(buffer, n);
            }
            pclose(pipe);
        }
        json j = json::parse(out, nullptr, false);
        EXPECT_FALSE(j.is_discarded()) << out.substr(0, 200);
        return j;
    }

    // How many analytics lines name exactly this event.
    int Events(const std::string& name) {
        std::ifstream in(data_ / "analytics.jsonl");
        int count = 0;
        for (std::string line; std::getline(in, line);) {
            const json j = json::parse(line, nullptr, false);
            if (j.is_object() && j.value("event", std::string()) == name) {
                ++count;
            }
        }
        return count;
    }

    fs::path data_;
};

TEST_F(BattleScenario, ConquerCollectDoubleCastAndLeave) {
    WriteArchive();

    Run("battle_1_conquer.json");
    json a = Archive();
    EXPECT_EQ(a["levelVo"]["currentLevel"], 2);
    ASSERT_EQ(a["levelVo"]["levelDatas"].size(), 1u);
    const json first = a["levelVo"]["levelDatas"][0];
    EXPECT_GT(first["deadSonCount"].get<int64_t>(), 0);
    EXPECT_EQ(first["isRewarded"], false);
    EXPECT_EQ(first["isAdRewrad"], false);
    EXPECT_GE(first["time"].get<int64_t>(), 1) << "seconds from the first attack";
    EXPECT_LT(a["playerVo"]["sonsCount"].get<int64_t>(), 300);
    EXPECT_EQ(a["levelVo"]["currentLevelDamage"], 0) << "taps on the conquered map attack nothing";
    EXPECT_EQ(Events("PassLevel1"), 1);
    KeepShots({"b1_level1.png", "b2_attacking.png", "b3_conquered.png"}, "");

    // The same screens in the other five languages, each a start in that language: looking
    // changes nothing.
    for (const char* language : {"Russian", "Portuguese", "Japanese", "Chinese", "ChineseTran"}) {
        Run("battle_lang.json", language);
        const json l = Archive();
        EXPECT_EQ(l["levelVo"]["currentLevel"], 2) << language;
        EXPECT_EQ(l["levelVo"]["levelDatas"][0]["isRewarded"], false) << language;
        EXPECT_EQ(l["playerVo"]["coin"], 0) << language;
        KeepShots({"l1_current.png", "l2_report.png", "l3_locked.png", "l4_skill.png"},
                  std::string(language) + "_");
    }
    EXPECT_EQ(Events("PassLevel1"), 1);
    EXPECT_EQ(Events("PassLevel2"), 0);

    Run("battle_2_reward.json");
    a = Archive();
    const json& p = a["playerVo"];
    EXPECT_EQ(p["coin"], 42) << "the level's 21 coins, twice";
    EXPECT_EQ(p["levelRewardSpeed"], 1);
    EXPECT_EQ(a["levelVo"]["levelDatas"][0]["isRewarded"], true);
    EXPECT_EQ(a["levelVo"]["levelDatas"][0]["isAdRewrad"], true);
    EXPECT_EQ(Events("ad_awardLevelDoubleReward"), 1);
    EXPECT_EQ(Events("PassLevel1"), 1);
    KeepShots({"b4_report.png", "b5_collected.png", "b6_ad.png", "b7_doubled.png", "b7b_faded.png"},
              "");

    const json skillBefore = a["playerVo"]["skillList"][1]["lastApplyTime"];
    Run("battle_3_skill.json");
    a = Archive();
    EXPECT_NE(a["playerVo"]["skillList"][1]["lastApplyTime"], skillBefore)
        << "the cast's instant is saved for the cooldown";
    EXPECT_EQ(a["playerVo"]["skillList"][1]["level"], 1);
    EXPECT_EQ(a["playerVo"]["coin"], 22) << "20 coins paid to make the skill ready again";
    EXPECT_EQ(a["levelVo"]["currentLevel"], 2);
    const int64_t damage = a["levelVo"]["currentLevelDamage"].get<int64_t>();
    EXPECT_GT(damage, 0) << "level 2 was attacked";
    EXPECT_EQ(Events("PassLevel1"), 1);
    EXPECT_EQ(Events("PassLevel2"), 0);
    KeepShots({"b8_level2.png", "b9_skill_description.png", "b10_skill_cast.png",
               "b11_cooldown.png", "b12_reset_dialog.png", "b12b_reset_closed.png",
               "b12d_reset_paid.png", "b12e_tap_while_casting.png", "b12c_quit_question.png",
               "b13_exit_question.png", "b13b_stayed.png", "b14_town.png"},
              "");

    Run("battle_4_restart.json");
    a = Archive();
    EXPECT_EQ(a["levelVo"]["currentLevel"], 2);
    EXPECT_EQ(a["levelVo"]["currentLevelDamage"], damage) << "a locked level's map attacks nothing";
    EXPECT_EQ(a["playerVo"]["coin"], 22);
    EXPECT_EQ(Events("PassLevel2"), 0);
    KeepShots({"b15_restart.png", "b16_next_page.png", "b17_page5.png", "b18_page10.png",
               "b19_level50_locked.png", "b20_back_a_page.png"},
              "");
}

// A player on level 23 (rewards of 21 and 22 still waiting) restarts: the strip opens on the
// current level's page, turns back a page of conquered levels, is dragged and paged on to the
// fiftieth level.
TEST_F(BattleScenario, TheStripAfterARestartShowsConqueredCurrentAndLockedLevels) {
    WriteArchive([](GameData& d) {
        d.levelVo->currentLevel = 23;
        d.levelVo->levelDatas->clear();
        for (int l = 1; l <= 22; ++l) {
            d.levelVo->levelDatas->push_back(LevelData{40 * l, l <= 21, l <= 20, 5 + l});
        }
    });
    Run("battle_strip.json");
    const json a = Archive();
    EXPECT_EQ(a["levelVo"]["currentLevel"], 23);
    EXPECT_EQ(a["levelVo"]["levelDatas"].size(), 22u);
    EXPECT_EQ(a["levelVo"]["currentLevelDamage"], 0);
    EXPECT_EQ(Events("PassLevel23"), 0);
    KeepShots({"s1_page5.png", "s2_page4.png", "s3_level17.png", "s4_dragged.png", "s5_page10.png",
               "s6_level48.png"},
              "");
}

// Every continent conquered: the battle opens on the last one, and paging on past it says so.
TEST_F(BattleScenario, EveryContinentConquered) {
    WriteArchive([](GameData& d) {
        d.levelVo->currentLevel = 51;
        d.levelVo->levelDatas->clear();
        for (int l = 1; l <= 50; ++l) {
            d.levelVo->levelDatas->push_back(LevelData{40 * l, true, true, 5 + l});
        }
    });
    Run("battle_all.json");
    const json a = Archive();
    EXPECT_EQ(a["levelVo"]["currentLevel"], 51);
    EXPECT_EQ(a["levelVo"]["currentLevelDamage"], 0) << "a conquered map attacks nothing";
    EXPECT_EQ(a["playerVo"]["sonsCount"].get<int64_t>(), 300) << "no sons spent";
    KeepShots({"a1_level50.png", "a2_all_conquered.png", "a3_closed.png"}, "");
}

} // namespace
