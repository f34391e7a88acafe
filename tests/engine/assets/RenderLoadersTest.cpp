// Textures, sprites and atlases through the catalog, on the headless renderer.
#include "TempAssets.h"
#include "engine/assets/Assets.h"
#include "engine/assets/TextAsset.h"
#include "engine/render/Renderer.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteAtlas.h"
#include "engine/render/Texture.h"

#include <gtest/gtest.h>

using namespace engine;

// Writes one SVG, an atlas description and a catalog into a temporary assets root, then loads them
// by address and checks what comes back. The same image is reached through texture, sprite, atlas
// and text entries, so the expectations turn on the catalog type and the requested class rather
// than on the file. Later locals are destroyed first, so the loaded handles go before the
// temporary directory, and the renderer goes last.
TEST(RenderLoaders, TexturesSpritesAndAtlasesByCatalogType) {
    auto renderer = Renderer::CreateHeadless();
    ASSERT_TRUE(renderer);
    TempAssets tmp;
    // The image is 2:1, which the size checks rely on: 64 wide must give 32 high.
    const std::string svg = R"(<svg xmlns="http://www.w3.org/2000/svg" width="100" height="50">)"
                            R"(<rect width="100" height="50" fill="#ff8800"/></svg>)";
    tmp.Write("art/box.svg", svg);
    tmp.Write("art/atlas.json", R"({"texture": "art/box.svg", "width": 200, "height": 100,
        "sprites": [{"name": "left", "rect": [0, 0, 100, 100], "pivot": [0, 0]},
                    {"name": "right", "rect": [100, 0, 100, 100]}, {"name": "broken"}]})");
    tmp.Write("art/escape.json", R"({"texture": "../outside.svg"})");
    tmp.Write("catalog.json", R"({"addresses": [
        {"key": "box", "file": "art/box.svg", "type": "texture", "width": 64},
        {"key": "map*", "file": "art/box.svg", "type": "sprite"},
        {"key": "redmap", "file": "art/atlas.json", "type": "atlas"},
        {"key": "escape", "file": "art/escape.json", "type": "atlas"},
        {"key": "text", "file": "art/box.svg", "type": "text"}]})");
    // The constructor of tmp reloaded before catalog.json existed, so the entries written above
    // need this second reload.
    Assets::Reload();

    auto texture = Assets::LoadAddress<Texture>("box");
    ASSERT_TRUE(texture);
    EXPECT_EQ(texture->width(), 64) << "rasterised at the catalog's width";
    EXPECT_EQ(texture->height(), 32) << "keeping the aspect ratio";

    // "map7" is listed nowhere literally; it matches the "map*" entry, which sets no width, so the
    // image keeps its own 100.
    auto sprite = Assets::LoadAddress<Sprite>("map7");
    ASSERT_TRUE(sprite);
    EXPECT_EQ(sprite->texture->width(), 100);
    EXPECT_FLOAT_EQ(sprite->rect.width, 100.0f);
    EXPECT_TRUE(Assets::LoadAddress<Texture>("map7")) << "a sprite entry also loads as texture";
    EXPECT_TRUE(Assets::LoadAddress<Sprite>("box")) << "and a texture entry as sprite";

    auto atlas = Assets::LoadAddress<SpriteAtlas>("redmap");
    ASSERT_TRUE(atlas);
    EXPECT_EQ(atlas->texture()->width(), 200);
    // Three sprites are listed, but "broken" has no rect and is left out without failing the
    // atlas.
    EXPECT_EQ(atlas->spriteCount(), 2);
    ASSERT_TRUE(atlas->Get("left"));
    EXPECT_FLOAT_EQ(atlas->Get("left")->pivot.x, 0.0f);

    EXPECT_FALSE(Assets::LoadAddress<SpriteAtlas>("box")) << "an image is no atlas";
    EXPECT_FALSE(Assets::LoadAddress<Texture>("redmap")) << "an atlas is no texture";
    EXPECT_FALSE(Assets::LoadAddress<Texture>("text"));
    EXPECT_FALSE(Assets::LoadAddress<SpriteAtlas>("escape"));
    EXPECT_TRUE(Assets::LoadAddress<TextAsset>("text"));
}
