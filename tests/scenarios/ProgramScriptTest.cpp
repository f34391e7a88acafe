// The real program, started headless with a script: it boots through the loading screen into the
// tutorial, whose overlay holds the main panel's buttons and the back button, taps through the
// story pages into the first room and taps there, and quits, saving the archive on the way out.
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <string>
#include <sys/wait.h>

namespace fs = std::filesystem;

namespace {

TEST(ProgramScript, AFirstSessionRunsThroughTheProgramIntoTheTutorialAndQuits) {
    const fs::path data = fs::path(SCENARIO_OUT_DIR) / "program_script";
    fs::remove_all(data);
    fs::create_directories(data);
    // The timeout ends a run that loses its way; a script that reaches its end quits itself.
    const std::string command = "timeout 120 \"" + std::string(GAME_PROGRAM) +
                                "\" --headless --fixed-dt 0.0333333 --seed 3 --lang English" +
                                " --data-dir \"" + data.string() + "\" --script \"" +
                                SCENARIO_SCRIPTS_DIR + "/first_session.json\" > \"" +
                                (data / "log.txt").string() + "\" 2>&1";
    const int status = std::system(command.c_str());
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0) << "see " << (data / "log.txt");
    for (const char* shot :
         {"1_loading.png", "2_story.png", "3_room.png", "4_room_taps.png", "5_back_held.png"}) {
        EXPECT_TRUE(fs::exists(data / "screenshots" / shot)) << shot;
    }
    EXPECT_TRUE(fs::exists(data / "gamesave.save")) << "the archive is written when quitting";
    // Every step found what it tapped.
    std::ifstream log(data / "log.txt");
    for (std::string line; std::getline(log, line);) {
        EXPECT_FALSE(line.starts_with("error: script: ")) << line;
    }
}

} // namespace
