// Templates: every template under assets/ builds with all its bindings resolved; the sample
// dialog renders in every language with nothing overflowing.
#include "engine/assets/Assets.h"
#include "engine/base/Paths.h"
#include "engine/i18n/Localization.h"
#include "engine/render/Renderer.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/Template.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Font.h"
#include "engine/ui/Gallery.h"
#include "engine/ui/Image.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiTemplates.h"

#include <algorithm>
#include <filesystem>
#include <gtest/gtest.h>

namespace engine {
namespace {

// Follows a template from its key to a live object tree: the key resolves to a file, the file is
// parsed, and instantiating it builds the objects, links the "@" bindings and collects faults in
// the result's error list. The resolver, the component registry, the asset catalog and the scenes
// are shared by the whole process, so the fixture resets what it needs before each test, and tests
// that swap the resolver put the default back. The gallery tests at the end run without the
// fixture and therefore set the assets folder themselves.
class TemplateTest : public ::testing::Test {
protected:
    void SetUp() override {
        Paths::SetAssetsDir(GAME_ASSETS_DIR);
        // Templates name their components by string, so the types must be registered before a
        // template is instantiated.
        RegisterUiTemplates();
        // A null resolver means the default one, which maps keys to files under the assets folder.
        Templates::SetResolver(nullptr);
        // Clearing the scenes beforehand too keeps leftovers of other tests out of the root count
        // checked in InstantiateWithFindsTheWindowClassOrCleansUp.
        SceneManager::Shutdown();
    }
    void TearDown() override { SceneManager::Shutdown(); }
};

TEST_F(TemplateTest, EveryTemplateUnderAssetsBuildsAndEveryBindingResolves) {
    auto renderer = Renderer::CreateHeadless();
    ASSERT_NE(renderer, nullptr);
    const std::vector<std::string> keys = AllTemplateKeys();
    ASSERT_FALSE(keys.empty());
    // Templates that use the game's own component types (its windows) are checked by the game's
    // tests, which register those types; here every template made of engine types is.
    std::vector<std::string> engineOnly;
    for (const std::string& key : keys) {
        bool known = true;
        for (const std::string& type : TemplateTypes(key)) {
            // One unregistered type is enough to set the template aside; after that the short
            // circuit skips further lookups.
            known = known && ComponentRegistry::IsRegistered(type);
        }
        if (known) {
            engineOnly.push_back(key);
        } else {
            EXPECT_FALSE(key.starts_with("ui/"))
                << key << ": the toolkit's own templates use engine types only";
        }
    }
    // Guards the filter above: with an empty list the check below would pass without having built
    // anything.
    EXPECT_NE(std::find(engineOnly.begin(), engineOnly.end(), "ui/SampleDialog.json"),
              engineOnly.end());
    const std::vector<std::string> problems = CheckTemplates(engineOnly);
    // The message is evaluated only when the expectation fails, so front() is not called on an
    // empty list.
    EXPECT_TRUE(problems.empty()) << problems.front();
    // A key with no file must yield exactly one problem, which shows that the checker does report.
    EXPECT_EQ(CheckTemplates({"ui/NoSuchTemplate.json"}).size(), 1u);
    // Empties the cache while the renderer, a local of this test, still exists.
    ClearUiSpriteCache();
}

TEST_F(TemplateTest, BindingsFieldsAndFaultsAreReported) {
    // Covers both binding forms: "@./Content" starts at the object holding the binding, while
    // "@View" finds an object by name, here the very one that carries the ScrollRect.
    auto good = Template::Parse(R"({
        "name": "Root", "components": [{"type": "RectTransform", "sizeDelta": [300, 300]}],
        "children": [
          {"name": "View", "components": [
             {"type": "RectTransform", "sizeDelta": [200, 200]},
             {"type": "ScrollRect", "content": "@./Content", "viewport": "@View",
              "movementType": "Clamped", "vertical": false}],
           "children": [{"name": "Content", "active": false,
                         "components": [{"type": "RectTransform"}]}]},
          {"name": "Btn", "position": [10, 20, 0], "scale": 2,
           "components": [{"type": "Image", "color": "#FF000080"}, {"type": "Button",
                           "interactable": false, "longPressTime": 1.5}]}
        ]})",
                                "good");
    ASSERT_NE(good, nullptr);
    const Template::Result r = good->Instantiate();
    ASSERT_TRUE(r.errors.empty()) << r.errors.front();
    auto* scroll = r.root->transform().Find("View")->gameObject().GetComponent<ScrollRect>();
    ASSERT_NE(scroll, nullptr);
    EXPECT_EQ(scroll->content->gameObject().name(), "Content");
    EXPECT_EQ(scroll->viewport->gameObject().name(), "View");
    EXPECT_EQ(scroll->movementType, ScrollRect::MovementType::Clamped);
    EXPECT_FALSE(scroll->vertical);
    // Content is switched off in the template and was bound all the same, so binding does not skip
    // inactive objects.
    EXPECT_FALSE(scroll->content->gameObject().activeSelf());
    GameObject& btn = r.root->transform().Find("Btn")->gameObject();
    // A single number for the scale applies to both axes.
    EXPECT_EQ(btn.transform().localScale(), (Vec2{2, 2}));
    EXPECT_FALSE(btn.GetComponent<Button>()->interactable());
    EXPECT_FLOAT_EQ(btn.GetComponent<Button>()->longPressTime, 1.5f);
    // The last two hex digits are the alpha: 0x80 is 128, so 128 / 255, about 0.502.
    EXPECT_NEAR(btn.GetComponent<Image>()->color.a, 128.0f / 255.0f, 1e-4f);
    EXPECT_EQ(btn.GetComponent<Button>()->targetGraphic.Get(), btn.GetComponent<Image>())
        << "a selectable defaults to the graphic on its object";

