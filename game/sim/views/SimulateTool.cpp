// The simulator's command line.
#include "game/sim/views/SimulateTool.h"

#include "engine/base/Paths.h"
#include "game/sim/Simulator.h"
#include "game/sim/views/ProgressPlot.h"

#include <charconv>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <optional>
#include <string>
#include <string_view>

namespace {

// Turns a command line into one simulated run and its result files. RunSimulateTool reads the
// options from left to right into sim::Options and stops at the first bad one, before anything is
// simulated. It then sets the assets folder, runs the simulator, prints the summary and writes the
// table, that same summary and the plot into the output folder. The usage text repeats the
// defaults as plain words, so a default changed elsewhere has to be changed here too.
constexpr const char* kUsage =
    "usage: game simulate [options]\n"
    "  --days N               calendar days to play (default 28; the run stops once level 50 "
    "falls)\n"
    "  --first-session MIN    minutes of the first session (default 30)\n"
    "  --sessions-per-day N   sessions a day after the first (default 3)\n"
    "  --session MIN          minutes of each later session (default 20)\n"
    "  --taps RATE            house taps a second after the first minutes (default 0.5)\n"
    "  --ads                  watch the rewarded ads the game offers (see the next option)\n"
    "  --ads-per-session N    rewarded ads watched at most a session (default 6, 0: every "
    "one)\n"
    "  --purchases            buy the gift packs and the paid double models\n"
    "  --no-skills            never buy or cast skills\n"
    "  --seed N               random seed (default 1)\n"
    "  --frame SECONDS        game-clock step of a simulated frame (default 0.1)\n"
    "  --out DIR              where pacing.csv, pacing.txt and pacing.png go (default "
    "simulation)\n";

// Accepts the text only when the whole of it is one number: from_chars stops at the first
// character it cannot use, so "12x" leaves end short of the text's end and gives nullopt.
template <class T>
std::optional<T> Parse(std::string_view text) {
    T value{};
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (text.empty() || ec != std::errc() || end != text.data() + text.size()) {
        return std::nullopt;
    }
    return value;
}

// Binary mode keeps the line endings as they are in the text on every platform. A file that cannot
// be opened leaves the stream failed, and the result is false.
bool WriteText(const std::filesystem::path& file, const std::string& text) {
    std::ofstream out(file, std::ios::binary);
    out << text;
    return static_cast<bool>(out);
}

} // namespace

int RunSimulateTool(int argc, char** argv) {
    return RunSimulateTool(argc, argv, std::cout, std::cerr);
}

// Takes its streams from the caller, so the output can be captured; the two-argument form passes
// the console's. Parsing starts at 1 because argv[0] is the command's name.
int RunSimulateTool(int argc, char** argv, std::ostream& out, std::ostream& err) {
    sim::Options options;
    std::filesystem::path dir = "simulation";
    for (int i = 1; i < argc; ++i) {
        const std::string_view arg = argv[i];
        // Takes the argument after the option and moves i onto it, so the loop's own step then
        // passes both. With "--days 7" at 1 and 2, i becomes 2 here and the next option is read at
        // 3. An option that comes last gets nullopt.
        const auto value = [&]() -> std::optional<std::string_view> {
            if (i + 1 >= argc) {
                return std::nullopt;
            }
            return std::string_view(argv[++i]);
        };
        bool ok = true;
        if (arg == "--help" || arg == "-h") {
            out << kUsage;
            return 0;
        } else if (arg == "--ads") {
            options.strategy.ads = true;
        } else if (arg == "--purchases") {
            options.strategy.purchases = true;
        } else if (arg == "--no-skills") {
            options.strategy.skills = false;
        } else if (arg == "--out") {
            const auto v = value();
            ok = v.has_value();
            if (ok) {
                dir = std::string(*v);
            }
        } else {
            const auto v = value();
            // Every numeric option is read as a double, the whole-number ones too. "nan" parses
            // but fails the comparison below, as a negative number does.
            std::optional<double> number = v ? Parse<double>(*v) : std::nullopt;
            ok = number.has_value() && *number >= 0.0;
            // Empty on purpose: a missing or unreadable value must not reach the branches below,
            // which dereference number.
            if (!ok) {
            } else if (arg == "--days") {
                // The limit comes before the cast because converting a double outside the
                // integer's range is undefined. The cast drops the fraction: 2.9 gives 2 days, and
                // 5000 gives 3650.
                options.schedule.days = static_cast<int32_t>(std::min(*number, 3650.0));
            } else if (arg == "--first-session") {
                options.schedule.firstSessionMinutes = *number;
            } else if (arg == "--sessions-per-day") {
                // Zero passes the general check above, so the lower bound of one session is tested
                // here.
                ok = *number >= 1.0;
                options.schedule.sessionsPerDay = static_cast<int32_t>(std::min(*number, 96.0));
            } else if (arg == "--session") {
                options.schedule.sessionMinutes = std::min(*number, 1440.0);
            } else if (arg == "--ads-per-session") {
                options.strategy.adsPerSession = static_cast<int32_t>(std::min(*number, 1e6));
            } else if (arg == "--taps") {
                options.strategy.tapsPerSecond = std::min(*number, 20.0);
            } else if (arg == "--seed") {
                options.seed = static_cast<uint32_t>(std::min(*number, 4294967295.0));
            } else if (arg == "--frame") {
                ok = *number >= 0.01 && *number <= 1.0;
                options.frameSeconds = static_cast<float>(*number);
            } else {
                ok = false;
            }
        }
        // A rejected value may already be stored in options, but returning here means no run uses
        // it.
        if (!ok) {
            err << "ERROR: bad option " << arg << "\n" << kUsage;
            return 2;
        }
    }
    // The shipped configuration, wherever the command runs from (as the program finds it).
    engine::Paths::SetAssetsDir(GAME_ASSETS_DIR);
    const sim::Result result = sim::Run(options);
    const std::string summary = sim::Summary(result, options);
    // Printed before the error check, so a failed run still shows its summary.
    out << summary;
    if (!result.error.empty()) {
        err << "ERROR: " << result.error << "\n";
        return 1;
    }
    std::error_code ec;
    // The error code is not read: if the folder is missing and cannot be made, the first write
    // below fails and reports it.
    std::filesystem::create_directories(dir, ec);
    std::string plotError;
    const std::string title = std::string("Simulated player, ads ") +
                              (options.strategy.ads ? "on" : "off") + ", purchases " +
                              (options.strategy.purchases ? "on" : "off");
    // The writes stop at the first failure, so plotError can hold a reason only when both text
    // files were written.
    if (!WriteText(dir / "pacing.csv", sim::Csv(result)) ||
        !WriteText(dir / "pacing.txt", summary) ||
        !sim::WritePlot(result, title, dir / "pacing.png", &plotError)) {
        err << "ERROR: cannot write the results into " << dir.string()
            << (plotError.empty() ? "" : ": " + plotError) << "\n";
        return 1;
    }
    out << "  wrote " << (dir / "pacing.csv").string() << ", pacing.txt, pacing.png\n";
    // Decided after the files are written, so a run with wrong counts still leaves its output to
    // look at.
    return result.countsSane ? 0 : 3;
}
