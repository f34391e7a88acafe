// Headless drawing checked by its pixels: sprites, colour, flip, sorting, render textures, the
// reveal mask, the letterbox, texts and screenshots.
#include "engine/render/Camera.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/Renderer.h"
#include "engine/render/SpriteAtlas.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/WorldText.h"
#include "engine/scene/SceneManager.h"

#include <SDL.h>
#include <SDL_image.h>
#include <filesystem>
#include <gtest/gtest.h>
#include <string>

using namespace engine;

namespace {

struct Rgb {
    int r, g, b;
    friend bool operator==(Rgb, Rgb) = default;
};
std::ostream& operator<<(std::ostream& os, Rgb c) {
    return os << "(" << c.r << "," << c.g << "," << c.b << ")";
}

// A flat SVG: `left` on the left half, `right` on the right half.
std::string TwoTone(const char* left, const char* right) {
    return std::string("<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"10\" height=\"10\">") +
           "<rect width=\"5\" height=\"10\" fill=\"" + left + "\"/>" +
           "<rect x=\"5\" width=\"5\" height=\"10\" fill=\"" + right + "\"/></svg>";
}

// A flat SVG document of 10 x `height` units in one colour.
std::string Solid(const char* color, int height) {
    const std::string h = std::to_string(height);
    return "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"10\" height=\"" + h + "\">" +
           "<rect width=\"10\" height=\"" + h + "\" fill=\"" + color + "\"/></svg>";
}

std::shared_ptr<Texture> Svg(const std::string& text, int w, int h) {
    return Texture::LoadMemory({reinterpret_cast<const uint8_t*>(text.data()), text.size()}, w, h);
}

class RenderTest : public ::testing::Test {
protected:
    void SetUp() override {
        renderer = Renderer::CreateHeadless();
        ASSERT_NE(renderer, nullptr);
        red = Svg(TwoTone("#ff0000", "#ff0000"), 100, 100);
        ASSERT_NE(red, nullptr);
        camera = &GameObject::Create("Camera").AddComponent<Camera>();
        camera->backgroundColor = Color::Hex(0x202040FF);
    }
    void TearDown() override {
        SceneManager::Shutdown();
        renderer.reset();
    }
    void Draw() {
        renderer->BeginFrame();
        RenderSystem::Render(*renderer);
        SDL_FreeSurface(pixels);
        pixels = renderer->ReadCanvas();
        ASSERT_NE(pixels, nullptr);
    }
    // Canvas pixel (x right, y down).
    Rgb At(int x, int y) const {
        const auto* p = static_cast<const uint8_t*>(pixels->pixels) + y * pixels->pitch + x * 4;
        return {p[0], p[1], p[2]};
    }
    SpriteRenderer& AddSprite(const char* name, std::shared_ptr<Texture> tex, Vec3 pos) {
        GameObject& o = GameObject::Create(name);
        o.transform().SetLocalPosition(pos);
        auto& r = o.AddComponent<SpriteRenderer>();
        r.sprite = Sprite::Create(std::move(tex));
        return r;
    }

    std::unique_ptr<Renderer> renderer;
    std::shared_ptr<Texture> red;
    Camera* camera = nullptr;
    SDL_Surface* pixels = nullptr;
    const Rgb background{0x20, 0x20, 0x40};

public:
    ~RenderTest() override { SDL_FreeSurface(pixels); }
};

} // namespace

