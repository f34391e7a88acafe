// The program's drawn platform overlay, headless and in-process: a rewarded ad asked for through
// the SDK manager is watched to the end (its reward granted), a second one is closed early by a
// scripted tap on its close button (no reward), and a role is bought by tapping the store sheet's
// confirm button. The taps go through the input module as a finger's would, the overlay takes
// them before the interface does, and the analytics file records what happened. The overlay's
// screenshots are kept under the build tree.
#include "ScenarioSupport.h"
#include "app/Boot.h"
#include "engine/base/Log.h"
#include "engine/base/Paths.h"
#include "engine/base/Time.h"
#include "engine/bridge/DesktopOverlay.h"
#include "engine/bridge/DesktopPlatform.h"
#include "engine/i18n/Localization.h"
#include "engine/render/Application.h"
#include "engine/render/Input.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/Template.h"
#include "engine/tween/Tween.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/ScriptRunner.h"
#include "engine/ui/UiTemplates.h"
#include "game/core/ArchiveMgr.h"
#include "game/core/GameConfig.h"
#include "game/core/GameMgr.h"
#include "game/core/PlayerVo.h"
#include "game/core/SdkConfig.h"
#include "game/platform/AdSdk.h"
#include "game/platform/ResourceMgr.h"
#include "game/platform/SdkManager.h"
#include "game/platform/views/LoadingPanel.h"
#include "game/ui/views/BaseWindows.h"
#include "game/ui/views/Privacylog.h"
#include "game/ui/views/UIMgr.h"
#include "tests/support/GameProcessReset.h"

#include <SDL_ttf.h>
#include <filesystem>
#include <fstream>
#include <functional>
#include <gtest/gtest.h>
#include <memory>
#include <nlohmann/json.hpp>
#include <set>
#include <string>
#include <vector>

namespace fs = std::filesystem;
using Button = engine::DesktopOverlay::Button;

namespace {

constexpr float kStep = 1.0f / 30.0f;

using scenario::TopName;

engine::Vec2 Centre(engine::Rect r) {
    return {r.x + r.width * 0.5f, r.y + r.height * 0.5f};
}

// The analytics events of the overlay's business, in the order the file recorded them.
std::vector<std::string> AdAndPurchaseEvents(const fs::path& file) {
    static const std::set<std::string> kept = {"pull_reward_vedio", "complete_reward_vedio",
                                               "buyrole10", "buy role10 success", "purchase"};
    std::vector<std::string> names;
    std::ifstream in(file);
    for (std::string line; std::getline(in, line);) {
        const std::string name = nlohmann::json::parse(line).at("event").get<std::string>();
        if (kept.contains(name)) {
            names.push_back(name);
        }
    }
    return names;
}

class OverlayScenario : public ::testing::Test {
protected:
    void SetUp() override {
        engine::Paths::SetAssetsDir(GAME_ASSETS_DIR);
        ResetGameProcess();
        dataDir_ = fs::temp_directory_path() / "overlay_scenario";
        fs::remove_all(dataDir_);
        fs::create_directories(dataDir_);
        fs::remove_all(shots_);
        fs::create_directories(shots_);
    }
    void TearDown() override {
        ResetGameProcess();
        LoadingPanel::forcedLanguage.clear();
        fs::remove_all(dataDir_);
    }

    using Step = std::function<bool(engine::Application&)>;
    void Add(std::string what, Step step) { steps_.push_back({std::move(what), std::move(step)}); }

    // Runs the program until its steps are done (then it quits) or a frame limit.
    bool Run() {
        ProgramOptions options;
        options.app.headless = true;
        options.app.dataDir = dataDir_;
        options.app.seed = 5;
        options.app.fixedDt = kStep;
        options.app.frames = 3000;
        options.language = "English";
        engine::Application app(options.app);
        if (!app.Init() || !StartProgram(options)) {
            return false;
        }
        overlay =
            std::dynamic_pointer_cast<engine::DesktopOverlay>(engine::DesktopPlatform::Presenter());
        if (!overlay) {
            ADD_FAILURE() << "the program does not ask through the drawn overlay";
            return false;
        }
        app.AddFrameHook([this](engine::Application& a) {
            while (next_ < steps_.size()) {
                current_ = steps_[next_].what;
                if (!steps_[next_].step(a)) {
                    return;
                }
                ++next_;
                stepStart_ = engine::Time::time();
            }
            a.Quit();
        });
        static const bool kept = TTF_Init() == 0;
        (void)kept;
        TTF_Init(); // given back by the application's shutdown
        app.Run();
        StopProgram();
        return next_ == steps_.size();
    }

    float SinceStep() const { return engine::Time::time() - stepStart_; }
    bool Shot(engine::Application& app, const std::string& name) {
        const fs::path file = shots_ / (name + ".png");
        EXPECT_TRUE(app.renderer().SaveScreenshot(file)) << file;
        return true;
    }
    // A finger's tap at a canvas point: down this frame, up the next.
    Step TapAt(std::function<engine::Vec2()> where) {
        auto phase = std::make_shared<int>(0);
        return [where = std::move(where), phase](engine::Application&) {
            engine::Input::InjectPointer(
                *phase == 0 ? engine::PointerPhase::Down : engine::PointerPhase::Up, where());
            return ++*phase == 2;
        };
    }
    Step Showing(bool showing) {
        return [this, showing](engine::Application&) { return overlay->IsShowing() == showing; };
    }

