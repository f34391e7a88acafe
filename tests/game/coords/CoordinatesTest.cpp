// Coordinate helpers against a real interface and town scene: a root canvas drawn by the
// interface camera, the town camera drawing into its 720 x 471 render texture, a preview raw image
// showing that texture on the canvas with a UIRectPosition, and polygon colliders in the scene.
#include "engine/base/Log.h"
#include "engine/render/Camera.h"
#include "engine/render/Input.h"
#include "engine/render/PolygonCollider2D.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/Renderer.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/Texture.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/Template.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiTemplates.h"
#include "game/core/views/GameCamera.h"
#include "game/core/views/UIRectPosition.h"
#include "game/core/views/UtilsCoordinates.h"

#include <SDL.h>
#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <vector>

using namespace engine;

namespace {

constexpr int kBossLayer = 8;
constexpr int kSonLayer = 9;
constexpr LayerMask kBossMask = 1u << kBossLayer;
constexpr LayerMask kSonMask = 1u << kSonLayer;

// The town camera sits at (50, 20) and shows 6 units across its 720 x 471 texture: 120 texture
// pixels per unit, 3.925 units high. The preview shows the texture pixel for pixel, centred at
// canvas point (0, 200), so scene point (50 + dx, 20 + dy) appears at canvas (120 dx, 200 + 120
// dy).
constexpr Vec2 kCameraAt{50, 20};
constexpr Vec2 kPreviewCenter{0, 200};
constexpr float kPixelsPerUnit = 120.0f;

Vec2 CanvasOfScene(Vec2 scene) {
    return {kPreviewCenter.x + (scene.x - kCameraAt.x) * kPixelsPerUnit,
            kPreviewCenter.y + (scene.y - kCameraAt.y) * kPixelsPerUnit};
}

// Screen point (x right, y down from the top-left) of a canvas point (from the centre, y up).
Vec3 Screen(Vec2 canvasPoint) {
    return {360.0f + canvasPoint.x, 640.0f - canvasPoint.y, 0.0f};
}

void ExpectNear(Vec2 actual, Vec2 expected, float tolerance = 1e-3f) {
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
}

class CoordinatesTest : public ::testing::Test {
protected:
    void SetUp() override {
        SceneManager::Shutdown();
        Input::Reset();
        EventSystem::Reset();
        Log::SetEnabled(false);
        renderer = Renderer::CreateHeadless();
        ASSERT_NE(renderer, nullptr);

        canvasObject = &GameObject::Create("Canvas");
        canvas = &canvasObject->AddComponent<Canvas>();
        uiCamera = canvas->worldCamera();
        ASSERT_NE(uiCamera, nullptr);

        GameObject& camObject = GameObject::Create("MainCamera");
        camObject.transform().SetLocalPosition({kCameraAt.x, kCameraAt.y, -10});
        sceneCamera = &camObject.AddComponent<Camera>();
        sceneCamera->orthographicSize = 471.0f / kPixelsPerUnit / 2.0f;
        sceneCamera->cullingMask = AllLayers & ~(1u << kUiLayer);
        sceneCamera->backgroundColor = Color::White();
        gameCamera = &camObject.AddComponent<GameCamera>();
        ASSERT_NE(gameCamera->_render, nullptr);

        previewObject = &Rect("Preview", kPreviewCenter, {720, 471});
        previewObject->AddComponent<RawImage>().texture = gameCamera->_render;
        preview = &previewObject->AddComponent<UIRectPosition>();
    }
    void TearDown() override {
        SceneManager::Shutdown();
        renderer.reset();
        Input::Reset();
        EventSystem::Reset();
        Log::SetEnabled(true);
    }