TEST_F(RenderTest, SpriteLandsWhereTheCameraSaysWithTintAndFlip) {
    // 100 px at 100 px per unit = 1 unit; the camera shows 12.8 units over 1280 px.
    SpriteRenderer& s = AddSprite("S", red, {0, 0, 0});
    Draw();
    EXPECT_EQ(At(360, 640), (Rgb{255, 0, 0}));
    EXPECT_EQ(At(312, 592), (Rgb{255, 0, 0}));
    EXPECT_EQ(At(305, 640), background);
    EXPECT_EQ(At(360, 695), background);

    // Move right 2 units and up 1: +200 px in x, -100 px in y.
    s.transform().SetLocalPosition({2, 1, 0});
    s.color = Color{0, 1, 1, 1}; // red times cyan is black
    Draw();
    EXPECT_EQ(At(560, 540), (Rgb{0, 0, 0}));
    EXPECT_EQ(At(360, 640), background);

    // Flip: the left half shows what was on the right.
    s.color = Color::White();
    s.transform().SetLocalPosition({0, 0, 0});
    s.sprite = Sprite::Create(Svg(TwoTone("#ff0000", "#0000ff"), 100, 100));
    Draw();
    EXPECT_EQ(At(330, 640), (Rgb{255, 0, 0}));
    EXPECT_EQ(At(390, 640), (Rgb{0, 0, 255}));
    s.flipX = true;
    Draw();
    EXPECT_EQ(At(330, 640), (Rgb{0, 0, 255}));
    EXPECT_EQ(At(390, 640), (Rgb{255, 0, 0}));

    // Turned 45 degrees (drawn as triangles, not as a blit): a diamond.
    s.sprite = Sprite::Create(red);
    s.transform().SetLocalRotation(45);
    Draw();
    EXPECT_EQ(At(360, 640), (Rgb{255, 0, 0}));
    EXPECT_EQ(At(360, 640 - 66), (Rgb{255, 0, 0})) << "the top corner reaches 70 px up";
    EXPECT_EQ(At(360 - 45, 640 - 45), background) << "the unturned square's corner is empty";
    // Scaled by its parent: twice the size.
    GameObject& parent = GameObject::Create("Parent");
    parent.transform().SetLocalScale({2, 2});
    s.transform().SetLocalRotation(0);
    s.transform().SetParent(&parent.transform(), false);
    Draw();
    EXPECT_EQ(At(360 - 95, 640 - 95), (Rgb{255, 0, 0}));
    EXPECT_EQ(At(360 - 105, 640), background);
}

TEST_F(RenderTest, SortingOrderThenDepthThenCreation) {
    auto blue = Svg(TwoTone("#0000ff", "#0000ff"), 100, 100);
    auto green = Svg(TwoTone("#00ff00", "#00ff00"), 100, 100);
    struct Case {
        int orderA, orderB;
        float zA, zB;
        Rgb top;
    };
    const Case cases[] = {
        {0, 0, 0, 0, {0, 0, 255}},  // tie: the later one (blue) on top
        {1, 0, 0, 0, {255, 0, 0}},  // higher sorting order on top
        {0, 0, -1, 0, {255, 0, 0}}, // same order: nearer (smaller z) on top
        {0, 1, -5, 0, {0, 0, 255}}, // order beats z
    };
    for (const Case& c : cases) {
        SpriteRenderer& a = AddSprite("A", red, {0, 0, c.zA});
        SpriteRenderer& b = AddSprite("B", blue, {0, 0, c.zB});
        a.sortingOrder = c.orderA;
        b.sortingOrder = c.orderB;
        Draw();
        EXPECT_EQ(At(360, 640), c.top) << c.orderA << " " << c.orderB << " " << c.zA << " " << c.zB;
        Destroy(a.gameObject());
        Destroy(b.gameObject());
        SceneManager::EndFrame();
    }
    // Layer mask: a sprite on a layer the camera does not draw stays unseen.
    SpriteRenderer& g = AddSprite("G", green, {0, 0, 0});
    g.gameObject().SetLayer(3);
    camera->cullingMask = AllLayers & ~(1u << 3);
    Draw();
    EXPECT_EQ(At(360, 640), background);
}

TEST_F(RenderTest, RenderTextureCameraShownOnTheCanvas) {
    // A scene camera draws into a 720 x 471 texture; a canvas camera shows that texture.
    auto target = Texture::CreateRenderTexture(720, 471);
    ASSERT_NE(target, nullptr);
    GameObject& sceneCamObj = GameObject::Create("SceneCamera");
    sceneCamObj.transform().SetLocalPosition({100, 0, 0}); // far from the canvas camera's view
    Camera& sceneCam = sceneCamObj.AddComponent<Camera>();
    sceneCam.targetTexture = target;
    sceneCam.orthographicSize = 2.355f; // 471 px / 100 px per unit / 2
    sceneCam.backgroundColor = Color::Hex(0xFFFFFFFF);
    sceneCam.cullingMask = 1u << 1;
    camera->cullingMask = 1u << 0;
    SpriteRenderer& inScene = AddSprite("InScene", red, {100, 0, 0});
    inScene.gameObject().SetLayer(1);
    SpriteRenderer& view = AddSprite("View", target, {0, 0, 0});
    (void)view;
    Draw();
    // The texture is centred on the canvas: 720 x 471 at (0, 404.5); its centre is red.
    EXPECT_EQ(At(360, 640), (Rgb{255, 0, 0}));
    EXPECT_EQ(At(100, 640), (Rgb{255, 255, 255})) << "the scene camera's background";
    EXPECT_EQ(At(360, 200), background) << "outside the texture";
}

