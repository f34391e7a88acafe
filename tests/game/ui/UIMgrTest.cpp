// The window stack: pausing, resuming with data, drops while a pop-up or the same window is on
// top, jumps that cut the stack back to its bottom, windows made once and kept.
#include "game/ui/views/UIMgr.h"

#include "engine/base/Log.h"
#include "engine/base/Paths.h"
#include "engine/base/Time.h"
#include "engine/i18n/Localization.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/Template.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/ui/views/Dialog.h"
#include "game/ui/views/GameUiTemplates.h"
#include "game/ui/views/TextTipDialog.h"

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

// One log shared by all recording windows, so that a test can check the order of calls between
// different windows as well as the calls to one. Tests clear it after their preparation, so that
// it holds only the calls of the step under test.
std::vector<std::string> g_calls;

// A window that writes every call it gets into g_calls ("ShopPanel.Enter 1 data").
class RecordingWindow : public PlaceholderWindow {
public:
    int registerCount = 0;
    void Register() override {
        ++registerCount;
        BaseWindows::Register();
    }
    // The base class runs first and the call is logged after it. Empty data still leaves the space
    // before it, so an entry without data reads "SetDialog.Enter 2 " with a blank at the end.
    void OnEnter(int order, std::string_view data) override {
        BaseWindows::OnEnter(order, data);
        g_calls.push_back(windowClass + ".Enter " + std::to_string(order) + " " +
                          std::string(data));
    }
    void OnPause() override {
        BaseWindows::OnPause();
        g_calls.push_back(windowClass + ".Pause");
    }
    void OnResume(std::string_view data) override {
        BaseWindows::OnResume(data);
        g_calls.push_back(windowClass + ".Resume " + std::string(data));
    }
    void OnExit() override {
        BaseWindows::OnExit();
        g_calls.push_back(windowClass + ".Exit");
    }
};

class UIMgrTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::Paths::SetAssetsDir(GAME_ASSETS_DIR);
        RegisterGameUiTemplates();
        // The component registry outlives a single test, so the class is registered only by the
        // first test that runs. The field registered with it lets a template's JSON set
        // windowClass, which gives each recording window its own name.
        if (!engine::ComponentRegistry::IsRegistered("RecordingWindow")) {
            engine::ComponentRegistry::Register<RecordingWindow>("RecordingWindow");
            engine::TemplateFields::Member("RecordingWindow", "windowClass",
                                           &RecordingWindow::windowClass);
        }
        dir_ = std::filesystem::temp_directory_path() /
               ("uimgr_test_" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()));
        std::filesystem::create_directories(dir_);
        // Only these windows, with the two written below, have a template. FigurePanel is left
        // out, and the missing-template test depends on that.
        for (const char* name :
             {"MainPanel", "SpawnPanel", "ShopPanel", "SetDialog", "GiftDialog", "SureBuyDialog"}) {
            Write(name, std::string(R"({"name": ")") + name +
                            R"(", "components": [{"type": "RectTransform"},
                               {"type": "RecordingWindow", "windowClass": ")" +
                            name + R"("}]})");
        }
        // Classless windows carry a window of another class name.
        Write("CoinDialog", R"({"name": "CoinDialog", "components": [{"type": "RectTransform"},
                               {"type": "RecordingWindow", "windowClass": "Dialog"}]})");
        // "@Label" points both fields at the child named Label, one to its text and one to its
        // localized text. The real TextTipDialog class is used here, since its own timing is
        // tested.
        Write("TextTipDialog", R"({"name": "TextTipDialog",
            "components": [{"type": "RectTransform"},
                           {"type": "TextTipDialog", "tipContent": "@Label", "content": "@Label"}],
            "children": [{"name": "Label", "components": [{"type": "Text"},
                                                          {"type": "LocalizedText"}]}]})");
        const std::filesystem::path dir = dir_;
        // The resolver cuts the fixed prefix and the last seven characters from the key, so what
        // lies between them, such as ShopPanel, becomes ShopPanel.json in the test folder. Keys
        // must therefore be at least that long. The folder is captured by copy, so the resolver
        // does not depend on the fixture object.
        engine::Templates::SetResolver(
            [dir](std::string_view key) -> std::optional<std::filesystem::path> {
                const std::string prefix = "Assets/Res/Windows/";
                std::string name(key.substr(prefix.size()));
                name = name.substr(0, name.size() - 7);
                return dir / (name + ".json");
            });
        // The scene and the window manager are emptied before the canvas is made, so that no
        // window or stack entry of an earlier test is left. The canvas comes last, as the parent
        // for the windows that are opened.
        engine::SceneManager::Shutdown();
        UIMgr::ResetForTests();
        engine::Time::Reset();
        engine::Time::SetFixedStep(0.1f);
        engine::GameObject::Create("Canvas").AddComponent<engine::Canvas>();
        g_calls.clear();
    }
    void TearDown() override {
        engine::SceneManager::Shutdown();
        UIMgr::ResetForTests();
        // The resolver leads to the temporary folder, which is deleted below, so it is taken out
        // before the next user of templates.
        engine::Templates::SetResolver(nullptr);
        engine::Time::SetFixedStep(0.0f);
        engine::Time::Reset();
        engine::Localization::Reset();
        std::filesystem::remove_all(dir_);
    }
    void Write(const std::string& name, const std::string& json) {
        std::ofstream(dir_ / (name + ".json")) << json;
    }
    // One step of 0.1 seconds, in the order update, late update, end of frame. Ten calls make one
    // second of game time.
    void Frame() {
        engine::Time::BeginFrame(0.1);
        engine::SceneManager::Update();
        engine::SceneManager::LateUpdate();
        engine::SceneManager::EndFrame();
    }
    // Gives null for a window that has not been made and also for one of another class, such as
    // the text tip, which the tests look up with their own cast.
    RecordingWindow* Window(WindowsType type) {
        return dynamic_cast<RecordingWindow*>(UIMgr::instance().Find(type));
    }
    static bool TakesInput(BaseWindows* w) {
        return w->canvasGroup && w->canvasGroup->blocksRaycasts;
    }
    // Lists the stack from bottom to top by class name and not by window type, so the coin dialog
    // appears as "Dialog".
    std::vector<std::string> Stack() {
        std::vector<std::string> names;
        for (auto& w : UIMgr::instance().windowsStock) {
            names.emplace_back(w->ClassName());
        }
        return names;
    }
    // The stack [main panel, spawn panel].
    void MainAndSpawn() {
        // A recording main panel does not open the town by itself as the real one does, so the
        // second window is opened here with a jump. The log is then cleared, so that tests see
        // only their own calls.
        UIMgr::instance().OpenWindows(WindowsType::MainPanel);
        UIMgr::instance().JumpToPanel(WindowsType::SpawnPanel);
        g_calls.clear();
    }

    std::filesystem::path dir_;
};

