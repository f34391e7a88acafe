// The town's templates that are no windows (the gift-pack buttons the spawn panel loads by
// product name, the follower and the boss) render in all six languages with every text inside
// its box; the window gallery covers the spawn panel and the stun-gun dialog themselves.
#include "engine/base/Paths.h"
#include "engine/scene/SceneManager.h"
#include "engine/ui/Gallery.h"
#include "game/core/GameConfig.h"
#include "game/core/GiftConfig.h"
#include "game/platform/views/GameScenes.h"
#include "tests/support/GalleryCheck.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

TEST(TownGallery, GiftButtonsFollowerAndBossFitTheirTextsInEveryLanguage) {
    engine::Paths::SetAssetsDir(GAME_ASSETS_DIR);
    RegisterGameScenes();
    ASSERT_TRUE(GameConfig::LoadConfig());
    engine::GalleryOptions options;
    // Every pack of the configuration has its button, under the name the panel loads it by.
    for (const int32_t id : GameConfig::giftIds) {
        const GiftConfig* gift = GameConfig::FindGift(id);
        ASSERT_NE(gift, nullptr) << id;
        options.templateKeys.push_back("layouts/gifts/" + gift->productName + "Btn.json");
    }
    options.templateKeys.push_back("layouts/town/Son.json");
    options.templateKeys.push_back("layouts/town/Boss.json");
    options.outDir = "town_gallery";
    options.termFiles = GameTermFiles();
    const engine::GalleryResult r = testsupport::RenderGalleryChecked(options);
    EXPECT_EQ(r.images.size(), options.templateKeys.size() * 6);
    engine::SceneManager::Shutdown();
}

} // namespace
