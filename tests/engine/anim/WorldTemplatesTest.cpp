// World objects built from templates the way the town and battle scenes build them: sprites with
// sorting layers and the reveal mask, particles, world texts, cameras, colliders on named layers,
// animators, and spawners that name another template by key.
#include "engine/anim/WorldTemplates.h"

#include "engine/anim/AnimSprites.h"
#include "engine/anim/Animator.h"
#include "engine/anim/SkeletonAnimation.h"
#include "engine/assets/AssetCatalog.h"
#include "engine/assets/Assets.h"
#include "engine/base/Log.h"
#include "engine/base/Paths.h"
#include "engine/base/Time.h"
#include "engine/render/Camera.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/Physics2D.h"
#include "engine/render/PolygonCollider2D.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/Renderer.h"
#include "engine/render/SortingLayers.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/WorldText.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/Layers.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/Template.h"

#include <SDL.h>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <vector>

using namespace engine;

namespace {

namespace fs = std::filesystem;

// A component that spawns copies of another template, as the town's follower manager does.
class TestSpawner : public Component {
public:
    // These members are filled from the template's JSON through the fields registered in SetUp,
    // before Start reads them. With the default count of 0 nothing is spawned.
    TemplateRef prefab;
    LayerMask hitMask = 0;
    int count = 0;

protected:
    void Start() override {
        for (int i = 0; i < count; ++i) {
            GameObject* copy = prefab.Instantiate(&gameObject());
            // A failed assertion returns from Start, not from the test, so it protects the next
            // line; the test itself notices through its count of children.
            ASSERT_NE(copy, nullptr);
            // The copies are children of the spawner and stand one unit apart, at x = 0, 1 and 2,
            // so that a point query can tell them from one another.
            copy->transform().SetLocalPosition({static_cast<float>(i), 0, 0});
        }
    }
};

// A flat square of one colour, 100 x 100 pixels: one world unit.
std::string Square(const char* colour) {
    return std::string("<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"100\" height=\"100\">"
                       "<rect width=\"100\" height=\"100\" fill=\"") +
           colour + "\"/></svg>";
}

// The stream is a temporary that closes at the end of the statement, so the file is complete
// before any code goes on to load it. A file left by an earlier test is overwritten.
void Write(const fs::path& file, const std::string& text) {
    fs::create_directories(file.parent_path());
    std::ofstream(file, std::ios::binary) << text;
}

// Gives each test a small assets folder of its own making, a renderer without a window and freshly
// defined layers, so that a drawn frame can be checked pixel by pixel. The tables and caches it
// fills are shared by the whole process, which is why SetUp clears them first and TearDown puts
// them back.
class WorldTemplatesTest : public ::testing::Test {
protected:
    void SetUp() override {
        SceneManager::Shutdown();
        Log::SetEnabled(false);
        // The folder is the same for each test and is not removed afterwards, hence the
        // overwriting copy of the font below. A test should write the files it depends on itself.
        assets = fs::temp_directory_path() / "world_assets";
        Write(assets / "art/red.svg", Square("#ff0000"));
        Write(assets / "art/blue.svg", Square("#0000ff"));
        Write(assets / "art/white.svg", Square("#ffffff"));
        fs::create_directories(assets / "fonts");
        // A copy is needed because a WorldText accepts fonts from under the assets folder alone,
        // and that folder is about to change.
        fs::copy_file(fs::path(GAME_ASSETS_DIR) / "fonts/NotoSans-Bold.subset.ttf",
                      assets / "fonts/NotoSans-Bold.subset.ttf",
                      fs::copy_options::overwrite_existing);
        Paths::SetAssetsDir(assets);
        Paths::SetDataDir(fs::temp_directory_path() / "world_data");
        renderer = Renderer::CreateHeadless();
        ASSERT_NE(renderer, nullptr);
        // Caches go by file name, and the same names may have stood for other files in an earlier
        // test.
        AnimSprites::Clear();
        Templates::ClearCache();
        RegisterWorldTemplates();
        ComponentRegistry::Register<TestSpawner>("TestSpawner");
        // Ties the name used in the JSON to the member. This and the registration above must come
        // before a template that uses the type is built.
        TemplateFields::Member("TestSpawner", "prefab", &TestSpawner::prefab);
        TemplateFields::Member("TestSpawner", "hitMask", &TestSpawner::hitMask);
        TemplateFields::Member("TestSpawner", "count", &TestSpawner::count);
        Layers::Reset();
        ASSERT_TRUE(Layers::Define(8, "Boss"));
        ASSERT_TRUE(Layers::Define(9, "Son"));
        ASSERT_TRUE(Layers::Define(12, "Hidden"));
        SortingLayers::Reset();
        // One band behind and one in front of sprites that name no sorting layer.
        ASSERT_TRUE(SortingLayers::Define("Back", -10));
        ASSERT_TRUE(SortingLayers::Define("Front", 10));
    }
    void TearDown() override {
        // The scene goes first, while the sprites and fonts its objects use still exist. The
        // renderer goes after the caches, because SDL frees a renderer's textures along with it.
        SceneManager::Shutdown();
        canvas.reset();
        AnimSprites::Clear();
        Templates::ClearCache();
        WorldText::CloseFonts();
        renderer.reset();
        Layers::Reset();
        SortingLayers::Reset();
        // The path is put back before the reload, so that the reload works on the game's own
        // folder and not on the temporary one.
        Paths::SetAssetsDir(GAME_ASSETS_DIR);
        Assets::Reload();
        Log::SetEnabled(true);
    }