using Calls = std::vector<std::string>;

TEST_F(UIMgrTest, ADialogPausesThePanelBelowAndClosingResumesItWithTheData) {
    MainAndSpawn();
    UIMgr& ui = UIMgr::instance();
    ui.OpenWindows(WindowsType::SetDialog);
    // The window below is paused before the new one is entered. The number is the count of windows
    // already below it: 2 here, over the main and spawn panels.
    EXPECT_EQ(g_calls, (Calls{"SpawnPanel.Pause", "SetDialog.Enter 2 "}));
    RecordingWindow* spawn = Window(WindowsType::SpawnPanel);
    EXPECT_FALSE(TakesInput(spawn));
    EXPECT_TRUE(spawn->gameObject().activeSelf()) << "a paused window stays visible";
    EXPECT_TRUE(TakesInput(Window(WindowsType::SetDialog)));

    g_calls.clear();
    ui.CloseWindows("x");
    EXPECT_EQ(g_calls, (Calls{"SetDialog.Exit", "SpawnPanel.Resume x"}));
    EXPECT_FALSE(Window(WindowsType::SetDialog)->gameObject().activeSelf());
    EXPECT_TRUE(TakesInput(spawn));
}

TEST_F(UIMgrTest, RequestsAreDroppedWhileATipOrTheSameWindowIsOnTop) {
    UIMgr& ui = UIMgr::instance();
    ui.OpenWindows(WindowsType::MainPanel);
    ui.JumpToPanel(WindowsType::ShopPanel);
    ui.OpenWindows(WindowsType::TextTipDialog, "MaxFlashCountTip");
    g_calls.clear();
    ui.OpenWindows(WindowsType::SureBuyDialog, "1001");
    EXPECT_TRUE(g_calls.empty());
    EXPECT_EQ(Stack(), (Calls{"MainPanel", "ShopPanel", "TextTipDialog"}));

    // Closing the tip lifts the block, so the settings dialog can open. The next check then
    // concerns only the rule for the same window on top.
    ui.CloseWindows();
    ui.OpenWindows(WindowsType::SetDialog);
    g_calls.clear();
    ui.OpenWindows(WindowsType::SetDialog);
    EXPECT_TRUE(g_calls.empty()) << "the second request for the window on top is dropped";
    EXPECT_EQ(Stack(), (Calls{"MainPanel", "ShopPanel", "SetDialog"}));

    // A classless window's template carries another class: the same-window test never matches.
    ui.OpenWindows(WindowsType::CoinDialog);
    ui.OpenWindows(WindowsType::CoinDialog);
    EXPECT_EQ(Stack(), (Calls{"MainPanel", "ShopPanel", "SetDialog", "Dialog", "Dialog"}));
}

