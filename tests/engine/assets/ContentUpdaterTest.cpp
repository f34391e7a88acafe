// The content updater against a real HTTP server on 127.0.0.1: nothing to update, two catalogs,
// a locator with nothing to download, a server that dies mid-file, a wrong hash, a file larger
// than declared. After every failure the installed content is exactly what it was.
#include "engine/assets/ContentUpdater.h"

#include "TempAssets.h"
#include "TestHttpServer.h"
#include "engine/assets/InstalledContent.h"
#include "engine/assets/Sha256.h"
#include "engine/base/MainThreadQueue.h"

#include <chrono>
#include <fstream>
#include <gtest/gtest.h>
#include <sstream>
#include <thread>

using namespace engine;

namespace {

// Drains the main-thread queue like frames do until the operation is done (at most 20 s).
template <class Op>
bool Await(const Op& op) {
    // The deadline turns a hung operation into a failed expectation instead of a stuck test run.
    // The steady clock keeps it independent of changes to the system time.
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (!op->IsDone()) {
        if (std::chrono::steady_clock::now() > end) {
            return false;
        }
        // Results are delivered through the main-thread queue, so waiting without Drain would
        // never see the operation finish. The short sleep leaves the worker time between two
        // drains.
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
        MainThreadQueue::Drain();
    }
    return true;
}

// A file that cannot be opened reads as an empty string, which lets Snapshot run before anything
// has been installed. Binary mode keeps the bytes as they are for comparison with the served
// bodies.
std::string Read(const std::filesystem::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

struct File {
    std::string path, body;
};

// By default the entry tells the truth about the body. Passing a hash or a non-negative size makes
// it lie: Entry(next, "", 1000) declares 1000 bytes for a body of 100000 but keeps the correct
// hash. The path is inserted without JSON escaping, so it must not contain quotes or backslashes.
std::string Entry(const File& f, std::string sha = "", int64_t size = -1) {
    return R"({"path": ")" + f.path + R"(", "size": )" +
           std::to_string(size < 0 ? int64_t(f.body.size()) : size) + R"(, "sha256": ")" +
           (sha.empty() ? Sha256::Hex(f.body) : sha) + "\"}";
}

std::string Catalog(const std::string& name, const std::vector<std::string>& entries) {
    std::string s = R"({"name": ")" + name + R"(", "files": [)";
    // The comma goes in front of every entry but the first, so an empty list yields a valid empty
    // array.
    for (size_t i = 0; i < entries.size(); ++i) {
        s += (i ? "," : "") + entries[i];
    }
    return s + "]}";
}

std::string Manifest(const std::vector<std::string>& catalogs) {
    std::string s = R"({"catalogs": [)";
    for (size_t i = 0; i < catalogs.size(); ++i) {
        s += (i ? "," : "") + catalogs[i];
    }
    return s + "]}";
}

class ContentUpdaterTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The queue is shared by the whole process. Clearing it before and after each test keeps a
        // callback left over from one test from running in the next.
        MainThreadQueue::Clear();
        tmp_.Write("config/GameConfig.json", "built-in config");
        tmp_.Write("config/SdkConfig.json", "built-in sdk");
    }
    void TearDown() override { MainThreadQueue::Clear(); }

    // Files are served next to the manifest, because the updater finds each one by its path
    // relative to the manifest's folder. With the default dieAfter the whole body is sent.
    void Serve(const File& f, size_t dieAfter = std::string::npos) {
        server_.Set("/content/" + f.path, {f.body, dieAfter});
    }
    void ServeManifest(const std::string& text) { server_.Set("/content/manifest.json", {text}); }
    std::string Url() const { return server_.Url("/content/manifest.json"); }

    // Runs check, update, size and download for every locator, then commit; returns whether the
    // commit switched. `sizes` gets each locator's download size.
    bool RunUpdate(ContentUpdater& updater, std::vector<int64_t>* sizes = nullptr,
                   std::vector<bool>* downloads = nullptr) {
        auto check = updater.CheckForCatalogUpdates();
        EXPECT_TRUE(Await(check));
        // A failed check and an empty one both return false here, just like a refused commit.
        // Tests that need to tell them apart look at the downloads vector or run the check
        // themselves.
        if (!check->Succeeded() || check->Result().empty()) {
            return false;
        }
        auto update = updater.UpdateCatalogs(check->Result());
        EXPECT_TRUE(Await(update));
        for (const auto& locator : update->Result()) {
            auto size = updater.GetDownloadSize(locator);
            EXPECT_TRUE(Await(size));
            if (sizes) {
                sizes->push_back(size->Result());
            }
            // A locator with nothing to fetch adds to sizes but not to downloads, so the two
            // vectors can differ in length.
            if (size->Result() <= 0) {
                continue;
            }
            // A failed download is recorded but does not end the run. Commit is still called
            // afterwards, so the tests see that the updater itself refuses an incomplete set.
            auto download = updater.DownloadDependencies(locator);
            EXPECT_TRUE(Await(download));
            if (downloads) {
                downloads->push_back(download->Succeeded());
            }
        }
        return updater.Commit();
    }

    // Locate prefers an installed file and falls back to the built-in one. The marker for no file
    // at all keeps that case apart from an empty file.
    std::string Current(const std::string& path) {
        auto p = InstalledContent::Locate(path);
        return p ? Read(*p) : "<none>";
    }

    // Everything a failed update could have touched: the installed manifest and the store.
    std::string Snapshot() {
        std::string s = Read(InstalledContent::Root() / "installed.json") + "|";
        // With an error code, a store directory that does not exist yet gives an empty listing
        // instead of an exception.
        std::error_code ec;
        std::vector<std::string> names;
        for (const auto& e :
             std::filesystem::directory_iterator(InstalledContent::FilesDir(), ec)) {
            names.push_back(e.path().filename().string());
        }
        // Directory order is unspecified, so the names are sorted to make two snapshots
        // comparable. Only names are recorded for the store, not file contents.
        std::sort(names.begin(), names.end());
        for (const auto& n : names) {
            s += n + ",";
        }
        return s;
    }

    TempAssets tmp_;
    TestHttpServer server_;
};

} // namespace

