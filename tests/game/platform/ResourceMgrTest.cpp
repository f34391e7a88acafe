// The resource cache: identity, type changes, destroyed objects, failed loads and their log lines,
// unloading, and bundles.
#include "game/platform/ResourceMgr.h"

#include "engine/assets/AssetLoaders.h"
#include "engine/assets/TextAsset.h"
#include "engine/audio/AudioClip.h"
#include "engine/base/Log.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/SceneManager.h"
#include "tests/engine/assets/TempAssets.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

using namespace engine;

namespace {

// A second asset type that can be made from the same text files, counting its loads.
struct TextLines {
    std::string first;
    bool destroyed = false;
    bool IsDestroyed() const { return destroyed; }
    void Destroy() { destroyed = true; }
    // Shared by the whole test program, so SetUp sets it back to 0; the loader registered there
    // raises it after a successful load only.
    static inline int loads = 0;
};

struct Marker : Component {
    int value = 7;
};

// Collects log lines for as long as it lives. The sink is global and holds this object's address,
// so the object must stay where it was made, and the destructor puts an empty sink back before the
// vector goes away.
struct LogCapture {
    std::vector<std::pair<LogLevel, std::string>> lines;
    LogCapture() {
        Log::SetSink([this](LogLevel l, std::string_view s) { lines.emplace_back(l, s); });
    }
    ~LogCapture() { Log::SetSink({}); }
    int Count(LogLevel level, const std::string& text) const {
        int n = 0;
        for (const auto& [l, s] : lines) {
            // The comparison is a bool that adds 0 or 1; both the level and the whole text must
            // match, so a line that merely contains the text does not count.
            n += l == level && s == text;
        }
        return n;
    }
};

class ResourceMgrTest : public ::testing::Test {
protected:
    void SetUp() override {
        ResourceMgr::ResetInstance();
        tmp_.Write("catalog.json", R"({
          "addresses": [{"key": "GameConfig", "file": "config/GameConfig.json", "type": "text"},
                        {"key": "Other", "file": "config/Other.json", "type": "text"}],
          "resources": [{"key": "Music/*", "file": "audio/*.wav", "type": "audio"}]})");
        tmp_.Write("config/GameConfig.json", "first line\nsecond");
        tmp_.Write("config/Other.json", "other");
        tmp_.Write("bundles/gifts", R"({"assets": [
            {"name": "GiftA", "file": "gifts/A.json", "type": "template"},
            {"name": "NoMarker", "file": "gifts/B.json", "type": "template"}]})");
        tmp_.Write("gifts/A.json", "{}");
        tmp_.Write("gifts/B.json", "{}");
        // The catalog is picked up here, so it has to be written first; a test that rewrites it
        // must call Reload again.
        Assets::Reload();
        TextLines::loads = 0;
        // Builds on the text loader and passes its failure on as null, without counting it.
        AssetLoaders::Register<TextLines>([](const AssetFile& f) -> std::shared_ptr<TextLines> {
            auto text = TextAsset::Load(f);
            if (!text) {
                return nullptr;
            }
            ++TextLines::loads;
            auto lines = std::make_shared<TextLines>();
            // "first line\nsecond" has its newline at index 10, so the first 10 characters are
            // kept; without a newline find gives npos and the whole text is taken.
            lines->first = text->text().substr(0, text->text().find('\n'));
            return lines;
        });
    }
    void TearDown() override {
        // Drops the manager, and with it the loader lambda a test may have installed, before the
        // scene that holds the built objects is shut down.
        ResourceMgr::ResetInstance();
        SceneManager::Shutdown();
    }

    ResourceMgr& mgr() { return ResourceMgr::instance(); }
    TempAssets tmp_;
};

} // namespace

