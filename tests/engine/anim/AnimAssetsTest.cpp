// The animation data shipped under assets/anim/: every file loads, and each carries the states,
// parameters and animation names the game plays on it.
#include "engine/anim/AnimLoaders.h"
#include "engine/anim/AnimTemplates.h"
#include "engine/anim/Animator.h"
#include "engine/anim/AnimatorController.h"
#include "engine/anim/SkeletonAnimation.h"
#include "engine/anim/SkeletonData.h"
#include "engine/assets/AssetLoaders.h"
#include "engine/base/Paths.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/Template.h"

#include <filesystem>
#include <gtest/gtest.h>
#include <string>
#include <vector>

using namespace engine;

namespace {

// Loads the shipped animation data for real, first straight through the two file loaders and then
// through the registered asset loaders and scene templates. One test walks the whole folder and
// picks the loader by directory; the next looks up states, parameters and animations by the
// strings the game uses. The last two set the Paths folders before they register anything, because
// they name files relative to the assets folder, where the first two build full paths from this
// constant.
const std::filesystem::path kAnim = std::filesystem::path(GAME_ASSETS_DIR) / "anim";

bool IsSkeleton(const std::filesystem::path& file) {
    const std::string dir = file.parent_path().filename().string();
    return dir == "role" || dir == "room";
}

} // namespace

TEST(AnimAssets, EveryFileLoadsAndItsImagesExist) {
    int files = 0;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(kAnim)) {
        if (entry.path().extension() != ".json") {
            continue;
        }
        ++files;
        SCOPED_TRACE(entry.path().string());
        std::vector<std::string> images;
        if (IsSkeleton(entry.path())) {
            const auto load = SkeletonData::LoadFile(entry.path());
            // The assert ends the test at the first file that does not load, as load.data is
            // dereferenced next. Missing images further down are only expectations, so one run
            // lists them all.
            ASSERT_TRUE(load) << load.error;
            for (const auto& i : load.data->images) {
                images.push_back(i.image);
            }
        } else {
            const auto load = AnimatorController::LoadFile(entry.path());
            ASSERT_TRUE(load) << load.error;
            for (const auto& c : load.controller->clips) {
                images.insert(images.end(), c.frames.begin(), c.frames.end());
            }
        }
        for (const auto& image : images) {
            // Image names are resolved against the assets root, not against the folder of the JSON
            // file that names them.
            EXPECT_TRUE(std::filesystem::exists(std::filesystem::path(GAME_ASSETS_DIR) / image))
                << image;
        }
    }
    // Without this floor, a folder holding no .json files would pass, since the loop would have
    // checked nothing.
    EXPECT_GE(files, 6);
}

TEST(AnimAssets, CarryTheNamesTheGamePlays) {
    struct Machine {
        const char* file;
        std::vector<const char*> states;
        std::vector<const char*> bools;
    };
    const Machine machines[] = {
        {"follower/son.json", {"Idle", "Walk", "Attack", "Dead"}, {"isMoving"}},
        {"boss/boss1.json", {"Idle", "Walk", "Attack", "Dead"}, {"isMoving"}},
        {"boss/boss2.json", {"Idle", "Walk", "Attack", "Dead"}, {"isMoving"}},
        {"boss/boss3.json", {"Idle", "Walk", "Attack", "Dead"}, {"isMoving"}},
        {"fx/hit.json", {"Idle"}, {}},
        {"finger/finger.json", {"Idle", "Down", "Up"}, {}},
    };
    for (const auto& m : machines) {
        SCOPED_TRACE(m.file);
        const auto load = AnimatorController::LoadFile(kAnim / m.file);
        ASSERT_TRUE(load) << load.error;
        for (const char* s : m.states) {
            // Index 0 is a valid state, so absence shows as a negative result and the comparison
            // must include zero.
            EXPECT_GE(load.controller->FindState(s), 0) << s;
        }
        for (const char* b : m.bools) {
            const int p = load.controller->FindParameter(b);
            // Must stop the test here: a negative index cast to size_t below would read far
            // outside the parameters.
            ASSERT_GE(p, 0) << b;
            EXPECT_EQ(load.controller->parameters[static_cast<size_t>(p)].type,
                      ParameterType::Bool);
        }
    }
    // A boss's death state must end by itself, for its exit hook to remove the boss.
    for (const char* kind : {"boss/boss1.json", "boss/boss2.json", "boss/boss3.json"}) {
        const auto boss = AnimatorController::LoadFile(kAnim / kind);
        ASSERT_TRUE(boss) << boss.error;
        const int dead = boss.controller->FindState("Dead");
        bool leaves = false;
        for (const auto& t : boss.controller->transitions) {
            // One matching transition is enough. It may carry no conditions, because a condition
            // would make leaving Dead depend on some other code setting a parameter.
            leaves |= t.from == dead && t.hasExitTime && t.conditions.empty();
        }
        EXPECT_TRUE(leaves) << kind;
    }

    const auto role = SkeletonData::LoadFile(kAnim / "role/demo_role.json");
    ASSERT_TRUE(role) << role.error;
    for (const char* a : {"jianying", "animation", "dianji"}) {
        EXPECT_GE(role.data->FindAnimation(a), 0) << a;
    }
    const auto room = SkeletonData::LoadFile(kAnim / "room/demo_room.json");
    ASSERT_TRUE(room) << room.error;
    EXPECT_GE(room.data->FindAnimation("love"), 0);
}