    // An object with a rect transform under `parent` (the canvas by default), its pivot at
    // `anchored` from the anchors (the parent's centre unless changed).
    GameObject& Rect(const std::string& name, Vec2 anchored, Vec2 size,
                     GameObject* parent = nullptr, Vec2 pivot = {0.5f, 0.5f}) {
        GameObject& go = GameObject::Create(name, parent ? parent : canvasObject);
        auto& rt = go.AddComponent<RectTransform>();
        rt.pivot = pivot;
        rt.sizeDelta = size;
        rt.SetAnchoredPosition(anchored);
        return go;
    }
    PolygonCollider2D& Collider(const std::string& name, Vec2 at, Vec2 size, int layer) {
        GameObject& go = GameObject::Create(name);
        go.transform().SetLocalPosition({at.x, at.y, 0});
        go.SetLayer(layer);
        auto& c = go.AddComponent<PolygonCollider2D>();
        c.SetBox(size);
        return c;
    }
    GameObject* Hit(Vec2 canvasPoint, LayerMask mask, bool isStatic = true) {
        return UtilsCoordinates::GetRenderTextureHit(*canvas, Screen(canvasPoint), *preview,
                                                     *sceneCamera, uiCamera, static_cast<int>(mask),
                                                     isStatic);
    }

    std::unique_ptr<Renderer> renderer;
    GameObject* canvasObject = nullptr;
    Canvas* canvas = nullptr;
    Camera* uiCamera = nullptr;
    Camera* sceneCamera = nullptr;
    GameCamera* gameCamera = nullptr;
    GameObject* previewObject = nullptr;
    UIRectPosition* preview = nullptr;
};

} // namespace

