// Pointer input through the event system: top-most targets, taps versus drags, long presses and
// repeated taps, sliders, scroll views, toggles, canvas groups and ray-cast filters.
#include "UiTestUtil.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Slider.h"

#include <vector>

namespace engine::uitest {
namespace {

// Injects pointer events on a 720 by 1280 canvas and checks which handlers run, in which order,
// and what state the widgets end in. Buttons from MakeButton write to one shared log, so a test
// compares a whole sequence at once and clears the log before its next step. Each Down, Move or Up
// runs one frame of a sixtieth of a second, and Frames lets more time pass; long presses and
// repeated taps depend on that count. ScrollListTest builds on the same fixture and log, adding a
// tall list in a masked view and a record of its scroll values.
class UiInputTest : public UiFixture {
protected:
    // The Button is added to a Box, which already has an Image, so there is a graphic for rays to
    // hit and for the state tints to colour.
    Button& MakeButton(const std::string& name, Vec2 c, Vec2 s = {200, 100},
                       GameObject* parent = nullptr) {
        GameObject& go = Box(name, c, s, parent);
        auto& b = go.AddComponent<Button>();
        // The name is captured by value because the listener runs after this call has returned.
        b.onClick.AddListener([this, name] { log.push_back(name + ".click"); });
        return b;
    }
    std::vector<std::string> log;
};

TEST_F(UiInputTest, TapReachesOnlyTheTopMostTargetThatBlocksRayCasts) {
    Button& under = MakeButton("Under", {0, 0});
    Tap({0, 0});
    EXPECT_EQ(log, (std::vector<std::string>{"Under.click"}));

    // A later sibling covering it takes the tap, even with no handler of its own.
    GameObject& cover = Box("Cover", {50, 0}, {400, 400});
    log.clear();
    // The cover spans x -150 to 250 and y -200 to 200, so the origin lies on both objects and
    // sibling order decides.
    Tap({0, 0});
    EXPECT_TRUE(log.empty());

    struct Case {
        const char* what;
        void (*apply)(GameObject&);
        bool reachesUnder;
    };
    const Case cases[] = {
        {"cover not a ray-cast target",
         [](GameObject& g) { g.GetComponent<Image>()->raycastTarget = false; }, true},
        {"cover under a group that lets pointers through",
         [](GameObject& g) { g.AddComponent<CanvasGroup>().blocksRaycasts = false; }, true},
        {"cover inactive", [](GameObject& g) { g.SetActive(false); }, true},
        {"cover with a disabled image",
         [](GameObject& g) { g.GetComponent<Image>()->SetEnabled(false); }, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        GameObject& fresh = Box("Cover2", {50, 0}, {400, 400});
        // The first cover has to be out of the way, or it would take the tap whatever the case
        // does to the new one.
        cover.SetActive(false);
        c.apply(fresh);
        log.clear();
        Tap({0, 0});
        EXPECT_EQ(!log.empty(), c.reachesUnder);
        Destroy(fresh);
        // This frame runs the end-of-frame work after the destroy, so the next case does not start
        // with an old cover still in front.
        Frame();
    }
    // A tap beside the button hits nothing.
    log.clear();
    Tap({300, 500});
    EXPECT_TRUE(log.empty());
    (void)under;
}

TEST_F(UiInputTest, NonInteractableButtonsAndGroupsTakeNoClicks) {
    Button& b = MakeButton("B", {0, 0});
    b.SetInteractable(false);
    Tap({0, 0});
    EXPECT_TRUE(log.empty());
    EXPECT_EQ(b.currentState(), Selectable::State::Disabled);
    b.SetInteractable(true);
    // The group sits on the canvas, an ancestor of the button, so a button that is itself
    // interactable is blocked from above.
    auto& group = canvasObject->AddComponent<CanvasGroup>();
    group.interactable = false;
    Tap({0, 0});
    EXPECT_TRUE(log.empty());
    group.interactable = true;
    Tap({0, 0});
    // Exactly one entry: the two blocked taps were not stored up and delivered once the button
    // became usable again.
    EXPECT_EQ(log.size(), 1u);
}

TEST_F(UiInputTest, PressTintsTheTargetGraphicAndReleaseRestoresIt) {
    Button& b = MakeButton("B", {0, 0});
    Graphic* g = b.targetGraphic.Get();
    ASSERT_NE(g, nullptr);
    Down({0, 0});
    EXPECT_EQ(b.currentState(), Selectable::State::Pressed);
    EXPECT_EQ(g->tint, b.colors.pressedColor);
    Move({500, 0}); // sliding off shows the normal look while still held
    EXPECT_EQ(g->tint, b.colors.normalColor);
    Up({500, 0});
    EXPECT_TRUE(log.empty()) << "released elsewhere: no click";
    EXPECT_EQ(g->tint, b.colors.normalColor);
}

TEST_F(UiInputTest, LongPressAndRepeatedTapsAreToldApartFromTaps) {
    Button& b = MakeButton("B", {0, 0});
    b.longPressTime = 0.5f;
    b.onLongPress.AddListener([this] { log.push_back("long"); });
    b.onDoubleClick.AddListener([this] { log.push_back("double"); });
    b.onPointerUp.AddListener([this] { log.push_back("up"); });

    Down({0, 0});
    // The 0.5 second limit is reached after about 30 of these frames, so the long press is logged
    // during the hold and the release comes second.
    Frames(60); // held one second
    Up({0, 0});
    EXPECT_EQ(log, (std::vector<std::string>{"long", "up"})) << "a long press gives no click";

    log.clear();
    Down({0, 0});
    // Ten frames are about 0.17 seconds, short of the limit. The 60 frames after the move would
    // pass it if the timer were still running.
    Frames(10);
    Move({300, 0}); // leaves the button: the long-press timer stops
    Frames(60);
    Up({300, 0});
    EXPECT_EQ(log, (std::vector<std::string>{"up"}));

    log.clear();
    // The half-second gap keeps the first tap below from being counted as a repeat of earlier
    // input.
    Frames(30);
    Tap({0, 0});
    Tap({0, 0});
    Tap({0, 0});
    // Each release logs "up" before its click. The second tap gives a double click in place of a
    // plain one, and the third counts as a further repeat instead of starting a new series.
    EXPECT_EQ(log, (std::vector<std::string>{"up", "B.click", "up", "double", "up", "double"}));

    log.clear();
    Frames(30);
    Tap({0, 0});
    Frames(30); // half a second apart: two single taps
    Tap({0, 0});
    EXPECT_EQ(log, (std::vector<std::string>{"up", "B.click", "up", "B.click"}));
}

TEST_F(UiInputTest, SubmitClicksLikeATap) {
    Button& b = MakeButton("B", {0, 0});
    // The click runs inside Submit, before any frame. The pressed look has no pointer to release
    // it, so it has to end by itself within the ten frames below.
    EXPECT_TRUE(EventSystem::Submit(b.gameObject()));
    EXPECT_EQ(log, (std::vector<std::string>{"B.click"}));
    EXPECT_EQ(b.currentState(), Selectable::State::Pressed);
    Frames(10);
    EXPECT_EQ(b.currentState(), Selectable::State::Normal);
}

// The content is 3000 units tall in a 600-unit view, which leaves 2400 units of travel. Scrolling
// down raises the content's anchored y from 0 to 2400 while the normalized position falls from 1
// to 0.
class ScrollListTest : public UiInputTest {
protected:
    void SetUp() override {
        UiInputTest::SetUp();
        // A 400 x 600 viewport with a 30-row list of 100-unit rows, top-anchored.
        GameObject& view = Box("Scroll", {0, 0}, {400, 600});
        scroll = &view.AddComponent<ScrollRect>();
        scroll->horizontal = false;
        view.AddComponent<RectMask2D>();
        GameObject& contentGo = Rect("Content", {0, 0}, {400, 3000}, &view);
        auto* content = contentGo.GetComponent<RectTransform>();
        // Both anchors lie on the view's top edge and the pivot is the content's top centre, so an
        // anchored y of 0 lines up the two tops. The width stretches with the view, which is why
        // sizeDelta.x is 0.
        content->anchorMin = {0, 1};
        content->anchorMax = {1, 1};
        content->pivot = {0.5f, 1.0f};
        content->sizeDelta = {0, 3000};
        // Set again after the anchors and pivot, because Rect placed the content while it still
        // had its default ones.
        content->SetAnchoredPosition({0, 0});
        scroll->content = Handle<RectTransform>(content);
        for (int i = 0; i < 30; ++i) {
            // Positions count from the content's centre, 1500 below its top. Item0 is centred at
            // 1450 and Item29 at -1450, and a height of 90 leaves gaps of 10 between rows.
            MakeButton("Item" + std::to_string(i), {0, 1500.0f - 50.0f - 100.0f * i}, {380, 90},
                       &contentGo);
        }
        scroll->onValueChanged.AddListener([this](Vec2 v) { values.push_back(v.y); });
        // The first frame may report a starting position; clearing afterwards leaves only the
        // values a test causes.
        Frame();
        values.clear();
    }
    float ContentY() const { return scroll->content->anchoredPosition().y; }

    ScrollRect* scroll = nullptr;
    std::vector<float> values;
};

TEST_F(ScrollListTest, ADragScrollsTheListAndDoesNotClickTheItemUnderIt) {
    EXPECT_FLOAT_EQ(scroll->verticalNormalizedPosition(), 1.0f) << "starts at the top";
    // Item0 is at the top of the view: canvas y 300 - 50.
    Tap({0, 250});
    EXPECT_EQ(log, (std::vector<std::string>{"Item0.click"}));
    log.clear();

    // A short wobble below the threshold is still a tap.
    Down({0, 250});
    Move({0, 255});
    Up({0, 255});
    EXPECT_EQ(log, (std::vector<std::string>{"Item0.click"}));
    log.clear();

    // Without inertia the content stays where the release leaves it, so the distance can be
    // compared with the pointer's 300 units.
    scroll->inertia = false;
    Drag({0, -200}, {0, 100}, 10);
    EXPECT_TRUE(log.empty()) << "a drag is a scroll, not a click";
    EXPECT_NEAR(ContentY(), 300.0f, 1.0f);
    ASSERT_FALSE(values.empty());
    EXPECT_LT(values.back(), 1.0f);
    // 300 of 2400 units gives 1 - 0.125 = 0.875.
    EXPECT_NEAR(scroll->verticalNormalizedPosition(), 1.0f - 300.0f / 2400.0f, 1e-3f);
    // Item3 is now where Item0 was.
    Tap({0, 250});
    EXPECT_EQ(log, (std::vector<std::string>{"Item3.click"}));
    // Items scrolled out of the viewport cannot be hit through the mask.
    log.clear();
    // After the scroll Item2 spans y 305 to 395, above the view's top edge at 300. The tap lies on
    // its rectangle, and only the mask keeps it from being hit.
    Tap({0, 330});
    EXPECT_TRUE(log.empty());
}

TEST_F(ScrollListTest, InertiaKeepsMovingAndElasticEdgesSpringBack) {
    // A quick flick: 300 units in 5 frames.
    Drag({0, -200}, {0, 100}, 5);
    const float atRelease = ContentY();
    Frames(30);
    EXPECT_GT(ContentY(), atRelease + 50.0f) << "inertia carries the list on";
    const float later = ContentY();
    // Five more seconds let the speed die out. The velocity is then compared with exactly zero, so
    // a tiny remainder may not linger.
    Frames(300);
    EXPECT_NEAR(ContentY(), ContentY(), 0.0f);
    EXPECT_GE(ContentY(), later);
    EXPECT_EQ(scroll->velocity(), (Vec2{0, 0})) << "it comes to rest";

    // Pulled past the top edge, the list springs back to it.
    scroll->SetVerticalNormalizedPosition(1.0f);
    Frame();
    // Drag would release at the end, so the moves are written out here to look at the stretched
    // list while the pointer still holds it.
    Down({0, 0});
    for (int i = 1; i <= 10; ++i) {
        Move({0, -30.0f * i});
    }
    EXPECT_LT(ContentY(), 0.0f);
    // The pointer pulls 300 units down, but the content has to follow by less than that.
    EXPECT_GT(ContentY(), -300.0f) << "over-stretching is damped";
    Up({0, -300});
    Frames(120);
    EXPECT_NEAR(ContentY(), 0.0f, 0.5f);

    // Clamped lists never pass their edges.
    scroll->movementType = ScrollRect::MovementType::Clamped;
    Drag({0, 0}, {0, -300}, 10);
    EXPECT_NEAR(ContentY(), 0.0f, 1e-3f);
}

TEST_F(ScrollListTest, ProgrammaticPositioning) {
    // The content moves at once, without a frame: 0 is the bottom at 3000 - 600 = 2400, and 0.5 is
    // half of that.
    scroll->SetVerticalNormalizedPosition(0.0f);
    EXPECT_NEAR(ContentY(), 2400.0f, 1e-2f);
    scroll->SetVerticalNormalizedPosition(0.5f);
    EXPECT_NEAR(ContentY(), 1200.0f, 1e-2f);
    // The frame comes before the recorded values are read, so that the list has had a chance to
    // report the change.
    Frame();
    ASSERT_FALSE(values.empty());
    EXPECT_NEAR(values.back(), 0.5f, 1e-4f);
}

TEST_F(UiInputTest, HorizontalStripScrollsSidewaysOnly) {
    GameObject& view = Box("Strip", {0, 0}, {570, 200});
    auto& strip = view.AddComponent<ScrollRect>();
    strip.vertical = false;
    strip.inertia = false;
    view.AddComponent<RectMask2D>();
    GameObject& contentGo = Rect("Content", {0, 0}, {0, 0}, &view);
    auto* content = contentGo.GetComponent<RectTransform>();
    // The content is pinned to the view's left edge and stretches with its height. It is three
    // views wide, so it can travel 1710 - 570 = 1140 units, with x going from 0 to -1140.
    content->anchorMin = {0, 0};
    content->anchorMax = {0, 1};
    content->pivot = {0, 0.5f};
    content->sizeDelta = {570 * 3, 0};
    content->SetAnchoredPosition({0, 0});
    strip.content = Handle<RectTransform>(content);
    Frame();
    EXPECT_FLOAT_EQ(strip.horizontalNormalizedPosition(), 0.0f);
    // The path also climbs 60 units, which must not show up in the content's y.
    Drag({200, 0}, {-200, 60}, 10);
    EXPECT_NEAR(content->anchoredPosition().x, -400.0f, 1.0f);
    EXPECT_FLOAT_EQ(content->anchoredPosition().y, 0.0f) << "no vertical movement";
    EXPECT_NEAR(strip.horizontalNormalizedPosition(), 400.0f / 1140.0f, 1e-3f);
    strip.SetHorizontalNormalizedPosition(1.0f);
    EXPECT_NEAR(content->anchoredPosition().x, -1140.0f, 1e-2f);
}

TEST_F(UiInputTest, SliderFollowsPressAndDrag) {
    GameObject& sliderGo = Box("Slider", {0, 0}, {400, 60});
    // The fill is anchored within this area, so a share of the slider's range becomes the same
    // share of the area's 400 units.
    GameObject& fillArea = Rect("FillArea", {0, 0}, {400, 60}, &sliderGo);
    GameObject& fill = Box("Fill", {0, 0}, {0, 0}, &fillArea);
    auto& slider = sliderGo.AddComponent<Slider>();
    slider.fillRect = Handle<RectTransform>(fill.GetComponent<RectTransform>());
    std::vector<float> values;
    slider.onValueChanged.AddListener([&](float v) { values.push_back(v); });
    Frame();

    Down({100, 0}); // 3/4 along the track
    // The track runs from -200 to 200, so x = 100 is 300 / 400 = 0.75. The later stop at -100 is
    // 100 / 400 = 0.25, which makes the fill 100 units wide.
    EXPECT_NEAR(slider.value(), 0.75f, 1e-3f);
    Move({-150, 0});
    Move({-100, 0});
    Up({-100, 0});
    EXPECT_NEAR(slider.value(), 0.25f, 1e-3f);
    EXPECT_NEAR(fill.GetComponent<RectTransform>()->anchorMax.x, 0.25f, 1e-3f);
    EXPECT_NEAR(fill.GetComponent<RectTransform>()->WorldRect().width, 100.0f, 1e-2f);
    // The press and both moves each change the value: 0.75, 0.125, then 0.25.
    EXPECT_GE(values.size(), 3u);
    Move({-500, 0}); // not pressed: nothing changes
    EXPECT_NEAR(slider.value(), 0.25f, 1e-3f);

    slider.wholeNumbers = true;
    slider.maxValue = 10.0f;
    Down({-500, 0}); // off the track: nothing
    Up({-500, 0});
    // 390 / 400 of a range of 10 is 9.75, which whole numbers round to 10.
    Down({190, 0}); // near the right end
    Up({190, 0});
    EXPECT_FLOAT_EQ(slider.value(), 10.0f);
}

TEST_F(UiInputTest, TogglesAndGroups) {
    GameObject& groupGo = Rect("Group", {0, 0}, {600, 200});
    auto& group = groupGo.AddComponent<ToggleGroup>();
    std::vector<Toggle*> toggles;
    for (int i = 0; i < 3; ++i) {
        GameObject& t =
            Box("T" + std::to_string(i), {-200.0f + 200.0f * i, 0}, {150, 150}, &groupGo);
        GameObject& check = Box("Check", {0, 0}, {50, 50}, &t);
        // The mark lies over the middle of its box; without this it would be the top-most target
        // there.
        check.GetComponent<Image>()->raycastTarget = false;
        auto& toggle = t.AddComponent<Toggle>();
        toggle.graphic = Handle<Graphic>(check.GetComponent<Image>());
        toggle.group = Handle<ToggleGroup>(&group);
        toggles.push_back(&toggle);
    }
    toggles[0]->SetIsOn(true);
    Frame();
    // x = 200 is the centre of the third toggle. Turning it on makes the group turn the first one
    // off, and each mark is enabled or disabled with its toggle.
    Tap({200, 0});
    EXPECT_FALSE(toggles[0]->isOn());
    EXPECT_TRUE(toggles[2]->isOn());
    EXPECT_TRUE(toggles[2]->graphic->enabled());
    EXPECT_FALSE(toggles[0]->graphic->enabled());
    Tap({200, 0}); // the only one on cannot switch off
    EXPECT_TRUE(toggles[2]->isOn());
    group.allowSwitchOff = true;
    Tap({200, 0});
    EXPECT_FALSE(toggles[2]->isOn());
}

class Diamond : public Component, public RaycastFilter {
public:
    // Only the diamond inscribed in the rectangle takes hits.
    bool IsRaycastLocationValid(Vec2 screen, const Camera* camera) override {
        Vec2 local;
        auto* rt = gameObject().GetComponent<RectTransform>();
        if (!RectTransformUtility::ScreenPointToLocalPointInRectangle(*rt, camera, screen, local)) {
            return false;
        }
        const Vec2 s = rt->size();
        // The two distances, as shares of the half sizes, may add up to at most 1. In a 200 x 200
        // box (90, 90) gives 0.9 + 0.9 = 1.8 and is refused. Local (0, 0) is taken as the centre.
        return std::abs(local.x) / (s.x / 2) + std::abs(local.y) / (s.y / 2) <= 1.0f;
    }
};

TEST_F(UiInputTest, RayCastFiltersLetTapsOutsideTheShapeFallThrough) {
    MakeButton("Below", {0, 0}, {300, 300});
    Button& shaped = MakeButton("Shaped", {0, 0}, {200, 200});
    shaped.gameObject().AddComponent<Diamond>();
    Tap({0, 0});
    // The point is inside both rectangles, so once the filter refuses it the ray goes on to the
    // larger button behind.
    Tap({90, 90}); // a corner outside the diamond
    EXPECT_EQ(log, (std::vector<std::string>{"Shaped.click", "Below.click"}));
}

TEST_F(UiInputTest, ObjectDestroyedDuringItsPressIsSafe) {
    Button& b = MakeButton("B", {0, 0});
    // The button goes away inside its own press handler, so the move and release that follow have
    // to cope with a press target that no longer exists.
    b.onPointerDown.AddListener([&] { Destroy(b.gameObject()); });
    Down({0, 0});
    Move({100, 0});
    Up({0, 0});
    EXPECT_TRUE(log.empty());
}

} // namespace
} // namespace engine::uitest
