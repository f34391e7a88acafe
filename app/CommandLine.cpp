// The flag table and its parser.
#include "app/CommandLine.h"

#include "game/core/LanguageType.h"

#include <charconv>
#include <cmath>
#include <cstdint>
#include <functional>
#include <string_view>
#include <vector>

namespace {

// Turns the program's arguments into a ParsedCommandLine by looking them up in one static table,
// from which the help text is printed too, so the same entry makes a flag accepted and documented.
// The parser goes left to right, fetches a value when the entry names one, and hands it to the
// entry's apply function, which checks it and writes it into the options. The first unknown flag,
// missing value or refused value ends the parse with exit code 2 and the usage text. --help stands
// outside the table: the parser tests for it first and Usage adds its line by hand.
struct Flag {
    std::string_view name;
    std::string_view valueName; // empty: the flag takes no value
    std::string_view help;
    // Applies the value; returns false when the value is not acceptable.
    std::function<bool(ProgramOptions&, std::string_view)> apply;
};

// Succeeds when the whole text is one number that fits T: from_chars has to stop exactly at the
// end, so "12x", an empty text and " 5" all fail, as does an overflow.
template <class T>
bool ParseNumber(std::string_view text, T& out) {
    const char* end = text.data() + text.size();
    auto [ptr, ec] = std::from_chars(text.data(), end, out);
    return ec == std::errc() && ptr == end;
}

// One entry per flag, in the order the help lists them. A flag that drives the run to its own
// end (a script with a quit step) should set o.app.frames to -1, "until quit", since headless
// runs otherwise stop after one frame.
const std::vector<Flag>& Flags() {
    static const std::vector<Flag> flags = {
        {"--headless", "", "no window: software rendering into memory",
         [](ProgramOptions& o, std::string_view) {
             o.app.headless = true;
             return true;
         }},
        {"--data-dir", "DIR", "private data directory (default: the system's per-user folder)",
         [](ProgramOptions& o, std::string_view v) {
             o.app.dataDir = std::string(v);
             return !v.empty();
         }},
        {"--seed", "N", "seed of the random source (0 to 4294967295)",
         [](ProgramOptions& o, std::string_view v) {
             // The type sets the range: 4294967296 overflows it and "-1" is no unsigned number, so
             // both are refused.
             uint32_t seed = 0;
             if (!ParseNumber(v, seed)) {
                 return false;
             }
             o.app.seed = seed;
             return true;
         }},
        {"--fixed-dt", "SECONDS", "every frame advances the game clock by exactly this much",
         [](ProgramOptions& o, std::string_view v) {
             float dt = 0.0f;
             // from_chars also reads "inf" and "nan"; a NaN would slip through both comparisons,
             // hence the isfinite test.
             if (!ParseNumber(v, dt) || !std::isfinite(dt) || dt <= 0.0f || dt > 10.0f) {
                 return false;
             }
             o.app.fixedDt = dt;
             return true;
         }},
        {"--frames", "N", "run N frames, then quit (headless default: 1)",
         [](ProgramOptions& o, std::string_view v) {
             int64_t n = 0;
             // Zero passes, but the -1 that means "until quit" cannot be typed here.
             if (!ParseNumber(v, n) || n < 0) {
                 return false;
             }
             o.app.frames = n;
             return true;
         }},
        {"--lang", "NAME",
         "display language: Chinese, English, ChineseTran, Japanese, Russian or Portuguese",
         [](ProgramOptions& o, std::string_view v) {
             if (!LanguageFromName(v)) {
                 return false;
             }
             o.language = std::string(v);
             return true;
         }},
        {"--script", "FILE", "run the steps of a JSON script (taps, keys, waits, screenshots)",
         [](ProgramOptions& o, std::string_view v) {
             o.script = std::string(v);
             // An explicit count such as --frames 50 wins in either order: given earlier it is
             // kept here, given later it overwrites the -1.
             if (!o.app.frames) {
                 o.app.frames = -1; // the script's quit step ends the run
             }
             return !v.empty();
         }},
        {"--test-scene", "", "show the engine's test scene instead of the game",
         [](ProgramOptions& o, std::string_view) {
             o.testScene = true;
             return true;
         }},
        {"--screenshot", "FILE", "write the last frame as PNG when the run ends",
         [](ProgramOptions& o, std::string_view v) {
             o.app.screenshot = std::string(v);
             return !v.empty();
         }},
    };
    return flags;
}

} // namespace

std::string Usage() {
    std::string text = "usage: game [options]\n\noptions:\n";
    for (const Flag& f : Flags()) {
        std::string left = "  " + std::string(f.name);
        if (!f.valueName.empty()) {
            left += " " + std::string(f.valueName);
        }
        // Pads the left column to 24 characters, or to two spaces past a longer entry: "  --seed
        // N" is 10 long and gets 14 spaces.
        left.resize(std::max<size_t>(left.size() + 2, 24), ' ');
        text += left + std::string(f.help) + "\n";
    }
    text += "  --help                show this help\n";
    return text;
}

ParsedCommandLine ParseCommandLine(int argc, const char* const* argv) {
    ParsedCommandLine result;
    auto fail = [&](std::string why) {
        result.exit = true;
        result.exitCode = 2;
        result.message = "game: " + why + "\n" + Usage();
        return result;
    };
    for (int i = 1; i < argc; ++i) {
        const std::string_view arg = argv[i];
        // Takes effect at once: arguments after it are not looked at, while a bad one before it
        // has already failed.
        if (arg == "--help" || arg == "-h") {
            result.exit = true;
            result.exitCode = 0;
            result.message = Usage();
            return result;
        }
        const Flag* flag = nullptr;
        for (const Flag& f : Flags()) {
            if (f.name == arg) {
                flag = &f;
                break;
            }
        }
        if (!flag) {
            return fail("unknown option '" + std::string(arg) + "'");
        }
        std::string_view value;
        if (!flag->valueName.empty()) {
            if (i + 1 >= argc) {
                return fail(std::string(arg) + " needs " + std::string(flag->valueName));
            }
            // Takes the next argument whatever it looks like, so "--script --headless" names a
            // script file; advancing i keeps the value from being parsed as a flag.
            value = argv[++i];
        }
        if (!flag->apply(result.options, value)) {
            return fail("bad value '" + std::string(value) + "' for " + std::string(arg));
        }
    }
    return result;
}
