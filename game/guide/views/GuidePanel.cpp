// The tutorial's overlay.
#include "game/guide/views/GuidePanel.h"

#include "engine/anim/Animator.h"
#include "engine/base/Log.h"
#include "engine/base/Time.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiTweens.h"
#include "game/core/ConfigText.h"
#include "game/core/GuideConfig.h"
#include "game/guide/GuideManager.h"
#include "game/guide/views/EventPenetrate.h"

#include <algorithm>
#include <nlohmann/json.hpp>
#include <string>

namespace {

// Shows one tutorial step at a time: text, pointing finger, dimming around the control and the two
// story pictures. OnEnter takes the step from the manager and hides the old parts, LateUpdate lays
// the step out from the next frame and then keeps finger and dimming on their control. A
// background tap reports the Click over-event, through which the manager may end the step.
// laidOut_ and canClick hold back following and tapping until LayOut has run.
constexpr int32_t kFirstStoryStep = 1001;
constexpr int32_t kSecondStoryStep = 1002;
// Room around the highlighted control inside the frame.
constexpr float kFramePadding = 12.0f;

std::string ToJson(const GuideConfig& config) {
    nlohmann::json j = nlohmann::json::object();
    GuideConfig copy = config;
    Fields([&j](const char* name, const auto& field) { j[name] = field; }, copy);
    return j.dump();
}

// Climbs from the object itself through its parents and takes the root of the first canvas met;
// null when there is none.
engine::Canvas* RootCanvasOf(engine::GameObject& object) {
    for (engine::Transform* t = &object.transform(); t != nullptr; t = t->parent()) {
        if (auto* c = t->gameObject().GetComponent<engine::Canvas>()) {
            return &c->rootCanvas();
        }
    }
    return nullptr;
}

// Anchored to the parent's centre with its pivot at the lower left, the rectangle has its corner
// at r.x, r.y measured from that centre. Negative sizes become 0, so an empty rectangle makes the
// object invisible without deactivating it.
void Place(engine::RectTransform* rect, engine::Rect r) {
    if (rect == nullptr) {
        return;
    }
    rect->anchorMin = rect->anchorMax = {0.5f, 0.5f};
    rect->pivot = {0.0f, 0.0f};
    rect->sizeDelta = {std::max(0.0f, r.width), std::max(0.0f, r.height)};
    rect->SetAnchoredPosition({r.x, r.y});
}

// Passing the current guide satisfies the guide check in GuideOverTrigger. The driver still ends
// the step only if its overEvent is "Click", so taps on other steps have no effect.
void ReportClick() {
    GuideManager& g = GuideManager::instance();
    g.GuideOverTrigger(GuideOverEventEnum::Click, g.currentGuideId);
}

} // namespace

// Only the references are copied. registered_ is left out so that a copy adds its own tap
// listener, and the progress of the step is left out as well.
GuidePanel::GuidePanel(const GuidePanel& other)
    : BaseWindows(other), ev(other.ev), describeText(other.describeText), fingger(other.fingger),
      storyBg(other.storyBg), storyBgPlus(other.storyBgPlus), bg(other.bg),
      fingerTip(other.fingerTip), dimTop(other.dimTop), dimBottom(other.dimBottom),
      dimLeft(other.dimLeft), dimRight(other.dimRight), highlightFrame(other.highlightFrame),
      tapHint(other.tapHint) {}

// Redirects the copied handles from the original's objects to the clone's. A new reference field
// has to be added both here and in the copy constructor.
void GuidePanel::RemapReferences(const engine::CloneMap& map) {
    BaseWindows::RemapReferences(map);
    ev = map.Remap(ev);
    describeText = map.Remap(describeText);
    fingger = map.Remap(fingger);
    storyBg = map.Remap(storyBg);
    storyBgPlus = map.Remap(storyBgPlus);
    bg = map.Remap(bg);
    fingerTip = map.Remap(fingerTip);
    dimTop = map.Remap(dimTop);
    dimBottom = map.Remap(dimBottom);
    dimLeft = map.Remap(dimLeft);
    dimRight = map.Remap(dimRight);
    highlightFrame = map.Remap(highlightFrame);
    tapHint = map.Remap(tapHint);
}