    // Parses and builds in one step. A text that cannot be parsed fails the test and gives an
    // empty result, so the caller has no null template to handle; mistakes inside a template come
    // back in the errors of the result.
    Template::Result Build(const std::string& json, GameObject* parent = nullptr) {
        auto t = Template::Parse(json, "test.json");
        EXPECT_NE(t, nullptr);
        return t ? t->Instantiate(parent) : Template::Result{};
    }
    // One frame of the scene and its drawing, as the application runs it.
    void Frame() {
        // A fixed step of a sixtieth keeps the tests free of the real clock: 15 calls are always a
        // quarter of a second of game time.
        Time::BeginFrame(1.0 / 60.0);
        SceneManager::Update();
        SceneManager::LateUpdate();
        SceneManager::EndFrame();
        renderer->BeginFrame(Color::Black());
        RenderSystem::Render(*renderer);
        // Replaces the surface of the frame before, which is freed here. Pixel therefore describes
        // the latest Frame and must not be called before the first.
        canvas.reset(renderer->ReadCanvas());
    }
    // The canvas pixel at world point (x, y) for the default camera (100 pixels per unit, the
    // origin at the canvas centre), of the last frame.
    SDL_Color Pixel(float x, float y) const {
        // The canvas centre is at pixel (360, 640), and its rows run downwards while the world's y
        // runs up, hence the minus. World point (-2, 0) is pixel (160, 640).
        const int px = static_cast<int>(360.0f + x * 100.0f);
        const int py = static_cast<int>(640.0f - y * 100.0f);
        // Rows are found by the pitch, which counts bytes and may be larger than four times the
        // width.
        const auto* row = static_cast<const Uint8*>(canvas->pixels) + py * canvas->pitch;
        return {row[px * 4], row[px * 4 + 1], row[px * 4 + 2], row[px * 4 + 3]};
    }

