// The real program, started headless with a script: it boots through the loading screen, taps
// through the main panel's buttons, and quits through the back button's question, saving the
// archive on the way out.
#include <cstdlib>
#include <filesystem>
#include <gtest/gtest.h>
#include <string>
#include <sys/wait.h>

namespace fs = std::filesystem;

namespace {

TEST(ProgramScript, AFirstSessionRunsThroughTheProgramAndQuitsByItsQuestion) {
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
    for (const char* shot : {"1_loading.png", "2_main_panel.png", "3_settings.png",
                             "4_shop_tab.png", "5_quit_question.png"}) {
        EXPECT_TRUE(fs::exists(data / "screenshots" / shot)) << shot;
    }
    EXPECT_TRUE(fs::exists(data / "gamesave.save")) << "the archive is written when quitting";
}

} // namespace
