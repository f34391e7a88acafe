// The catalog, the loaders, bundles, SHA-256 and the shipped audio assets.
#include "engine/assets/Assets.h"

#include "TempAssets.h"
#include "engine/assets/AssetBundle.h"
#include "engine/assets/ContentManifest.h"
#include "engine/assets/Sha256.h"
#include "engine/assets/TextAsset.h"
#include "engine/audio/AudioClip.h"

#include <gtest/gtest.h>
#include <string>

using namespace engine;

TEST(Sha256, KnownVectors) {
    struct Case {
        std::string input, digest;
    };
    // The million-byte input spans many 64-byte blocks. The 56-byte one fits in a single block,
    // but its padding and length field do not, so it forces a second block.
    const Case cases[] = {
        {"", "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855"},
        {"abc", "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad"},
        {"abcdbcdecdefdefgefghfghighijhijkijkljklmklmnlmnomnopnopq",
         "248d6a61d20638b8e5c026930c3e6039a33ce45964ff2167f6ecedd419db06c1"},
        {std::string(1000000, 'a'),
         "cdc76e5c9914fb9281a1c7e284d73e67f1809a48a497200e046d39ccc7112cd0"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Sha256::Hex(c.input), c.digest) << c.input.size() << " bytes";
        // Fed in uneven pieces the digest is the same.
        Sha256 h;
        // Each piece is 1 + i % 97 bytes, cut to what is left. For the 56-byte input the pieces
        // are 1, 2, 4, 8, 16 and 25 bytes. In the long input the piece at offset 63 is 64 bytes
        // long, so it straddles a block boundary. The empty input skips the loop, which checks
        // FinishHex without any Update.
        for (size_t i = 0; i < c.input.size();) {
            const size_t n = std::min<size_t>(1 + i % 97, c.input.size() - i);
            h.Update(std::string_view(c.input).substr(i, n));
            i += n;
        }
        EXPECT_EQ(h.FinishHex(), c.digest);
    }
}

TEST(AssetFile, SafeRelativePaths) {
    // The refused paths cover more than climbing out of the root: an empty path, empty or
    // single-dot segments, a trailing slash, backslashes, a drive prefix and control characters
    // are refused too. Spaces, dashes, underscores and dots inside a name are allowed.
    const std::pair<const char*, bool> cases[] = {
        {"config/GameConfig.json", true},
        {"a", true},
        {"a b/c-d_e.f", true},
        {"", false},
        {"/etc/passwd", false},
        {"../x", false},
        {"a/../../x", false},
        {"a/./b", false},
        {"a//b", false},
        {"a/", false},
        {"a\\b", false},
        {"C:x", false},
        {"a/\nb", false},
        {"..", false},
    };
    for (auto [path, safe] : cases) {
        EXPECT_EQ(IsSafeRelativePath(path), safe) << path;
    }
}

TEST(AssetCatalog, ResolvesExactKeysPatternsAndCandidates) {
    TempAssets tmp;
    // Resolution looks at the disk, so the files the positive cases expect have to exist. Only
    // 2001.png and 1001.svg are written under art/shop, which gives each candidate pattern of the
    // sprite entry one hit.
    tmp.Write("config/GameConfig.json", "{}");
    tmp.Write("layouts/windows/MainPanel.json", "{}");
    tmp.Write("art/shop/2001.png", "png");
    tmp.Write("art/shop/1001.svg", "svg");
    tmp.Write("audio/music/43tease.ogg", "ogg");
    auto catalog = AssetCatalog::Parse(R"({
      "addresses": [
        {"key": "GameConfig", "file": "config/GameConfig.json", "type": "text"},
        {"key": "Assets/Res/Windows/*.prefab", "file": "layouts/windows/*.json", "type": "template"},
        {"key": "Assets/Res/ShopTextures/*.png", "files": ["art/shop/*.svg", "art/shop/*.png"],
         "type": "sprite"},
        {"key": "*", "file": "art/textures/*.svg", "type": "texture"}
      ],
      "resources": [{"key": "Music/*", "file": "audio/music/*.ogg", "type": "audio"}]
    })");
    ASSERT_TRUE(catalog);
    struct Case {
        const char* key;
        const char* file; // nullptr: nothing
        const char* type;
    };
    // The part of the key matched by the star is put into the file pattern, and candidates are
    // tried in order. For ShopTextures/2001.png the star is 2001: art/shop/2001.svg does not
    // exist, so art/shop/2001.png is taken. Missing.prefab matches a pattern but has no file, and
    // therefore resolves to nothing. The same goes for the key "nothing", which only the catch-all
    // star matches.
    const Case cases[] = {
        {"GameConfig", "config/GameConfig.json", "text"},
        {"Assets/Res/Windows/MainPanel.prefab", "layouts/windows/MainPanel.json", "template"},
        {"Assets/Res/Windows/Missing.prefab", nullptr, ""},
        {"Assets/Res/ShopTextures/1001.png", "art/shop/1001.svg", "sprite"},
        {"Assets/Res/ShopTextures/2001.png", "art/shop/2001.png", "sprite"},
        {"Assets/Res/Windows/../../../etc/x.prefab", nullptr, ""},
        {"Assets/Res/Windows/.prefab", nullptr, ""},
        {"nothing", nullptr, ""},
    };
    for (const Case& c : cases) {
        auto f = catalog->ResolveAddress(c.key);
        if (c.file == nullptr) {
            EXPECT_FALSE(f) << c.key;
            continue;
        }
        ASSERT_TRUE(f) << c.key;
        EXPECT_EQ(f->relativePath, c.file);
        EXPECT_EQ(f->type, c.type);
        // The result carries the key that was asked for, not the pattern that matched it.
        EXPECT_EQ(f->key, c.key);
        EXPECT_EQ(f->path, tmp.assets() / c.file);
    }
    EXPECT_TRUE(catalog->ResolveResource("Music/43tease"));
    EXPECT_FALSE(catalog->ResolveResource("Music/../config/GameConfig"));
    EXPECT_FALSE(catalog->ResolveAddress("Music/43tease")) << "the two key spaces are separate";

    // Parse refuses the whole catalog when the root is not an object, when a key has two stars, or
    // when an entry names neither file nor files.
    EXPECT_FALSE(AssetCatalog::Parse("[1]"));
    EXPECT_FALSE(
        AssetCatalog::Parse(R"({"addresses": [{"key": "a*b*", "file": "x", "type": "t"}]})"));
    EXPECT_FALSE(AssetCatalog::Parse(R"({"addresses": [{"key": "a", "type": "t"}]})"));
}

