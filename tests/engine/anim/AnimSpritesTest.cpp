// Sprites named by animation data: loaded once per name and width, failures remembered, names
// that would leave the assets folder refused, and the frames an animator shows.
#include "engine/anim/AnimSprites.h"

#include "engine/anim/Animator.h"
#include "engine/base/Log.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/SceneManager.h"

#include <gtest/gtest.h>
#include <map>
#include <string>
#include <vector>

using namespace engine;

namespace {

// Swaps the sprite loader for a counting fake, so the tests see exactly which requests AnimSprites
// passes on, without image files. Keys in loads join name and width, as in "anim/a.svg@64", and a
// name starting with "missing" fails with null. Log lines are collected too, so reports can be
// counted. Both lambdas capture the fixture, so TearDown has to reset them before it is destroyed.
class AnimSpritesTest : public ::testing::Test {
protected:
    void SetUp() override {
        Log::SetSink([this](LogLevel, std::string_view line) { logs.emplace_back(line); });
        AnimSprites::SetLoader([this](std::string_view name, int width) {
            ++loads[std::string(name) + "@" + std::to_string(width)];
            return name.starts_with("missing") ? nullptr : std::make_shared<Sprite>();
        });
    }
    void TearDown() override {
        AnimSprites::SetLoader({});
        Log::SetSink({});
        SceneManager::Shutdown();
    }
    std::map<std::string, int> loads;
    std::vector<std::string> logs;
};

} // namespace

TEST_F(AnimSpritesTest, LoadsOncePerNameAndWidth) {
    const auto a = AnimSprites::Get("anim/a.svg");
    EXPECT_EQ(AnimSprites::Get("anim/a.svg"), a);
    EXPECT_NE(AnimSprites::Get("anim/a.svg", 64), a);
    EXPECT_EQ(AnimSprites::Get("missing.svg"), nullptr);
    EXPECT_EQ(AnimSprites::Get("missing.svg"), nullptr);
    // Five requests became three loads. A call without a width counts as width 0, and the failed
    // name was not tried again.
    EXPECT_EQ(loads, (std::map<std::string, int>{
                         {"anim/a.svg@0", 1}, {"anim/a.svg@64", 1}, {"missing.svg@0", 1}}));
    EXPECT_EQ(logs.size(), 1u) << "a failure is logged once";
}

TEST_F(AnimSpritesTest, RefusesNamesOutsideTheAssets) {
    // The third name starts inside the folder: its first ".." returns to the root and the second
    // leaves it.
    for (const char* name : {"../secret.png", "/etc/passwd", "anim/../../x.svg", ""}) {
        EXPECT_EQ(AnimSprites::Get(name), nullptr) << name;
    }
    EXPECT_TRUE(loads.empty()) << "nothing reached the loader";
    EXPECT_EQ(logs.size(), 4u);
}

TEST_F(AnimSpritesTest, AnimatorShowsTheClipFramesOnItsSpriteRenderer) {
    auto load = AnimatorController::Parse(R"({
      "clips": { "walk": { "loop": true, "length": 1, "frames": ["anim/a.svg", "anim/b.svg"],
                           "curves": { "frame": [[0, 0], [0.5, 1]],
                                       "color": [[0, [1, 0, 0, 1]], [1, [0, 0, 1, 1]]] } } },
      "states": [ { "name": "Walk", "clip": "walk" } ] })",
                                          "walk.json");
    ASSERT_TRUE(load) << load.error;
    GameObject& o = GameObject::Create("Son");
    auto& sprite = o.AddComponent<SpriteRenderer>();
    auto& animator = o.AddComponent<Animator>();
    animator.SetController(load.controller);

    // At 0.25 s the frame curve still holds index 0, and red has gone a quarter of the way from 1
    // to 0.
    animator.Advance(0.25f);
    EXPECT_EQ(sprite.sprite, AnimSprites::Get("anim/a.svg"));
    EXPECT_NEAR(sprite.color.r, 0.75f, 1e-5);
    animator.Advance(0.5f);
    EXPECT_EQ(sprite.sprite, AnimSprites::Get("anim/b.svg"));
    EXPECT_NEAR(sprite.color.b, 0.75f, 1e-5);
    // Two more full loops show both frames again. Still two keys means the animator asks with the
    // same width as the plain Get calls above.
    for (int i = 0; i < 8; ++i) {
        animator.Advance(0.25f);
    }
    EXPECT_EQ(loads.size(), 2u);
}