TEST_F(ContentUpdaterTest, NoUrlMeansNothingToUpdate) {
    ContentUpdater updater("");
    auto check = updater.CheckForCatalogUpdates();
    // Even without a URL, where there is nothing to wait for, the operation must not be finished
    // on return. Callers can rely on completion arriving through the queue.
    EXPECT_FALSE(check->IsDone()) << "results arrive between frames";
    ASSERT_TRUE(Await(check));
    EXPECT_TRUE(check->Succeeded());
    EXPECT_TRUE(check->Result().empty());
    EXPECT_FALSE(updater.Commit());
    EXPECT_EQ(Current("config/GameConfig.json"), "built-in config");
}

TEST_F(ContentUpdaterTest, TwoCatalogsInstallAndAreThenUpToDate) {
    const File config{"config/GameConfig.json", "downloaded config"};
    const File sdk{"config/SdkConfig.json", "downloaded sdk"};
    const File art{"art/new.svg", std::string(200000, 'x')};
    for (const File& f : {config, sdk, art}) {
        Serve(f);
    }
    ServeManifest(
        Manifest({Catalog("config", {Entry(config), Entry(sdk)}), Catalog("art", {Entry(art)})}));
    ContentUpdater updater(Url());
    std::vector<int64_t> sizes;
    std::vector<bool> downloads;
    ASSERT_TRUE(RunUpdate(updater, &sizes, &downloads));
    // One size per catalog, in manifest order: 17 + 14 = 31 bytes for the two config files, then
    // 200000 for the art file.
    EXPECT_EQ(sizes, (std::vector<int64_t>{int64_t(config.body.size() + sdk.body.size()),
                                           int64_t(art.body.size())}));
    EXPECT_EQ(downloads, (std::vector<bool>{true, true}));
    EXPECT_EQ(Current("config/GameConfig.json"), "downloaded config");
    EXPECT_EQ(Current("config/SdkConfig.json"), "downloaded sdk");
    EXPECT_EQ(Current("art/new.svg"), art.body);

    // The same manifest again: nothing to update, nothing fetched but the manifest.
    InstalledContent::Reload();
    // A fresh updater after Reload has to recognise the manifest from what the commit stored. The
    // request count of 1 is the download of the first run.
    ContentUpdater again(Url());
    auto check = again.CheckForCatalogUpdates();
    ASSERT_TRUE(Await(check));
    EXPECT_TRUE(check->Succeeded());
    EXPECT_TRUE(check->Result().empty());
    EXPECT_EQ(server_.Requests("/content/config/GameConfig.json"), 1);
}