TEST(AssetLoaders, TextAndAudioByTypeAndRefusals) {
    TempAssets tmp;
    // Doc and NotText point at the same doc.txt, so when NotText fails to load as text the reason
    // can only be the entry's type, not the file.
    tmp.Write("catalog.json", R"({
      "addresses": [{"key": "Doc", "file": "doc.txt", "type": "text"},
                    {"key": "NotText", "file": "doc.txt", "type": "texture"}],
      "resources": [{"key": "Music/*", "file": "audio/*.wav", "type": "audio"}]})");
    tmp.Write("doc.txt", "hello");
    tmp.Write("audio/bad.wav", "not a wave file");
    // Reload comes after catalog.json is written, so that the loads below find their keys in this
    // test's catalog.
    Assets::Reload();
    auto text = Assets::LoadAddress<TextAsset>("Doc");
    ASSERT_TRUE(text);
    EXPECT_EQ(text->text(), "hello");
    EXPECT_EQ(text->name(), "Doc");
    EXPECT_FALSE(Assets::LoadAddress<TextAsset>("NotText")) << "a texture entry is no text asset";
    EXPECT_FALSE(Assets::LoadAddress<AudioClip>("Doc")) << "a text entry is no audio clip";
    // Here the key resolves and the type fits, but the bytes do not decode. The load yields an
    // empty result instead of a clip without samples.
    EXPECT_FALSE(Assets::LoadResource<AudioClip>("Music/bad"));
    // A type that has no loader still compiles as a template argument; the refusal happens at run
    // time.
    struct Unregistered {};
    EXPECT_FALSE(Assets::LoadAddress<Unregistered>("Doc"));

    // Destroy ends the asset while the handle still refers to the object. Calls on it stay valid,
    // but it reports itself destroyed and its text is empty, so a holder has to ask IsAssetAlive
    // before relying on the content.
    text->Destroy();
    EXPECT_TRUE(text->IsDestroyed());
    EXPECT_FALSE(IsAssetAlive(*text));
    EXPECT_TRUE(text->text().empty());
}

TEST(AssetBundle, OpensManifestAndFindsAssets) {
    TempAssets tmp;
    // The bundle's manifest is a file without extension under bundles, named like the bundle. Its
    // file entries are relative to the assets root, not to the bundles folder.
    tmp.Write("bundles/gifts", R"({"assets": [
        {"name": "GiftItem", "file": "layouts/gifts/GiftItem.json", "type": "text"},
        {"name": "Escape", "file": "../outside.json", "type": "text"}]})");
    tmp.Write("layouts/gifts/GiftItem.json", "{\"gift\": 1}");
    auto bundle = AssetBundle::Open("gifts");
    // One bad entry does not spoil the bundle: Open succeeds although the manifest lists Escape,
    // and only the lookup of that name comes back empty.
    ASSERT_TRUE(bundle);
    auto item = Assets::LoadFromBundle<TextAsset>(*bundle, "GiftItem");
    ASSERT_TRUE(item);
    EXPECT_EQ(item->text(), "{\"gift\": 1}");
    EXPECT_FALSE(bundle->Find("Escape")) << "bundle entries cannot leave the assets root";
    EXPECT_FALSE(bundle->Find("Missing"));
    EXPECT_FALSE(AssetBundle::Open("nothing"));
    EXPECT_FALSE(AssetBundle::Open("../assets/bundles/gifts"));
    bundle->Unload(false);
    // The closed bundle can still be asked, but it no longer finds even an entry that it found
    // before.
    EXPECT_FALSE(bundle->Find("GiftItem"));
    EXPECT_EQ(item->text(), "{\"gift\": 1}") << "objects loaded from a closed bundle stay";
}