TEST(AnimAssets, LoadThroughTheAssetSystem) {
    Paths::SetAssetsDir(GAME_ASSETS_DIR);
    Paths::SetDataDir(std::filesystem::temp_directory_path() / "anim_assets_test_data");
    RegisterAnimLoaders();

    AssetFile file;
    file.type = "animator";
    file.path = kAnim / "boss/boss1.json";
    auto controller = AssetLoaders::Load<AnimatorController>(file);
    ASSERT_NE(controller, nullptr);
    EXPECT_GE(controller->FindState("Dead"), 0);
    file.type = "texture";
    // The path is still the valid boss1.json that loaded a moment ago, so only the type can be the
    // reason for the null result.
    EXPECT_EQ(AssetLoaders::Load<AnimatorController>(file), nullptr) << "not its type";

    file.type = "skeleton";
    file.path = kAnim / "room/demo_room.json";
    EXPECT_NE(AssetLoaders::Load<SkeletonData>(file), nullptr);

    EXPECT_TRUE(LoadSkeletonDataAsset("anim/role/demo_role.json"));
    // The two messages are told apart on purpose: a name inside the folder is looked up and not
    // found, while one that climbs out is refused for its form, whether or not such a file exists.
    const auto missing = LoadAnimatorControllerAsset("anim/none.json");
    EXPECT_NE(missing.error.find("no such asset"), std::string::npos);
    const auto outside = LoadAnimatorControllerAsset("../secret.json");
    EXPECT_NE(outside.error.find("not a path inside the assets folder"), std::string::npos);
}

TEST(AnimAssets, TemplatesBuildAnimatedObjects) {
    Paths::SetAssetsDir(GAME_ASSETS_DIR);
    Paths::SetDataDir(std::filesystem::temp_directory_path() / "anim_assets_test_data");
    RegisterAnimTemplates();
    const auto tpl = Template::Parse(R"({
      "name": "Boss",
      "components": [ { "type": "Animator", "controller": "anim/boss/boss2.json", "speed": 2 } ],
      "children": [ { "name": "Figure", "components": [
          { "type": "SkeletonAnimation", "startAnimation": "animation",
            "skeleton": "anim/role/demo_role.json", "timeScale": 0.5, "sortingOrder": 3 } ] } ]
    })",
                                     "boss.prefab");
    ASSERT_NE(tpl, nullptr);
    const auto built = tpl->Instantiate();
    ASSERT_NE(built.root, nullptr);
    // The streamed message is evaluated only when the expectation fails, so front() is not called
    // on an empty list.
    EXPECT_TRUE(built.errors.empty()) << built.errors.front();
    auto* animator = built.root->GetComponent<Animator>();
    ASSERT_NE(animator, nullptr);
    // Holds straight after Instantiate, before any frame has run: the animator enters its default
    // state when it is built, unlike the skeleton's start animation below.
    EXPECT_TRUE(animator->IsInState("Idle"));
    EXPECT_FLOAT_EQ(animator->speed(), 2.0f);
    auto* figure =
        built.root->transform().GetChild(0).gameObject().GetComponent<SkeletonAnimation>();
    ASSERT_NE(figure, nullptr);
    ASSERT_TRUE(figure->hasData());
    EXPECT_EQ(figure->sortingOrder, 3);
    EXPECT_FLOAT_EQ(figure->timeScale(), 0.5f);
    SceneManager::Update(); // Start: the start animation begins
    EXPECT_TRUE(figure->IsPlaying("animation"));

    // A second object naming the same file shares its data.
    const auto again = tpl->Instantiate();
    EXPECT_EQ(again.root->GetComponent<Animator>()->controller(), animator->controller());

    const auto bad = Template::Parse(
        R"({"components": [ { "type": "Animator", "controller": "anim/none.json" } ]})",
        "bad.prefab");
    ASSERT_NE(bad, nullptr);
    // Parsing succeeded although the controller file does not exist; the problem surfaces only
    // here, in the errors of the built result, which must name the file.
    const auto broken = bad->Instantiate();
    ASSERT_FALSE(broken.errors.empty());
    EXPECT_NE(broken.errors.front().find("anim/none.json"), std::string::npos);
    SceneManager::Shutdown();
}
