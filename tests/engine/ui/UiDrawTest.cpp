// What the canvas draws, read back from the headless renderer: placement in canvas pixels,
// hierarchy order, masks, canvas-group alpha, filled images and text glyphs.
#include "UiTestUtil.h"
#include "engine/base/Paths.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/Renderer.h"
#include "engine/ui/Font.h"
#include "engine/ui/Text.h"

#include <SDL.h>

namespace engine::uitest {
namespace {

class UiDrawTest : public UiFixture {
protected:
    void SetUp() override {
        UiFixture::SetUp();
        Paths::SetAssetsDir(GAME_ASSETS_DIR);
        renderer = Renderer::CreateHeadless();
        ASSERT_NE(renderer, nullptr);
    }
    void TearDown() override {
        FontLibrary::Shutdown();
        UiFixture::TearDown();
        renderer.reset();
    }
    // Draws a frame and returns the pixel at canvas (x, y) as 0xRRGGBB.
    uint32_t PixelAfterDraw(int x, int y) {
        renderer->BeginFrame(Color::Black());
        RenderSystem::Render(*renderer);
        SDL_Surface* s = renderer->ReadCanvas();
        EXPECT_NE(s, nullptr);
        if (s == nullptr) {
            return 0;
        }
        uint8_t r = 0, g = 0, b = 0, a = 0;
        const auto* row = static_cast<const uint8_t*>(s->pixels) + y * s->pitch;
        const uint32_t px = *reinterpret_cast<const uint32_t*>(row + x * 4);
        SDL_GetRGBA(px, s->format, &r, &g, &b, &a);
        SDL_FreeSurface(s);
        return (uint32_t{r} << 16) | (uint32_t{g} << 8) | b;
    }
    Image& Colored(const std::string& name, Vec2 c, Vec2 size, uint32_t rgb,
                   GameObject* parent = nullptr) {
        GameObject& go = Box(name, c, size, parent);
        auto& img = *go.GetComponent<Image>();
        img.color = Color::Hex((rgb << 8) | 0xFF);
        return img;
    }
    std::unique_ptr<Renderer> renderer;
};

TEST_F(UiDrawTest, PlacementOrderMasksGroupsAndFills) {
    // A red square at canvas (100, 200) from the centre: screen x 410..510, y 390..490.
    Colored("Red", {100, 200}, {100, 100}, 0xFF0000);
    EXPECT_EQ(PixelAfterDraw(460, 440), 0xFF0000u);
    EXPECT_EQ(PixelAfterDraw(400, 440), 0x000000u);
    // A later sibling draws on top.
    Image& blue = Colored("Blue", {100, 200}, {50, 50}, 0x0000FF);
    EXPECT_EQ(PixelAfterDraw(460, 440), 0x0000FFu);
    EXPECT_EQ(PixelAfterDraw(420, 400), 0xFF0000u);
    // A canvas group at alpha 0 hides its tree.
    blue.gameObject().AddComponent<CanvasGroup>().alpha = 0.0f;
    EXPECT_EQ(PixelAfterDraw(460, 440), 0xFF0000u);

    // A mask clips its children: a 200-wide child inside a 100-wide masked parent.
    GameObject& mask = Rect("Mask", {-200, -200}, {100, 100});
    mask.AddComponent<RectMask2D>();
    Colored("Wide", {0, 0}, {200, 50}, 0x00FF00, &mask);
    EXPECT_EQ(PixelAfterDraw(160, 840), 0x00FF00u) << "inside the mask";
    EXPECT_EQ(PixelAfterDraw(90, 840), 0x000000u) << "clipped away";

    // A horizontal fill of 0.25 covers the left quarter.
    Image& bar = Colored("Bar", {0, -500}, {400, 40}, 0xFFFF00);
    bar.type = Image::Type::Filled;
    bar.fillAmount = 0.25f;
    EXPECT_EQ(PixelAfterDraw(200, 1140), 0xFFFF00u);
    EXPECT_EQ(PixelAfterDraw(300, 1140), 0x000000u);
    bar.fillOrigin = 1;
    EXPECT_EQ(PixelAfterDraw(540, 1140), 0xFFFF00u);
    EXPECT_EQ(PixelAfterDraw(200, 1140), 0x000000u);
}

TEST_F(UiDrawTest, OnlyTheInterfaceCameraDrawsTheCanvas) {
    Colored("Red", {0, 0}, {100, 100}, 0xFF0000);
    // A world camera that sees every layer, drawn after the interface, zoomed in.
    GameObject& camGo = GameObject::Create("World");
    auto& cam = camGo.AddComponent<Camera>();
    cam.orthographicSize = 6.4f;
    cam.depth = 200;
    cam.clearColor = false;
    EXPECT_EQ(PixelAfterDraw(360, 640), 0xFF0000u);
    EXPECT_EQ(PixelAfterDraw(100, 100), 0x000000u) << "not drawn again at the world's scale";
}

TEST_F(UiDrawTest, TextDrawsGlyphsInsideItsRectangle) {
    GameObject& go = Rect("Label", {0, 0}, {300, 100});
    auto& t = go.AddComponent<Text>();
    t.fontSize = 60;
    t.alignment = TextAnchor::MiddleCenter;
    t.SetText("MMMM");
    renderer->BeginFrame(Color::Black());
    RenderSystem::Render(*renderer);
    SDL_Surface* s = renderer->ReadCanvas();
    ASSERT_NE(s, nullptr);
    int lit = 0, outside = 0;
    for (int y = 540; y < 740; ++y) {
        for (int x = 160; x < 560; ++x) {
            const auto* row = static_cast<const uint8_t*>(s->pixels) + y * s->pitch;
            uint8_t r, g, b, a;
            SDL_GetRGBA(*reinterpret_cast<const uint32_t*>(row + x * 4), s->format, &r, &g, &b, &a);
            if (r > 128) {
                const bool inside = x >= 210 && x < 510 && y >= 590 && y < 690;
                (inside ? lit : outside) += 1;
            }
        }
    }
    SDL_FreeSurface(s);
    EXPECT_GT(lit, 2000) << "glyphs drawn";
    EXPECT_EQ(outside, 0) << "nothing outside the rectangle";
}

} // namespace
} // namespace engine::uitest