    std::shared_ptr<engine::DesktopOverlay> overlay;
    fs::path dataDir_;
    const fs::path shots_ = fs::path(SCENARIO_OUT_DIR) / "desktop_overlay";
    std::string current() const { return current_; }

private:
    struct Named {
        std::string what;
        Step step;
    };
    std::vector<Named> steps_;
    size_t next_ = 0;
    float stepStart_ = 0.0f;
    std::string current_;
};

TEST_F(OverlayScenario, WatchAnAdCloseOneEarlyAndBuyThroughTheStoreSheet) {
    int rewards = 0;
    std::string topUnderAd;
    int redDotBefore = -1;
    auto adReady = [](engine::Application&) {
        const auto& ad = SdkManager::instance().ad;
        return ad && ad->rewardAdState == LoadState::Loaded;
    };
    // The close-early tap comes from a script, as `--script` would give it: by canvas point.
    const engine::Vec2 closePoint = [] {
        engine::DesktopOverlay probe;
        probe.ShowAd({true, "probe", 5.0f}, [](engine::AdOutcome) {});
        return Centre(probe.ButtonRect(Button::Close));
    }();
    std::shared_ptr<engine::ScriptRunner> script = engine::ScriptRunner::Parse(
        nlohmann::json::array(
            {{{"tap", {closePoint.x, closePoint.y}}}, {{"frames", 1}}, {{"quit", false}}})
            .dump());
    ASSERT_NE(script, nullptr);

    Add("the main panel", [](engine::Application&) {
        // A new player is asked for the privacy consent first.
        if (auto* consent = engine::SceneManager::FindObjectOfType<Privacylog>();
            consent != nullptr && consent->gameObject().activeInHierarchy()) {
            consent->Consent();
        }
        return TopName() == "SpawnPanel";
    });
    Add("an ad and the product list", [&](engine::Application& app) {
        return adReady(app) && SdkManager::instance().GetProductById("role10") != nullptr;
    });
    Add("ask for a rewarded ad", [&](engine::Application&) {
        topUnderAd = TopName();
        SdkManager::instance().ShowRewardAd([&] { ++rewards; });
        return true;
    });
    Add("the ad shows", Showing(true));
    Add("a second into the countdown", [&](engine::Application& app) {
        if (SinceStep() < 1.0f) {
            return false;
        }
        EXPECT_GT(overlay->CountdownLeft(), 0.0f);
        return Shot(app, "1_ad_countdown");
    });
    // A tap off the buttons is taken by the overlay: it neither ends the ad nor reaches the
    // interface under it.
    Add("tap beside the buttons", TapAt([] { return engine::Vec2{360.0f, 1200.0f}; }));
    Add("still showing, same window", [&](engine::Application&) {
        EXPECT_TRUE(overlay->IsShowing());
        EXPECT_EQ(TopName(), topUnderAd);
        return true;
    });
    Add("the countdown runs out",
        [&](engine::Application&) { return overlay->CountdownLeft() <= 0.0f; });
    // A screenshot reads the last drawn frame: one frame after the countdown ran out.
    Add("watched", [&](engine::Application& app) {
        EXPECT_EQ(rewards, 0) << "no reward before the ad is closed";
        return SinceStep() > 0.0f && Shot(app, "2_ad_watched");
    });
    Add("close the watched ad", TapAt([&] { return Centre(overlay->ButtonRect(Button::Close)); }));
    Add("the ad is gone", Showing(false));
    Add("the reward arrives", [&](engine::Application&) { return rewards == 1; });
    Add("the next ad is loaded", adReady);
    Add("ask for another", [&](engine::Application&) {
        SdkManager::instance().ShowRewardAd([&] { ++rewards; });
        return true;
    });
    Add("the second ad shows", Showing(true));
    Add("a moment in", [&](engine::Application&) { return SinceStep() >= 0.5f; });
    Add("still counting down", [&](engine::Application&) {
        EXPECT_GT(overlay->CountdownLeft(), 0.0f);
        return true;
    });
    Add("the script closes it early", [&](engine::Application& app) {
        script->Step(app);
        return script->finished();
    });
    Add("the second ad is gone", Showing(false));
    Add("two seconds without a reward", [&](engine::Application&) {
        EXPECT_EQ(rewards, 1);
        return SinceStep() >= 2.0f;
    });
    Add("buy a role", [&](engine::Application&) {
        redDotBefore = GameMgr::instance().playerVo()->redDotId;
        SdkManager::instance().BuyProduct("role10");
        return true;
    });
    Add("the store sheet shows", Showing(true));
    Add("sheet shown", [&](engine::Application& app) {
        EXPECT_EQ(overlay->ButtonRect(Button::Close).width, 0.0f) << "a sheet, not an ad";
        return SinceStep() > 0.1f && Shot(app, "3_store_sheet");
    });
    Add("confirm", TapAt([&] { return Centre(overlay->ButtonRect(Button::Confirm)); }));
    Add("the sheet is gone", Showing(false));
    Add("the purchase is granted", [&](engine::Application& app) {
        if (GameMgr::instance().playerVo()->redDotId < 9) {
            return false;
        }
        return SinceStep() > 0.2f && Shot(app, "4_after_purchase");
    });

    ASSERT_TRUE(Run()) << "stopped at: " << current();
    EXPECT_TRUE(script->errors().empty());
    EXPECT_EQ(rewards, 1);
    EXPECT_LT(redDotBefore, 9);
    EXPECT_EQ(
        AdAndPurchaseEvents(dataDir_ / "analytics.jsonl"),
        (std::vector<std::string>{"pull_reward_vedio", "complete_reward_vedio", "pull_reward_vedio",
                                  "buyrole10", "buy role10 success", "purchase"}));
    for (const char* shot :
         {"1_ad_countdown.png", "2_ad_watched.png", "3_store_sheet.png", "4_after_purchase.png"}) {
        EXPECT_TRUE(fs::exists(shots_ / shot)) << shot;
    }
}

} // namespace
