// The tutorial's overlay, shown while a guide step is active: it blocks every touch except those
// on the highlighted control, dims the screen around that control, shows the step's description
// and points a finger at the control (following it when the screen or the control moves). The
// first two steps of guide 1 show the two story pages and fade them away on a tap. A tap on the
// overlay reports the over-event "Click". The guide controller opens and closes it directly,
// outside the window stack, and it stays above every window.
#pragma once

#include "engine/base/Math.h"
#include "game/ui/views/BaseWindows.h"

#include <cstdint>
#include <string_view>

namespace engine {
class Animator;
class Camera;
class Canvas;
class CanvasGroup;
class GameObject;
class RectTransform;
class Text;
} // namespace engine
class EventPenetrate;
struct GuideConfig;

class GuidePanel : public BaseWindows {
public:
    // The description box sits this far lower for a step whose describePos is not 1.
    static constexpr float kLowerDescription = -300.0f;
    static constexpr float kStoryFadeSeconds = 1.0f;

    engine::Handle<EventPenetrate> ev;
    // The description; its parent is the box that is moved and hidden.
    engine::Handle<engine::Text> describeText;
    // The pointing finger; its parent is what is positioned.
    engine::Handle<engine::Animator> fingger;
    engine::Handle<engine::CanvasGroup> storyBg;
    engine::Handle<engine::CanvasGroup> storyBgPlus;
    engine::Handle<engine::RectTransform> bg;
    // Where the finger's tip points (its parent's origin minus the step's offset): what a
    // player taps.
    engine::Handle<engine::RectTransform> fingerTip;
    // The dimming around the highlighted control: above, below, left, right, and a frame.
    engine::Handle<engine::RectTransform> dimTop;
    engine::Handle<engine::RectTransform> dimBottom;
    engine::Handle<engine::RectTransform> dimLeft;
    engine::Handle<engine::RectTransform> dimRight;
    engine::Handle<engine::RectTransform> highlightFrame;
    // "Tap to continue", on the steps a tap anywhere ends.
    engine::Handle<engine::GameObject> tapHint;
    engine::Canvas* can = nullptr;
    engine::Camera* uiCamera = nullptr;
    const GuideConfig* guideConfig = nullptr;
    bool canClick = false;

    GuidePanel() = default;
    GuidePanel(const GuidePanel& other);

    void Register() override;
    void OnEnter(int order, std::string_view data) override;
    void OnExit() override;
    std::string_view ClassName() const override { return "GuidePanel"; }

    void OnClickBg();
    void OnClickGuideDescBg();

    // The step is laid out (one frame after it opened).
    bool laidOut() const { return laidOut_; }
    // The finger's target point in the panel's space (tests).
    engine::Vec2 targetPosition() const { return target_; }

protected:
    void LateUpdate() override;
    void RemapReferences(const engine::CloneMap& map) override;

private:
    void LayOut();
    void PlaceFinger();
    void PlaceDim();
    void KeepOnTop();
    engine::Vec2 TargetPosition(const engine::RectTransform& rect) const;

    bool registered_ = false;
    bool laidOut_ = false;
    int64_t layOutFrame_ = 0;
    // The control the finger follows, taken when the step is laid out.
    engine::Handle<engine::RectTransform> followed_;
    engine::Vec2 offset_{};
    engine::Vec2 target_{};
    bool followTarget_ = false;
};
