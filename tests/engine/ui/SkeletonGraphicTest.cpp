// Skeletal figures inside the interface, driven the way the role panel and the rooms use them:
// drawn in the canvas' order, clipped by a scroll view's mask (rotated images included) and
// faded by its canvas group, tapped on the figure, and animated with the same tracks, queues
// and callbacks as the world's figures; built from templates.
#include "engine/ui/SkeletonGraphic.h"

#include "UiTestUtil.h"
#include "engine/anim/AnimSprites.h"
#include "engine/anim/SkeletonAnimation.h"
#include "engine/anim/SkeletonDataCache.h"
#include "engine/base/Paths.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/Renderer.h"
#include "engine/render/Texture.h"
#include "engine/scene/Template.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/UiTemplates.h"

#include <SDL.h>
#include <vector>

namespace engine::uitest {
namespace {

// A body 1 x 2 units standing on the origin (red), and an arm (green, 0.2 x 1) hanging from the
// body's right shoulder at (0.5, 1.8) and pointing right; "wave" (looping, 1 s) raises the arm
// by 90 degrees, "jump" (single, 0.5 s) lifts the figure by half a unit and comes back.
constexpr const char* kFigure = R"({
  "name": "figure",
  "bones": [ { "name": "root" },
             { "name": "arm", "parent": "root", "x": 0.5, "y": 1.8 } ],
  "images": [ { "name": "body", "bone": "root", "image": "solid", "width": 1, "height": 2,
                "pivot": [0.5, 0], "color": "#ff0000" },
              { "name": "arm", "bone": "arm", "image": "solid", "width": 1, "height": 0.2,
                "pivot": [0, 0.5], "color": "#00ff00" } ],
  "animations": {
    "wave": { "bones": { "arm": { "rotate": [[0, 0], [0.5, 90], [1, 0]] } } },
    "jump": { "bones": { "root": { "translate": [[0, [0, 0]], [0.25, [0, 0.5]], [0.5, [0, 0]]] } } }
  }
})";

class SkeletonGraphicTest : public UiFixture {
protected:
    void SetUp() override {
        UiFixture::SetUp();
        Paths::SetAssetsDir(GAME_ASSETS_DIR);
        renderer = Renderer::CreateHeadless();
        ASSERT_NE(renderer, nullptr);
        // Every image is a plain white texture tinted by the image's colour.
        AnimSprites::SetLoader([](std::string_view name, int) -> std::shared_ptr<Sprite> {
            if (name != "solid") {
                return nullptr;
            }
            SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, 8, 8, 32, SDL_PIXELFORMAT_RGBA32);
            SDL_FillRect(s, nullptr, SDL_MapRGBA(s->format, 255, 255, 255, 255));
            auto texture = Texture::FromSurface(s);
            SDL_FreeSurface(s);
            return Sprite::Create(texture);
        });
        auto load = SkeletonData::Parse(kFigure, "figure.json");
        ASSERT_TRUE(load) << load.error;
        data = load.data;
    }
    void TearDown() override {
        AnimSprites::SetLoader({});
        UiFixture::TearDown();
        renderer.reset();
    }

    SkeletonGraphic& Figure(const std::string& name, Vec2 center, GameObject* parent = nullptr) {
        GameObject& go = Rect(name, center, {300, 300}, parent);
        auto& f = go.AddComponent<SkeletonGraphic>();
        f.SetData(data);
        return f;
    }
    // Draws a frame; the pixel at canvas point `p` (canvas units from the centre, y up).
    uint32_t PixelAt(Vec2 p) {
        renderer->BeginFrame(Color::Black());
        RenderSystem::Render(*renderer);
        SDL_Surface* s = renderer->ReadCanvas();
        EXPECT_NE(s, nullptr);
        if (s == nullptr) {
            return 0;
        }
        const Vec2 screen = Screen(p);
        const int x = static_cast<int>(screen.x), y = static_cast<int>(screen.y);
        uint8_t r = 0, g = 0, b = 0, a = 0;
        const auto* row = static_cast<const uint8_t*>(s->pixels) + y * s->pitch;
        SDL_GetRGBA(*reinterpret_cast<const uint32_t*>(row + x * 4), s->format, &r, &g, &b, &a);
        SDL_FreeSurface(s);
        return (uint32_t{r} << 16) | (uint32_t{g} << 8) | b;
    }

    std::unique_ptr<Renderer> renderer;
    std::shared_ptr<const SkeletonData> data;
};

