// Gallery rendering and its command line.
#include "engine/ui/Gallery.h"

#include "engine/base/Log.h"
#include "engine/base/Paths.h"
#include "engine/i18n/Localization.h"
#include "engine/render/Application.h"
#include "engine/render/Camera.h"
#include "engine/render/RasterCache.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/WorldText.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/Template.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Font.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiTemplates.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <system_error>

namespace engine {
namespace {

// Builds interface and world templates, renders each in each requested language to a PNG, and
// gathers errors, overflowing texts and hints about small texts or controls. RunGallery parses the
// command line, hands the options to RenderGallery and turns the result into an exit code.
// RenderGallery loads the term tables and starts the application before it builds any template.
// CheckTemplates only instantiates templates and reports their problems, without drawing.
constexpr float kMinTarget = 88.0f;
constexpr int kMinTextSize = 28;

// Walks the tree depth first and leaves out an inactive object with its whole subtree, so hidden
// parts of a template are not checked.
template <class T>
void CollectComponents(GameObject& go, std::vector<T*>& out) {
    if (!go.activeInHierarchy()) {
        return;
    }
    go.GetComponents(out);
    for (int i = 0; i < go.transform().childCount(); ++i) {
        CollectComponents(go.transform().GetChild(i).gameObject(), out);
    }
}

// Makes a key usable as a file name. Dots are replaced first, which is why the ending tested is
// _json: ui/shop.json becomes ui_shop_json and then ui_shop.
std::string SafeName(std::string key) {
    for (char& c : key) {
        if (c == '/' || c == '\\' || c == '.' || c == ' ') {
            c = '_';
        }
    }
    if (key.ends_with("_json")) {
        key.resize(key.size() - 5);
    }
    return key;
}

// A template of world objects (actors, effects, a scene with its own camera and canvas): its root
// is no interface rectangle, so it is built at the scene's root rather than under the canvas.
bool IsWorldTemplate(const Template& t) {
    const nlohmann::json& doc = t.document();
    // Only the root's own components decide. A root without a components array counts as a world
    // template.
    if (doc.contains("components") && doc["components"].is_array()) {
        for (const auto& c : doc["components"]) {
            if (c.is_object() &&
                (c.value("type", "") == "RectTransform" || c.value("type", "") == "Canvas")) {
                return false;
            }
        }
    }
    return true;
}

// Builds the template where it belongs: world templates at the scene's root, interface ones
// under `canvas`.
Template::Result BuildForGallery(const Template& t, GameObject& canvas) {
    return t.Instantiate(IsWorldTemplate(t) ? nullptr : &canvas);
}

// World objects of a template without a camera of its own are framed by a camera at the world
// origin, 100 pixels per unit, under the interface (as the game's main camera draws).
void AddWorldCameraIfNone(const GameObject& root) {
    if (root.GetComponentInChildren<Camera>(true) != nullptr) {
        return;
    }
    auto& camera = GameObject::Create("[GalleryCamera]").AddComponent<Camera>();
    camera.cullingMask = AllLayers & ~(1u << kUiLayer);
    camera.clearColor = false;
}

} // namespace

// Keys are paths relative to the assets folder with forward slashes on every platform, such as
// ui/shop.json. They are sorted because directory iteration has no fixed order.
std::vector<std::string> AllTemplateKeys() {
    std::vector<std::string> keys;
    const std::filesystem::path root = Paths::AssetsDir();
    for (const char* dir : {"ui", "layouts", "windows"}) {
        std::error_code ec;
        // A missing folder is simply skipped, so a project may have just some of the three.
        if (!std::filesystem::is_directory(root / dir, ec)) {
            continue;
        }
        for (auto it = std::filesystem::recursive_directory_iterator(root / dir, ec);
             it != std::filesystem::recursive_directory_iterator(); it.increment(ec)) {
            if (ec) {
                break;
            }
            if (it->is_regular_file() && it->path().extension() == ".json") {
                keys.push_back(std::filesystem::relative(it->path(), root).generic_string());
            }
        }
    }
    std::sort(keys.begin(), keys.end());
    return keys;
}

namespace {

// Lists each type once, in the order first met, with a parent's components before those of its
// children. Malformed nodes and entries are passed over.
void CollectTypes(const nlohmann::json& node, std::vector<std::string>& out) {
    if (!node.is_object()) {
        return;
    }
    if (node.contains("components") && node["components"].is_array()) {
        for (const auto& c : node["components"]) {
            if (c.is_object() && c.contains("type") && c["type"].is_string()) {
                const std::string t = c["type"].get<std::string>();
                if (std::find(out.begin(), out.end(), t) == out.end()) {
                    out.push_back(t);
                }
            }
        }
    }
    if (node.contains("children") && node["children"].is_array()) {
        for (const auto& k : node["children"]) {
            CollectTypes(k, out);
        }
    }
}

} // namespace

// A template that cannot be loaded gives an empty list, the same as one without components.
std::vector<std::string> TemplateTypes(std::string_view key) {
    std::vector<std::string> types;
    if (auto t = Templates::Load(key)) {
        CollectTypes(t->document(), types);
    }
    return types;
}

std::vector<std::string> CheckTemplates(const std::vector<std::string>& keys) {
    std::vector<std::string> problems;
    for (const std::string& key : keys) {
        auto t = Templates::Load(key);
        if (!t) {
            problems.push_back(key + ": cannot be loaded");
            continue;
        }
        GameObject& canvas = GameObject::Create("Canvas");
        canvas.AddComponent<Canvas>();
        const Template::Result r = BuildForGallery(*t, canvas);
        for (const std::string& e : r.errors) {
            problems.push_back(e);
        }
        // A world template's root stands beside the canvas, so destroying the canvas would leave
        // it in the scene. An interface root has a parent and goes with the canvas.
        if (r.root != nullptr && r.root != &canvas && r.root->transform().parent() == nullptr) {
            Destroy(*r.root);
        }
        Destroy(canvas);
        SceneManager::EndFrame();
    }
    return problems;
}

// Failing to load the terms or to start the application ends the run at once. Problems with a
// single template, language or image are recorded and the loop goes on, so one run reports them
// all.
GalleryResult RenderGallery(const GalleryOptions& options) {
    GalleryResult result;
    RegisterUiTemplates();
    std::vector<std::filesystem::path> terms = options.termFiles;
    if (terms.empty()) {
        // The game's table first, then the interface's own tables (assets/ui/*.csv).
        std::error_code ec;
        if (std::filesystem::exists(Paths::AssetsDir() / "i18n" / "terms.csv", ec)) {
            terms.push_back(Paths::AssetsDir() / "i18n" / "terms.csv");
        }
        std::vector<std::filesystem::path> extra;
        for (auto it = std::filesystem::directory_iterator(Paths::AssetsDir() / "ui", ec);
             !ec && it != std::filesystem::directory_iterator(); it.increment(ec)) {
            if (it->path().extension() == ".csv") {
                extra.push_back(it->path());
            }
        }
        // Sorted so that the tables are passed on in the same order on every machine.
        std::sort(extra.begin(), extra.end());
        terms.insert(terms.end(), extra.begin(), extra.end());
    }
    if (!terms.empty() && !Localization::LoadTables(terms)) {
        result.errors.push_back("cannot load the term tables");
        return result;
    }
    std::error_code ec;
    std::filesystem::create_directories(options.outDir, ec);

    ApplicationOptions appOptions;
    appOptions.headless = !options.window;
    appOptions.windowWidth = Renderer::CanvasWidth;
    appOptions.windowHeight = Renderer::CanvasHeight;
    appOptions.dataDir = options.outDir;
    // A constant seed and time step keep images comparable between runs; the three frames run
    // below stand for 3/60 = 0.05 s.
    appOptions.seed = 1;
    appOptions.fixedDt = 1.0f / 60.0f;
    appOptions.canvasColor = Color::Hex(0x9AD8F5FF);
    Application app(appOptions);
    if (!app.Init()) {
        result.errors.push_back("no renderer");
        return result;
    }
    // The output folder is the run's data directory: it holds the images, not a raster cache.
    RasterCache::SetDirectory({});
    Text::SetDefaultSprites({LoadUiSprite("ui/art/icon_son.svg", 64, 64),
                             LoadUiSprite("ui/art/icon_coin.svg", 64, 64)});

    std::vector<std::string> languages = options.languages;
    // No language named means all those in the loaded tables, so this can only run after
    // LoadTables.
    if (languages.empty()) {
        languages = Localization::Table().Languages();
    }
    const std::vector<std::string> keys =
        options.templateKeys.empty() ? AllTemplateKeys() : options.templateKeys;
    // There is no return here: the loop below has nothing to do and the cleanup at the end still
    // runs.
    if (keys.empty()) {
        result.errors.push_back("no templates under " + Paths::AssetsDir().string());
    }
    for (const std::string& key : keys) {
        auto tmpl = Templates::Load(key);
        if (!tmpl) {
            result.errors.push_back(key + ": cannot load");
            continue;
        }
        for (const std::string& language : languages) {
            if (!Localization::SetCurrentLanguage(language)) {
                result.errors.push_back("unknown language " + language);
                continue;
            }
            // Objects and tweens of the previous picture are removed first, so that they cannot
            // show up in this one or move its objects.
            SceneManager::Shutdown();
            Tweens::KillAll();
            GameObject& canvasGo = GameObject::Create("Canvas");
            canvasGo.AddComponent<Canvas>();
            Template::Result built = BuildForGallery(*tmpl, canvasGo);
            for (const std::string& e : built.errors) {
                result.errors.push_back(e);
            }
            // Without a root there is nothing to measure or draw; the build errors have already
            // been recorded.
            if (built.root == nullptr) {
                continue;
            }
            AddWorldCameraIfNone(*built.root);
            // A few frames so components start and texts resolve their terms.
            for (int i = 0; i < 3; ++i) {
                app.Frame();
            }
            std::vector<Text*> texts;
            CollectComponents(*built.root, texts);
            for (Text* t : texts) {
                if (t->IsOverflowing()) {
                    result.overflows.push_back(language + " " + t->gameObject().Path() + ": " +
                                               t->text());
                }
                // Empty texts are ignored. A resolved size of 27 gives a hint, 28 does not.
                if (!t->text().empty() && t->resolvedSize() < kMinTextSize) {
                    result.hints.push_back(language + " " + t->gameObject().Path() +
                                           ": text size " + std::to_string(t->resolvedSize()));
                }
            }
            std::vector<Selectable*> controls;
            CollectComponents(*built.root, controls);
            for (Selectable* c : controls) {
                const Rect r = c->gameObject().GetComponent<RectTransform>()
                                   ? c->gameObject().GetComponent<RectTransform>()->WorldRect()
                                   : Rect{};
                // Half a unit of tolerance absorbs rounding: a side of 87.5 passes, while 87.4 is
                // reported, and printed as 87 because the cast cuts off the fraction.
                if (r.width < kMinTarget - 0.5f || r.height < kMinTarget - 0.5f) {
                    result.hints.push_back(language + " " + c->gameObject().Path() +
                                           ": tap target " +
                                           std::to_string(static_cast<int>(r.width)) + " x " +
                                           std::to_string(static_cast<int>(r.height)));
                }
            }
            // The scene is drawn once more after the checks, and the screenshot is saved from this
            // drawing. The key ui/shop.json in Japanese is written as ui_shop_Japanese.png.
            app.renderer().BeginFrame(appOptions.canvasColor);
            RenderSystem::Render(app.renderer());
            const std::filesystem::path file =
                options.outDir / (SafeName(key) + "_" + language + ".png");
            if (app.renderer().SaveScreenshot(file)) {
                result.images.push_back(file);
            } else {
                result.errors.push_back(file.string() + ": cannot write");
            }
        }
    }
    // The scene goes first, since its texts use the fonts and sprites released below it.
    SceneManager::Shutdown();
    // The faces world texts opened (the run's loop would close them at its end).
    WorldText::CloseFonts();
    Text::SetDefaultSprites({});
    ClearUiSpriteCache();
    // Must run while app still exists, because the atlas texture can only be destroyed through a
    // living renderer; app itself ends when the function returns.
    FontLibrary::Shutdown();
    return result;
}

// Returns 1 for a bad option or any error, 3 when the only trouble is overflowing text, and 0
// otherwise. Hints are printed but do not change the code.
int RunGallery(int argc, char** argv) {
    GalleryOptions options;
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        // Options with a value need a following argument; as the last word, --lang falls through
        // to the unknown option message.
        if (a == "--lang" && i + 1 < argc) {
            const std::string v = argv[++i];
            // The word all adds nothing, and an empty list later selects all languages. Combined
            // with a named language, only the named one is rendered.
            if (v != "all") {
                options.languages.push_back(v);
            }
        } else if (a == "--out" && i + 1 < argc) {
            options.outDir = argv[++i];
        } else if (a == "--assets" && i + 1 < argc) {
            // Takes effect during parsing, so the folder is set before RenderGallery looks for
            // terms and templates.
            Paths::SetAssetsDir(argv[++i]);
        } else if (a == "--terms" && i + 1 < argc) {
            options.termFiles.emplace_back(argv[++i]);
        } else if (a == "--window") {
            options.window = true;
        } else if (a == "--help") {
            std::printf("usage: game gallery [--lang NAME|all] [--out DIR] [--assets DIR] [--terms "
                        "FILE]... "
                        "[--window] [TEMPLATE_KEY...]\n");
            return 0;
        } else if (!a.empty() && a[0] == '-') {
            std::fprintf(stderr, "gallery: unknown option %s\n", a.c_str());
            return 1;
        } else {
            options.templateKeys.push_back(a);
        }
    }
    const GalleryResult r = RenderGallery(options);
    for (const auto& image : r.images) {
        std::printf("wrote %s\n", image.string().c_str());
    }
    for (const auto& o : r.overflows) {
        std::printf("overflow: %s\n", o.c_str());
    }
    for (const auto& h : r.hints) {
        std::printf("hint: %s\n", h.c_str());
    }
    for (const auto& e : r.errors) {
        std::fprintf(stderr, "gallery: %s\n", e.c_str());
    }
    // Errors take precedence over overflows, so a run with both returns 1.
    if (!r.errors.empty()) {
        return 1;
    }
    return r.overflows.empty() ? 0 : 3;
}

} // namespace engine