    struct Case {
        const char* json;
        const char* expected;
    };
    // Each case holds one fault and a fragment of the first message it must give. The binding
    // cases differ in how far they get: "@Missing" finds no object, "@" finds an object without
    // the needed component, and "Content" lacks the "@" and is no binding at all.
    const Case cases[] = {
        {R"({"components": [{"type": "NoSuchThing"}]})", "no component type"},
        {R"({"components": [{"type": "Button", "wobble": 1}]})", "no field"},
        {R"({"components": [{"type": "ScrollRect", "content": "@Missing"}]})", "no object"},
        {R"({"components": [{"type": "ScrollRect", "content": "@"}]})", "no component of"},
        {R"({"components": [{"type": "ScrollRect", "content": "Content"}]})", "needs a binding"},
        {R"({"components": [{"type": "Image", "imageType": "Wavy"}]})", "unknown value"},
        {R"({"components": [{"type": "Image", "fillAmount": "full"}]})", "unusable value"},
        {R"({"components": [{"type": "Image", "sprite": "../../etc/passwd"}]})", "cannot load"},
        {R"({"colour": 1})", "unknown member"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.json);
        // Unknown types, fields and values still parse; they come to light in Instantiate, which
        // needs the registry.
        auto t = Template::Parse(c.json, "case");
        ASSERT_NE(t, nullptr);
        const Template::Result bad = t->Instantiate();
        ASSERT_FALSE(bad.errors.empty());
        EXPECT_NE(bad.errors.front().find(c.expected), std::string::npos) << bad.errors.front();
        EXPECT_NE(bad.root, nullptr) << "built as far as it could be";
    }
    // Parse returns null only for input that gives no template at all: here a top level that is
    // not an object, and broken JSON.
    EXPECT_EQ(Template::Parse("[1, 2]", "array"), nullptr);
    EXPECT_EQ(Template::Parse("{", "broken"), nullptr);
}

TEST_F(TemplateTest, KeysResolveInsideTheAssetsFolderOnly) {
    const auto root = std::filesystem::path(GAME_ASSETS_DIR);
    EXPECT_EQ(Templates::DefaultResolve("Assets/Res/Windows/MainPanel.prefab"),
              root / "layouts" / "windows" / "MainPanel.json");
    EXPECT_EQ(Templates::DefaultResolve("ui/SampleDialog.json"), root / "ui" / "SampleDialog.json");
    // Refused are parent steps, a subfolder below the windows prefix, absolute and drive paths, an
    // empty path segment and an extension other than .json.
    for (const char* bad :
         {"Assets/Res/Windows/../../secret.prefab", "Assets/Res/Windows/a/b.prefab",
          "/etc/passwd.json", "../x.json", "ui//x.json", "C:/x.json", "ui/x.txt"}) {
        EXPECT_FALSE(Templates::DefaultResolve(bad).has_value()) << bad;
    }
    EXPECT_EQ(Templates::Load("Assets/Res/Windows/../../x.prefab"), nullptr);
    // A swapped resolver takes over.
    Templates::SetResolver([](std::string_view) {
        // The key is ignored, so even "anything", which has no extension the default accepts,
        // loads the dialog.
        return std::optional<std::filesystem::path>(std::filesystem::path(GAME_ASSETS_DIR) / "ui" /
                                                    "SampleDialog.json");
    });
    EXPECT_NE(Templates::Load("anything"), nullptr);
    Templates::SetResolver(nullptr);
}