TEST_F(ContentUpdaterTest, DownloadEndsAtFullProgress) {
    const File big{"art/big.bin", std::string(3 << 20, 'b')};
    Serve(big);
    ServeManifest(Manifest({Catalog("art", {Entry(big)})}));
    ContentUpdater updater(Url());
    auto check = updater.CheckForCatalogUpdates();
    ASSERT_TRUE(Await(check));
    auto update = updater.UpdateCatalogs(check->Result());
    ASSERT_TRUE(Await(update));
    ASSERT_EQ(update->Result().size(), 1u);
    auto download = updater.DownloadDependencies(update->Result()[0]);
    float last = 0.0f;
    ASSERT_TRUE(Await(download));
    // Progress is a fraction from 0 to 1, not a percentage, and it is read only after the
    // operation has completed.
    last = download->PercentComplete();
    EXPECT_TRUE(download->Succeeded());
    EXPECT_FLOAT_EQ(last, 1.0f);
    EXPECT_TRUE(updater.Commit());
}

TEST_F(ContentUpdaterTest, LocatorWithNothingMissingHasSizeZero) {
    const File config{"config/GameConfig.json", "downloaded config"};
    Serve(config);
    ServeManifest(Manifest({Catalog("config", {Entry(config)})}));
    ContentUpdater first(Url());
    ASSERT_TRUE(RunUpdate(first));
    // A new catalog that lists only a file already in the store, and an empty catalog.
    ServeManifest(Manifest({Catalog("config", {Entry(config)}), Catalog("copy", {Entry(config)}),
                            Catalog("empty", {})}));
    ContentUpdater second(Url());
    std::vector<int64_t> sizes;
    std::vector<bool> downloads;
    EXPECT_TRUE(RunUpdate(second, &sizes, &downloads));
    EXPECT_EQ(sizes, (std::vector<int64_t>{0, 0}));
    EXPECT_TRUE(downloads.empty()) << "a size-0 locator is skipped without a download";
    EXPECT_EQ(server_.Requests("/content/config/GameConfig.json"), 1);
    EXPECT_TRUE(InstalledContent::Installed().FindCatalog("empty"));
}

// Each broken download fails, the commit refuses, and installed content and store are as before.
TEST_F(ContentUpdaterTest, BrokenDownloadsLeaveInstalledContentUntouched) {
    const File config{"config/GameConfig.json", "downloaded config v1"};
    Serve(config);
    ServeManifest(Manifest({Catalog("config", {Entry(config)})}));
    ContentUpdater first(Url());
    ASSERT_TRUE(RunUpdate(first));
    const std::string before = Snapshot();

    const File next{"config/GameConfig.json", std::string(100000, 'n')};
    const File other{"config/SdkConfig.json", "sdk v2"};
    struct Case {
        const char* what;
        std::string manifest;
        size_t dieAfter;
    };
    // The intact file comes first in every set, so the failure always hits after one file has
    // already succeeded. In the two size cases the hash is correct, which leaves the declared
    // length, 1000 or 200000 against 100000 real bytes, as the only thing that can give the file
    // away.
    const Case cases[] = {
        {"server dies mid-file", Manifest({Catalog("config", {Entry(other), Entry(next)})}), 5000},
        {"wrong hash", Manifest({Catalog("config", {Entry(other), Entry(next, Sha256::Hex("x"))})}),
         std::string::npos},
        {"larger than declared",
         Manifest({Catalog("config", {Entry(other), Entry(next, "", 1000)})}), std::string::npos},
        {"smaller than declared",
         Manifest({Catalog("config", {Entry(other), Entry(next, "", 200000)})}), std::string::npos},
        {"missing on the server",
         Manifest({Catalog("config", {Entry(other), Entry({"config/none.json", "zz"})})}),
         std::string::npos},
    };
    for (const Case& c : cases) {
        Serve(other);
        Serve(next, c.dieAfter);
        ServeManifest(c.manifest);
        ContentUpdater updater(Url());
        std::vector<bool> downloads;
        EXPECT_FALSE(RunUpdate(updater, nullptr, &downloads)) << c.what;
        // Exactly one failed download shows that the run got past the check and the size query, so
        // the false from RunUpdate is not just an early return.
        EXPECT_EQ(downloads, std::vector<bool>{false}) << c.what;
        EXPECT_EQ(Current("config/GameConfig.json"), "downloaded config v1") << c.what;
        // This file arrived complete, yet the built-in copy is still the one in use: a set is
        // applied as a whole or not at all.
        EXPECT_EQ(Current("config/SdkConfig.json"), "built-in sdk") << c.what;
        // The complete file of the set may stay in the store for next time, but is not in use;
        // no partial file is left.
        std::error_code ec;
        for (const auto& e :
             std::filesystem::directory_iterator(InstalledContent::FilesDir(), ec)) {
            // Finished files in the store have no extension, so a name with one is a leftover.
            EXPECT_EQ(e.path().extension(), "") << c.what << ": " << e.path();
        }
        // The lookup is repeated after Reload to show that the stored state was left alone as
        // well, not only the state in memory.
        InstalledContent::Reload();
        EXPECT_EQ(Current("config/GameConfig.json"), "downloaded config v1") << c.what;
    }
    // A good manifest after all that installs and clears what is no longer needed.
    Serve(next);
    ServeManifest(Manifest({Catalog("config", {Entry(other), Entry(next)})}));
    ContentUpdater last(Url());
    EXPECT_TRUE(RunUpdate(last));
    EXPECT_EQ(Current("config/GameConfig.json"), next.body);
    EXPECT_NE(Snapshot(), before);
}

