// Template registrations of the guide panel's components.
#include "game/guide/views/GuideTemplates.h"

#include "engine/anim/Animator.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/Template.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/guide/views/EventPenetrate.h"
#include "game/guide/views/GuideController.h"
#include "game/guide/views/GuidePanel.h"

using engine::ComponentRegistry;
using engine::TemplateFields;

// Binds the three guide component classes to their string names, then ties the keys used in
// template data to C++ member pointers. The static flag makes a second call return at once, so
// repeated calls register nothing twice. The flag is a plain bool without a lock, so calls must
// not overlap on different threads.
void RegisterGuideTemplates() {
    static bool done = false;
    if (done) {
        return;
    }
    // Set before the registrations, so a nested call made while they run would also return early.
    done = true;

    ComponentRegistry::Register<EventPenetrate>("EventPenetrate");
    // The first string must match the name passed to Register above. The key is independent of the
    // C++ name, so renaming a member does not change the data key.
    TemplateFields::Member("EventPenetrate", "target", &EventPenetrate::target);

    ComponentRegistry::Register<GuidePanel>("GuidePanel");
    // canvas and canvasGroup are not declared in GuidePanel; they are inherited through
    // BaseWindows and are registered here under the GuidePanel name.
    TemplateFields::Member("GuidePanel", "canvas", &GuidePanel::canvas);
    TemplateFields::Member("GuidePanel", "canvasGroup", &GuidePanel::canvasGroup);
    TemplateFields::Member("GuidePanel", "ev", &GuidePanel::ev);
    TemplateFields::Member("GuidePanel", "describeText", &GuidePanel::describeText);
    TemplateFields::Member("GuidePanel", "fingger", &GuidePanel::fingger);
    TemplateFields::Member("GuidePanel", "storyBg", &GuidePanel::storyBg);
    TemplateFields::Member("GuidePanel", "storyBgPlus", &GuidePanel::storyBgPlus);
    TemplateFields::Member("GuidePanel", "bg", &GuidePanel::bg);
    TemplateFields::Member("GuidePanel", "fingerTip", &GuidePanel::fingerTip);
    TemplateFields::Member("GuidePanel", "dimTop", &GuidePanel::dimTop);
    TemplateFields::Member("GuidePanel", "dimBottom", &GuidePanel::dimBottom);
    TemplateFields::Member("GuidePanel", "dimLeft", &GuidePanel::dimLeft);
    TemplateFields::Member("GuidePanel", "dimRight", &GuidePanel::dimRight);
    TemplateFields::Member("GuidePanel", "highlightFrame", &GuidePanel::highlightFrame);
    TemplateFields::Member("GuidePanel", "tapHint", &GuidePanel::tapHint);

    ComponentRegistry::Register<GuideController>("GuideController");
    TemplateFields::Member("GuideController", "isGuide", &GuideController::isGuide);
    // The key differs from the member here: "guidePanel" in the data fills guidePanelPrefab.
    TemplateFields::Member("GuideController", "guidePanel", &GuideController::guidePanelPrefab);
}