void GuidePanel::Register() {
    // Hidden until the first step: an overlay without a step would hold every touch.
    BaseWindows::Register();
    can = RootCanvasOf(gameObject());
    uiCamera = can ? can->worldCamera() : &engine::Canvas::UiCamera();
    // The canvas and camera are looked up on each call, but a second listener would run OnClickBg
    // twice for one tap.
    if (registered_) {
        return;
    }
    registered_ = true;
    if (bg) {
        if (auto* button = bg->GetComponent<engine::Button>()) {
            // The listener holds a handle instead of this, so a tap after the panel is gone does
            // nothing.
            engine::Handle<GuidePanel> self(this);
            button->onClick.AddListener([self] {
                if (GuidePanel* p = self.Get()) {
                    p->OnClickBg();
                }
            });
        }
    }
}

void GuidePanel::OnEnter(int order, std::string_view data) {
    BaseWindows::OnEnter(order, data);
    KeepOnTop();
    laidOut_ = false;
    canClick = false;
    followTarget_ = false;
    GuideManager& g = GuideManager::instance();
    // EnterGuide sets the manager's guideConfig before raising EnterGuideEvent, so this is the
    // step being entered. With null, LateUpdate stops before any layout.
    guideConfig = g.guideConfig;
    if (guideConfig == nullptr) {
        engine::Log::Error("guideconfig is null");
        return;
    }
    engine::Log::Info(ToJson(*guideConfig));
    // Until it is laid out the step shows no finger, box or dimming of its own.
    if (fingger && fingger->transform().parent()) {
        // The finger's parent is hidden rather than the finger, as the parent is what PlaceFinger
        // moves.
        fingger->transform().parent()->gameObject().SetActive(false);
    }
    if (describeText && describeText->transform().parent()) {
        describeText->transform().parent()->gameObject().SetActive(false);
    }
    if (guideConfig->guideId == kFirstStoryStep) {
        if (storyBg) {
            g.highlightRect = storyBg->GetComponent<engine::RectTransform>();
            // A tap fades the picture to 0, so the first story step restores both pictures to full
            // opacity.
            storyBg->alpha = 1.0f;
            storyBg->gameObject().SetActive(true);
        }
        if (storyBgPlus) {
            storyBgPlus->alpha = 1.0f;
            storyBgPlus->gameObject().SetActive(true);
        }
    } else if (guideConfig->guideId != kSecondStoryStep) {
        if (storyBg) {
            storyBg->gameObject().SetActive(false);
        }
        if (storyBgPlus) {
            storyBgPlus->gameObject().SetActive(false);
        }
    }
    // Entering in frame 100 gives 101, so LateUpdate in frame 100 waits. LayOut reads
    // highlightRect only then, which lets panels still set it in the meantime.
    layOutFrame_ = engine::Time::frameCount() + 1;
}

void GuidePanel::OnExit() {
    BaseWindows::OnExit();
    laidOut_ = false;
    canClick = false;
    followTarget_ = false;
}

void GuidePanel::LateUpdate() {
    KeepOnTop();
    if (guideConfig == nullptr) {
        return;
    }
    if (!laidOut_) {
        if (engine::Time::frameCount() >= layOutFrame_) {
            LayOut();
        }
        return;
    }
    // The screen or the control may move (a scrolled list, a panel sliding in).
    if (followTarget_) {
        PlaceFinger();
    }
    PlaceDim();
}

void GuidePanel::KeepOnTop() {
    engine::Transform& t = transform();
    // Reorders only when another sibling is last, as this runs on each LateUpdate.
    if (t.parent() != nullptr && t.GetSiblingIndex() != t.parent()->childCount() - 1) {
        t.SetAsLastSibling();
    }
}