TEST_F(RenderTest, CanvasRenderTextureIsDrawnAtTheOutputsScale) {
    // A window of 405 x 720 shows the canvas at 0.5625: a scene texture of 720 x 471 canvas
    // units gets 405 x 264 pixels (truncated, as a copied rectangle's size is), and the camera
    // drawing into it fits its view to those pixels.
    renderer.reset();
    renderer = Renderer::CreateHeadless(405, 720);
    ASSERT_NE(renderer, nullptr);
    auto target = Texture::CreateCanvasRenderTexture(720, 471);
    ASSERT_NE(target, nullptr);
    EXPECT_EQ(target->width(), 405);
    EXPECT_EQ(target->height(), 264);
    EXPECT_FALSE(target->FitToOutput()) << "same scale, same pixels";
    auto tiny = Texture::CreateCanvasRenderTexture(1, 1);
    ASSERT_NE(tiny, nullptr);
    EXPECT_EQ(tiny->width(), 1) << "never less than a pixel";

    GameObject& sceneCamObj = GameObject::Create("SceneCamera");
    sceneCamObj.transform().SetLocalPosition({100, 0, 0});
    Camera& sceneCam = sceneCamObj.AddComponent<Camera>();
    sceneCam.targetTexture = target;
    sceneCam.orthographicSize = 2.355f;
    sceneCam.backgroundColor = Color::Hex(0xFFFFFFFF);
    sceneCam.cullingMask = 1u << 1;
    camera->cullingMask = 0;
    red = Svg(TwoTone("#ff0000", "#ff0000"), 100, 100);
    SpriteRenderer& inScene = AddSprite("InScene", red, {100, 0, 0});
    inScene.gameObject().SetLayer(1);
    renderer->BeginFrame();
    RenderSystem::Render(*renderer);
    renderer->Flush();
    SDL_Surface* drawn = SDL_CreateRGBSurfaceWithFormat(0, 405, 264, 32, SDL_PIXELFORMAT_RGBA32);
    ASSERT_EQ(SDL_SetRenderTarget(renderer->sdl(), target->sdl()), 0);
    ASSERT_EQ(SDL_RenderReadPixels(renderer->sdl(), nullptr, SDL_PIXELFORMAT_RGBA32, drawn->pixels,
                                   drawn->pitch),
              0);
    SDL_SetRenderTarget(renderer->sdl(), nullptr);
    auto at = [&](int x, int y) {
        const auto* q = static_cast<const uint8_t*>(drawn->pixels) + y * drawn->pitch + x * 4;
        return Rgb{q[0], q[1], q[2]};
    };
    // One unit is 264 / 4.71 = 56 pixels: the red square spans 174..230 across the middle.
    EXPECT_EQ(at(202, 132), (Rgb{255, 0, 0}));
    EXPECT_EQ(at(165, 132), (Rgb{255, 255, 255}));
    EXPECT_EQ(at(240, 132), (Rgb{255, 255, 255}));
    SDL_FreeSurface(drawn);
}

TEST_F(RenderTest, RevealMaskShowsTheBottomPart) {
    struct Case {
        float offset;
        float visible;
    };
    // The battle map's range: 0.8 (a level not reached) down to -0.1 (passed).
    const Case cases[] = {{0.8f, 0.1f},  {0.65f, 0.25f}, {0.4f, 0.5f}, {-0.1f, 1.0f},
                          {-0.5f, 1.0f}, {0.9f, 0.0f},   {1.5f, 0.0f}};
    // A sprite 1 unit wide and 4 units high: 400 px, bottom at canvas y 840.
    SpriteRenderer& s = AddSprite("Map", Svg(Solid("#ff0000", 40), 100, 400), {0, 0, 0});
    s.maskEnabled = true;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.offset);
        s.maskOffset = {0.0f, c.offset};
        EXPECT_NEAR(s.VisibleFraction(), c.visible, 1e-5);
        Draw();
        const int edge = 840 - static_cast<int>(400 * c.visible + 0.5f);
        if (c.visible > 0) {
            EXPECT_EQ(At(360, 838), (Rgb{255, 0, 0}));
            EXPECT_EQ(At(360, edge + 2), (Rgb{255, 0, 0}));
        } else {
            EXPECT_EQ(At(360, 838), background);
        }
        if (c.visible < 1) {
            EXPECT_EQ(At(360, edge - 2), background);
        }
    }
}