TEST_F(ResourceMgrTest, SameKeyAndTypeGivesTheSameObjectWithoutALoad) {
    auto a = mgr().LoadResourceFromAddressables<TextLines>("GameConfig");
    auto b = mgr().LoadResourceFromAddressables<TextLines>("GameConfig");
    ASSERT_TRUE(a);
    EXPECT_EQ(a, b);
    EXPECT_EQ(TextLines::loads, 1);
    EXPECT_EQ(a->first, "first line");
    EXPECT_EQ(&ResourceMgr::instance(), &mgr()) << "one instance until reset";
}

TEST_F(ResourceMgrTest, AnotherTypeForACachedKeyReplacesTheEntry) {
    auto text = mgr().LoadResourceFromAddressables<TextAsset>("GameConfig");
    ASSERT_TRUE(text);
    auto lines = mgr().LoadResourceFromAddressables<TextLines>("GameConfig");
    ASSERT_TRUE(lines);
    // The text asset came from its own loader, so the one counted load is the second request,
    // which the cached text could not satisfy.
    EXPECT_EQ(TextLines::loads, 1);
    ASSERT_EQ(mgr().resourceCache.count("GameConfig"), 1u);
    EXPECT_EQ(mgr().resourceCache.at("GameConfig").object.get(), lines.get());
    // The lookup from object to key goes by the cached object, so the replaced one no longer has a
    // path even though the test still holds it.
    EXPECT_EQ(mgr().GetResourcePath(text.get()), std::nullopt);
    auto textAgain = mgr().LoadResourceFromAddressables<TextAsset>("GameConfig");
    EXPECT_NE(textAgain, text) << "the old text asset was dropped, so it is loaded anew";
    EXPECT_EQ(textAgain->text(), text->text());
}

TEST_F(ResourceMgrTest, DestroyedObjectIsLoadedAgain) {
    auto a = mgr().LoadResourceFromAddressables<TextAsset>("GameConfig");
    // Destroying the object does not go through the manager, so the next request has to notice
    // IsDestroyed and load anew rather than return the dead object.
    a->Destroy();
    auto b = mgr().LoadResourceFromAddressables<TextAsset>("GameConfig");
    ASSERT_TRUE(b);
    EXPECT_NE(a, b);
    EXPECT_FALSE(b->IsDestroyed());
    EXPECT_EQ(b->text(), "first line\nsecond");
    EXPECT_EQ(mgr().LoadResourceFromAddressables<TextAsset>("GameConfig"), b);
}

TEST_F(ResourceMgrTest, FailedLoadsLogAndCacheNothing) {
    LogCapture log;
    EXPECT_FALSE(mgr().LoadResourceFromAddressables<TextAsset>("NoSuchAddress"));
    EXPECT_FALSE(mgr().LoadResourceFromAddressables<AudioClip>("GameConfig")) << "wrong type";
    EXPECT_EQ(log.Count(LogLevel::Warning, "not this resource"), 2);
    EXPECT_TRUE(mgr().resourceCache.empty());

    EXPECT_FALSE(mgr().LoadResourceFromResources<AudioClip>("Music/missing"));
    EXPECT_EQ(log.Count(LogLevel::Error, "Resource not found: Music/missing"), 1);
    EXPECT_TRUE(mgr().resourceCache.empty());

    // Nothing was cached, so a file that appears later is found by the next request.
    tmp_.Write("config/Late.json", "late");
    // The new catalog replaces the old one whole, so "Other" stops resolving although its file is
    // still on disk, while "Late" starts to.
    tmp_.Write("catalog.json",
               R"({"addresses": [{"key": "Late", "file": "config/Late.json", "type": "text"}]})");
    Assets::Reload();
    EXPECT_FALSE(mgr().LoadResourceFromAddressables<TextAsset>("Other"));
    auto late = mgr().LoadResourceFromAddressables<TextAsset>("Late");
    ASSERT_TRUE(late);
    EXPECT_EQ(late->text(), "late");
}

