// The boot-time content update, driven frame by frame against a local HTTP server: what it logs,
// what progress it reports, and that it finishes.
#include "game/platform/LoadDllFromAA.h"

#include "engine/assets/InstalledContent.h"
#include "engine/assets/Sha256.h"
#include "engine/base/Log.h"
#include "engine/base/MainThreadQueue.h"
#include "engine/base/Time.h"
#include "engine/scene/SceneManager.h"
#include "tests/engine/assets/TempAssets.h"
#include "tests/engine/assets/TestHttpServer.h"

#include <chrono>
#include <gtest/gtest.h>
#include <string>
#include <thread>
#include <vector>

using namespace engine;

namespace {

// Has no behaviour of its own; it is the component on which Run starts the loader's coroutine.
struct Host : Component {};

// Builds one file entry of a manifest. Size and hash are computed from the body, so the entry
// describes exactly what the server should deliver. The path is inserted without escaping and must
// not contain quotes or backslashes.
std::string Entry(const std::string& path, const std::string& body) {
    return R"({"path": ")" + path + R"(", "size": )" + std::to_string(body.size()) +
           R"(, "sha256": ")" + Sha256::Hex(body) + "\"}";
}

// Run plays the part of the boot: it starts the update as a coroutine and turns the engine's frame
// loop by hand until the completion callback fires. The callbacks and the log sink store what
// happens in completions_, reports_ and log_, and the tests compare these with the manifest served
// by server_. The three are never cleared by Run, so a test that calls it twice has to reset them
// itself.
class LoadDllFromAATest : public ::testing::Test {
protected:
    void SetUp() override {
        MainThreadQueue::Clear();
        Time::Reset();
        tmp_.Write("catalog.json", R"({"remoteCatalog": ""})");
        tmp_.Write("config/GameConfig.json", "built-in");
        // The sink holds this fixture, so TearDown removes it before log_ is destroyed.
        Log::SetSink([this](LogLevel, std::string_view s) { log_.emplace_back(s); });
    }
    void TearDown() override {
        Log::SetSink({});
        SceneManager::Shutdown();
        MainThreadQueue::Clear();
    }

    // Starts the update and runs frames until `complete` (at most 20 s). Returns the frames run.
    int Run(std::optional<std::string> url) {
        auto& object = GameObject::Create("Loading");
        auto& loader = object.AddComponent<LoadDllFromAA>();
        // Set before the coroutine starts, so the first step of the update already sees it.
        loader.remoteCatalogUrl = std::move(url);
        auto& host = object.AddComponent<Host>();
        host.StartCoroutine(loader.DoUpdateAddressadble(
            [this] { ++completions_; }, [this](float f) { reports_.push_back(f); }));
        // Downloads take real time while the game clock moves in fixed steps of 1/60 s, so the
        // limit has to use the steady clock.
        const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        int frames = 0;
        while (completions_ == 0 && std::chrono::steady_clock::now() < end) {
            Time::BeginFrame(1.0 / 60);
            SceneManager::Update();
            SceneManager::LateUpdate();
            SceneManager::EndFrame();
            // Drained at the end of the frame, so whatever other threads have queued by then is
            // visible to the next Update.
            MainThreadQueue::Drain();
            ++frames;
            // Gives the server and the download time to work between frames.
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        // A timeout ends here too, so callers have to check completions_ before relying on
        // anything else.
        return frames;
    }

    // Compares whole lines, not parts of them, so a size has to match to the last digit.
    int Count(const std::string& line) const {
        return int(std::count(log_.begin(), log_.end(), line));
    }

    TempAssets tmp_;
    TestHttpServer server_;
    std::vector<std::string> log_;
    std::vector<float> reports_;
    int completions_ = 0;
};

} // namespace

TEST_F(LoadDllFromAATest, NothingToUpdateCompletesAtOnce) {
    // Unset in the catalog and no override: nothing to update.
    const int frames = Run(std::nullopt);
    EXPECT_EQ(completions_, 1);
    // A few frames are allowed for the coroutine to start and finish; any network wait would take
    // more.
    EXPECT_LE(frames, 3);
    EXPECT_TRUE(reports_.empty());
    EXPECT_EQ(log_, (std::vector<std::string>{"[LoadDllFromAA] 检查文件更新",
                                              "[LoadDllFromAA] 文件无需更新"}));
}