TEST_F(RenderTest, LetterboxCentresTheCanvasInAWideOutput) {
    renderer.reset();
    renderer = Renderer::CreateHeadless(1440, 1280);
    ASSERT_NE(renderer, nullptr);
    EXPECT_FLOAT_EQ(renderer->canvasScale(), 1.0f);
    EXPECT_FLOAT_EQ(renderer->canvasOffset().x, 360.0f);
    const Vec2 p = renderer->WindowToCanvas({720, 640});
    EXPECT_FLOAT_EQ(p.x, 360.0f);
    EXPECT_FLOAT_EQ(p.y, 640.0f);
    red = Svg(TwoTone("#ff0000", "#ff0000"), 100, 100);
    AddSprite("S", red, {0, 0, 0});
    renderer->BeginFrame();
    RenderSystem::Render(*renderer);
    renderer->Flush(); // the frame is drawn when flushed; read here through SDL itself
    SDL_Surface* all = SDL_CreateRGBSurfaceWithFormat(0, 1440, 1280, 32, SDL_PIXELFORMAT_RGBA32);
    ASSERT_EQ(SDL_RenderReadPixels(renderer->sdl(), nullptr, SDL_PIXELFORMAT_RGBA32, all->pixels,
                                   all->pitch),
              0);
    auto at = [&](int x, int y) {
        const auto* q = static_cast<const uint8_t*>(all->pixels) + y * all->pitch + x * 4;
        return Rgb{q[0], q[1], q[2]};
    };
    EXPECT_EQ(at(720, 640), (Rgb{255, 0, 0}));
    EXPECT_EQ(at(400, 100), background);
    EXPECT_EQ(at(100, 100), (Rgb{0, 0, 0})) << "bars outside the canvas";
    SDL_FreeSurface(all);
}

TEST_F(RenderTest, ScreenshotPngHoldsTheFrame) {
    AddSprite("S", red, {0, 0, 0});
    renderer->BeginFrame();
    RenderSystem::Render(*renderer);
    const auto file = std::filesystem::temp_directory_path() /
                      ("render-test-" + std::to_string(SDL_GetTicks64()) + "/shot.png");
    ASSERT_TRUE(renderer->SaveScreenshot(file));
    SDL_Surface* loaded = IMG_Load(file.string().c_str());
    ASSERT_NE(loaded, nullptr);
    EXPECT_EQ(loaded->w, 720);
    EXPECT_EQ(loaded->h, 1280);
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
    pixels = rgba;
    EXPECT_EQ(At(360, 640), (Rgb{255, 0, 0}));
    EXPECT_EQ(At(10, 10), background);
    SDL_FreeSurface(loaded);
    std::filesystem::remove_all(file.parent_path());
}

