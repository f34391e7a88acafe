// Rect transform layout and conversions between screen, world and local points.
#include "UiTestUtil.h"
#include "engine/render/Camera.h"
#include "engine/tween/Tween.h"

namespace engine::uitest {
namespace {

using RectTransformTest = UiFixture;

// The cases rest on one rule: the size is sizeDelta plus the span between the anchors on the
// parent, and the pivot lands at the anchor point plus the anchored position. The panel covers x
// -200 to 200 and y -150 to 150, so the top-left case puts its pivot at (-200 + 10, 150 - 10) =
// (-190, 140) and its lower edge at 140 - 40 = 100.
TEST_F(RectTransformTest, AnchorsPivotAndSize) {
    GameObject& panel = Rect("Panel", {0, 0}, {400, 300});
    GameObject& child = Rect("Child", {0, 0}, {0, 0}, &panel);
    auto* rt = child.GetComponent<RectTransform>();

    struct Case {
        Vec2 anchorMin, anchorMax, pivot, sizeDelta, anchored;
        ::engine::Rect worldRect;
    };
    const Case cases[] = {
        // Centred, fixed size.
        {{0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {100, 50}, {0, 0}, {-50, -25, 100, 50}},
        // Stretched over the parent with 10-unit margins.
        {{0, 0}, {1, 1}, {0.5f, 0.5f}, {-20, -20}, {0, 0}, {-190, -140, 380, 280}},
        // Top-left corner, pivot top-left, offset inwards.
        {{0, 1}, {0, 1}, {0, 1}, {80, 40}, {10, -10}, {-190, 100, 80, 40}},
        // Bottom strip of full width.
        {{0, 0}, {1, 0}, {0.5f, 0}, {0, 60}, {0, 0}, {-200, -150, 400, 60}},
    };
    for (const Case& c : cases) {
        // One transform serves the cases in turn, so all five inputs are set each time; one left
        // out would carry over from the case before.
        rt->anchorMin = c.anchorMin;
        rt->anchorMax = c.anchorMax;
        rt->pivot = c.pivot;
        rt->sizeDelta = c.sizeDelta;
        rt->SetAnchoredPosition(c.anchored);
        // The type is fully qualified because plain Rect names the fixture's helper here.
        const ::engine::Rect w = rt->WorldRect();
        EXPECT_NEAR(w.x, c.worldRect.x, 1e-3f);
        EXPECT_NEAR(w.y, c.worldRect.y, 1e-3f);
        EXPECT_NEAR(w.width, c.worldRect.width, 1e-3f);
        EXPECT_NEAR(w.height, c.worldRect.height, 1e-3f);
    }
}

TEST_F(RectTransformTest, ParentResizeKeepsAnchoredChildrenInPlace) {
    GameObject& panel = Rect("Panel", {0, 0}, {400, 300});
    GameObject& child = Rect("Child", {0, 0}, {50, 50}, &panel);
    auto* rt = child.GetComponent<RectTransform>();
    rt->anchorMin = rt->anchorMax = {1, 1};
    rt->SetAnchoredPosition({-25, -25});
    // The panel's right edge is at 200, which puts the child's centre at 175 and its left edge at
    // 150.
    EXPECT_NEAR(rt->WorldRect().x, 150.0f, 1e-3f);
    panel.GetComponent<RectTransform>()->sizeDelta = {600, 300};
    // Only the panel was changed, so the child's rectangle has to follow the parent's current
    // size: edge 300, centre 275, left edge 250.
    EXPECT_NEAR(rt->WorldRect().x, 250.0f, 1e-3f) << "still in the top-right corner";
    // Moving the transform directly moves the anchored position with it.
    Vec3 lp = child.transform().localPosition();
    child.transform().SetLocalPosition({lp.x - 100, lp.y, 0});
    // The child now sits at local x 175, and 175 - 300 = -125 from its anchor.
    EXPECT_NEAR(rt->anchoredPosition().x, -125.0f, 1e-3f);
}

TEST_F(RectTransformTest, ScreenWorldAndLocalConversions) {
    GameObject& panel = Rect("Panel", {100, 200}, {200, 100});
    auto* rt = panel.GetComponent<RectTransform>();
    rt->pivot = {0.5f, 0.5f};
    rt->SetAnchoredPosition({100, 200});
    Camera* cam = canvas->worldCamera();
    ASSERT_NE(cam, nullptr);
    // The panel's centre is canvas (100, 200) from the centre: screen (460, 440).
    const Vec2 screen =
        RectTransformUtility::WorldToScreenPoint(cam, panel.transform().position().xy());
    // Screen y grows downwards while canvas y grows upwards, hence 640 - 200 = 440.
    EXPECT_NEAR(screen.x, 460.0f, 1e-3f);
    EXPECT_NEAR(screen.y, 440.0f, 1e-3f);
    Vec2 local;
    ASSERT_TRUE(
        RectTransformUtility::ScreenPointToLocalPointInRectangle(*rt, cam, {370, 480}, local));
    // Screen (370, 480) is canvas (10, 160); less the pivot at (100, 200) that leaves (-90, -40),
    // inside the half extents of 100 and 50.
    EXPECT_NEAR(local.x, -90.0f, 1e-3f);
    EXPECT_NEAR(local.y, -40.0f, 1e-3f);
    EXPECT_TRUE(RectTransformUtility::RectangleContainsScreenPoint(*rt, cam, {370, 480}));
    // Here local x is -20 - 100 = -120, past the left edge at -100.
    EXPECT_FALSE(RectTransformUtility::RectangleContainsScreenPoint(*rt, cam, {340, 480}));
    EXPECT_FALSE(
        RectTransformUtility::ScreenPointToLocalPointInRectangle(*rt, nullptr, {0, 0}, local));
    // A scaled-away rectangle cannot map points.
    panel.transform().SetLocalScale({0, 0});
    EXPECT_FALSE(RectTransformUtility::ScreenPointToLocalPointInRectangle(*rt, cam, {0, 0}, local));
    // The lower-left corner of a centred-pivot rectangle in canvas-local coordinates.
    panel.transform().SetLocalScale({1, 1});
    Vec2 corners[4];
    rt->GetWorldCorners(corners);
    EXPECT_NEAR(corners[0].x, 0.0f, 1e-3f);
    EXPECT_NEAR(corners[0].y, 150.0f, 1e-3f);
}

TEST_F(RectTransformTest, CanvasHasTheReferenceSizeAndItsCameraMapsTheWholeCanvas) {
    const Vec2 s = canvas->rectTransform().size();
    EXPECT_EQ(s, (Vec2{720, 1280}));
    Camera* cam = canvas->worldCamera();
    // The corners are compared exactly: one pixel is one canvas unit, with y flipped around the
    // centre.
    EXPECT_EQ(RectTransformUtility::ScreenToWorldPoint(cam, {0, 0}), (Vec2{-360, 640}));
    EXPECT_EQ(RectTransformUtility::ScreenToWorldPoint(cam, {720, 1280}), (Vec2{360, -640}));
}

} // namespace
} // namespace engine::uitest
