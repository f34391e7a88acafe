// Damaged animation data: thousands of seeded mutations of the shipped files (bytes changed,
// cut short, numbers made huge or tiny) must each load or be refused with a message, and what
// loads must play without fault. Run under the sanitizers, this is the loaders' fuzz pass.
#include "engine/anim/AnimationState.h"
#include "engine/anim/AnimatorController.h"
#include "engine/anim/Skeleton.h"
#include "engine/anim/SkeletonData.h"

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <sstream>
#include <string>

using namespace engine;

namespace {

// Opens in binary so the bytes reach the mutator unchanged. A file that cannot be opened gives an
// empty string rather than an error, which is why both tests assert that the text is not empty
// before using it.
std::string ReadText(const std::filesystem::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

// One mutation: a changed byte, a cut, a duplicated span, or a number replaced.
std::string Mutate(const std::string& text, uint32_t seed) {
    // A xorshift generator must not start at zero, as it would stay there; the + 1 makes seed 0
    // start at 1. The same seed gives the same edits, so the file and seed printed by a failing
    // check are enough to repeat it.
    uint32_t x = seed * 2654435761u + 1;
    auto next = [&x] {
        x ^= x << 13;
        x ^= x >> 17;
        x ^= x << 5;
        return x;
    };
    std::string s = text;
    const int edits = 1 + static_cast<int>(next() % 3);
    // A cut at position 0 empties the text, and the next round would then take a remainder by
    // zero; the loop stops first.
    for (int e = 0; e < edits && !s.empty(); ++e) {
        const size_t at = next() % s.size();
        switch (next() % 5) {
        case 0:
            s[at] = static_cast<char>(next() % 128);
            break;
        case 1:
            s.resize(at);
            break;
        case 2:
            // substr makes a copy before the insert and shortens the span at the end of the text,
            // so up to 39 bytes are doubled. A drawn length of 0 leaves the text as it was.
            s.insert(at, s.substr(at, next() % 40));
            break;
        case 3: {
            static const char* kNumbers[] = {"1e30", "-1e30", "1e-30", "0", "-1", "1e400", "NaN"};
            // Searches forward from the random position and replaces a single digit, not the whole
            // number: "12" can become "-12" or "1e302". With no digit left after the position,
            // this edit does nothing.
            const size_t digit = s.find_first_of("0123456789", at);
            if (digit != std::string::npos) {
                s.replace(digit, 1, kNumbers[next() % 7]);
            }
            break;
        }
        default:
            s.erase(at, next() % 20);
            break;
        }
    }
    return s;
}

const std::filesystem::path kAnim = std::filesystem::path(GAME_ASSETS_DIR) / "anim";

} // namespace

TEST(HostileData, MutatedControllersLoadOrFailCleanly) {
    int loaded = 0;
    for (const char* file : {"follower/son.json", "boss/boss1.json", "finger/finger.json"}) {
        const std::string text = ReadText(kAnim / file);
        ASSERT_FALSE(text.empty()) << file;
        for (uint32_t seed = 0; seed < 600; ++seed) {
            const auto load = AnimatorController::Parse(Mutate(text, seed), file);
            if (!load) {
                EXPECT_FALSE(load.error.empty()) << file << " seed " << seed;
                continue;
            }
            ++loaded;
            const AnimatorController& c = *load.controller;
            for (size_t s = 0; s < c.states.size(); ++s) {
                // A state may have no clip, and then there is nothing to sample.
                if (const AnimationClip* clip = c.ClipOf(static_cast<int>(s))) {
                    ClipSample sample;
                    // The start, a time inside a pass, one past a short clip and one far beyond.
                    // The samples are not compared with anything: this loop exists to run the code
                    // under the sanitizers.
                    for (float t : {0.0f, 0.37f, 5.0f, 1e6f}) {
                        clip->Sample(clip->LocalTime(t), sample);
                    }
                }
            }
        }
    }
    // Without this the test would also pass if the loader refused every mutation, and the sampling
    // above would never run.
    EXPECT_GT(loaded, 0) << "some mutations keep the document valid";
}

TEST(HostileData, MutatedSkeletonsLoadOrFailCleanly) {
    int loaded = 0;
    for (const char* file : {"role/demo_role.json", "room/demo_room.json"}) {
        const std::string text = ReadText(kAnim / file);
        ASSERT_FALSE(text.empty()) << file;
        for (uint32_t seed = 0; seed < 600; ++seed) {
            const auto load = SkeletonData::Parse(Mutate(text, seed), file);
            if (!load) {
                EXPECT_FALSE(load.error.empty()) << file << " seed " << seed;
                continue;
            }
            ++loaded;
            Skeleton skeleton(load.data);
            AnimationState state(load.data);
            for (const auto& a : load.data->animations) {
                int completions = 0;
                // The callback refers to a counter that ends with this round of the loop. The next
                // SetAnimation replaces the entry on track 0 before another Update, so the old
                // callback is not run after its counter is gone.
                state.SetAnimation(0, a.name, true, [&completions] { ++completions; });
                for (float step : {0.1f, 3.0f, 1e5f}) {
                    state.Update(step);
                    state.Apply(skeleton);
                }
                // Three updates with at most 65 calls each give 195. The step of 1e5 seconds is
                // what tests the limit: a loop of 1 second crosses 100000 pass ends in it.
                EXPECT_LE(completions, 3 * 65) << "completions per update are bounded";
            }
        }
    }
    EXPECT_GT(loaded, 0);
}