TEST_F(ResourceMgrTest, ResourcesFolderLoadsAudioClips) {
    // A tiny WAV: 4 samples of 16-bit mono.
    const std::string wav("RIFF\x2c\0\0\0WAVEfmt \x10\0\0\0\x01\0\x01\0\x22\x56\0\0\x44\xac\0\0"
                          "\x02\0\x10\0data\x08\0\0\0\x01\0\x02\0\x03\0\x04\0",
                          52);
    // The length of 52 is given because the literal holds zero bytes that would end it early: 44
    // bytes of header and 8 of data. At 2 bytes a sample the data makes 4 samples.
    tmp_.Write("audio/beep.wav", wav);
    auto clip = mgr().LoadResourceFromResources<AudioClip>("Music/beep");
    ASSERT_TRUE(clip);
    EXPECT_EQ(clip->samples(), 4);
    EXPECT_EQ(mgr().LoadResourceFromResources<AudioClip>("Music/beep"), clip);
    EXPECT_EQ(mgr().GetResourcePath(clip.get()), "Music/beep");
}

TEST_F(ResourceMgrTest, UnloadResourceAndUnloadAll) {
    auto config = mgr().LoadResourceFromAddressables<TextAsset>("GameConfig");
    auto other = mgr().LoadResourceFromAddressables<TextAsset>("Other");

    // Not in the cache: still unloaded, no entry touched.
    auto stray = std::make_shared<TextAsset>("stray", "x");
    mgr().UnloadResource(stray);
    EXPECT_TRUE(stray->IsDestroyed());
    EXPECT_EQ(mgr().resourceCache.size(), 2u);

    mgr().UnloadResource(config);
    EXPECT_TRUE(config->IsDestroyed());
    EXPECT_EQ(mgr().resourceCache.count("GameConfig"), 0u);
    EXPECT_EQ(mgr().GetResourcePath(other.get()), "Other");

    // With this hook set, the object comes from the lambda instead of the template file. It
    // belongs to the scene, so a plain pointer is returned.
    mgr().bundleObjectLoader = [](const AssetFile&) -> GameObject* {
        auto& o = GameObject::Create("gift");
        o.AddComponent<Marker>();
        return &o;
    };
    ASSERT_TRUE(mgr().LoadResourceFromAssetBundle<Marker>("gifts", "GiftA"));
    // A copy of the cache's handle keeps the bundle reachable after UnloadAll has emptied the
    // cache, so its unloaded state can still be read.
    auto bundle = mgr().assetBundleCache.at("gifts");
    mgr().UnloadAll();
    EXPECT_TRUE(other->IsDestroyed());
    EXPECT_TRUE(mgr().resourceCache.empty());
    EXPECT_TRUE(mgr().assetBundleCache.empty());
    EXPECT_TRUE(bundle->IsUnloaded());
}

TEST_F(ResourceMgrTest, UnloadUnusedResourcesClearsTheCacheButKeepsBundles) {
    auto config = mgr().LoadResourceFromAddressables<TextAsset>("GameConfig");
    // The returned shared pointer dies at the end of this statement, which leaves the cache as the
    // sole owner; a strong pointer here would keep the object alive and spoil the check below.
    std::weak_ptr<TextAsset> unused = mgr().LoadResourceFromAddressables<TextAsset>("Other");
    mgr().bundleObjectLoader = [](const AssetFile&) -> GameObject* {
        auto& o = GameObject::Create("gift");
        o.AddComponent<Marker>();
        return &o;
    };
    mgr().LoadResourceFromAssetBundle<Marker>("gifts", "GiftA");
    mgr().UnloadUnusedResources();
    EXPECT_TRUE(mgr().resourceCache.empty());
    EXPECT_EQ(mgr().assetBundleCache.size(), 1u);
    EXPECT_TRUE(unused.expired()) << "nothing held it, so it is freed";
    EXPECT_FALSE(config->IsDestroyed()) << "a held object stays usable";
    EXPECT_NE(mgr().LoadResourceFromAddressables<TextAsset>("GameConfig"), config);
}

