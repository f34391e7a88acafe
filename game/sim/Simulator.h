// A simulated player: plays the game's own rules (the game manager's operations, the production
// clock, the shop, achievement and guide trackers, the roster, the rewarded-ad rules) with the
// shipped configuration, headless, driving the game clock and the calendar clock directly, so
// weeks of a schedule take seconds. Deterministic for a seed.
//
// The schedule: a first session, then sessionsPerDay sessions of sessionMinutes a day; the time
// between sessions passes on the calendar clock only and is paid by the real offline reward when
// the next session starts. The player taps the house at a rate, attacks a level when its sons
// can clear it (casting the skills it owns), kills bosses, receives achievements, spends sons
// greedily on the best payback (teases, son-priced items) and coins on the cheapest purchase
// (items, skill levels, role unlocks, double models); with ads it watches the rewarded ads the
// rules offer (up to a number a session), with purchases it buys the gift packs and the paid
// double models.
#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace sim {

struct Schedule {
    double firstSessionMinutes = 30.0;
    int32_t sessionsPerDay = 3;
    double sessionMinutes = 20.0;
    // The calendar days simulated (the run ends earlier once the campaign is over).
    int32_t days = 28;
};

struct Strategy {
    // House taps per second while the tutorial asks for taps (the first minutes), then on
    // average; attack and boss taps per second while the player fights.
    double earlyTapsPerSecond = 3.0;
    double earlyTapMinutes = 5.0;
    double tapsPerSecond = 0.5;
    double fightTapsPerSecond = 5.0;
    bool skills = true;
    bool ads = false;
    // Rewarded ads watched at most per session (the offline doubling included); 0 for no cap.
    int32_t adsPerSession = 6;
    bool purchases = false;
};

struct Options {
    Schedule schedule;
    Strategy strategy;
    uint32_t seed = 1;
    // Game-clock step of one simulated frame.
    float frameSeconds = 0.1f;
    // Seconds of play between two rows of the state table.
    double sampleSeconds = 60.0;
    // Where the run keeps its archive; empty: a fresh folder under the system's temporary one,
    // removed afterwards.
    std::filesystem::path dataDir;
};

// The state at one moment of the run.
struct Sample {
    double playSeconds = 0;     // seconds played (sessions only)
    double calendarSeconds = 0; // seconds since the first start, offline time included
    int32_t level = 0;          // levels conquered
    int64_t sons = 0;
    int32_t coins = 0;
    double speed = 0;       // production, sons per second, without the temporary buffs
    int32_t roles = 0;      // roles unlocked
    int64_t taps = 0;       // house taps so far
    int32_t bossKills = 0;  // bosses killed
    int32_t adsWatched = 0; // rewarded ads watched
};

struct Milestone {
    std::string name; // "level 1", "level 10", ..., "role 101", ...
    double playSeconds = 0;
    double calendarSeconds = 0;
};

struct Result {
    std::vector<Sample> samples;
    std::vector<Milestone> milestones;
    // Role unlocks (role id and when), also listed among the milestones.
    std::vector<std::pair<int32_t, Sample>> roleUnlocks;
    Sample final;
    // Problems that stop the run (a configuration that does not load); empty when it ran.
    std::string error;
    // Warnings and errors the game logged during the run.
    int64_t loggedProblems = 0;
    // Whether the counts stayed sane: never negative sons or coins, production never falling.
    bool countsSane = true;
    std::string countsProblem;
};

// Plays the schedule. The process-wide game state (managers, clocks, log sink) is the run's
// while it lasts and reset afterwards.
Result Run(const Options& options);

// The state table as CSV, one row per sample.
std::string Csv(const Result& result);
// The milestones as text: what, play time, calendar day; and the campaign's state at the end.
std::string Summary(const Result& result, const Options& options);
// "12m34s", "3.5h".
std::string PlayTime(double seconds);
// The calendar day of a moment (1 for the first day).
int32_t Day(double calendarSeconds);

} // namespace sim