TEST_F(UIMgrTest, AJumpExitsEverythingAboveTheBottomWindowInOrder) {
    MainAndSpawn();
    UIMgr& ui = UIMgr::instance();
    ui.OpenWindows(WindowsType::GiftDialog, "3");
    g_calls.clear();
    ui.JumpToPanel(WindowsType::ShopPanel);
    // The windows leave from the top down, the bottom one is paused and only then is the new panel
    // entered. Its order is 1, since just the main panel is left below it.
    EXPECT_EQ(g_calls, (Calls{"GiftDialog.Exit", "SpawnPanel.Exit", "MainPanel.Pause",
                              "ShopPanel.Enter 1 "}));
    EXPECT_EQ(Stack(), (Calls{"MainPanel", "ShopPanel"}));

    g_calls.clear();
    ui.JumpToPanel(WindowsType::ShopPanel);
    EXPECT_TRUE(g_calls.empty()) << "jumping to the panel on top does nothing";
}

TEST_F(UIMgrTest, AWindowIsMadeOnceAndReusedWithItsState) {
    MainAndSpawn();
    UIMgr& ui = UIMgr::instance();
    ui.OpenWindows(WindowsType::SetDialog);
    RecordingWindow* first = Window(WindowsType::SetDialog);
    ASSERT_NE(first, nullptr);
    first->windowClass = "SetDialog"; // state that must survive
    // The added 100 tells three outcomes apart: 101 means the same object registered once, 102
    // would mean it was registered again, and a newly made window would show 1.
    first->registerCount += 100;
    ui.CloseWindows();
    ui.OpenWindows(WindowsType::SetDialog);
    EXPECT_EQ(Window(WindowsType::SetDialog), first);
    EXPECT_EQ(first->registerCount, 101) << "registered once";
    EXPECT_TRUE(first->gameObject().activeSelf());
    EXPECT_EQ(&first->transform().parent()->gameObject(), ui.canvas.Get());
}

TEST_F(UIMgrTest, ClosingAnEmptyStackWarnsAndChangesNothing) {
    std::vector<std::string> lines;
    // The sink collects log lines in a local vector, so it is removed right after the call and
    // before the checks.
    engine::Log::SetSink([&](engine::LogLevel, std::string_view l) { lines.emplace_back(l); });
    UIMgr::instance().CloseWindows("x");
    engine::Log::SetSink({});
    EXPECT_EQ(UIMgr::instance().Count(), 0);
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0], "no enough windows");
}

TEST_F(UIMgrTest, AMissingTemplateOpensNothing) {
    MainAndSpawn();
    // An empty sink keeps the expected log output of the failed opening out of the test's own
    // output.
    engine::Log::SetSink([](engine::LogLevel, std::string_view) {});
    UIMgr::instance().OpenWindows(WindowsType::FigurePanel);
    engine::Log::SetSink({});
    EXPECT_TRUE(g_calls.empty()) << "the spawn panel is not paused for a window that cannot open";
    EXPECT_EQ(Stack(), (Calls{"MainPanel", "SpawnPanel"}));
}

TEST_F(UIMgrTest, ATextTipShowsItsTermAndClosesAfterOneSecondBlockingOthersMeanwhile) {
    // A small table with one key in two languages. With English selected, the tip must turn the
    // key it gets as data into "No more flashes".
    auto parsed =
        engine::TermTable::Parse("Key,Chinese,English\nMaxFlashCountTip,满了,No more flashes\n");
    ASSERT_TRUE(parsed) << parsed.error;
    engine::Localization::SetTable(std::move(*parsed.table));
    engine::Localization::SetCurrentLanguage("English");
    MainAndSpawn();
    UIMgr& ui = UIMgr::instance();
    ui.OpenWindows(WindowsType::TextTipDialog, "MaxFlashCountTip");
    auto* tip = dynamic_cast<TextTipDialog*>(ui.Find(WindowsType::TextTipDialog));
    ASSERT_NE(tip, nullptr);
    ASSERT_TRUE(tip->tipContent);
    EXPECT_EQ(tip->tipContent->text(), "No more flashes");
    // Five frames make 0.5 seconds, half of the tip's life, so the settings request that follows
    // meets the tip on top and is dropped.
    for (int i = 0; i < 5; ++i) {
        Frame();
    }
    ui.OpenWindows(WindowsType::SetDialog);
    EXPECT_EQ(Stack(), (Calls{"MainPanel", "SpawnPanel", "TextTipDialog"}));
    // Seven more frames bring the total to 1.2 seconds, past the one second after which the tip
    // closes itself. The dropped request is not made up later: the spawn panel is on top again,
    // and its resume with empty data is the last call logged.
    for (int i = 0; i < 7; ++i) {
        Frame();
    }
    EXPECT_EQ(Stack(), (Calls{"MainPanel", "SpawnPanel"}));
    EXPECT_FALSE(tip->gameObject().activeSelf());
    EXPECT_EQ(g_calls.back(), "SpawnPanel.Resume ");
}

} // namespace
