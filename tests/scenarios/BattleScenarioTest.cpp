// The battle through the real program, headless and scripted, as a player taps it: four starts
// on one archive. The first attacks level 1 until it is conquered, the second collects its
// reward and then doubles the coins through a rewarded ad, the third selects level 2, casts a
// skill, watches its cooldown and leaves the battle through the question, the fourth shows the
// level strip after the restart. After each start the archive's counts and the analytics log
// are checked; the screenshots are kept under the build tree.
#include "engine/base/Log.h"
#include "engine/base/Paths.h"
#include "game/core/ArchiveMgr.h"
#include "game/core/GameData.h"
#include "game/core/LevelVo.h"
#include "game/core/PlayerVo.h"
#include "game/core/SkillVo.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <memory>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <sys/wait.h>

namespace fs = std::filesystem;
using nlohmann::json;

namespace {

class BattleScenario : public ::testing::Test {
protected:
    void SetUp() override {
        data_ = fs::path(SCENARIO_OUT_DIR) / "battle";
        fs::remove_all(data_);
        fs::create_directories(data_);
    }

    // The fresh archive of a first start, turned into a player who finished the tutorial, with a
    // few hundred sons, the campaign open at level 1 and the attack-up skill bought; written by
    // the game's own archive writer.
    void WriteArchive() {
        Run("battle_0_boot.json");
        ASSERT_TRUE(fs::exists(data_ / "gamesave.save"));
        engine::Log::SetSink([](engine::LogLevel, std::string_view) {});
        engine::Paths::SetDataDir(data_);
        ArchiveMgr::ResetForTests();
        bool read = false;
        ArchiveMgr::instance().LoadGame([&read](GameData& d) {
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
        });
        EXPECT_TRUE(read) << "the first start's archive";
        ASSERT_TRUE(ArchiveMgr::instance().SaveGame());
        ArchiveMgr::ResetForTests();
        engine::Log::SetSink({});
    }

    // One start of the program with a script; false when it did not end by itself.
    void Run(const std::string& script) {
        const std::string command = "timeout 180 \"" + std::string(GAME_PROGRAM) +
                                    "\" --headless --fixed-dt 0.0333333 --seed 3 --lang English" +
                                    " --data-dir \"" + data_.string() + "\" --script \"" +
                                    SCENARIO_SCRIPTS_DIR + "/" + script + "\" >> \"" +
                                    (data_ / "log.txt").string() + "\" 2>&1";
        const int status = std::system(command.c_str());
        ASSERT_TRUE(WIFEXITED(status)) << script;
        ASSERT_EQ(WEXITSTATUS(status), 0) << script << ": see " << (data_ / "log.txt");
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

    bool Shot(const char* name) { return fs::exists(data_ / "screenshots" / name); }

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
    for (const char* s : {"b1_level1.png", "b2_attacking.png", "b3_conquered.png"}) {
        EXPECT_TRUE(Shot(s)) << s;
    }

    Run("battle_2_reward.json");
    a = Archive();
    const json& p = a["playerVo"];
    EXPECT_EQ(p["coin"], 42) << "the level's 21 coins, twice";
    EXPECT_EQ(p["levelRewardSpeed"], 1);
    EXPECT_EQ(a["levelVo"]["levelDatas"][0]["isRewarded"], true);
    EXPECT_EQ(a["levelVo"]["levelDatas"][0]["isAdRewrad"], true);
    EXPECT_EQ(Events("ad_awardLevelDoubleReward"), 1);
    EXPECT_EQ(Events("PassLevel1"), 1);
    for (const char* s : {"b4_report.png", "b5_collected.png", "b6_ad.png", "b7_doubled.png"}) {
        EXPECT_TRUE(Shot(s)) << s;
    }

    const json skillBefore = a["playerVo"]["skillList"][1]["lastApplyTime"];
    Run("battle_3_skill.json");
    a = Archive();
    EXPECT_NE(a["playerVo"]["skillList"][1]["lastApplyTime"], skillBefore)
        << "the cast's instant is saved for the cooldown";
    EXPECT_EQ(a["playerVo"]["skillList"][1]["level"], 1);
    EXPECT_EQ(a["levelVo"]["currentLevel"], 2);
    EXPECT_GT(a["levelVo"]["currentLevelDamage"].get<int64_t>(), 0) << "level 2 was attacked";
    EXPECT_EQ(Events("PassLevel2"), 0);
    for (const char* s :
         {"b8_level2.png", "b9_skill_description.png", "b10_skill_cast.png", "b11_cooldown.png",
          "b12_reset_dialog.png", "b13_exit_question.png", "b14_town.png"}) {
        EXPECT_TRUE(Shot(s)) << s;
    }

    Run("battle_4_restart.json");
    a = Archive();
    EXPECT_EQ(a["levelVo"]["currentLevel"], 2);
    EXPECT_EQ(a["playerVo"]["coin"], 42);
    for (const char* s :
         {"b15_restart.png", "b16_next_page.png", "b17_russian.png", "b18_chinese.png"}) {
        EXPECT_TRUE(Shot(s)) << s;
    }
}

} // namespace