    fs::path assets;
    std::unique_ptr<Renderer> renderer;
    // The deleter is a function pointer, which has to be handed over with the null surface: a
    // unique_ptr of this kind has no default constructor.
    std::unique_ptr<SDL_Surface, void (*)(SDL_Surface*)> canvas{nullptr, SDL_FreeSurface};
};

bool IsColour(SDL_Color c, Uint8 r, Uint8 g, Uint8 b) {
    // Each channel may differ by up to 11, which leaves room for rounding in blending and scaling.
    // The limits are computed as int, so 0 - 12 does not wrap round.
    auto near = [](int a, int e) { return a > e - 12 && a < e + 12; };
    return near(c.r, r) && near(c.g, g) && near(c.b, b);
}

// Three squares share the place (-2, 0), with orders that contradict their bands: 99 at the back,
// 50 in the middle and none given in front. If order were compared before band, white would win.
// "Ghost" is on a layer missing from the camera's mask, and the green background shows wherever
// nothing is drawn. The other objects stand apart so that their pixels do not mix.
const char* const kTown = R"({
  "name": "Town",
  "children": [
    {"name": "Camera", "components": [{"type": "Camera", "backgroundColor": "#00ff00",
      "cullingMask": ["Default", "Boss", "Son"]}]},
    {"name": "Under", "position": [-2, 0, 0], "components": [
      {"type": "SpriteRenderer", "sprite": "art/blue.svg", "sortingOrder": 50}]},
    {"name": "Over", "position": [-2, 0, 0], "components": [
      {"type": "SpriteRenderer", "sprite": "art/red.svg", "sortingLayer": "Front"}]},
    {"name": "Ground", "position": [-2, 0, 0], "components": [
      {"type": "SpriteRenderer", "sprite": "art/white.svg", "sortingLayer": "Back",
       "sortingOrder": 99}]},
    {"name": "Map", "position": [2, 0, 0], "components": [
      {"type": "SpriteRenderer", "sprite": {"file": "art/red.svg", "width": 200},
       "maskEnabled": true, "maskOffset": [0, 0.4], "flipY": true}]},
    {"name": "Ghost", "layer": "Hidden", "position": [0, 3, 0], "components": [
      {"type": "SpriteRenderer", "sprite": "art/red.svg"}]},
    {"name": "Boss", "layer": "Boss", "position": [0, -3, 0], "components": [
      {"type": "SpriteRenderer", "sprite": "art/blue.svg", "color": "#ffffff80"},
      {"type": "PolygonCollider2D", "fromSprite": true}]},
    {"name": "Spark", "position": [0, 4.5, 0], "components": [
      {"type": "ParticleSystem", "playOnAwake": true, "loop": true, "prewarm": 0.5,
       "emissionRate": 200, "burst": 20, "lifetime": 1, "speed": 0.5, "startSize": 0.3,
       "endSize": 0.3, "startColor": "#ffff00", "endColor": "#ffff00", "sortingLayer": 3}]},
    {"name": "Label", "position": [0, -5.5, 0], "components": [
      {"type": "WorldText", "text": "+123", "font": "fonts/NotoSans-Bold.subset.ttf",
       "fontSize": 64, "color": "#ff00ff"}]}
  ]
})";

} // namespace

TEST_F(WorldTemplatesTest, ATownOfWorldObjectsBuildsAndDrawsThroughItsCamera) {
    const Template::Result town = Build(kTown);
    ASSERT_NE(town.root, nullptr);
    // The message is evaluated on failure alone, so front() is not called on an empty list.
    ASSERT_TRUE(town.errors.empty()) << town.errors.front();
    Frame();

    // Sorting layers before sorting orders: the red square of the front band covers the blue
    // one whatever its order, and the back band's white square stays under both.
    EXPECT_TRUE(IsColour(Pixel(-2, 0), 255, 0, 0));
    // The reveal mask keeps the lower half of the flipped 2 x 2 map: with flipY that half is
    // drawn above the object's origin.
    EXPECT_TRUE(IsColour(Pixel(2, 0.5f), 255, 0, 0));
    EXPECT_TRUE(IsColour(Pixel(2, -0.5f), 0, 255, 0));
    // A layer the camera does not look at is not drawn.
    EXPECT_TRUE(IsColour(Pixel(0, 3), 0, 255, 0));
    // The half-transparent boss tints the background.
    EXPECT_TRUE(IsColour(Pixel(0, -3), 0, 127, 128));
    // The pre-warmed effect already shows particles around its emitter.
    auto* spark = town.root->transform().Find("Spark")->gameObject().GetComponent<ParticleSystem>();
    ASSERT_NE(spark, nullptr);
    // Half a second at 200 a second plus the burst of 20 comes to about 120 particles, and none
    // has reached its lifetime of 1 second. The limit of 50 leaves a wide margin for the way
    // emission is spread over time.
    EXPECT_GT(spark->particleCount(), 50);
    // The template gives this sorting layer as a number; a defined name is not required.
    EXPECT_EQ(spark->sortingLayer, 3);
    EXPECT_TRUE(IsColour(Pixel(0, 4.5f), 255, 255, 0));
    // The world text is rasterised and drawn in its colour somewhere on its line.
    auto* label = town.root->transform().Find("Label")->gameObject().GetComponent<WorldText>();
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->pixelSize(), 64);
    EXPECT_GT(label->size().x, 0.5f);
    int magenta = 0;
    // The exact shape of the glyphs is not assumed. A grid of points is tried around the line, and
    // more than ten must have the full text colour; blended pixels at glyph edges do not count.
    for (float x = -1.0f; x <= 1.0f; x += 0.02f) {
        for (float y = -5.8f; y <= -5.2f; y += 0.05f) {
            magenta += IsColour(Pixel(x, y), 255, 0, 255) ? 1 : 0;
        }
    }
    EXPECT_GT(magenta, 10);
}