void GuidePanel::LayOut() {
    GuideManager& g = GuideManager::instance();
    const GuideConfig& cfg = *guideConfig;
    const std::string& describe = cfg.GetDescribe(ConfigText::CurrentLanguage());
    engine::GameObject* box = describeText && describeText->transform().parent()
                                  ? &describeText->transform().parent()->gameObject()
                                  : nullptr;
    if (describeText) {
        describeText->SetText(describe);
    }
    if (box != nullptr) {
        if (auto* rect = box->GetComponent<engine::RectTransform>()) {
            rect->SetAnchoredPosition({0.0f, cfg.describePos == 1 ? 0.0f : kLowerDescription});
        }
        // A step without text shows no box.
        box->SetActive(!describe.empty());
    }
    const bool tapAnywhere = cfg.overEvent == GuideOverEventName(GuideOverEventEnum::Click);
    if (tapHint) {
        tapHint->SetActive(tapAnywhere);
    }
    if (ev) {
        // A step that ends on "Click" clears the target, so the overlay takes every touch and the
        // background gets the tap. Otherwise touches on the highlighted control pass through, and
        // the control's own over-event has to end the step.
        ev->SetTarget(tapAnywhere ? nullptr : g.highlightRect);
    }
    engine::GameObject* fingerRoot = fingger && fingger->transform().parent()
                                         ? &fingger->transform().parent()->gameObject()
                                         : nullptr;
    followTarget_ = false;
    if (cfg.arrowType <= 0) {
        if (fingerRoot != nullptr) {
            fingerRoot->SetActive(false);
        }
    } else if (fingerRoot != nullptr) {
        fingerRoot->SetActive(true);
        // Fewer than two numbers in the table mean no offset.
        offset_ = cfg.offeset.size() >= 2 ? engine::Vec2{static_cast<float>(cfg.offeset[0]),
                                                         static_cast<float>(cfg.offeset[1])}
                                          : engine::Vec2{};
        followTarget_ = true;
        followed_ = engine::Handle<engine::RectTransform>(g.highlightRect);
        PlaceFinger();
        engine::Log::Info("finger " + std::to_string(target_.x) + "," + std::to_string(target_.y));
        static constexpr const char* kStates[] = {"Idle", "Down", "Up"};
        // Type 1 plays "Idle", 2 "Down" and 3 "Up"; a higher type shows the finger without
        // starting a state.
        if (cfg.arrowType >= 1 && cfg.arrowType <= 3) {
            fingger->Play(kStates[cfg.arrowType - 1]);
        }
    }
    laidOut_ = true;
    PlaceDim();
    // Set last, so a tap counts only once the step is fully laid out.
    canClick = true;
}

// Goes through world space because the control and the panel have different parents. The centre is
// computed from the rectangle, so any pivot works: x = 0 with width 100 gives 50, x = -50 gives 0.
engine::Vec2 GuidePanel::TargetPosition(const engine::RectTransform& rect) const {
    const engine::Rect r = rect.rect();
    const engine::Vec2 centre{r.x + r.width * 0.5f, r.y + r.height * 0.5f};
    const engine::Vec2 world = rect.transform().TransformPoint(centre);
    return transform().InverseTransformPoint(world);
}

void GuidePanel::PlaceFinger() {
    engine::RectTransform* target = followed_.Get();
    // Without a control the finger stays where it was.
    if (target == nullptr || !fingger || fingger->transform().parent() == nullptr) {
        return;
    }
    target_ = TargetPosition(*target);
    engine::Transform& root = *fingger->transform().parent();
    const engine::Vec2 at{target_.x + offset_.x, target_.y + offset_.y};
    if (auto* rect = root.gameObject().GetComponent<engine::RectTransform>()) {
        rect->SetAnchoredPosition(at);
    } else {
        root.SetLocalPosition({at.x, at.y, 0.0f});
    }
    if (fingerTip) {
        // Undoes the offset so that the tip stays on the control. With the target at (100, 200)
        // and offset (30, -40), the root goes to (130, 160) and the tip to (-30, 40) from it.
        fingerTip->SetAnchoredPosition({-offset_.x, -offset_.y});
    }
}