TEST_F(ResourceMgrTest, BundleComponentsAreCachedByAssetNameAndReloadedWhenDestroyed) {
    LogCapture log;
    int builds = 0;
    mgr().bundleObjectLoader = [&](const AssetFile& f) -> GameObject* {
        ++builds;
        auto& o = GameObject::Create(f.key);
        // Other names still get an object, only without the component, so "NoMarker" fails at the
        // component lookup and not at the build.
        if (f.key == "GiftA") {
            o.AddComponent<Marker>();
        }
        return &o;
    };
    Marker* a = mgr().LoadResourceFromAssetBundle<Marker>("gifts", "GiftA");
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(mgr().LoadResourceFromAssetBundle<Marker>("gifts", "GiftA"), a);
    EXPECT_EQ(builds, 1);

    // The component goes with its object, and the frame is ended so that the destruction has gone
    // through before the next request. The pointer a must not be used from here on.
    Destroy(a->gameObject());
    SceneManager::EndFrame();
    Marker* again = mgr().LoadResourceFromAssetBundle<Marker>("gifts", "GiftA");
    ASSERT_NE(again, nullptr);
    EXPECT_EQ(builds, 2);
    EXPECT_EQ(again->value, 7);

    // The cache is keyed by asset name alone: a cached name is served whatever the bundle.
    EXPECT_EQ(mgr().LoadResourceFromAssetBundle<Marker>("nothing", "GiftA"), again);
    EXPECT_EQ(mgr().LoadResourceFromAssetBundle<Marker>("nothing", "GiftZ"), nullptr);
    // GiftA was served from the cache without opening "nothing"; the GiftZ request was the one
    // that tried, hence a single line.
    EXPECT_EQ(log.Count(LogLevel::Error, "Failed to load AssetBundle: nothing"), 1);
    EXPECT_EQ(mgr().LoadResourceFromAssetBundle<Marker>("gifts", "NoMarker"), nullptr);
    EXPECT_EQ(mgr().LoadResourceFromAssetBundle<Marker>("gifts", "Absent"), nullptr);
    EXPECT_EQ(log.Count(LogLevel::Error, "Failed to load resource from AssetBundle: NoMarker"), 1);
    EXPECT_EQ(log.Count(LogLevel::Error, "Failed to load resource from AssetBundle: Absent"), 1);
    EXPECT_EQ(mgr().assetBundleCache.size(), 1u) << "the bundle was opened once";
    // Just GiftA: neither the missing component nor the absent name leaves an entry behind.
    EXPECT_EQ(mgr().resourceCache.size(), 1u);
}

// Without a loader of its own, a bundle's template entry is built inactive under a persistent
// holder, and the component on its root is handed out.
TEST_F(ResourceMgrTest, BundleTemplatesAreBuiltInactiveAndKept) {
    // Templates name their components as text, so the type must be registered under "Marker"
    // before the template is built.
    ComponentRegistry::Register<Marker>("Marker");
    tmp_.Write("gifts/A.json", R"({"name": "GiftA", "components": [{"type": "Marker"}]})");
    tmp_.Write("gifts/B.json", R"({"name": "Plain"})");
    Marker* marker = mgr().LoadResourceFromAssetBundle<Marker>("gifts", "GiftA");
    ASSERT_NE(marker, nullptr);
    EXPECT_EQ(marker->gameObject().name(), "GiftA");
    EXPECT_FALSE(marker->gameObject().activeInHierarchy()) << "an asset, not a live object";
    EXPECT_EQ(mgr().LoadResourceFromAssetBundle<Marker>("gifts", "GiftA"), marker);
    EXPECT_EQ(mgr().LoadResourceFromAssetBundle<Marker>("gifts", "NoMarker"), nullptr);
    GameObject& copy = Instantiate(marker->gameObject());
    ASSERT_NE(copy.GetComponent<Marker>(), nullptr);
    EXPECT_EQ(copy.GetComponent<Marker>()->value, 7);
}