TEST_F(WorldTemplatesTest, RayCastsOnNamedLayersFindTheTemplatesColliders) {
    const Template::Result town = Build(kTown);
    ASSERT_TRUE(town.errors.empty()) << town.errors.front();
    Frame();
    GameObject* boss = &town.root->transform().Find("Boss")->gameObject();
    // The template names the layer, and the object holds the number given to that name in SetUp.
    EXPECT_EQ(boss->layer(), 8);

    // A tap through an orthographic camera is a point query at the tapped world point.
    const RaycastHit2D onBoss =
        Physics2D::Raycast({0.2f, -3.3f}, {0, 0}, 100, Layers::GetMask({"Boss"}));
    // Stops the test here if nothing was hit, as the next line reads the collider.
    ASSERT_TRUE(onBoss);
    EXPECT_EQ(&onBoss.collider->gameObject(), boss);
    // The same point, asked on another layer, finds nothing: the mask decides before the shape
    // does.
    EXPECT_FALSE(Physics2D::Raycast({0.2f, -3.3f}, {0, 0}, 100, Layers::GetMask({"Son"})));
    // The boss is one unit square around (0, -3), so its top edge is at -2.5 and this point lies
    // just above it.
    EXPECT_FALSE(Physics2D::Raycast({0.2f, -2.3f}, {0, 0}, 100, Layers::GetMask({"Boss"})));
    // A ray along the road meets the collider's edge.
    const RaycastHit2D along =
        Physics2D::Raycast({-3, -3}, {1, 0}, 100, Layers::GetMask({"Son", "Boss"}));
    ASSERT_TRUE(along);
    // The ray starts at x = -3 and meets the left edge at -0.5, after 2.5 units. The distance is
    // measured to the outline, not to the object's centre.
    EXPECT_NEAR(along.distance, 2.5f, 1e-4f);
}

TEST_F(WorldTemplatesTest, ASpawnerInstantiatesTheTemplateItNamesByKey) {
    // Written before the spawner is built, because a key without a template is already an error at
    // that point.
    Write(assets / "layouts/town/Son.json", R"({"name": "Son", "layer": "Son", "components": [
        {"type": "SpriteRenderer", "sprite": "art/blue.svg"},
        {"type": "PolygonCollider2D", "box": {"size": [0.5, 1], "center": [0, 0.5]}}]})");
    const Template::Result spawner = Build(R"({"name": "Spawn", "components": [
        {"type": "TestSpawner", "prefab": "layouts/town/Son.json", "count": 3,
         "hitMask": ["Son", "Boss"]}]})");
    ASSERT_TRUE(spawner.errors.empty()) << spawner.errors.front();
    auto* s = spawner.root->GetComponent<TestSpawner>();
    EXPECT_EQ(s->prefab.key(), "layouts/town/Son.json");
    // Two layer names in the JSON become the bits of layers 8 and 9 in one mask.
    EXPECT_EQ(s->hitMask, (1u << 8) | (1u << 9));
    Frame();
    // The children appear because the frame above ran the spawner's Start.
    ASSERT_EQ(spawner.root->transform().childCount(), 3);
    // The third copy stands at x = 2, and its box is 0.5 wide and 1 high around (0, 0.5), so it
    // covers x from 1.75 to 2.25 and y from 0 to 1. The point (2.1, 0.9) is inside it and outside
    // the other two.
    const RaycastHit2D hit = Physics2D::Raycast({2.1f, 0.9f}, {0, 0}, 100, s->hitMask);
    ASSERT_TRUE(hit);
    EXPECT_EQ(&hit.collider->gameObject(), &spawner.root->transform().GetChild(2).gameObject());

    // The copies share one sprite, and the component type can be asked for directly.
    auto* a = spawner.root->transform().GetChild(0).gameObject().GetComponent<SpriteRenderer>();
    auto* b = spawner.root->transform().GetChild(1).gameObject().GetComponent<SpriteRenderer>();
    // Compares the sprites themselves, not their contents: the file is loaded once however many
    // copies are spawned.
    EXPECT_EQ(a->sprite, b->sprite);
    PolygonCollider2D* collider = s->prefab.InstantiateWith<PolygonCollider2D>();
    ASSERT_NE(collider, nullptr);
    // The template describes a box, which the collider stores as a polygon of four corners.
    EXPECT_EQ(collider->points.size(), 4u);
}