TEST_F(LoadDllFromAATest, EachCatalogReportsFromZeroAndTheContentSwitches) {
    const std::string a(400000, 'a'), b(300000, 'b'), same = "already here";
    server_.Set("/c/a.bin", {a, std::string::npos, 20000, 20});
    server_.Set("/c/b.bin", {b, std::string::npos, 20000, 20});
    server_.Set("/c/config/GameConfig.json", {same});
    server_.Set("/c/manifest.json",
                {R"({"catalogs": [{"name": "one", "files": [)" + Entry("a.bin", a) +
                 R"(]}, {"name": "config", "files": [)" + Entry("config/GameConfig.json", same) +
                 R"(]}, {"name": "two", "files": [)" + Entry("a.bin", a) + "," + Entry("b.bin", b) +
                 "]}]}"});
    // The config catalog's file is in the store already, so its size is 0.
    {
        // The folder is created first because opening a file stream does not create missing
        // directories.
        const std::string dir = (InstalledContent::FilesDir()).string();
        std::filesystem::create_directories(dir);
        // The stream is a temporary, closed at the end of this statement, so the blob is complete
        // on disk before Run. Binary mode keeps the bytes equal to those that were hashed.
        std::ofstream(InstalledContent::BlobPath(Sha256::Hex(same)), std::ios::binary) << same;
    }
    Run(server_.Url("/c/manifest.json"));
    ASSERT_EQ(completions_, 1);
    EXPECT_EQ(Count("download size : 400000"), 1);
    EXPECT_EQ(Count("download size : 0"), 1) << "config: nothing missing";
    // Catalog \"two\" lists 400000 + 300000 bytes, but a.bin arrived with \"one\", so 300000
    // remain.
    EXPECT_EQ(Count("download size : 300000"), 1) << "two: a.bin is already there";
    EXPECT_EQ(Count("下载完毕!"), 2) << "the size-0 locator is skipped";

    // Reports grow by more than 1% each within one download and start again low for the next.
    ASSERT_GE(reports_.size(), 4u);
    // A value lower than the one before marks the start of another download. Two catalogs download
    // something, so exactly one drop is expected.
    size_t restarts = 0;
    for (size_t i = 1; i < reports_.size(); ++i) {
        if (reports_[i] < reports_[i - 1]) {
            ++restarts;
        } else {
            // After a report of 0.50 the next has to exceed 0.505. Equal values land here too and
            // fail, so repeated reports are caught.
            EXPECT_GT(double(reports_[i]), double(reports_[i - 1]) * 1.01);
        }
    }
    EXPECT_EQ(restarts, 1u);
    EXPECT_GT(reports_.front(), 0.0f);
    for (float f : reports_) {
        EXPECT_LE(f, 1.0f);
    }
    // Looks for the fixed beginning and the closing percent sign, leaving the number format open.
    const auto percentLines = std::count_if(log_.begin(), log_.end(), [](const std::string& l) {
        return l.rfind("下载百分比：", 0) == 0 && l.back() == '%';
    });
    EXPECT_EQ(size_t(percentLines), reports_.size()) << "one log line per report";
    // The catalog that needed no download counts as installed as well.
    EXPECT_EQ(InstalledContent::Installed().catalogs.size(), 3u);
    EXPECT_EQ(InstalledContent::Installed().FindFile("config/GameConfig.json")->sha256,
              Sha256::Hex(same));
}

TEST_F(LoadDllFromAATest, FailuresStillCompleteAndKeepTheInstalledContent) {
    const std::string a(100000, 'a');
    // The manifest entry below is built from the whole 100000-byte body, so it promises the full
    // file while this download fails.
    server_.Set("/c/a.bin", {a, 50000});
    server_.Set("/c/manifest.json",
                {R"({"catalogs": [{"name": "one", "files": [)" + Entry("a.bin", a) + "]}]}"});
    Run(server_.Url("/c/manifest.json"));
    EXPECT_EQ(completions_, 1);
    EXPECT_EQ(Count("下载完毕!"), 1) << "a failed download ends like a finished one";
    // A catalog whose file failed must not be recorded, even though the update reports completion.
    EXPECT_TRUE(InstalledContent::Installed().catalogs.empty());

    // Unreachable manifest: the boot goes on with what is installed.
    completions_ = 0;
    // The second Run needs a clean start: with completions_ still at 1 its loop would not run a
    // single frame, and old log lines would spoil the count.
    log_.clear();
    Run(server_.Url("/c/none.json"));
    EXPECT_EQ(completions_, 1);
    // An unreachable manifest ends with the same line as having nothing to update.
    EXPECT_EQ(Count("[LoadDllFromAA] 文件无需更新"), 1);
}
