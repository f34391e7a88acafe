// The simulated player over a short schedule with the shipped configuration: it conquers the
// first level, its counts stay sane, the same seed plays the same game, and the command writes
// its table, milestones and plot.
#include "game/sim/Simulator.h"

#include "engine/base/Paths.h"
#include "game/sim/views/SimulateTool.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <sstream>
#include <string>
#include <vector>

namespace {

// Runs the simulated player over two days of short sessions on the shipped tables and checks its
// results, its repeatability and the files the command writes. The tests that call sim::Run
// directly share this schedule and its fixed seed, differing only in whether ads are watched; the
// command test passes its own schedule as arguments. The assets folder must be set before a run,
// which is why it is done here.
sim::Options ShortSchedule(bool ads) {
    engine::Paths::SetAssetsDir(GAME_ASSETS_DIR);
    sim::Options o;
    o.schedule.firstSessionMinutes = 15;
    o.schedule.sessionsPerDay = 2;
    o.schedule.sessionMinutes = 10;
    o.schedule.days = 2;
    o.strategy.ads = ads;
    o.seed = 5;
    return o;
}

TEST(Simulator, AShortScheduleConquersTheFirstLevelWithSaneCounts) {
    for (bool ads : {false, true}) {
        // Names the variant in failure messages, as both go through the same checks.
        SCOPED_TRACE(ads ? "ads" : "no ads");
        const sim::Result r = sim::Run(ShortSchedule(ads));
        ASSERT_TRUE(r.error.empty()) << r.error;
        EXPECT_TRUE(r.countsSane) << r.countsProblem;
        const auto first = std::find_if(r.milestones.begin(), r.milestones.end(),
                                        [](const auto& m) { return m.name == "level 1"; });
        // Stops the test if the milestone is missing, since the next check dereferences the
        // iterator.
        ASSERT_NE(first, r.milestones.end());
        EXPECT_LT(first->playSeconds, 120.0) << "the first level within two minutes";
        EXPECT_GE(r.final.level, 5);
        EXPECT_GE(r.final.roles, 2);
        // 15 + 3 x 10 minutes of play over two days (the last day's sessions that fit).
        EXPECT_NEAR(r.final.playSeconds, (15 + 3 * 10) * 60.0, 1.0);
        // More than one day on the calendar shows that the second day was reached, although only
        // 45 minutes were played.
        EXPECT_GT(r.final.calendarSeconds, 86400.0);
        double speed = 0;
        // Starts below zero so that a first sample taken at 0 s passes the check.
        double play = -1;
        for (const sim::Sample& s : r.samples) {
            EXPECT_GE(s.sons, 0);
            EXPECT_GE(s.coins, 0);
            EXPECT_GE(s.speed, speed) << "production never falls, at " << s.playSeconds;
            EXPECT_GE(s.playSeconds, play);
            speed = s.speed;
            play = s.playSeconds;
        }
        // Holds in both directions: ads are watched in the variant that allows them and none in
        // the other.
        EXPECT_EQ(r.final.adsWatched > 0, ads);
        EXPECT_GT(r.final.bossKills, 0) << "the tutorial boss at least";
    }
}

TEST(Simulator, TheSameSeedPlaysTheSameGame) {
    const sim::Options o = ShortSchedule(false);
    const std::string a = sim::Csv(sim::Run(o));
    EXPECT_EQ(a, sim::Csv(sim::Run(o)));
    // Guards against two equal but nearly empty tables passing the comparison above.
    EXPECT_GT(std::count(a.begin(), a.end(), '\n'), 40);
}

TEST(Simulator, TheCommandWritesTheTableTheMilestonesAndThePlot) {
    const std::filesystem::path out =
        std::filesystem::temp_directory_path() / "sons-simulate-command";
    // Removes what an earlier run left behind; otherwise old files could satisfy the existence
    // checks below.
    std::filesystem::remove_all(out);
    std::vector<std::string> args = {"simulate", "--days",    "1",         "--first-session",
                                     "10",       "--session", "10",        "--sessions-per-day",
                                     "1",        "--out",     out.string()};
    std::vector<char*> argv;
    for (std::string& a : args) {
        // The pointers refer to the strings in `args`, so that vector must not change while `argv`
        // is in use.
        argv.push_back(a.data());
    }
    std::ostringstream stdoutText, stderrText;
    EXPECT_EQ(RunSimulateTool(static_cast<int>(argv.size()), argv.data(), stdoutText, stderrText),
              0)
        << stderrText.str();
    EXPECT_NE(stdoutText.str().find("level 1 "), std::string::npos) << stdoutText.str();
    std::ifstream csv(out / "pacing.csv");
    std::string header;
    std::getline(csv, header);
    // Searching from position 0 makes this a prefix test: the leading columns are fixed, while
    // more may follow them.
    EXPECT_EQ(header.rfind("play_seconds,calendar_seconds,day,level,sons,coins,", 0), 0u);
    EXPECT_TRUE(std::filesystem::exists(out / "pacing.txt"));
    ASSERT_TRUE(std::filesystem::exists(out / "pacing.png"));
    // A size limit, because a file could exist and still hold no real plot.
    EXPECT_GT(std::filesystem::file_size(out / "pacing.png"), 10'000u);

    char bad[] = "--days";
    char* badArgv[] = {args[0].data(), bad};
    // An option without its value is a usage error, reported with exit code 2 rather than 0.
    EXPECT_EQ(RunSimulateTool(2, badArgv, stdoutText, stderrText), 2);
    std::filesystem::remove_all(out);
}

} // namespace