TEST_F(SkeletonGraphicTest, DrawsAtItsPivotInTheCanvasOrder) {
    GameObject& back = Box("Back", {0, 0}, {400, 400});
    back.GetComponent<Image>()->color = Color::Hex(0x0000FFFF);
    Figure("Figure", {0, -100});
    // The body spans x -50..50 and y -100..100 (the pivot at the rectangle's centre, y -100).
    EXPECT_EQ(PixelAt({0, 0}), 0xFF0000u) << "over the earlier sibling";
    EXPECT_EQ(PixelAt({-80, 0}), 0x0000FFu) << "beside the body";
    // The arm points right from (50, 80): x 50..150, y 70..90.
    EXPECT_EQ(PixelAt({120, 80}), 0x00FF00u);
    GameObject& front = Box("Front", {0, 0}, {40, 40});
    front.GetComponent<Image>()->color = Color::Hex(0xFFFFFFFF);
    EXPECT_EQ(PixelAt({0, 0}), 0xFFFFFFu) << "a later sibling draws over it";
}

// A role card inside a scroll view: the viewport's mask cuts the figure (its rotated arm too)
// and the card's canvas group fades it; scrolling moves it under the mask.
TEST_F(SkeletonGraphicTest, ClippedByTheScrollViewsMaskAndFadedByItsCanvasGroup) {
    GameObject& view = Rect("Roles", {0, 0}, {400, 300});
    GameObject& viewport = Rect("Viewport", {0, 0}, {0, 0}, &view);
    viewport.GetComponent<RectTransform>()->Stretch();
    viewport.AddComponent<RectMask2D>();
    GameObject& content = Rect("Content", {0, 0}, {400, 1000}, &viewport);
    auto& scroll = view.AddComponent<ScrollRect>();
    scroll.content = Handle<RectTransform>(content.GetComponent<RectTransform>());
    scroll.viewport = Handle<RectTransform>(viewport.GetComponent<RectTransform>());
    scroll.horizontal = false;
    scroll.movementType = ScrollRect::MovementType::Unrestricted;
    GameObject& card = Rect("Card", {0, 0}, {400, 300}, &content);
    auto& group = card.AddComponent<CanvasGroup>();
    SkeletonGraphic& f = Figure("Figure", {0, -200}, &card);
    // The body spans y -200..0 in the canvas; the viewport's bottom edge is at -150.
    EXPECT_EQ(PixelAt({0, -100}), 0xFF0000u);
    EXPECT_EQ(PixelAt({0, -180}), 0x000000u) << "below the viewport: clipped";
    // Moved right and raised 45 degrees by "wave", the arm crosses the viewport's right edge.
    f.gameObject().GetComponent<RectTransform>()->SetAnchoredPosition({120, -200});
    f.SetAnimation(0, "wave", true);
    f.Advance(0.25f); // 45 degrees up
    // Shoulder at (170, -20); the arm runs up-right through (200, 10) where the mask ends.
    EXPECT_EQ(PixelAt({180, -11}), 0x00FF00u) << "rotated arm inside the mask";
    EXPECT_EQ(PixelAt({215, 24}), 0x000000u) << "rotated arm past the mask's edge";
    // Faded with the card's group: half the red over black.
    group.alpha = 0.5f;
    const uint32_t faded = PixelAt({120, -100});
    EXPECT_NEAR(static_cast<int>(faded >> 16), 128, 2);
    EXPECT_EQ(faded & 0xFFFFu, 0u);
    group.alpha = 1.0f;
    // Scrolling the content up by 100 brings the lower body into view and the top out of it.
    content.GetComponent<RectTransform>()->SetAnchoredPosition({0, 100});
    EXPECT_EQ(PixelAt({120, -80}), 0xFF0000u);
    EXPECT_EQ(PixelAt({120, -120}), 0x000000u) << "the feet moved up with the content";
}

TEST_F(SkeletonGraphicTest, TapsLandOnTheFigureNotOnTheEmptyPartsOfItsBox) {
    SkeletonGraphic& f = Figure("Figure", {0, -100});
    auto& button = f.gameObject().AddComponent<Button>();
    int clicks = 0;
    button.onClick.AddListener([&] { ++clicks; });
    const struct {
        SkeletonGraphic::HitTest mode;
        Vec2 at;
        bool hits;
    } cases[] = {
        {SkeletonGraphic::HitTest::Images, {0, 0}, true},     // body
        {SkeletonGraphic::HitTest::Images, {120, 80}, true},  // arm
        {SkeletonGraphic::HitTest::Images, {-100, 0}, false}, // empty part of the box
        {SkeletonGraphic::HitTest::Images, {120, 0}, false},  // under the arm
        {SkeletonGraphic::HitTest::Bounds, {120, 0}, true},   // inside the pose's box
        {SkeletonGraphic::HitTest::Bounds, {-100, 0}, false}, // left of the body
        {SkeletonGraphic::HitTest::Rect, {-100, 0}, true},    // the graphic's rectangle
        {SkeletonGraphic::HitTest::Rect, {-200, 0}, false},   // outside it
    };
    for (const auto& c : cases) {
        f.hitTest = c.mode;
        const int before = clicks;
        Tap(c.at);
        EXPECT_EQ(clicks - before, c.hits ? 1 : 0)
            << "mode " << static_cast<int>(c.mode) << " at " << c.at.x << ", " << c.at.y;
    }
    // Where the pose moves, the hits follow: jumping lifts the body by 50.
    f.hitTest = SkeletonGraphic::HitTest::Images;
    f.SetAnimation(0, "jump", false);
    f.Advance(0.25f);
    EXPECT_TRUE(f.HitLocal({0, 145}));
    EXPECT_FALSE(f.HitLocal({0, -95}));
    // A canvas group that lets pointers through takes the figure out of ray casts.
    f.gameObject().AddComponent<CanvasGroup>().blocksRaycasts = false;
    const int before = clicks;
    Tap({0, 0});
    EXPECT_EQ(clicks, before);
}