TEST_F(WorldTemplatesTest, MistakesInWorldTemplatesAreReportedByName) {
    struct Case {
        const char* what;
        const char* json;
        const char* message;
    };
    // Each template has one mistake and must give exactly one error, so a bad field may not set
    // off further complaints. The messages quote the wrong name or the field, which is what the
    // author of a template needs to find it.
    const Case cases[] = {
        {"unknown layer", R"({"layer": "Bosss"})", "no layer named \"Bosss\""},
        {"layer out of range", R"({"layer": 40})", "layer 40 is not 0 to 31"},
        {"unknown mask name",
         R"({"components": [{"type": "Camera", "cullingMask": ["Default", "Sons"]}]})",
         "field \"cullingMask\": no layer named \"Sons\""},
        {"unknown sorting layer",
         R"({"components": [{"type": "SpriteRenderer", "sortingLayer": "Top"}]})",
         "no sorting layer \"Top\""},
        {"missing sprite",
         R"({"components": [{"type": "SpriteRenderer", "sprite": "art/none.svg"}]})",
         "cannot load sprite \"art/none.svg\""},
        {"sprite outside the assets",
         R"({"components": [{"type": "SpriteRenderer", "sprite": "../secret.svg"}]})",
         "cannot load sprite \"../secret.svg\""},
        {"unknown catalog key",
         R"({"components": [{"type": "SpriteRenderer", "sprite": {"key": "nomap"}}]})",
         "no sprite at address \"nomap\""},
        {"missing spawned template",
         R"({"components": [{"type": "TestSpawner", "prefab": "layouts/none.json"}]})",
         "field \"prefab\": no template \"layouts/none.json\""},
        {"collider from no sprite",
         R"({"components": [{"type": "PolygonCollider2D", "fromSprite": true}]})",
         "fromSprite needs a SpriteRenderer"},
        {"collider of two points",
         R"({"components": [{"type": "PolygonCollider2D", "points": [[0, 0], [1, 1]]}]})",
         "points must be at least three"},
        {"font outside the assets",
         R"({"components": [{"type": "WorldText", "font": "/etc/fonts/x.ttf"}]})",
         "font must be a font file under the assets folder"},
        {"huge render texture",
         R"({"components": [{"type": "Camera", "renderTexture": [100000, 4]}]})",
         "renderTexture must be [width, height]"},
    };
    for (const Case& c : cases) {
        // Adds the case's name to failures inside Build as well, which knows nothing of the table.
        SCOPED_TRACE(c.what);
        const Template::Result r = Build(c.json);
        // Has to stop the test: the next line reads the first error, which would not exist if the
        // mistake went unnoticed.
        ASSERT_EQ(r.errors.size(), 1u);
        EXPECT_NE(r.errors[0].find(c.message), std::string::npos) << r.errors[0];
        // A template with a mistake can still give an object. It is destroyed so that it does not
        // stay in the scene for the cases that follow.
        if (r.root != nullptr) {
            Destroy(*r.root);
        }
    }
}