TEST_F(TemplateTest, InstantiateWithFindsTheWindowClassOrCleansUp) {
    EXPECT_EQ(Templates::WindowKey("MainPanel"), "Assets/Res/Windows/MainPanel.prefab");
    auto* scroll = Templates::InstantiateWith<ScrollRect>("ui/SampleDialog.json");
    ASSERT_NE(scroll, nullptr);
    EXPECT_EQ(scroll->gameObject().name(), "List");
    // The dialog holds no Canvas, so this call builds a tree and must drop it again; the next call
    // fails earlier, having no template to build.
    EXPECT_EQ(Templates::InstantiateWith<Canvas>("ui/SampleDialog.json"), nullptr);
    EXPECT_EQ(Templates::InstantiateWith<Canvas>("Assets/Res/Windows/NoSuchWindow.prefab"),
              nullptr);
    // The frame has to end before counting, so that the dropped tree is gone; the one root left
    // belongs to the first, successful call.
    SceneManager::EndFrame();
    EXPECT_EQ(SceneManager::ActiveScene().rootCount(), 1) << "the tree without one was destroyed";
    ClearUiSpriteCache();
}

TEST_F(TemplateTest, TheAssetCatalogCanResolveKeys) {
    auto catalog = AssetCatalog::Parse(R"({"addresses": [
        {"key": "Assets/Res/Windows/Sample.prefab", "file": "ui/SampleDialog.json",
         "type": "template"}]})");
    ASSERT_TRUE(catalog.has_value());
    Assets::SetCatalog(std::move(*catalog));
    // The catalog now decides first: by default this key would mean layouts/windows/Sample.json,
    // but its entry leads to ui/SampleDialog.json.
    UseAssetCatalogForTemplates();
    EXPECT_NE(Templates::Load("Assets/Res/Windows/Sample.prefab"), nullptr);
    EXPECT_NE(Templates::Load("ui/SampleDialog.json"), nullptr)
        << "the default resolver still serves";
    Templates::SetResolver(nullptr);
    Assets::Reload();
}

TEST(GalleryTest, CommandLine) {
    // Arguments are passed as mutable char pointers, so they live in arrays instead of string
    // literals.
    char name[] = "gallery";
    char help[] = "--help";
    char bogus[] = "--bogus";
    char* helpArgs[] = {name, help};
    char* bogusArgs[] = {name, bogus};
    EXPECT_EQ(RunGallery(2, helpArgs), 0);
    EXPECT_EQ(RunGallery(2, bogusArgs), 1);
    // Nothing to render is a failure, not an empty success.
    const auto empty = std::filesystem::temp_directory_path() / "no_assets";
    // The folder exists but is empty, so the failure comes from finding no templates and not from
    // a bad path.
    std::filesystem::create_directories(empty);
    std::string emptyDir = empty.string();
    std::string outDir = (empty / "out").string();
    char assetsFlag[] = "--assets";
    char outFlag[] = "--out";
    char* emptyArgs[] = {name, assetsFlag, emptyDir.data(), outFlag, outDir.data()};
    EXPECT_EQ(RunGallery(5, emptyArgs), 1);
    // The run above was given another assets folder, and that setting outlives the call.
    Paths::SetAssetsDir(GAME_ASSETS_DIR);
}

TEST(GalleryTest, SampleDialogRendersInEveryLanguageWithNothingOverflowing) {
    Paths::SetAssetsDir(GAME_ASSETS_DIR);
    const auto out = std::filesystem::temp_directory_path() / "ui_gallery_test";
    // Images of an earlier run would otherwise satisfy the size check below.
    std::filesystem::remove_all(out);
    GalleryOptions options;
    options.templateKeys = {"ui/SampleDialog.json"};
    options.outDir = out;
    const GalleryResult r = RenderGallery(options);
    EXPECT_TRUE(r.errors.empty()) << r.errors.front();
    EXPECT_TRUE(r.overflows.empty()) << r.overflows.front();
    EXPECT_TRUE(r.hints.empty()) << r.hints.front();
    // One template in six languages gives six images; a new language changes this number.
    EXPECT_EQ(r.images.size(), 6u);
    for (const auto& image : r.images) {
        // Only a lower bound on the file size; the pixels themselves are not compared.
        EXPECT_GT(std::filesystem::file_size(image), 10000u) << image;
    }
    Localization::Reset();
}

} // namespace
} // namespace engine