TEST_F(RenderTest, TexturesFromFilesAndAtlases) {
    // SVG rasterised at the size asked: one side given keeps the aspect ratio.
    struct Case {
        int w, h, expectW, expectH;
    };
    const std::filesystem::path house = std::filesystem::path(GAME_ASSETS_DIR) / "test/house.svg";
    for (const Case& c : {Case{0, 0, 200, 200}, Case{50, 0, 50, 50}, Case{400, 400, 400, 400}}) {
        auto t = Texture::LoadFile(house, c.w, c.h);
        ASSERT_NE(t, nullptr);
        EXPECT_EQ(t->width(), c.expectW);
        EXPECT_EQ(t->height(), c.expectH);
    }
    EXPECT_EQ(Texture::LoadFile("/nonexistent/file.png"), nullptr);
    const std::string junk = "not an image";
    EXPECT_EQ(Texture::LoadMemory({reinterpret_cast<const uint8_t*>(junk.data()), junk.size()}),
              nullptr);

    // A PNG round trip, cut into an atlas.
    SDL_Surface* png = SDL_CreateRGBSurfaceWithFormat(0, 40, 20, 32, SDL_PIXELFORMAT_RGBA32);
    SDL_FillRect(png, nullptr, SDL_MapRGBA(png->format, 0, 0, 0, 0));
    SDL_Rect left{0, 0, 20, 20};
    SDL_FillRect(png, &left, SDL_MapRGBA(png->format, 0, 255, 0, 255));
    const auto file = std::filesystem::temp_directory_path() /
                      ("atlas-" + std::to_string(SDL_GetTicks64()) + ".png");
    ASSERT_EQ(IMG_SavePNG(png, file.string().c_str()), 0);
    SDL_FreeSurface(png);
    auto tex = Texture::LoadFile(file);
    std::filesystem::remove(file);
    ASSERT_NE(tex, nullptr);
    SpriteAtlas atlas(tex);
    atlas.Add("solid", {0, 0, 20, 20});
    atlas.Add("clear", {20, 0, 20, 20}, {0, 0}, 20);
    ASSERT_NE(atlas.Get("solid"), nullptr);
    EXPECT_EQ(atlas.Get("missing"), nullptr);
    EXPECT_FLOAT_EQ(atlas.Get("solid")->SampleAlpha(0.5f, 0.5f), 1.0f);
    EXPECT_FLOAT_EQ(atlas.Get("clear")->SampleAlpha(0.5f, 0.5f), 0.0f);
    EXPECT_EQ(atlas.Get("clear")->bounds(), (Rect{0, 0, 1, 1}));
    EXPECT_EQ(atlas.names(), (std::vector<std::string>{"solid", "clear"}));
    // Alpha across the edge of the solid half is blended.
    const float mid = tex->SampleAlpha(0.5f, 0.5f);
    EXPECT_GT(mid, 0.2f);
    EXPECT_LT(mid, 0.8f);
}

TEST_F(RenderTest, WorldTextDrawsCentredAndOnlyRasterisesOnChange) {
    int rasterised = 0;
    WorldText::SetRasterizer([&](const std::string& text, const std::string&, int size) {
        ++rasterised;
        SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, static_cast<int>(text.size()) * size / 2,
                                                        size, 32, SDL_PIXELFORMAT_RGBA32);
        SDL_FillRect(s, nullptr, SDL_MapRGBA(s->format, 255, 255, 255, 255));
        auto t = Texture::FromSurface(s);
        SDL_FreeSurface(s);
        return t;
    });
    GameObject& o = GameObject::Create("Text");
    WorldText& t = o.AddComponent<WorldText>();
    t.SetFont("any.ttf", 40);
    t.SetText("1234");
    t.color = Color{0, 1, 0, 1};
    Draw();
    Draw();
    EXPECT_EQ(rasterised, 1);
    EXPECT_NEAR(t.size().x, 0.8f, 1e-6);
    EXPECT_NEAR(t.size().y, 0.4f, 1e-6);
    EXPECT_EQ(At(360, 640), (Rgb{0, 255, 0}));
    EXPECT_EQ(At(360 - 38, 640), (Rgb{0, 255, 0}));
    EXPECT_EQ(At(360 - 42, 640), background);
    t.SetText("1234");
    Draw();
    EXPECT_EQ(rasterised, 1);
    t.SetText("12");
    Draw();
    EXPECT_EQ(rasterised, 2);
    t.SetPixelSize(40);
    Draw();
    EXPECT_EQ(rasterised, 2) << "the same size";
    t.SetPixelSize(60);
    Draw();
    EXPECT_EQ(rasterised, 3);
    EXPECT_EQ(t.fontFile(), "any.ttf");
    EXPECT_NEAR(t.size().y, 0.6f, 1e-6);
    WorldText::SetRasterizer(nullptr);

    // The real rasteriser with the game's shipped Latin face.
    const std::string font = std::string(GAME_ASSETS_DIR) + "/fonts/NotoSans-Bold.subset.ttf";
    ASSERT_TRUE(std::filesystem::exists(font)) << font;
    {
        t.SetFont(font, 64);
        t.SetText("88");
        t.color = Color::White();
        Draw();
        EXPECT_GT(t.size().x, 0.3f);
        EXPECT_GT(t.size().y, 0.5f);
        int lit = 0;
        for (int x = 300; x < 420; ++x) {
            lit += At(x, 640) == Rgb{255, 255, 255};
        }
        EXPECT_GT(lit, 4);
    }
    WorldText::CloseFonts();
}