TEST_F(WorldTemplatesTest, CamerasDrawIntoRenderTexturesAndAnimatorsStartAsTheTemplateSays) {
    // Each clip has a single frame, blue for idle and red for walking, so the state the animator
    // is in can be read from the sprite and from a pixel.
    Write(assets / "anim/son.json", R"({"name": "son",
      "clips": {"idle": {"loop": true, "length": 1, "frames": ["art/blue.svg"],
                         "curves": {"frame": [[0, 0]]}},
                "walk": {"loop": true, "length": 1, "frames": ["art/red.svg"],
                         "curves": {"frame": [[0, 0]]}}},
      "parameters": {"isMoving": "bool"},
      "states": [{"name": "Idle", "clip": "idle"}, {"name": "Walk", "clip": "walk"}],
      "default": "Idle",
      "transitions": [{"from": "Idle", "to": "Walk", "bool": {"isMoving": true}},
                      {"from": "Walk", "to": "Idle", "bool": {"isMoving": false}}]})");
    // Camera and son stand at x = 50, far from the origin, and share that x so that the son is in
    // the middle of the texture. The sprite starts as the idle blue; red can come from the walk
    // clip alone.
    const Template::Result built = Build(R"({"name": "Town", "children": [
      {"name": "Cam", "position": [50, 0, -10], "components": [{"type": "Camera",
        "orthographicSize": 2, "renderTexture": [400, 200], "depth": -1}]},
      {"name": "Son", "position": [50, 0, 0], "components": [
        {"type": "SpriteRenderer", "sprite": "art/blue.svg", "flipX": true},
        {"type": "Animator", "controller": "anim/son.json", "bools": {"isMoving": true}}]}]})");
    ASSERT_TRUE(built.errors.empty()) << built.errors.front();
    auto* cam = built.root->transform().Find("Cam")->gameObject().GetComponent<Camera>();
    // Checked before the lines below read through the pointer.
    ASSERT_NE(cam->targetTexture, nullptr);
    EXPECT_EQ(cam->targetTexture->width(), 400);
    EXPECT_EQ(cam->depth, -1);
    auto* son = built.root->transform().Find("Son")->gameObject().GetComponent<Animator>();
    // The controller starts in "Idle" even though isMoving is already true. The frames let it take
    // the transition and put the walk clip's sprite in place before the checks.
    Frame();
    Frame();
    EXPECT_TRUE(son->IsInState("Walk"));
    EXPECT_EQ(son->GetComponent<SpriteRenderer>()->sprite, AnimSprites::Get("art/red.svg"));
    // The clip replaces the sprite but leaves alone what it has no curve for, such as the flip set
    // by the template.
    EXPECT_TRUE(son->GetComponent<SpriteRenderer>()->flipX);

    // Taken out of a pool (disabled and enabled again), it starts walking again.
    son->gameObject().SetActive(false);
    // Switching the object off drops the parameter to false, and switching it on gives back the
    // value from the template, not the last one set in play. A pooled object thus starts the same
    // way each time.
    EXPECT_FALSE(son->GetBool("isMoving"));
    son->gameObject().SetActive(true);
    EXPECT_TRUE(son->GetBool("isMoving"));

    // The render texture holds the walking son at its centre (100 texture pixels per unit).
    renderer->SetTarget(cam->targetTexture.get());
    SDL_Rect centre{200, 100, 1, 1};
    // SDL_PIXELFORMAT_RGBA32 means the bytes red, green, blue, alpha in memory order on any
    // machine. That is why the pixel is taken apart by bytes and not by shifting; 4 is the length
    // of a row of one pixel.
    Uint32 pixel = 0;
    ASSERT_EQ(SDL_RenderReadPixels(renderer->sdl(), &centre, SDL_PIXELFORMAT_RGBA32, &pixel, 4), 0);
    renderer->SetTarget(nullptr);
    const auto* rgba = reinterpret_cast<const Uint8*>(&pixel);
    EXPECT_TRUE(IsColour({rgba[0], rgba[1], rgba[2], rgba[3]}, 255, 0, 0));
}

TEST_F(WorldTemplatesTest, SpritesComeByCatalogKeyAndFromAtlasesAsTheBattleMapNamesThem) {
    // An atlas of two 100-pixel cells, red on the left and blue on the right.
    Write(assets / "art/cells.svg",
          "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"200\" height=\"100\">"
          "<rect width=\"100\" height=\"100\" fill=\"#ff0000\"/>"
          "<rect x=\"100\" width=\"100\" height=\"100\" fill=\"#0000ff\"/></svg>");
    // The rects are x, y, width and height in pixels of the texture, so the second one starts
    // where the blue cell does.
    Write(assets / "art/redmap.json",
          R"({"texture": "art/cells.svg", "width": 200, "height": 100, "sprites": [
              {"name": "redmap1", "rect": [0, 0, 100, 100]},
              {"name": "redmap2", "rect": [100, 0, 100, 100]}]})");
    // The first rule names one address. The second is a pattern: the part matched by the star in
    // the key takes the star's place in the file name, so "map2" leads to art/map2.svg.
    auto catalog = AssetCatalog::Parse(R"({"addresses": [
        {"key": "redmap", "file": "art/redmap.json", "type": "atlas"},
        {"key": "map*", "files": ["art/map*.svg"], "type": "sprite"}]})");
    ASSERT_TRUE(catalog);
    Write(assets / "art/map2.svg", Square("#ffffff"));
    // The catalog must be in place before the template is built, as keys are looked up during the
    // build.
    Assets::SetCatalog(*catalog);

    const Template::Result map = Build(R"({"name": "Battle", "children": [
      {"name": "Camera", "components": [{"type": "Camera", "backgroundColor": "#00ff00"}]},
      {"name": "map", "position": [-1, 0, 0], "components": [
        {"type": "SpriteRenderer", "sprite": {"atlas": "redmap", "name": "redmap2"}}]},
      {"name": "maskMap", "position": [1, 0, 0], "components": [
        {"type": "SpriteRenderer", "sprite": {"key": "map2"}, "maskEnabled": true,
         "maskOffset": [0, -0.1]}]}]})");
    ASSERT_TRUE(map.errors.empty()) << map.errors.front();
    Frame();
    // Blue shows that the name picked the right cell; the whole texture or the first cell would
    // not give blue here.
    EXPECT_TRUE(IsColour(Pixel(-1, 0), 0, 0, 255));
    EXPECT_TRUE(IsColour(Pixel(1, 0), 255, 255, 255));
    // A name the atlas lacks, and a key no rule matches, are the template's errors.
    const Template::Result missing = Build(R"({"components": [
        {"type": "SpriteRenderer", "sprite": {"atlas": "redmap", "name": "redmap9"}}]})");
    // The build goes on to report the missing name in its errors, where the text gives both the
    // sprite and the atlas that was searched.
    ASSERT_EQ(missing.errors.size(), 1u);
    EXPECT_NE(missing.errors[0].find("no sprite \"redmap9\" in the atlas \"redmap\""),
              std::string::npos)
        << missing.errors[0];
}

