// The game scene's main camera and the world preview, driven as the town and battle panels drive
// them: the scene asset gives the main camera its GameCamera and render texture, a raw image in a
// window template shows that texture, and a tap on the image lands on a collider of a named layer
// under the camera.
#include "game/core/views/WorldPreview.h"

#include "engine/base/Log.h"
#include "engine/base/Paths.h"
#include "engine/base/Time.h"
#include "engine/i18n/Localization.h"
#include "engine/render/Camera.h"
#include "engine/render/Input.h"
#include "engine/render/PolygonCollider2D.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/Renderer.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/scene/Layers.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/Template.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "game/core/GameConfig.h"
#include "game/core/GameData.h"
#include "game/core/GameMgr.h"
#include "game/core/views/GameCamera.h"
#include "game/core/views/GameController.h"
#include "game/core/views/GameLayers.h"
#include "game/core/views/UIRectPosition.h"
#include "game/platform/views/GameScenes.h"
#include "tests/support/GameProcessReset.h"

#include <SDL.h>
#include <fstream>
#include <gtest/gtest.h>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

using namespace engine;

namespace {

constexpr float kDt = 1.0f / 60.0f;

// The preview as a window would hold it: 720 x 471 canvas units (one per texture pixel), centred
// at canvas (0, 200), in a canvas of its own.
const char* const kPanel = R"({
  "name": "Panel", "components": [{"type": "Canvas"}],
  "children": [
    {"name": "Preview", "components": [
      {"type": "RectTransform", "sizeDelta": [720, 471], "anchoredPosition": [0, 200]},
      {"type": "RawImage"},
      {"type": "WorldPreview", "hitMask": ["Boss"]}]}
  ]
})";

// The camera shows 6 units across 720 pixels: 120 canvas units per world unit on the preview.
Vec2 Screen(Vec2 world) {
    return {360.0f + world.x * 120.0f, 640.0f - (200.0f + world.y * 120.0f)};
}

class WorldPreviewTest : public ::testing::Test {
protected:
    void SetUp() override {
        Paths::SetAssetsDir(GAME_ASSETS_DIR);
        Paths::SetDataDir(std::filesystem::temp_directory_path() / "world_preview_data");
        renderer = Renderer::CreateHeadless();
        ASSERT_NE(renderer, nullptr);
        ResetGameProcess();
        Log::SetSink([](LogLevel, std::string_view) {});
        RegisterGameScenes();
    }
    // A player as the boot leaves one, for the game scene's production clock and panels.
    void StartPlayer() {
        LoadGameTerms();
        Localization::SetCurrentLanguage("English");
        ASSERT_TRUE(GameConfig::LoadConfig());
        data = std::make_unique<GameData>();
        GameMgr::instance().SetMigrationConfig({GameConfig::globalConfig.initSonCount, nullptr});
        GameMgr::instance().SetGameData(*data);
    }
    void TearDown() override {
        ResetGameProcess();
        data.reset();
        Log::SetSink({});
        renderer.reset();
    }

    void Frame() {
        Time::BeginFrame(kDt);
        SceneManager::Update();
        SceneManager::LateUpdate();
        SceneManager::EndFrame();
        Input::BeginFrame();
    }
    void Tap(Vec2 screen) {
        Input::InjectPointer(PointerPhase::Down, screen);
        Frame();
        Input::InjectPointer(PointerPhase::Up, screen);
        Frame();
    }
    // The scene asset's object of that name, built as the scene builds it.
    static GameObject* FromGameScene(const std::string& name) {
        std::ifstream in(std::filesystem::path(GAME_ASSETS_DIR) / "scenes/GameScene.json");
        const nlohmann::json doc = nlohmann::json::parse(in);
        for (const nlohmann::json& node : doc["objects"]) {
            if (node.value("name", "") == name) {
                auto t = Template::Parse(node.dump(), "GameScene.json");
                const Template::Result r = t->Instantiate();
                EXPECT_TRUE(r.errors.empty()) << r.errors.front();
                return r.root;
            }
        }
        ADD_FAILURE() << "no object " << name;
        return nullptr;
    }
    static GameObject& Actor(const char* name, const char* layer, Vec2 at, Color color) {
        GameCamera* main = GameCamera::Main();
        GameObject& go = GameObject::Create(name, &main->gameObject());
        go.SetLayer(Layers::NameToLayer(layer));
        go.transform().SetLocalPosition({at.x, at.y, 10});
        auto& sprite = go.AddComponent<SpriteRenderer>();
        sprite.sprite = Sprite::Create(Texture::LoadMemory(
            {reinterpret_cast<const uint8_t*>(kSquare), sizeof kSquare - 1}, 60, 60));
        sprite.color = color;
        go.AddComponent<PolygonCollider2D>().SetBox({0.6f, 0.6f});
        return go;
    }
    static constexpr char kSquare[] = "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"60\" "
                                      "height=\"60\"><rect width=\"60\" height=\"60\" "
                                      "fill=\"#ffffff\"/></svg>";

    std::unique_ptr<Renderer> renderer;
    std::unique_ptr<GameData> data;
};

} // namespace