TEST_F(CoordinatesTest, ScreenPointsMapIntoRectangleLocalCoordinates) {
    struct Case {
        const char* what;
        bool onPreview; // else the canvas
        Vec2 screen;
        Vec2 local;
    };
    const Case cases[] = {
        {"canvas centre", false, {360, 640}, {0, 0}},
        {"canvas top-left pixel", false, {0, 0}, {-360, 640}},
        {"canvas bottom-right pixel", false, {720, 1280}, {360, -640}},
        {"preview centre", true, {360, 440}, {0, 0}},
        {"off the preview, relative to its pivot", true, {0, 1280}, {-360, -840}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const RectTransform& rt =
            *(c.onPreview ? previewObject : canvasObject)->GetComponent<RectTransform>();
        Vec2 local;
        ASSERT_TRUE(UtilsCoordinates::ScreenPositionToUIposition(rt, uiCamera, c.screen, local));
        ExpectNear(local, c.local);
    }

    // No camera, or a rectangle squashed flat: nothing to map through, the output untouched.
    Vec2 untouched{7, 9};
    EXPECT_FALSE(UtilsCoordinates::ScreenPositionToUIposition(canvas->rectTransform(), nullptr,
                                                              {360, 640}, untouched));
    previewObject->transform().SetLocalScale({1, 0});
    EXPECT_FALSE(UtilsCoordinates::ScreenPositionToUIposition(
        *previewObject->GetComponent<RectTransform>(), uiCamera, {360, 640}, untouched));
    EXPECT_EQ(untouched, (Vec2{7, 9}));
}

TEST_F(CoordinatesTest, WorldPointsMapOntoTheCanvas) {
    // A marker inside a moved and scaled container: its world position, in canvas units.
    GameObject& box = Rect("Box", {-100, 300}, {200, 200});
    box.transform().SetLocalScale({2, 2});
    GameObject& marker = Rect("Marker", {30, -20}, {10, 10}, &box);
    Vec2 point;
    ASSERT_TRUE(UtilsCoordinates::WorldPositionToUIposition(*canvas, uiCamera,
                                                            marker.transform().position(), point));
    ExpectNear(point, {-40, 260});

    Vec2 untouched{7, 9};
    EXPECT_FALSE(
        UtilsCoordinates::WorldPositionToUIposition(*canvas, nullptr, {1, 2, 0}, untouched));
    EXPECT_EQ(untouched, (Vec2{7, 9}));
}

TEST_F(CoordinatesTest, MarkerReportsItsLowerLeftCornerWhateverItsPivot) {
    EXPECT_EQ(preview->parent.Get(), canvas);
    EXPECT_FLOAT_EQ(preview->width, 720.0f);
    EXPECT_FLOAT_EQ(preview->heigth, 471.0f);
    // The preview's pivot is its centre (0, 200): the marker reports the lower-left corner.
    EXPECT_FLOAT_EQ(preview->x, -360.0f);
    EXPECT_FLOAT_EQ(preview->y, -35.5f);

    // Each rectangle below has its lower-left corner at canvas (100, -300) and is 200 x 80.
    const Vec2 pivots[] = {{0, 0}, {0.5f, 0.5f}, {1, 1}, {0.25f, 0.75f}};
    for (Vec2 pivot : pivots) {
        SCOPED_TRACE(testing::Message() << "pivot " << pivot.x << ", " << pivot.y);
        GameObject& go =
            Rect("R", {100 + pivot.x * 200, -300 + pivot.y * 80}, {200, 80}, nullptr, pivot);
        const auto& m = go.AddComponent<UIRectPosition>();
        EXPECT_FLOAT_EQ(m.width, 200.0f);
        EXPECT_FLOAT_EQ(m.heigth, 80.0f);
        EXPECT_NEAR(m.x, 100.0f, 1e-3);
        EXPECT_NEAR(m.y, -300.0f, 1e-3);
    }

    // Nested: anchored to the lower-left corner of a container centred at (-50, 40), 400 x 400,
    // its upper-right pivot 30 units in from that corner; and one stretched over the container.
    GameObject& container = Rect("Container", {-50, 40}, {400, 400});
    GameObject& corner = Rect("Corner", {30, 30}, {200, 80}, &container, {1, 1});
    auto* cornerRt = corner.GetComponent<RectTransform>();
    cornerRt->anchorMin = cornerRt->anchorMax = {0, 0};
    cornerRt->SetAnchoredPosition({30, 30});
    const auto& cm = corner.AddComponent<UIRectPosition>();
    EXPECT_NEAR(cm.x, -420.0f, 1e-3);
    EXPECT_NEAR(cm.y, -210.0f, 1e-3);
    GameObject& filler = GameObject::Create("Filler", &container);
    filler.AddComponent<RectTransform>().Stretch();
    const auto& fm = filler.AddComponent<UIRectPosition>();
    EXPECT_FLOAT_EQ(fm.width, 400.0f);
    EXPECT_FLOAT_EQ(fm.heigth, 400.0f);
    EXPECT_NEAR(fm.x, -250.0f, 1e-3);
    EXPECT_NEAR(fm.y, -160.0f, 1e-3);
    EXPECT_EQ(fm.parent.Get(), canvas) << "the root canvas, not a nested one";
}

TEST_F(CoordinatesTest, MarkerWithoutACanvasKeepsItsValues) {
    GameObject& loose = GameObject::Create("Loose");
    loose.SetActive(false);
    loose.AddComponent<RectTransform>().sizeDelta = {50, 60};
    auto& m = loose.AddComponent<UIRectPosition>();
    m.x = 7;
    m.y = 9;
    loose.SetActive(true); // wakes now
    EXPECT_FALSE(m.parent);
    EXPECT_FLOAT_EQ(m.width, 50.0f);
    EXPECT_FLOAT_EQ(m.heigth, 60.0f);
    m.UpdatePos();
    EXPECT_EQ(m.x, 7.0f);
    EXPECT_EQ(m.y, 9.0f);
}

TEST_F(CoordinatesTest, UpdatePosFollowsMovesAndLayoutButNotTheSize) {
    auto* rt = previewObject->GetComponent<RectTransform>();
    rt->SetAnchoredPosition({40, -100});
    rt->sizeDelta = {360, 200};
    EXPECT_FLOAT_EQ(preview->x, -360.0f) << "measured only on request";
    preview->UpdatePos();
    EXPECT_FLOAT_EQ(preview->width, 720.0f) << "the size is measured once";
    // The corner from the new pivot place with the size measured at creation.
    EXPECT_NEAR(preview->x, 40.0f - 360.0f, 1e-3);
    EXPECT_NEAR(preview->y, -100.0f - 235.5f, 1e-3);

    // A rectangle anchored to the top of a container that grows afterwards: the measure follows
    // the layout even when nothing else has laid the container out since.
    GameObject& container = Rect("Container", {0, 0}, {400, 400});
    GameObject& top = Rect("Top", {0, -50}, {100, 100}, &container);
    auto* topRt = top.GetComponent<RectTransform>();
    topRt->anchorMin = topRt->anchorMax = {0.5f, 1};
    topRt->SetAnchoredPosition({0, -50});
    auto& m = top.AddComponent<UIRectPosition>();
    EXPECT_NEAR(m.y, 200.0f - 100.0f, 1e-3);
    container.GetComponent<RectTransform>()->sizeDelta = {400, 600};
    m.UpdatePos();
    EXPECT_NEAR(m.y, 300.0f - 100.0f, 1e-3);
}

TEST_F(CoordinatesTest, MarkerBuiltFromATemplateMeasuresItsFinalLayout) {
    RegisterUiTemplates();
    if (!ComponentRegistry::IsRegistered("UIRectPosition")) {
        ComponentRegistry::Register<UIRectPosition>("UIRectPosition");
    }
    const char* json = R"({
        "name": "Panel",
        "components": [{"type": "RectTransform", "stretch": true}],
        "children": [{
            "name": "Road",
            "components": [
                {"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [0, 0],
                 "pivot": [0.5, 0.5], "sizeDelta": [80, 40], "anchoredPosition": [100, 200]},
                {"type": "UIRectPosition"}
            ]
        }]
    })";
    std::string error;
    auto tmpl = Template::Parse(json, "test", &error);
    ASSERT_NE(tmpl, nullptr) << error;
    const Template::Result built = tmpl->Instantiate(canvasObject);
    ASSERT_NE(built.root, nullptr);
    ASSERT_TRUE(built.errors.empty());
    Transform* road = built.root->transform().Find("Road");
    ASSERT_NE(road, nullptr);
    const auto* m = road->gameObject().GetComponent<UIRectPosition>();
    ASSERT_NE(m, nullptr);
    EXPECT_EQ(m->parent.Get(), canvas);
    EXPECT_FLOAT_EQ(m->width, 80.0f);
    // Anchored to the stretched panel's lower-left corner (-360, -640), pivot at (100, 200).
    EXPECT_NEAR(m->x, -360.0f + 100.0f - 40.0f, 1e-3);
    EXPECT_NEAR(m->y, -640.0f + 200.0f - 20.0f, 1e-3);
}

