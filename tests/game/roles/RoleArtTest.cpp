// The role art the configuration names: every role's figures (first outfit and second, her
// friend's too) build from their templates with the three animations the card plays, every image
// they draw exists, and every role has her card background and her head portrait.
#include "engine/anim/SkeletonData.h"
#include "engine/base/Paths.h"
#include "engine/scene/Template.h"
#include "engine/ui/UiTemplates.h"
#include "game/core/GameConfig.h"

#include <filesystem>
#include <gtest/gtest.h>
#include <set>
#include <string>

namespace fs = std::filesystem;

namespace {

const fs::path kAssets = GAME_ASSETS_DIR;

TEST(RoleArt, EveryRoleHasHerFiguresBackgroundAndPortrait) {
    engine::Paths::SetAssetsDir(GAME_ASSETS_DIR);
    engine::UseAssetCatalogForTemplates();
    ASSERT_TRUE(GameConfig::LoadConfig());
    ASSERT_EQ(GameConfig::role.size(), 11u);
    std::set<std::string> names;
    for (const auto& [key, role] : GameConfig::role) {
        SCOPED_TRACE(key);
        for (const std::string& name : {role.womanName, role.woman2Name}) {
            EXPECT_TRUE(names.insert(name).second) << name << " is drawn twice";
            for (const char* model : {"Dress", "Undress"}) {
                const std::string address =
                    "Assets/Res/SpineRoles/" + name + "/" + model + ".prefab";
                EXPECT_NE(engine::Templates::Load(address), nullptr) << address;
            }
            for (const char* outfit : {"outfit1", "outfit2"}) {
                const fs::path file =
                    kAssets / "figures" / name / (std::string(outfit) + ".skel.json");
                const auto load = engine::SkeletonData::LoadFile(file);
                ASSERT_TRUE(load) << load.error;
                for (const char* track : {"jianying", "animation", "dianji"}) {
                    EXPECT_GE(load.data->FindAnimation(track), 0) << file << " " << track;
                }
                for (const auto& image : load.data->images) {
                    EXPECT_TRUE(fs::exists(kAssets / image.image)) << image.image;
                }
            }
        }
        EXPECT_TRUE(fs::exists(kAssets / "art" / "textures" / (role.bgName + ".svg")))
            << role.bgName;
        EXPECT_TRUE(fs::exists(kAssets / "art" / "heads" / (role.womanName + "_head.svg")));
    }
    GameConfig::Clear();
}

} // namespace
