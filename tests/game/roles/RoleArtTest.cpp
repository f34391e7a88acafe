// The role art the configuration names: every role's figures (first outfit and second, her
// friend's too) build from their templates with the three animations the card plays, every image
// they draw exists, and every role has her card background and her head portrait. The portraits,
// drawn as the game's rasteriser draws them, are round badges on a transparent square (the reward
// card and the town's speech bubble lay them over their own backgrounds); a contact sheet of them
// over a dark and a light backdrop is written beside the test binary for looking at.
#include "engine/anim/SkeletonData.h"
#include "engine/base/Paths.h"
#include "engine/scene/Template.h"
#include "engine/ui/UiTemplates.h"
#include "game/core/GameConfig.h"

#include <SDL.h>
#include <SDL_image.h>
#include <cmath>
#include <filesystem>
#include <gtest/gtest.h>
#include <memory>
#include <set>
#include <string>
#include <vector>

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

using Surface = std::unique_ptr<SDL_Surface, void (*)(SDL_Surface*)>;

Surface LoadRgba(const fs::path& file) {
    SDL_Surface* loaded = IMG_Load(file.string().c_str());
    SDL_Surface* rgba =
        loaded ? SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0) : nullptr;
    SDL_FreeSurface(loaded);
    return Surface(rgba, SDL_FreeSurface);
}

TEST(RoleArt, EveryHeadIsARoundBadgeOnATransparentSquare) {
    engine::Paths::SetAssetsDir(GAME_ASSETS_DIR);
    ASSERT_TRUE(GameConfig::LoadConfig());
    constexpr int kSize = 128;
    // The badge: its ring's outer edge is 62.5 px from the centre, the window inside the ring
    // reaches 57.5 px; a pixel's edge-smoothing reaches about one pixel further each way.
    constexpr double kOpaqueWithin = 56.5;
    constexpr double kClearBeyond = 63.5;
    std::vector<Surface> heads;
    for (const auto& [key, role] : GameConfig::role) {
        const fs::path file = kAssets / "art" / "heads" / (role.womanName + "_head.svg");
        SCOPED_TRACE(file.string());
        Surface head = LoadRgba(file);
        ASSERT_TRUE(head) << IMG_GetError();
        ASSERT_EQ(head->w, kSize);
        ASSERT_EQ(head->h, kSize);
        int opaqueMisses = 0;
        int clearMisses = 0;
        for (int y = 0; y < kSize; ++y) {
            const auto* row = static_cast<const Uint8*>(head->pixels) + y * head->pitch;
            for (int x = 0; x < kSize; ++x) {
                const double d = std::hypot(x + 0.5 - kSize / 2.0, y + 0.5 - kSize / 2.0);
                const Uint8 alpha = row[x * 4 + 3];
                opaqueMisses += d <= kOpaqueWithin && alpha != 255;
                clearMisses += d >= kClearBeyond && alpha != 0;
            }
        }
        EXPECT_EQ(opaqueMisses, 0) << "see-through pixels inside the badge";
        EXPECT_EQ(clearMisses, 0) << "drawn pixels outside the badge";
        heads.push_back(std::move(head));
    }
    GameConfig::Clear();

    const int n = static_cast<int>(heads.size());
    Surface sheet(
        SDL_CreateRGBSurfaceWithFormat(0, n * kSize, 2 * kSize, 32, SDL_PIXELFORMAT_RGBA32),
        SDL_FreeSurface);
    ASSERT_TRUE(sheet);
    SDL_Rect dark{0, 0, n * kSize, kSize};
    SDL_FillRect(sheet.get(), &dark, SDL_MapRGBA(sheet->format, 0x3d, 0x2c, 0x6b, 0xff));
    SDL_Rect light{0, kSize, n * kSize, kSize};
    SDL_FillRect(sheet.get(), &light, SDL_MapRGBA(sheet->format, 0xff, 0xf4, 0xdc, 0xff));
    for (int i = 0; i < n; ++i) {
        SDL_Surface* head = heads[static_cast<size_t>(i)].get();
        SDL_SetSurfaceBlendMode(head, SDL_BLENDMODE_BLEND);
        for (int row = 0; row < 2; ++row) {
            SDL_Rect to{i * kSize, row * kSize, kSize, kSize};
            SDL_BlitSurface(head, nullptr, sheet.get(), &to);
        }
    }
    const fs::path out = fs::current_path() / "role_heads.png";
    EXPECT_EQ(IMG_SavePNG(sheet.get(), out.string().c_str()), 0) << IMG_GetError();
}

} // namespace
