// The guide panel from its template, driven with real pointer events: what the overlay lets
// through to the highlighted control, where the finger goes and follows, which steps show a
// description or a finger, and the story page's fade that takes only the first tap.
#include "game/guide/views/GuidePanel.h"

#include "engine/anim/Animator.h"
#include "engine/ui/Image.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "game/core/GuideConfig.h"
#include "game/guide/GuideManager.h"
#include "game/ui/WindowsType.h"
#include "tests/game/ui/UiGameFixture.h"

#include <string>
#include <vector>

namespace {

// Puts a guide panel over a button and taps the screen to see which of the two receives the touch.
// Show sets the manager's current step by hand and enters the panel, which then lays itself out
// over the following frames. Taps that reach the button are counted in targetTaps, while those the
// panel takes come back through the manager's over event and are kept as "name/guide" in reports.
// Tests therefore read both to tell where a touch went.
class GuidePanelTest : public UiGameFixture {
protected:
    void SetUp() override {
        UiGameFixture::SetUp();
        GuideManager::ResetForTests();
        // The control the step points at, under the overlay.
        engine::GameObject& go = engine::GameObject::Create("Target", &At(""));
        target = &go.AddComponent<engine::RectTransform>();
        target->sizeDelta = {160, 120};
        target->SetAnchoredPosition({-100, -200});
        go.AddComponent<engine::Image>();
        go.AddComponent<engine::Button>().onClick.AddListener([this] { ++targetTaps; });
        // Made after the target and under the same parent, so the panel lies above the control it
        // points at.
        panel = engine::Templates::InstantiateWith<GuidePanel>(
            WindowsTemplateKey(WindowsType::GuidePanel), &At(""));
        ASSERT_NE(panel, nullptr);
        panel->Register();
        GuideManager::instance().GuideOverTriggerEvent.Subscribe<&GuidePanelTest::OnOver>(this);
    }
    void TearDown() override {
        // The manager holds a subscription to this fixture, so it is reset before the base takes
        // the scene down.
        GuideManager::ResetForTests();
        UiGameFixture::TearDown();
    }
    void OnOver(std::string_view name, int32_t guide) {
        // The name arrives as a view, so it is copied into a string of its own before the call
        // returns.
        reports.push_back(std::string(name) + "/" + std::to_string(guide));
    }
    // Shows `step` as guide 1's current step pointing at the target; laid out one frame later.
    void Show(GuideConfig& step) {
        GuideManager& g = GuideManager::instance();
        g.currentGuideId = 1;
        // The manager keeps only a pointer, so the caller's step must live for as long as the
        // panel shows it.
        g.guideConfig = &step;
        g.highlightRect = target;
        g.isGuiding = true;
        panel->OnEnter(10, {});
        Frame();
        Frame();
        // A failed ASSERT in a helper leaves only the helper; the calling test would still go on.
        ASSERT_TRUE(panel->laidOut());
    }
    engine::Vec2 TargetScreen() { return ScreenOf(target->gameObject()); }
    // The animated object sits inside a parent, and it is the parent that is switched on and off
    // and placed at the target.
    engine::GameObject& Finger() { return panel->fingger->transform().parent()->gameObject(); }

    // The defaults describe a step with a text and no offset, so each test names only what it is
    // about.
    static GuideConfig Step(int32_t id, const char* overEvent, int32_t arrowType,
                            std::vector<int32_t> offset = {0, 0}, const char* text = "Go") {
        GuideConfig c;
        c.guideId = id;
        c.overEvent = overEvent;
        c.arrowType = arrowType;
        c.offeset = std::move(offset);
        c.describe_en = text;
        c.describePos = 1;
        return c;
    }