TEST_F(WorldPreviewTest, TheGameSceneHasItsMainCameraDrawingTheTownIntoItsRenderTexture) {
    StartPlayer();
    ASSERT_TRUE(SceneManager::LoadScene(kGameSceneKey));
    Frame();
    GameCamera* main = GameCamera::Main();
    ASSERT_NE(main, nullptr);
    ASSERT_NE(main->cam, nullptr);
    ASSERT_NE(main->_render, nullptr);
    EXPECT_EQ(main->cam->targetTexture, main->_render);
    EXPECT_EQ(main->_render->width(), GameCamera::kRenderWidth);
    EXPECT_EQ(main->_render->height(), GameCamera::kRenderHeight);
    // It draws the world's layers, never the interface.
    const LayerMask mask = main->cam->cullingMask;
    EXPECT_EQ(mask & (1u << kUiLayer), 0u);
    EXPECT_EQ(mask & Layers::GetMask({"Default", "Map", "Son", "Boss"}),
              Layers::GetMask({"Default", "Map", "Son", "Boss"}));
    // The visible world is as wide as the camera's view, and the production clock's area of the
    // road follows from it.
    EXPECT_NEAR(main->worldSize().x, main->cam->viewSize().x, 1e-3f);
    EXPECT_FLOAT_EQ(main->worldSize().y, main->cam->viewSize().y);
    auto* controller = SceneManager::FindObjectOfType<GameController>();
    ASSERT_NE(controller, nullptr);
    EXPECT_EQ(controller->gameCamera, main);
    const LimitRange expected =
        GameCamera::RangeAround(main->transform().position(), main->worldSize());
    EXPECT_FLOAT_EQ(controller->limitRange.xMin, expected.xMin);
    EXPECT_FLOAT_EQ(controller->limitRange.yMax, expected.yMax);
}

TEST_F(WorldPreviewTest, ATapOnThePreviewLandsOnTheColliderOfANamedLayerUnderIt) {
    ASSERT_NE(FromGameScene("Main Camera"), nullptr);
    GameCamera* main = GameCamera::Main();
    ASSERT_NE(main, nullptr);
    GameObject& boss = Actor("Boss", "Boss", {1, 0.5f}, Color::Hex(0xFF0000FF));
    GameObject& son = Actor("Son", "Son", {-1.5f, -0.5f}, Color::Hex(0x0000FFFF));

    auto panel = Template::Parse(kPanel, "panel.json");
    const Template::Result built = panel->Instantiate();
    ASSERT_TRUE(built.errors.empty()) << built.errors.front();
    auto* preview = built.root->GetComponentInChildren<WorldPreview>();
    ASSERT_NE(preview, nullptr);
    // With no camera named, the preview shows the main camera's texture.
    EXPECT_EQ(preview->shownCamera(), main->cam);
    EXPECT_EQ(preview->GetComponent<RawImage>()->texture, main->_render);
    ASSERT_NE(preview->rect(), nullptr);
    EXPECT_EQ(preview->hitMask, 1u << kBossLayer);

    struct TapSeen {
        GameObject* hit;
        Vec2 world;
    };
    std::vector<TapSeen> taps;
    preview->onWorldTap.AddListener([&](GameObject* hit, Vec2 world) {
        taps.push_back({hit, world});
    });
    Frame();

    struct Case {
        const char* what;
        Vec2 world; // where the tap is, in the world under the preview
        GameObject* hit;
    };
    const Case cases[] = {
        {"on the boss", {1.2f, 0.6f}, &boss},
        {"on the follower, whose layer the preview does not hit", {-1.5f, -0.5f}, nullptr},
        {"on the open road", {0, 0}, nullptr},
        {"on the boss's edge", {1.29f, 0.21f}, &boss},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        taps.clear();
        Tap(Screen(c.world));
        ASSERT_EQ(taps.size(), 1u);
        EXPECT_EQ(taps[0].hit, c.hit);
        EXPECT_NEAR(taps[0].world.x, c.world.x, 0.01f);
        EXPECT_NEAR(taps[0].world.y, c.world.y, 0.01f);
    }
    // Beside the preview nothing reaches the world.
    taps.clear();
    Tap({360, 1200});
    EXPECT_TRUE(taps.empty());
    // The same question asked by a view that polls the pointer, on another mask.
    EXPECT_EQ(preview->HitAt(Screen({-1.5f, -0.5f}), Layers::GetMask({"Son"})), &son);
    EXPECT_EQ(preview->HitAt({360, 1200}, AllLayers), nullptr);
    Vec2 canvasPoint;
    ASSERT_TRUE(preview->WorldToCanvas({1, 0.5f, 0}, canvasPoint));
    EXPECT_NEAR(canvasPoint.x, 120.0f, 0.01f);
    EXPECT_NEAR(canvasPoint.y, 260.0f, 0.01f);

    // Moved with its window, the preview is measured again at the next tap.
    built.root->transform().Find("Preview")->SetLocalPosition({0, -300, 0});
    taps.clear();
    Tap({Screen({1.2f, 0.6f}).x, Screen({1.2f, 0.6f}).y + 500});
    ASSERT_EQ(taps.size(), 1u);
    EXPECT_EQ(taps[0].hit, &boss);

    // Drawn, the preview shows the town as the main camera sees it: the boss where it stands.
    renderer->BeginFrame(Color::Black());
    RenderSystem::Render(*renderer);
    SDL_Surface* s = renderer->ReadCanvas();
    ASSERT_NE(s, nullptr);
    auto pixel = [&](Vec2 screen) {
        const auto* row =
            static_cast<const Uint8*>(s->pixels) + static_cast<int>(screen.y) * s->pitch;
        const Uint8* p = row + static_cast<int>(screen.x) * 4;
        return std::vector<int>{p[0], p[1], p[2]};
    };
    const Vec2 bossOnScreen{Screen({1, 0.5f}).x, Screen({1, 0.5f}).y + 500};
    const Vec2 roadOnScreen{Screen({0, 0}).x, Screen({0, 0}).y + 500};
    EXPECT_EQ(pixel(bossOnScreen), (std::vector<int>{255, 0, 0}));
    EXPECT_EQ(pixel(roadOnScreen), (std::vector<int>{0x9f, 0xdc, 0x7c}));
    SDL_FreeSurface(s);
}
