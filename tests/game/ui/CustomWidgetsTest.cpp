// The custom controls driven with real pointer events: tap, repeated taps, long press and
// release; the polygon-shaped image; the rising text; the red blink of a price label.
#include "UiGameFixture.h"
#include "engine/render/PolygonCollider2D.h"
#include "engine/ui/Image.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "game/ui/views/CustomDotButton.h"
#include "game/ui/views/CustomImage.h"
#include "game/ui/views/RedBlink.h"
#include "game/ui/views/RewardShow.h"

#include <string>
#include <vector>

namespace {

// Places single controls on a canvas and drives them with injected pointer events and frames of
// fixed length, then checks the events, texts, colours and positions that result. The dot button's
// listeners write into one shared list, so the tests can check the order of events as well as
// their number. Timed effects are sampled between their steps rather than on them, so that a frame
// more or less does not matter. Pointer positions are canvas points around the centre, where the
// boxes stand.
class CustomWidgetsTest : public UiGameFixture {
protected:
    engine::GameObject& Box(const char* name, engine::Vec2 size) {
        engine::GameObject& go = engine::GameObject::Create(name, &At(""));
        go.AddComponent<engine::RectTransform>().sizeDelta = size;
        return go;
    }
    // A dot button at the canvas centre that writes its events into `events`.
    CustomDotButton& DotButton() {
        engine::GameObject& go = Box("Dot", {200, 200});
        // The image gives the button a graphic that the pointer can hit.
        go.AddComponent<engine::Image>();
        auto& b = go.AddComponent<CustomDotButton>();
        b.onClick().AddListener([this] { events.push_back("click"); });
        b.OnDoubleClick().AddListener([this] { events.push_back("double"); });
        b.onLongPress().AddListener([this, &b] {
            events.push_back("long");
            // Measured inside the listener, at the moment the event fires; after the release it
            // would include the rest of the hold.
            longAfter = engine::Time::time() - b.my_curPointDownTime;
        });
        b.m_ButtonUp.AddListener([this] { events.push_back("up"); });
        return b;
    }
    // The centre of a 720 x 1280 canvas. The 200-unit button reaches 100 units to each side of it.
    static constexpr engine::Vec2 kCentre{360, 640};
    std::vector<std::string> events;
    float longAfter = 0.0f;
};

using Events = std::vector<std::string>;

TEST_F(CustomWidgetsTest, AHeldPressFiresOneLongPressJustAfterTwoSecondsThenTheReleaseAndNoTap) {
    DotButton();
    Down(kCentre);
    Seconds(2.5f);
    Up(kCentre);
    // The release is still reported after a long press, but the hold no longer counts as a tap.
    EXPECT_EQ(events, (Events{"long", "up"}));
    EXPECT_GT(longAfter, 2.0f);
    // The press is checked once per frame, so the event can come up to one frame late; the small
    // extra allows for rounding.
    EXPECT_LE(longAfter, 2.0f + dt + 1e-4f);
}

TEST_F(CustomWidgetsTest, APressThatLeavesTheControlNeverBecomesALongPress) {
    DotButton();
    Down(kCentre);
    Seconds(1.0f);
    // Moves well outside the button, whose right edge is at 460. The press then lasts 3 s in
    // total, past the 2 s limit, but only 1 s of it was on the control.
    engine::Input::InjectPointer(engine::PointerPhase::Move, {700, 1200});
    Frame();
    Seconds(2.0f);
    Up({700, 1200});
    // The release still reaches the control that was pressed, without a tap, because the pointer
    // is no longer on it.
    EXPECT_EQ(events, (Events{"up"}));
}

TEST_F(CustomWidgetsTest, ThreeQuickTapsAreOneTapAndTwoRepeatedTaps) {
    CustomDotButton& b = DotButton();
    Tap(kCentre);
    Tap(kCentre);
    Tap(kCentre);
    // The release comes before the tap it causes. From the second quick tap on, a repeated tap
    // replaces the plain one instead of adding to it.
    EXPECT_EQ(events, (Events{"up", "click", "up", "double", "up", "double"}));

    // A submit taps.
    events.clear();
    // A submit has no pointer, so it produces the tap without a release event before it.
    EXPECT_TRUE(engine::EventSystem::Submit(b.gameObject()));
    EXPECT_EQ(events, (Events{"click"}));
}

TEST_F(CustomWidgetsTest, APolygonImageLetsTapsOutsideItsShapeThrough) {
    int below = 0;
    int shaped = 0;
    // Larger than the shaped control and created before it, so it lies behind and receives what
    // the shape lets through.
    engine::GameObject& under = Box("Under", {400, 400});
    under.AddComponent<engine::Image>();
    under.AddComponent<engine::Button>().onClick.AddListener([&] { ++below; });
    engine::GameObject& top = Box("Shaped", {200, 200});
    top.AddComponent<CustomImage>();
    // A diamond inside the image's square: its corners are outside.
    top.AddComponent<engine::PolygonCollider2D>().points = {
        {0, 100}, {100, 0}, {0, -100}, {-100, 0}};
    top.AddComponent<engine::Button>().onClick.AddListener([&] { ++shaped; });
    Tap(kCentre);
    EXPECT_EQ(shaped, 1);
    EXPECT_EQ(below, 0);
    // The point is 90 units out on both axes: inside the square, which reaches 100, but outside
    // the diamond, where the two distances may add up to 100 at most and here make 180.
    Tap(engine::Vec2{kCentre.x + 90, kCentre.y - 90}); // the top-right corner of the square
    EXPECT_EQ(shaped, 1);
    EXPECT_EQ(below, 1);
}

TEST_F(CustomWidgetsTest, TheRisingTextFadesOutAndClimbsTwoHundredUnitsInOneSecond) {
    engine::GameObject& go = Box("Reward", {200, 60});
    auto& group = go.AddComponent<engine::CanvasGroup>();
    group.alpha = 0.0f;
    engine::GameObject& label = engine::GameObject::Create("Text", &go);
    label.AddComponent<engine::RectTransform>();
    auto& show = go.AddComponent<RewardShow>();
    show.canvasGroup = engine::Handle<engine::CanvasGroup>(&group);
    show.contentText = engine::Handle<engine::Text>(&label.AddComponent<engine::Text>());
    // An offset left over from earlier use: Show must start from 0, not climb from 55.
    go.transform().SetLocalPosition({0, 55, 0});
    show.Show("-12");
    EXPECT_EQ(show.contentText->text(), "-12");
    EXPECT_FLOAT_EQ(group.alpha, 1.0f);
    EXPECT_FLOAT_EQ(go.transform().localPosition().y, 0.0f) << "the start value applies at once";
    // Slightly longer than the one-second animation, so the end values have been reached.
    Seconds(1.1f);
    EXPECT_NEAR(group.alpha, 0.0f, 1e-3f);
    EXPECT_NEAR(go.transform().localPosition().y, 200.0f, 1e-2f);
}

TEST_F(CustomWidgetsTest, ABlinkShowsRedNormalRedAndIgnoresASecondCallWhileRunning) {
    engine::GameObject& go = Box("Price", {200, 60});
    auto& text = go.AddComponent<engine::Text>();
    // Two tagged parts, to show that all the white tags are swapped and not just the first.
    text.SetText("<color=white>500</color> <color=white>coins</color>");
    auto& blink = go.AddComponent<RedBlink>();
    const std::string normal = text.text();
    const std::string red = "<color=red>500</color> <color=red>coins</color>";
    blink.Blink();
    EXPECT_EQ(text.text(), red);
    // The waits add up, so the samples fall at 0.1, 0.3, 0.5, 0.7 and 1.1 s, between the colour
    // changes.
    const std::pair<float, const std::string*> timeline[] = {
        {0.1f, &red}, {0.2f, &normal}, {0.2f, &red}, {0.2f, &normal}, {0.4f, &normal}};
    for (const auto& [wait, expected] : timeline) {
        Seconds(wait);
        EXPECT_EQ(text.text(), *expected) << "at " << engine::Time::time();
        // `times` is above 0 while a blink runs. Calling again only then tests the refusal; at 0
        // it would start a new blink.
        if (blink.times > 0) {
            blink.Blink(); // changes nothing while running
        }
    }
    EXPECT_EQ(blink.times, 0);
    blink.Blink();
    EXPECT_EQ(text.text(), red) << "a blink after the end starts again";
}

// The blink's steps stop with its object; the label must not stay red, nor the blink stay
// "running" for ever and refuse every later one.
TEST_F(CustomWidgetsTest, ABlinkCutShortByHidingLeavesTheLabelNormalAndCanRunAgain) {
    engine::GameObject& go = Box("Price", {200, 60});
    auto& text = go.AddComponent<engine::Text>();
    text.SetText("<color=white>9</color>");
    auto& blink = go.AddComponent<RedBlink>();
    blink.Blink();
    Seconds(0.1f);
    // Hidden at 0.1 s, while the text is red. Hiding has to restore the text and end the running
    // state at once, as no later step will do it.
    go.SetActive(false);
    EXPECT_EQ(text.text(), "<color=white>9</color>");
    go.SetActive(true);
    blink.Blink();
    EXPECT_EQ(text.text(), "<color=red>9</color>");
    Seconds(1.0f);
    EXPECT_EQ(text.text(), "<color=white>9</color>");
}

// A plain label (a price line in its own colour, with no white colour tag to swap) blinks by
// its colour and ends in the colour it had.
TEST_F(CustomWidgetsTest, APlainLabelBlinksByItsColour) {
    engine::GameObject& go = Box("Price", {200, 60});
    auto& text = go.AddComponent<engine::Text>();
    text.SetText("1 charge for <sprite=0>10");
    // Its red part is about 0.36, so a value above 0.9 can only be the blink's red.
    const engine::Color purple = engine::Color::Hex(0x5B3F8CFF);
    text.color = purple;
    auto& blink = go.AddComponent<RedBlink>();
    blink.Blink();
    EXPECT_EQ(text.text(), "1 charge for <sprite=0>10") << "the words stay";
    EXPECT_GT(text.color.r, 0.9f);
    EXPECT_LT(text.color.g, 0.3f);
    // The samples at 0.3 s and 0.5 s match the rhythm of the tagged label: normal, then red again.
    Seconds(0.3f);
    EXPECT_FLOAT_EQ(text.color.r, purple.r) << "normal between the red steps";
    Seconds(0.2f);
    EXPECT_GT(text.color.r, 0.9f);
    Seconds(0.5f);
    EXPECT_EQ(blink.times, 0);
    // All three channels are compared, because the blink must restore the label's own colour, not
    // white or a fixed default.
    EXPECT_FLOAT_EQ(text.color.r, purple.r);
    EXPECT_FLOAT_EQ(text.color.g, purple.g);
    EXPECT_FLOAT_EQ(text.color.b, purple.b);
}

} // namespace