TEST_F(CoordinatesTest, PreviewPointsAndScenePointsMapBothWays) {
    struct Case {
        const char* what;
        Vec2 canvasPoint;
        Vec2 scene;
    };
    const Case cases[] = {
        {"preview centre", {0, 200}, kCameraAt},
        {"lower-left corner", {-360, -35.5f}, {47, 20 - 1.9625f}},
        {"upper-right corner", {360, 435.5f}, {53, 20 + 1.9625f}},
        {"right and up", {120, 320}, {51, 21}},
        {"beyond the view (not clamped)", {1200, 200}, {60, 20}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A point marker (no size) placed there.
        GameObject& go = Rect("Marker", c.canvasPoint, {0, 0});
        const auto& marker = go.AddComponent<UIRectPosition>();
        ExpectNear(
            UtilsCoordinates::GetRenderTexturePositionByUIPositon(marker, *preview, *sceneCamera),
            c.scene);
        ExpectNear(UtilsCoordinates::GetUIPositonByRenderTexturePosition({c.scene.x, c.scene.y, 0},
                                                                         *preview, *sceneCamera),
                   c.canvasPoint);
        Destroy(go);
    }

    // A 100 x 100 marker centred on the preview's centre stands for its lower-left corner.
    GameObject& go = Rect("Centred", kPreviewCenter, {100, 100});
    const auto& centred = go.AddComponent<UIRectPosition>();
    ExpectNear(
        UtilsCoordinates::GetRenderTexturePositionByUIPositon(centred, *preview, *sceneCamera),
        {50 - 50 / kPixelsPerUnit, 20 - 50 / kPixelsPerUnit});
}

TEST_F(CoordinatesTest, DrawnPreviewShowsTheScenePointWhereTheMappingPutsIt) {
    // A red square in the upper right of the scene, and the frame drawn: the canvas pixel the
    // mapping names shows it (the preview is not mirrored against the viewport).
    const std::string svg =
        "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"10\" "
        "height=\"10\"><rect width=\"10\" height=\"10\" fill=\"#ff0000\"/></svg>";
    auto red =
        Texture::LoadMemory({reinterpret_cast<const uint8_t*>(svg.data()), svg.size()}, 50, 50);
    ASSERT_NE(red, nullptr);
    GameObject& boss = GameObject::Create("Boss");
    boss.transform().SetLocalPosition({51, 21, 0});
    boss.SetLayer(kBossLayer);
    boss.AddComponent<SpriteRenderer>().sprite = Sprite::Create(red); // 0.5 units square

    renderer->BeginFrame();
    RenderSystem::Render(*renderer);
    SDL_Surface* pixels = renderer->ReadCanvas();
    ASSERT_NE(pixels, nullptr);
    auto rgb = [&](Vec2 canvasPoint) {
        const Vec3 s = Screen(canvasPoint);
        const auto* p = static_cast<const uint8_t*>(pixels->pixels) +
                        static_cast<int>(s.y) * pixels->pitch + static_cast<int>(s.x) * 4;
        return std::vector<int>{p[0], p[1], p[2]};
    };
    const Vec2 shown =
        UtilsCoordinates::GetUIPositonByRenderTexturePosition({51, 21, 0}, *preview, *sceneCamera);
    EXPECT_EQ(rgb(shown), (std::vector<int>{255, 0, 0}));
    EXPECT_EQ(rgb({shown.x, shown.y - 240}), (std::vector<int>{255, 255, 255}))
        << "the mirror image of the square's place holds only the scene's background";
    EXPECT_EQ(rgb({shown.x + 60, shown.y}), (std::vector<int>{255, 255, 255}));
    SDL_FreeSurface(pixels);
}

TEST_F(CoordinatesTest, TapsThroughThePreviewHitCollidersOnTheMaskedLayers) {
    // Created first, so it would win a tie with the boss above it if the mask let it through.
    Collider("SonUnderBoss", {51, 21}, {0.5f, 0.5f}, kSonLayer);
    Collider("Boss", {51, 21}, {0.5f, 0.5f}, kBossLayer);
    Collider("Son", {49, 19}, {0.5f, 0.5f}, kSonLayer);
    // Straddles the top edge of the view (21.9625): 21.9 to 23.1.
    Collider("TallBoss", {50, 22.5f}, {1, 1.2f}, kBossLayer);

    struct Case {
        const char* what;
        Vec2 canvasPoint;
        LayerMask mask;
        const char* hit; // nullptr: nothing
    };
    const Case cases[] = {
        {"the boss", CanvasOfScene({51, 21}), kBossMask, "Boss"},
        {"the follower under it", CanvasOfScene({51, 21}), kSonMask, "SonUnderBoss"},
        {"a follower, bosses only", CanvasOfScene({49, 19}), kBossMask, nullptr},
        {"a follower, followers only", CanvasOfScene({49, 19}), kSonMask, "Son"},
        {"near the follower's edge", CanvasOfScene({49.2f, 19.2f}), kSonMask, "Son"},
        {"just past the follower's edge", CanvasOfScene({49.3f, 19}), kSonMask, nullptr},
        {"empty scene", CanvasOfScene({48, 21}), AllLayers, nullptr},
        {"the tall boss inside the view", CanvasOfScene({50, 21.95f}), kBossMask, "TallBoss"},
        {"the tall boss above the preview", CanvasOfScene({50, 22.2f}), kBossMask, nullptr},
        {"beside the preview", {0, 600}, AllLayers, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        GameObject* hit = Hit(c.canvasPoint, c.mask);
        if (c.hit == nullptr) {
            EXPECT_EQ(hit, nullptr) << hit->name();
        } else {
            ASSERT_NE(hit, nullptr);
            EXPECT_EQ(hit->name(), c.hit);
        }
    }

    // No interface camera to map the tap through: nothing is hit.
    EXPECT_EQ(UtilsCoordinates::GetRenderTextureHit(*canvas, Screen(CanvasOfScene({51, 21})),
                                                    *preview, *sceneCamera, nullptr,
                                                    static_cast<int>(kBossMask), false),
              nullptr);
}

TEST_F(CoordinatesTest, MovedPreviewIsFollowedUnlessTheTapIsStatic) {
    Collider("Boss", {51, 21}, {0.5f, 0.5f}, kBossLayer);
    // The preview slides 300 units down after it was measured; the boss now shows 300 lower.
    previewObject->GetComponent<RectTransform>()->SetAnchoredPosition({0, -100});
    const Vec2 bossNow = CanvasOfScene({51, 21}) - Vec2{0, 300};

    EXPECT_EQ(Hit(bossNow, kBossMask, true), nullptr) << "a static tap uses the old measure";
    EXPECT_FLOAT_EQ(preview->y, -35.5f);
    GameObject* hit = Hit(bossNow, kBossMask, false);
    ASSERT_NE(hit, nullptr);
    EXPECT_EQ(hit->name(), "Boss");
    EXPECT_FLOAT_EQ(preview->y, -335.5f);
    // Measured now, a static tap finds it too.
    EXPECT_EQ(Hit(bossNow, kBossMask, true), hit);
}

TEST_F(CoordinatesTest, HitLogsTheRay) {
    Log::SetEnabled(true);
    std::vector<std::string> lines;
    Log::SetSink([&](LogLevel, std::string_view line) { lines.emplace_back(line); });
    Hit(CanvasOfScene({51, 21}), kBossMask);
    Log::SetSink({});
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0], "ray origin (51.00, 21.00, -10.00) direction (0.00, 0.00, 1.00)");
}