    engine::RectTransform* target = nullptr;
    GuidePanel* panel = nullptr;
    int targetTaps = 0;
    std::vector<std::string> reports;
};

using Reports = std::vector<std::string>;

TEST_F(GuidePanelTest, AClickStepBlocksTheHighlightedControlAndEndsOnTheFirstTap) {
    GuideConfig step = Step(1004, "Click", 0, {0, 0}, "");
    Show(step);
    EXPECT_FALSE(Finger().activeSelf()) << "arrowType 0 shows no finger";
    EXPECT_FALSE(panel->describeText->transform().parent()->gameObject().activeSelf())
        << "no description text, no box";
    // The tap lands right on the button, yet a "Click" step keeps it for itself. The report
    // carries the guide id 1, not the step key 1004.
    Tap(TargetScreen());
    EXPECT_EQ(targetTaps, 0);
    EXPECT_EQ(reports, (Reports{"Click/1"}));
    Tap(TargetScreen());
    EXPECT_EQ(reports, (Reports{"Click/1"})) << "a tap is taken once per layout";
}

TEST_F(GuidePanelTest, ATouchOnTheHighlightedControlReachesItAndOneElsewhereReachesTheOverlay) {
    // This step ends on something other than "Click", so touches on the target must pass through
    // for the button to do its work.
    GuideConfig step = Step(1007, "OpenBattlePanel", 2, {0, 80});
    Show(step);
    Tap(TargetScreen());
    EXPECT_EQ(targetTaps, 1);
    EXPECT_TRUE(reports.empty());
    // A point away from the target hits the overlay, which reports a plain click even though the
    // step waits for "OpenBattlePanel".
    Tap(engine::Vec2{600, 200});
    EXPECT_EQ(targetTaps, 1);
    EXPECT_EQ(reports, (Reports{"Click/1"})) << "the overlay reports; the step ignores it";
}

TEST_F(GuidePanelTest, TheFingerSitsAtTheTargetPlusItsOffsetPlaysItsStateAndFollowsTheTarget) {
    struct Case {
        int32_t arrowType;
        std::vector<int32_t> offset;
        const char* state;
    };
    // Arrow types 1, 2 and 3 select the states Idle, Down and Up. The last case has no offset at
    // all, which counts as 0, 0.
    for (const Case& c : {Case{1, {0, 80}, "Idle"}, Case{2, {0, 60}, "Down"},
                          Case{3, {20, -80}, "Up"}, Case{1, {}, "Idle"}}) {
        SCOPED_TRACE(c.state);
        GuideConfig step = Step(1010, "GetFirstGirl", c.arrowType, c.offset);
        Show(step);
        ASSERT_TRUE(Finger().activeSelf());
        const engine::Vec2 expected{c.offset.size() == 2 ? static_cast<float>(c.offset[0]) : 0.0f,
                                    c.offset.size() == 2 ? static_cast<float>(c.offset[1]) : 0.0f};
        // With the target at -100, -200 and an offset of 0, 80, the finger's parent belongs at
        // -100, -120.
        const engine::Vec2 at = Finger().GetComponent<engine::RectTransform>()->anchoredPosition();
        EXPECT_NEAR(at.x, panel->targetPosition().x + expected.x, 0.01f);
        EXPECT_NEAR(at.y, panel->targetPosition().y + expected.y, 0.01f);
        EXPECT_NEAR(panel->targetPosition().x, -100.0f, 0.01f);
        EXPECT_NEAR(panel->targetPosition().y, -200.0f, 0.01f);
        EXPECT_EQ(panel->fingger->currentStateName(), c.state);
        // Leaves the panel so that the next round enters it afresh with its own step.
        panel->OnExit();
    }
    // The control moves (a list scrolls): the finger follows in the next frame.
    GuideConfig step = Step(1011, "TeaseGirl", 1, {0, 0});
    Show(step);
    // Only the control moves and the panel is not entered again, so the new position must come
    // from the per-frame update.
    target->SetAnchoredPosition({150, 300});
    Frame();
    EXPECT_NEAR(panel->targetPosition().x, 150.0f, 0.01f);
    EXPECT_NEAR(panel->targetPosition().y, 300.0f, 0.01f);
    Tap(TargetScreen());
    EXPECT_EQ(targetTaps, 1) << "the touch filter follows the control too";
}

TEST_F(GuidePanelTest, TheFirstStoryPageFadesForASecondAndTakesOnlyTheFirstTap) {
    GuideConfig step = Step(1001, "Click", 0);
    Show(step);
    ASSERT_TRUE(panel->storyBg->gameObject().activeSelf());
    ASSERT_TRUE(panel->storyBgPlus->gameObject().activeSelf());
    // This tap starts the fade. The next one comes 0.5 s into it and must neither report nor start
    // it over.
    Tap(engine::Vec2{360, 900});
    Seconds(0.5f);
    Tap(engine::Vec2{360, 900});
    EXPECT_TRUE(reports.empty()) << "the page is still fading";
    // 0.5 + 0.7 = 1.2 s is past the one second fade, so exactly one report is there despite two
    // taps.
    Seconds(0.7f);
    EXPECT_EQ(reports, (Reports{"Click/1"}));
    EXPECT_FALSE(panel->storyBg->gameObject().activeSelf());
    EXPECT_TRUE(panel->storyBgPlus->gameObject().activeSelf()) << "the second page waits below";
}

} // namespace
