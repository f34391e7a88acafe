// The command line, and the test scene run headless and checked by its pixels.
#include "app/CommandLine.h"
#include "app/TestScene.h"
#include "engine/base/Paths.h"
#include "engine/render/Application.h"
#include "engine/render/Input.h"
#include "engine/render/ParticleSystem.h"
#include "engine/scene/SceneManager.h"

#include <SDL.h>
#include <filesystem>
#include <gtest/gtest.h>
#include <vector>

namespace {

// Checks the program from its two ends: argument lists go through the real parser, and the test
// scene runs inside a real headless Application. Parse puts a program name in front, because a
// command line's first entry is never an option, and takes its list by value so the caller's table
// stays unchanged. The scene test drives 20 frames by hand, injects one tap halfway, then reads
// the drawn canvas back and compares single pixels.
ParsedCommandLine Parse(std::vector<const char*> args) {
    args.insert(args.begin(), "game");
    return ParseCommandLine(static_cast<int>(args.size()), args.data());
}

} // namespace

TEST(CommandLine, FlagsAndMistakes) {
    // The seed is the largest 32-bit unsigned value, 4294967295, so a parser going through a
    // signed int would fail here; the table below tries one more, 4294967296, which must be
    // refused.
    const ParsedCommandLine ok =
        Parse({"--headless", "--data-dir", "/tmp/d", "--seed", "4294967295", "--fixed-dt", "0.02",
               "--frames", "7", "--screenshot", "out.png"});
    ASSERT_FALSE(ok.exit) << ok.message;
    EXPECT_TRUE(ok.options.app.headless);
    EXPECT_EQ(ok.options.app.dataDir, "/tmp/d");
    EXPECT_EQ(ok.options.app.seed, 4294967295u);
    EXPECT_FLOAT_EQ(ok.options.app.fixedDt, 0.02f);
    EXPECT_EQ(ok.options.app.frames, 7);
    EXPECT_EQ(ok.options.app.screenshot, "out.png");

    const ParsedCommandLine game =
        Parse({"--lang", "Russian", "--script", "steps.json", "--test-scene"});
    ASSERT_FALSE(game.exit) << game.message;
    EXPECT_EQ(game.options.language, "Russian");
    EXPECT_EQ(game.options.script, "steps.json");
    EXPECT_EQ(game.options.app.frames, -1) << "a script runs until its quit step";
    EXPECT_TRUE(game.options.testScene);

    const ParsedCommandLine none = Parse({});
    EXPECT_FALSE(none.exit);
    EXPECT_FALSE(none.options.app.headless);
    // Without a script or --frames the frame count must test false, unlike the -1 that --script
    // gives above, which tests true.
    EXPECT_FALSE(none.options.app.frames);

    struct Case {
        std::vector<const char*> args;
        int code;
        const char* says;
    };
    // Numbers must be used up to their last character (12x fails although it starts with 12), and
    // a time step must be finite and above zero. In the last row --headless is fine by itself, so
    // the error has to come from --screenshot having nothing after it.
    const Case cases[] = {
        {{"--help"}, 0, "usage: game"},
        {{"--bogus"}, 2, "unknown option '--bogus'"},
        {{"--lang", "Klingon"}, 2, "bad value 'Klingon'"},
        {{"headless"}, 2, "unknown option"},
        {{"--frames"}, 2, "--frames needs N"},
        {{"--frames", "-1"}, 2, "bad value '-1'"},
        {{"--frames", "12x"}, 2, "bad value"},
        {{"--seed", "4294967296"}, 2, "bad value"},
        {{"--seed", "-3"}, 2, "bad value"},
        {{"--fixed-dt", "0"}, 2, "bad value"},
        {{"--fixed-dt", "nan"}, 2, "bad value"},
        {{"--fixed-dt", "inf"}, 2, "bad value"},
        {{"--data-dir", ""}, 2, "bad value"},
        {{"--headless", "--screenshot"}, 2, "needs FILE"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.says);
        const ParsedCommandLine r = Parse(c.args);
        EXPECT_TRUE(r.exit);
        EXPECT_EQ(r.exitCode, c.code);
        EXPECT_NE(r.message.find(c.says), std::string::npos) << r.message;
        // Each mistake prints the usage text along with its own message, just as --help does.
        EXPECT_NE(r.message.find("usage: game"), std::string::npos);
    }
}

TEST(TestScene, RunsHeadlessAndShowsTheTownAndTheMap) {
    const auto dir = std::filesystem::temp_directory_path() /
                     ("app-test-" + std::to_string(SDL_GetPerformanceCounter()));
    engine::Paths::SetAssetsDir(GAME_ASSETS_DIR);
    engine::ApplicationOptions o;
    o.headless = true;
    o.dataDir = dir;
    o.seed = 1;
    o.fixedDt = 1.0f / 60.0f;
    o.frames = 20;
    engine::Application app(o);
    ASSERT_TRUE(app.Init());
    RegisterTestScene();
    ASSERT_TRUE(engine::SceneManager::LoadScene(TestSceneKey));
    bool tapped = false;
    app.AddFrameHook([&](engine::Application& a) {
        // The hook runs within the frames driven below; equality with 10 makes the tap happen once
        // and leaves later frames for the scene to react before the sparks are checked.
        if (a.framesRun() == 10) {
            engine::Input::InjectPointer(engine::PointerPhase::Down, {360, 1000});
            tapped = true;
        }
    });
    for (int i = 0; i < 20; ++i) {
        app.Frame();
    }
    EXPECT_TRUE(tapped);
    auto* sparks = engine::SceneManager::Find("Sparks")->GetComponent<engine::ParticleSystem>();
    ASSERT_NE(sparks, nullptr);
    EXPECT_TRUE(sparks->IsPlaying()) << "the tap started the sparks";

    SDL_Surface* pixels = app.renderer().ReadCanvas();
    ASSERT_NE(pixels, nullptr);
    // Rows are stepped by pitch, not by width, since a surface may pad them; each pixel takes 4
    // bytes, of which the first three are compared. With a pitch of 2880, (360, 20) starts at byte
    // 20 * 2880 + 360 * 4 = 59040.
    auto at = [&](int x, int y) {
        const auto* p = static_cast<const uint8_t*>(pixels->pixels) + y * pixels->pitch + x * 4;
        return std::vector<int>{p[0], p[1], p[2]};
    };
    EXPECT_EQ(at(360, 20), (std::vector<int>{0xFF, 0xF3, 0xDE})) << "canvas background";
    EXPECT_EQ(at(360, 120), (std::vector<int>{0xBD, 0xE8, 0xFF})) << "the town's sky";
    EXPECT_EQ(at(360, 700), (std::vector<int>{0xE5, 0x7B, 0x6E})) << "unconquered map top";
    EXPECT_EQ(at(300, 1050), (std::vector<int>{0x8B, 0xD4, 0x6E})) << "conquered map bottom";
    SDL_FreeSurface(pixels);
    // The 20 frames allowed by o.frames have already been run by hand, so Run is expected to
    // finish with exit code 0.
    EXPECT_EQ(app.Run(), 0);
    std::filesystem::remove_all(dir);
}
