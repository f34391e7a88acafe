// The reward card of a conquered level: coins, production speed, sons coming back and, while the
// role it rewards is still locked, that role's head. After the doubled reward the card fades out.
#pragma once

#include "engine/base/Math.h"
#include "engine/scene/Component.h"
#include "engine/scene/Object.h"
#include "engine/tween/Tween.h"

#include <cstdint>

namespace engine {
class CanvasGroup;
class RawImage;
class RectTransform;
class Text;
} // namespace engine
struct LevelConfig;

class LevelRewardUICtrl : public engine::Component {
public:
    // Each inside its own row object (the row is the text's or image's parent).
    engine::Handle<engine::RawImage> roleAvator;
    engine::Handle<engine::Text> coinCountText;
    engine::Handle<engine::Text> speedText;
    engine::Handle<engine::Text> sonCountText;
    engine::Handle<engine::CanvasGroup> fadeGroup;
    engine::Handle<engine::RectTransform> parentRect;
    engine::Vec2 parentMaxSize{420.0f, 120.0f};
    engine::Vec2 parentMinSize{420.0f, 0.0f};

    static constexpr float kFadeSeconds = 1.5f;

    LevelRewardUICtrl() = default;
    LevelRewardUICtrl(const LevelRewardUICtrl& other);

    void ShowAllRewardData(const LevelConfig& config);
    void ShowOnlyAdReward(int32_t coins);
    void ChangeCoinCount(int32_t coins);
    void Hide();
    void FadeHide();

    bool isFading() const { return fade_.IsActive(); }

protected:
    void RemapReferences(const engine::CloneMap& map) override;

private:
    void ShowCard();

    engine::Tween fade_;
};