TEST_F(ContentUpdaterTest, UnreachableOrHostileManifestFailsTheCheck) {
    const std::string before = Snapshot();
    struct Case {
        const char* what;
        std::string url, manifest;
    };
    // The third manifest is well-formed JSON and fails only because of its path, already during
    // the check and before any file is requested. Cases with an empty manifest use their own URL,
    // so the loop serves nothing for them.
    const Case cases[] = {
        {"no such document", server_.Url("/content/none.json"), ""},
        {"not a manifest", Url(), "<html>"},
        {"path outside the assets", Url(),
         Manifest({Catalog("x", {Entry({"../../escape.txt", "evil"})})})},
        {"nobody listening", "http://127.0.0.1:1/manifest.json", ""},
    };
    for (const Case& c : cases) {
        if (!c.manifest.empty()) {
            ServeManifest(c.manifest);
        }
        ContentUpdater updater(c.url);
        auto check = updater.CheckForCatalogUpdates();
        // A failure has to end the operation too: it completes and reports no success, where a
        // missing answer would run into the time limit.
        ASSERT_TRUE(Await(check)) << c.what;
        EXPECT_FALSE(check->Succeeded()) << c.what;
        EXPECT_FALSE(updater.Commit()) << c.what;
    }
    EXPECT_EQ(Snapshot(), before);
    EXPECT_FALSE(std::filesystem::exists(tmp_.data() / "escape.txt"));
}

TEST_F(ContentUpdaterTest, FileUrlsWork) {
    const File config{"config/GameConfig.json", "from a file url"};
    // The remote folder lies inside the temporary assets, but its copy of the config is not at the
    // path being looked up. The new text can therefore appear there only through the commit.
    tmp_.Write("remote/" + config.path, config.body);
    tmp_.Write("remote/manifest.json", Manifest({Catalog("config", {Entry(config)})}));
    ContentUpdater updater("file://" + (tmp_.assets() / "remote/manifest.json").string());
    EXPECT_TRUE(RunUpdate(updater));
    EXPECT_EQ(Current("config/GameConfig.json"), "from a file url");
}

// Dropping a download mid-file (the game quitting, say) stops it and leaves no partial file.
TEST_F(ContentUpdaterTest, AbandonedDownloadStopsAndLeavesNothingBehind) {
    const File slow{"art/slow.bin", std::string(400000, 's')};
    // The reply must last long enough for the loop below to catch the download part-way. The
    // server itself does not break off, so the only interruption is the one the test causes.
    server_.Set("/content/" + slow.path, {slow.body, std::string::npos, 2000, 20});
    ServeManifest(Manifest({Catalog("art", {Entry(slow)})}));
    ContentUpdater updater(Url());
    auto check = updater.CheckForCatalogUpdates();
    ASSERT_TRUE(Await(check));
    auto update = updater.UpdateCatalogs(check->Result());
    ASSERT_TRUE(Await(update));
    auto download = updater.DownloadDependencies(update->Result().at(0));
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    // This loop does not drain the queue, so progress has to become visible without it. Any
    // completion posted there also stays undelivered while the test waits.
    while (download->PercentComplete() <= 0.0f && std::chrono::steady_clock::now() < end) {
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    // Both bounds are needed: at 0 the transfer may not have begun, and at 1 it would be over, so
    // dropping it would prove nothing about a partial file.
    ASSERT_GT(download->PercentComplete(), 0.0f);
    ASSERT_LT(download->PercentComplete(), 1.0f);
    download.reset(); // cancels and waits for the worker
    std::error_code ec;
    // Since the reset has waited for the worker, nothing can still be writing during this listing.
    // The set's only file was unfinished, so here any file in the store is a failure, with or
    // without an extension.
    for (const auto& e : std::filesystem::directory_iterator(InstalledContent::FilesDir(), ec)) {
        ADD_FAILURE() << "left behind: " << e.path();
    }
    EXPECT_FALSE(updater.Commit());
    // There is no built-in copy of this path, so the lookup finds nothing at all.
    EXPECT_EQ(Current(slow.path), "<none>");
}