void GuidePanel::PlaceDim() {
    auto* self = GetComponent<engine::RectTransform>();
    if (self == nullptr) {
        return;
    }
    const engine::Rect screen = self->rect();
    engine::RectTransform* hole = ev ? ev->target.Get() : nullptr;
    // EventPenetrate takes every touch when its target is hidden, so the dimming shows no hole
    // either.
    if (hole != nullptr && !hole->gameObject().activeInHierarchy()) {
        hole = nullptr;
    }
    if (hole == nullptr) {
        // With no hole, one band covers the whole panel and the other three shrink to nothing.
        Place(dimTop.Get(), screen);
        Place(dimBottom.Get(), {});
        Place(dimLeft.Get(), {});
        Place(dimRight.Get(), {});
        if (highlightFrame) {
            highlightFrame->gameObject().SetActive(false);
        }
        return;
    }
    engine::Vec2 corners[4];
    hole->GetWorldCorners(corners);
    // The starting values are beyond any screen position, so the first corner replaces them.
    // Taking extremes of all four corners also covers a rotated control.
    float minX = 1e9f, minY = 1e9f, maxX = -1e9f, maxY = -1e9f;
    for (const engine::Vec2& c : corners) {
        const engine::Vec2 p = transform().InverseTransformPoint(c);
        minX = std::min(minX, p.x);
        minY = std::min(minY, p.y);
        maxX = std::max(maxX, p.x);
        maxY = std::max(maxY, p.y);
    }
    const float left = screen.x;
    const float bottom = screen.y;
    const float right = screen.x + screen.width;
    const float top = screen.y + screen.height;
    // A control partly off the screen would otherwise give bands that reach outside the panel or
    // have negative sizes.
    minX = std::clamp(minX, left, right);
    maxX = std::clamp(maxX, left, right);
    minY = std::clamp(minY, bottom, top);
    maxY = std::clamp(maxY, bottom, top);
    // Top and bottom span the full width, left and right only the hole's height, so the bands
    // never overlap. On a 720 x 1280 panel centred on 0, a hole from (-60, 100) to (60, 200)
    // leaves 440 above, 740 below and 300 on each side.
    Place(dimTop.Get(), {left, maxY, screen.width, top - maxY});
    Place(dimBottom.Get(), {left, bottom, screen.width, minY - bottom});
    Place(dimLeft.Get(), {left, minY, minX - left, maxY - minY});
    Place(dimRight.Get(), {maxX, minY, right - maxX, maxY - minY});
    if (highlightFrame) {
        highlightFrame->gameObject().SetActive(true);
        // The same hole of 120 x 100 gets a frame of 144 x 124 starting at (-72, 88).
        Place(highlightFrame.Get(),
              {minX - kFramePadding, minY - kFramePadding, maxX - minX + 2 * kFramePadding,
               maxY - minY + 2 * kFramePadding});
    }
}

void GuidePanel::OnClickBg() {
    if (!canClick || guideConfig == nullptr) {
        return;
    }
    const int32_t step = guideConfig->guideId;
    if (step == kFirstStoryStep && storyBg) {
        engine::Handle<engine::CanvasGroup> group = storyBg;
        // The step ends only when the fade completes. The callback keeps a handle to the picture,
        // which may be gone by then.
        engine::UiTweens::Fade(*storyBg.Get(), 0.0f, kStoryFadeSeconds).OnComplete([group] {
            ReportClick();
            if (engine::CanvasGroup* g = group.Get()) {
                g->gameObject().SetActive(false);
            }
        });
    } else if (step == kSecondStoryStep && storyBgPlus) {
        engine::Log::Info("进入1002");
        if (fingger && fingger->transform().parent()) {
            fingger->transform().parent()->gameObject().SetActive(false);
        }
        if (describeText && describeText->transform().parent()) {
            describeText->transform().parent()->gameObject().SetActive(false);
        }
        if (tapHint) {
            tapHint->SetActive(false);
        }
        engine::Handle<engine::CanvasGroup> group = storyBgPlus;
        engine::UiTweens::Fade(*storyBgPlus.Get(), 0.0f, kStoryFadeSeconds).OnComplete([group] {
            ReportClick();
            if (engine::CanvasGroup* g = group.Get()) {
                g->gameObject().SetActive(false);
            }
        });
    } else {
        ReportClick();
    }
    // Blocks further taps, which during a fade would start another one. ReportClick may already
    // have entered the next step; canClick is then set again by that step's LayOut.
    canClick = false;
}

void GuidePanel::OnClickGuideDescBg() {}