TEST(ContentManifest, RejectsUnsafeOrInconsistentManifests) {
    const std::string hash(64, 'a');
    // The size is spliced in without quotes, so that -1 and 1e3 reach the parser as JSON numbers
    // and are refused for their value or form, not for being strings.
    auto file = [&](const std::string& path, const std::string& size, const std::string& sha) {
        return R"({"path": ")" + path + R"(", "size": )" + size + R"(, "sha256": ")" + sha + "\"}";
    };
    auto manifest = [](const std::string& files, const std::string& name = "main") {
        return R"({"catalogs": [{"name": ")" + name + R"(", "files": [)" + files + "]}]}";
    };
    EXPECT_TRUE(ContentManifest::Parse(manifest(file("a/b.json", "3", hash))));
    EXPECT_TRUE(ContentManifest::Parse(manifest("")));
    // Hashes must be 64 lower-case hex digits, and catalog names must be non-empty and unique. In
    // the two-catalog case the path "a" is declared with size 1 and then with size 2, a
    // contradiction that fails the whole manifest. Two catalogs may list the same file if their
    // entries agree.
    const std::string bad[] = {
        manifest(file("../x", "3", hash)),
        manifest(file("/abs", "3", hash)),
        manifest(file("a", "-1", hash)),
        manifest(file("a", "3", std::string(64, 'A'))),
        manifest(file("a", "3", "abc")),
        manifest(file("a", "1e3", hash)),
        manifest("", ""),
        R"({"catalogs": [{"name": "x", "files": []}, {"name": "x", "files": []}]})",
        R"({"catalogs": [{"name": "x", "files": [)" + file("a", "1", hash) +
            R"(]}, {"name": "y", "files": [)" + file("a", "2", hash) + "]}]}",
        "not json",
        "{}",
    };
    for (const auto& text : bad) {
        EXPECT_FALSE(ContentManifest::Parse(text)) << text;
    }
    // Writing a manifest out and parsing it again must give equal catalogs, so ToJson may not drop
    // or reformat anything that Parse checks.
    auto m = ContentManifest::Parse(manifest(file("a/b.json", "3", hash)));
    auto again = ContentManifest::Parse(m->ToJson());
    ASSERT_TRUE(again);
    EXPECT_EQ(again->catalogs, m->catalogs);
}

// The shipped catalog and clips: every tease sound resolves through the catalog's resources
// keys, decodes and is not silent (the clip lists and role voices are checked with the game's
// audio manager).
TEST(ShippedAssets, AudioClipsDecodeAndResolve) {
    Paths::SetAssetsDir(GAME_ASSETS_DIR);
    // Installed downloads take precedence over the built-in files, so the data directory is
    // pointed at a place meant to hold none. Otherwise a downloaded clip could be tested instead
    // of the shipped one.
    Paths::SetDataDir(std::filesystem::temp_directory_path() / "shipped-assets-no-content");
    Assets::Reload();
    for (const char* name :
         {"43tease", "37tease", "44tease", "38tease", "45tease", "31tease", "46tease", "32tease",
          "57tease", "25tease", "58tease", "26tease", "47tease", "29tease", "48tease", "30tease"}) {
        auto clip = Assets::LoadResource<AudioClip>(std::string("Music/") + name);
        ASSERT_TRUE(clip) << name;
        EXPECT_GT(clip->length(), 0.1f) << name;
        EXPECT_EQ(clip->name(), std::string("Music/") + name);
        // The largest absolute sample over the whole clip must exceed 8000, about a quarter of the
        // 16-bit full scale. Samples are widened to int first, because the magnitude of -32768
        // does not fit in int16_t.
        int peak = 0;
        for (int16_t s : clip->pcm()) {
            peak = std::max(peak, std::abs(int(s)));
        }
        EXPECT_GT(peak, 8000) << name << " is nearly silent";
    }
    EXPECT_FALSE(Assets::LoadResource<AudioClip>("Music/no-such-clip"));
}