TEST(LayerTable, NamesMapToOneLayerEachAndMasksReadFromTemplates) {
    // This test has no fixture, so it switches logging off and on and resets the layer table by
    // itself. The refused definitions below are expected.
    Log::SetEnabled(false);
    Layers::Reset();
    // A reset leaves the built-in names in the table: "Default" is 0 and "UI" is 5 before anything
    // is defined.
    EXPECT_EQ(Layers::NameToLayer("Default"), 0);
    EXPECT_EQ(Layers::NameToLayer("UI"), 5);
    EXPECT_TRUE(Layers::Define(8, "Boss"));
    EXPECT_TRUE(Layers::Define(8, "Boss"));  // again, the same: nothing changes
    EXPECT_FALSE(Layers::Define(9, "Boss")); // one name, two layers
    EXPECT_FALSE(Layers::Define(8, "Son"));  // one layer, two names
    // A mask has 32 bits, so 31 is the last layer.
    EXPECT_FALSE(Layers::Define(32, "Far"));
    // Built-in layers keep their names just as defined ones do: 5 is already "UI".
    EXPECT_FALSE(Layers::Define(5, "Menu"));
    EXPECT_EQ(Layers::LayerToName(8), "Boss");
    // The refused definition left nothing behind. A layer without a name gives an empty text, and
    // an unknown name gives -1, which must not be used as a shift count.
    EXPECT_EQ(Layers::LayerToName(9), "");
    EXPECT_EQ(Layers::NameToLayer("Son"), -1);
    // GetMask passes over an unknown name and keeps the rest, while ReadLayerMask below refuses a
    // list that has one.
    EXPECT_EQ(Layers::GetMask({"Boss", "UI", "Nope"}), (1u << 8) | (1u << 5));

    struct Case {
        const char* json;
        bool ok;
        LayerMask mask;
    };
    // A number means different things by its place: alone it is the whole mask, so 256 is layer 8,
    // but inside a list it is a layer, so 3 gives bit 3. The largest mask is 4294967295, with 32
    // bits set; one more no longer fits and is refused, as are negative numbers and objects. An
    // empty list is valid and selects nothing.
    const Case cases[] = {
        {R"("Boss")", true, 1u << 8},
        {R"(["Default", "Boss"])", true, 1u | (1u << 8)},
        {R"([])", true, 0},
        {R"("Everything")", true, AllLayers},
        {R"("Nothing")", true, 0},
        {R"(256)", true, 256},
        {R"(4294967295)", true, AllLayers},
        {R"(4294967296)", false, 0},
        {R"(-1)", false, 0},
        {R"(["Boss", "Sun"])", false, 0},
        {R"([3, "Boss"])", true, (1u << 3) | (1u << 8)},
        {R"({"Boss": true})", false, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.json);
        // A value that no case expects. It must still be there after a refusal, which shows that a
        // failed read leaves the caller's mask alone.
        LayerMask mask = 77;
        std::string error;
        EXPECT_EQ(ReadLayerMask(nlohmann::json::parse(c.json), mask, &error), c.ok) << error;
        EXPECT_EQ(mask, c.ok ? c.mask : 77u);
        // The error text is filled exactly when the read fails, so either may be used as the sign
        // of failure.
        EXPECT_EQ(error.empty(), c.ok);
    }
    // The table outlives the test, so the names are removed again, and the next line proves that
    // they are gone.
    Layers::Reset();
    EXPECT_EQ(Layers::NameToLayer("Boss"), -1);
    Log::SetEnabled(true);
}