TEST_F(CoordinatesTest, FirstTouchOverTheInterface) {
    // The preview is a raw image and takes ray casts; the canvas itself has no graphic.
    const Vec2 onPreview = Screen(kPreviewCenter).xy();
    const Vec2 onNothing = Screen({0, -500}).xy();
    EXPECT_FALSE(UtilsCoordinates::isTouchUI()) << "no touch";

    Input::InjectPointer(PointerPhase::Down, onNothing);
    EXPECT_FALSE(UtilsCoordinates::isTouchUI());
    Input::InjectPointer(PointerPhase::Move, onPreview);
    EXPECT_TRUE(UtilsCoordinates::isTouchUI());
    Input::InjectPointer(PointerPhase::Up, onPreview);
    EXPECT_TRUE(UtilsCoordinates::isTouchUI()) << "a touch still counts in the frame it lifts";
    Input::BeginFrame();
    EXPECT_FALSE(UtilsCoordinates::isTouchUI()) << "lifted last frame";

    // Two fingers: the first one decides.
    Input::SetMultiTouch(true);
    Input::InjectPointer(PointerPhase::Down, onPreview, 1);
    EXPECT_TRUE(UtilsCoordinates::isTouchUI()) << "the only finger";
    Input::InjectPointer(PointerPhase::Down, onNothing, 0);
    EXPECT_FALSE(UtilsCoordinates::isTouchUI()) << "the first finger is on nothing";
    previewObject->GetComponent<RawImage>()->raycastTarget = false;
    Input::InjectPointer(PointerPhase::Move, onPreview, 0);
    EXPECT_FALSE(UtilsCoordinates::isTouchUI()) << "an image that takes no ray casts";
}