// The figure plays exactly as a world figure does: the same entries, queue, callbacks and
// poses, frame by frame.
TEST_F(SkeletonGraphicTest, TracksQueuesAndCallbacksMatchTheWorldFigure) {
    SkeletonGraphic& ui = Figure("Ui", {0, 0});
    GameObject& worldGo = GameObject::Create("World");
    auto& world = worldGo.AddComponent<SkeletonAnimation>();
    world.SetData(data);
    std::vector<std::string> log;
    ui.SetAnimation(0, "jump", false, [&] { log.push_back("ui jump"); });
    ui.AddAnimation(0, "wave", true, 0.0f, [&] { log.push_back("ui wave"); });
    world.SetAnimation(0, "jump", false, [&] { log.push_back("world jump"); });
    world.AddAnimation(0, "wave", true, 0.0f, [&] { log.push_back("world wave"); });
    for (int i = 0; i < 100; ++i) {
        Frame();
        for (int b = 0; b < ui.skeleton().boneCount(); ++b) {
            const Affine2D& u = ui.skeleton().bone(b).world;
            const Affine2D& w = world.skeleton().bone(b).world;
            ASSERT_FLOAT_EQ(u.tx, w.tx) << "frame " << i << " bone " << b;
            ASSERT_FLOAT_EQ(u.ty, w.ty) << "frame " << i << " bone " << b;
            ASSERT_FLOAT_EQ(u.a, w.a) << "frame " << i << " bone " << b;
        }
    }
    // 100 frames of 1/60 s: jump ends at 0.5 s, then wave completes passes at 1.5 s.
    EXPECT_EQ(log, (std::vector<std::string>{"ui jump", "world jump", "ui wave", "world wave"}));
    EXPECT_TRUE(ui.IsPlaying("wave"));
    EXPECT_FALSE(ui.IsPlaying("jump"));
    EXPECT_EQ(ui.state().CurrentAnimation(0), "wave");

    // A copy (Instantiate of a card) starts fresh, with the original's data.
    GameObject& copy = Instantiate(ui.gameObject(), canvasObject);
    auto* twin = copy.GetComponent<SkeletonGraphic>();
    ASSERT_NE(twin, nullptr);
    ASSERT_TRUE(twin->hasData());
    EXPECT_EQ(twin->state().CurrentAnimation(0), "");
}

TEST_F(SkeletonGraphicTest, BuiltFromATemplateSharingTheWorldFiguresData) {
    AnimSprites::SetLoader({});
    RegisterUiTemplates();
    auto t = Template::Parse(R"({"name": "RoleCard", "components": [
        {"type": "RectTransform", "sizeDelta": [400, 500]},
        {"type": "SkeletonGraphic", "skeleton": "anim/role/demo_role.json",
         "startAnimation": "animation", "skeletonScale": 90, "hitTest": "Bounds",
         "color": "#ffffffff"}]})",
                             "card.json");
    ASSERT_TRUE(t);
    const Template::Result r = t->Instantiate(canvasObject);
    ASSERT_TRUE(r.errors.empty()) << r.errors.front();
    auto* f = r.root->GetComponent<SkeletonGraphic>();
    ASSERT_NE(f, nullptr);
    ASSERT_TRUE(f->hasData());
    EXPECT_EQ(f->skeletonScale, 90.0f);
    EXPECT_EQ(f->hitTest, SkeletonGraphic::HitTest::Bounds);
    EXPECT_EQ(f->skeleton().sharedData(), SkeletonDataCache::Get("anim/role/demo_role.json").data)
        << "one copy of the data for every figure naming the file";
    Frames(2);
    EXPECT_TRUE(f->IsPlaying("animation"));
    EXPECT_NE(PixelAt({0, 100}), 0x000000u) << "the figure is drawn";

    auto bad = Template::Parse(R"({"name": "X", "components": [{"type": "RectTransform"},
        {"type": "SkeletonGraphic", "skeleton": "anim/role/missing.json", "hitTest": "Pixels"}]})",
                               "bad.json");
    const Template::Result br = bad->Instantiate(canvasObject);
    EXPECT_EQ(br.errors.size(), 2u) << "a missing file and an unknown hit test are reported";
}

} // namespace
} // namespace engine::uitest
