// Interface tweens: a floating reward text (rises from 0 while its group fades), fill bars,
// colours, and a tween whose component is destroyed mid-flight.
#include "engine/ui/UiTweens.h"

#include "UiTestUtil.h"
#include "engine/tween/Tween.h"

namespace engine::uitest {
namespace {

class UiTweensTest : public UiFixture {
protected:
    void SetUp() override {
        UiFixture::SetUp();
        Tweens::SetAutoRunner(false);
    }
    void TearDown() override {
        Tweens::KillAll();
        Tweens::SetAutoRunner(true);
        UiFixture::TearDown();
    }
};

TEST_F(UiTweensTest, FloatingRewardRisesAndFades) {
    GameObject& reward = Box("Reward", {0, 50}, {200, 60});
    auto& group = reward.AddComponent<CanvasGroup>();
    group.alpha = 0.3f;
    // As a reward display does: alpha to 1 at once then fade to 0, local y from 0 to 200.
    group.alpha = 1.0f;
    UiTweens::Fade(group, 0.0f, 1.0f).SetEase(Ease::Linear);
    Tweens::LocalMoveY(reward.transform(), 200.0f, 1.0f).From(0.0f).SetEase(Ease::Linear);
    EXPECT_FLOAT_EQ(reward.transform().localPosition().y, 0.0f) << "the start applies at once";
    for (int i = 0; i < 5; ++i) {
        Tweens::Update(0.1f);
    }
    EXPECT_NEAR(group.alpha, 0.5f, 1e-4f);
    EXPECT_NEAR(reward.transform().localPosition().y, 100.0f, 1e-3f);
    EXPECT_NEAR(reward.GetComponent<RectTransform>()->anchoredPosition().y, 100.0f, 1e-3f)
        << "moving the transform moves the anchored position";
    for (int i = 0; i < 6; ++i) {
        Tweens::Update(0.1f);
    }
    EXPECT_FLOAT_EQ(group.alpha, 0.0f);
    EXPECT_FLOAT_EQ(reward.transform().localPosition().y, 200.0f);
}

TEST_F(UiTweensTest, FillColourAndAnchoredMoves) {
    GameObject& bar = Box("Bar", {0, 0}, {300, 40});
    auto& image = *bar.GetComponent<Image>();
    image.type = Image::Type::Filled;
    image.fillAmount = 0.0f;
    UiTweens::FillAmount(image, 0.75f, 0.5f).SetEase(Ease::OutQuad);
    UiTweens::ColorTo(image, Color::Hex(0xFF0000FF), 0.5f);
    auto* rt = bar.GetComponent<RectTransform>();
    UiTweens::AnchoredMove(*rt, {100, -50}, 0.5f).SetRelative();
    UiTweens::SizeDelta(*rt, {400, 80}, 0.5f);
    for (int i = 0; i < 6; ++i) {
        Tweens::Update(0.1f);
    }
    EXPECT_FLOAT_EQ(image.fillAmount, 0.75f);
    EXPECT_EQ(image.color, Color::Hex(0xFF0000FF));
    EXPECT_EQ(rt->anchoredPosition(), (Vec2{100, -50}));
    EXPECT_EQ(rt->sizeDelta, (Vec2{400, 80}));

    // Killing by object stops the tweens of its components too.
    UiTweens::AnchoredMoveX(*rt, 0.0f, 1.0f);
    UiTweens::Fade(image, 0.0f, 1.0f);
    Tweens::LocalMoveY(bar.transform(), 5.0f, 1.0f);
    EXPECT_EQ(Tweens::Kill(bar), 3);
    EXPECT_EQ(Tweens::ActiveCount(), 0);
}

TEST_F(UiTweensTest, DestroyedComponentKillsItsTween) {
    GameObject& box = Box("Box", {0, 0}, {100, 100});
    auto& image = *box.GetComponent<Image>();
    int completed = 0;
    Tween t = UiTweens::Fade(image, 0.0f, 1.0f).OnComplete([&] { ++completed; });
    Tweens::Update(0.1f);
    Destroy(image); // the component only; the object stays
    SceneManager::EndFrame();
    Tweens::Update(0.1f);
    EXPECT_FALSE(t.IsActive());
    EXPECT_EQ(completed, 0);
}

} // namespace
} // namespace engine::uitest
