// Every window and scene template of the game builds with every binding resolved, and every
// window renders in all six languages without a text overflowing its box.
#include "engine/base/Paths.h"
#include "engine/render/Renderer.h"
#include "engine/scene/SceneManager.h"
#include "engine/ui/Gallery.h"
#include "engine/ui/UiTemplates.h"
#include "game/platform/views/GameScenes.h"
#include "game/ui/WindowsType.h"
#include "tests/support/GalleryCheck.h"

#include <filesystem>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

// The window templates the game ships, as the keys the window manager loads them by.
std::vector<std::string> WindowKeys() {
    std::vector<std::string> keys;
    for (const auto& entry : std::filesystem::directory_iterator(
             std::filesystem::path(GAME_ASSETS_DIR) / "layouts" / "windows")) {
        if (entry.path().extension() == ".json") {
            const std::string name = entry.path().stem().string();
            EXPECT_TRUE(WindowsTypeFromName(name)) << name << " is no window type";
            keys.push_back("Assets/Res/Windows/" + name + ".prefab");
        }
    }
    return keys;
}

TEST(WindowTemplates, EveryWindowBuildsAndEveryBindingResolves) {
    engine::Paths::SetAssetsDir(GAME_ASSETS_DIR);
    auto renderer = engine::Renderer::CreateHeadless();
    ASSERT_NE(renderer, nullptr);
    RegisterGameScenes();
    const std::vector<std::string> keys = WindowKeys();
    ASSERT_GE(keys.size(), 10u);
    for (const std::string& problem : engine::CheckTemplates(keys)) {
        ADD_FAILURE() << problem;
    }
    engine::SceneManager::Shutdown();
    engine::ClearUiSpriteCache();
}

TEST(WindowTemplates, EveryWindowFitsItsTextsInEveryLanguage) {
    engine::Paths::SetAssetsDir(GAME_ASSETS_DIR);
    RegisterGameScenes();
    engine::GalleryOptions options;
    options.templateKeys = WindowKeys();
    // Relative: under the test's working folder in the build tree, kept for looking at.
    options.outDir = "window_gallery";
    options.termFiles = GameTermFiles();
    const engine::GalleryResult r = testsupport::RenderGalleryChecked(options);
    EXPECT_EQ(r.images.size(), options.templateKeys.size() * 6);
    engine::SceneManager::Shutdown();
}

} // namespace