// The rooms of the town are skeletons in the world: built from a template, drawn by the town's
// camera in their sorting band, played and queued as the room views play them.
TEST_F(WorldTemplatesTest, SkeletonAnimationsOfWorldTemplatesPlayAndDrawInTheirBand) {
    // The wall stands on the root and covers x from -1 to 1 and y from 0 to 1. The lamp is half a
    // unit wide and hangs at (0, 1), so its upper part rises above the wall to 1.25. "love" moves
    // it one unit to the right in half a second; "idle" keeps it at its set-up place.
    Write(assets / "anim/room.json", R"({"name": "room",
      "bones": [{"name": "root"}, {"name": "lamp", "parent": "root", "y": 1}],
      "images": [{"name": "wall", "bone": "root", "image": "art/blue.svg", "width": 2,
                  "height": 1, "pivot": [0.5, 0]},
                 {"name": "lamp", "bone": "lamp", "image": "art/white.svg", "width": 0.5,
                  "height": 0.5}],
      "animations": {"idle": {"duration": 1, "bones": {"lamp": {"translate": [[0, [0, 0]]]}}},
                     "love": {"duration": 0.5,
                              "bones": {"lamp": {"translate": [[0, [0, 0]], [0.5, [1, 0]]]}}}}})");
    const Template::Result built = Build(R"({"name": "Town", "children": [
      {"name": "Camera", "components": [{"type": "Camera", "backgroundColor": "#00ff00",
        "cullingMask": ["Default", "Son"]}]},
      {"name": "Floor", "position": [0, 0.25, 0], "components": [
        {"type": "SpriteRenderer", "sprite": "art/red.svg", "sortingOrder": 40}]},
      {"name": "Room", "layer": "Son", "position": [0, 0, 0], "components": [
        {"type": "SkeletonAnimation", "skeleton": "anim/room.json", "startAnimation": "idle",
         "sortingLayer": "Front"}]},
      {"name": "Hidden", "layer": "Hidden", "position": [3, 0, 0], "components": [
        {"type": "SkeletonAnimation", "skeleton": "anim/room.json"}]}]})");
    // Stops on the first template error, since the lookups below expect the named children to be
    // there.
    ASSERT_TRUE(built.errors.empty()) << built.errors.front();
    auto* room =
        built.root->transform().Find("Room")->gameObject().GetComponent<SkeletonAnimation>();
    ASSERT_NE(room, nullptr);
    Frame();
    // The animation was started by the template's startAnimation; no code in the test has asked
    // for it yet.
    EXPECT_TRUE(room->IsPlaying("idle"));
    // The front band draws the wall over the red square whatever the square's order; the lamp
    // hangs on its bone one unit up, and a layer the camera does not look at stays out.
    EXPECT_TRUE(IsColour(Pixel(0.3f, 0.3f), 0, 0, 255));
    // At 1.1 the point is above the wall, so white can come from the lamp alone.
    EXPECT_TRUE(IsColour(Pixel(0, 1.1f), 255, 255, 255));
    // The hidden room has its wall here too, and background green shows that the camera's mask
    // holds for skeletons as it does for sprites.
    EXPECT_TRUE(IsColour(Pixel(3, 0.3f), 0, 255, 0));

    // A single animation, then the idle queued after it; the callback comes once, when it ends.
    int completions = 0;
    // Replaces the running idle at once, while the next line waits in the queue until this one
    // ends.
    ASSERT_TRUE(room->SetAnimation(0, "love", false, [&] { ++completions; }));
    ASSERT_TRUE(room->AddAnimation(0, "idle", true));
    // Fifteen frames are 0.25 seconds, half of "love". The lamp then covers x from 0.25 to 0.75,
    // so the point at 0.6 is on it, where the lamp at rest would end at 0.25.
    for (int i = 0; i < 15; ++i) {
        Frame();
    }
    EXPECT_TRUE(room->IsPlaying("love"));
    EXPECT_EQ(completions, 0);
    // Half-way the lamp has moved half a unit to the right.
    EXPECT_TRUE(IsColour(Pixel(0.6f, 1.1f), 255, 255, 255));
    // Brings the total to 0.75 seconds: "love" ended at 0.5 and the queued idle has taken over.
    for (int i = 0; i < 30; ++i) {
        Frame();
    }
    EXPECT_EQ(completions, 1);
    EXPECT_TRUE(room->IsPlaying("idle"));
    // The lamp is back over its bone's set-up place. Had it kept the last pose of "love", it would
    // begin at x = 0.75 and this point would be green.
    EXPECT_TRUE(IsColour(Pixel(0, 1.1f), 255, 255, 255));
}
