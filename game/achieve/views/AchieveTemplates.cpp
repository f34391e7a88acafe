// Template registrations of the achievement panel's components.
#include "game/achieve/views/AchieveTemplates.h"

#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/Template.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/LocalizedText.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "game/achieve/views/AchieveBtn.h"
#include "game/achieve/views/AchieveOpenBtn.h"
#include "game/achieve/views/AchievePanel.h"
#include "game/achieve/views/BossInfoBtn.h"
#include "game/achieve/views/BossInfoDialog.h"
#include "game/achieve/views/ReceiveEffect.h"

using engine::ComponentRegistry;
using engine::TemplateFields;

namespace {

// Connects the names used in templates to the C++ members of the achievement components. Each
// block registers a component type under a name, then ties field names to member pointers under
// that same name, so the strings must match in both calls. WindowFields does this for the two
// windows and adds the canvas fields they share. RegisterAchieveTemplates runs the whole set once.
template <class T>
void WindowFields(const char* type) {
    ComponentRegistry::Register<T>(type);
    TemplateFields::Member(type, "canvas", &T::canvas);
    TemplateFields::Member(type, "canvasGroup", &T::canvasGroup);
}

} // namespace

void RegisterAchieveTemplates() {
    // The flag makes later calls return at once, so several callers may ask for the registration
    // without entering the types twice.
    static bool done = false;
    if (done) {
        return;
    }
    done = true;

    WindowFields<AchievePanel>("AchievePanel");
    TemplateFields::Member("AchievePanel", "achieveOpenBtns", &AchievePanel::achieveOpenBtns);
    TemplateFields::Member("AchievePanel", "achieveBtnPanel", &AchievePanel::achieveBtnPanel);
    TemplateFields::Member("AchievePanel", "achivementBtnPrefab",
                           &AchievePanel::achivementBtnPrefab);
    TemplateFields::Member("AchievePanel", "rewardTip", &AchievePanel::rewardTip);
    TemplateFields::Member("AchievePanel", "rewardTipText", &AchievePanel::rewardTipText);
    TemplateFields::Member("AchievePanel", "bossBtns", &AchievePanel::bossBtns);
    TemplateFields::Member("AchievePanel", "noBossTip", &AchievePanel::noBossTip);
    TemplateFields::Member("AchievePanel", "receiveEffect", &AchievePanel::receiveEffect);
    TemplateFields::Member("AchievePanel", "bg", &AchievePanel::bg);
    // These two numbers feed UnfoldedHeight, so a template can fit the unfolded list to its own
    // button size. The tween time is not offered and stays at the value in the class.
    TemplateFields::Member("AchievePanel", "stageHeight", &AchievePanel::stageHeight);
    TemplateFields::Member("AchievePanel", "listPadding", &AchievePanel::listPadding);

    // The header's index is left out because the panel assigns it from the header's position in
    // achieveOpenBtns.
    ComponentRegistry::Register<AchieveOpenBtn>("AchieveOpenBtn");
    TemplateFields::Member("AchieveOpenBtn", "redDot", &AchieveOpenBtn::redDot);
    TemplateFields::Member("AchieveOpenBtn", "nameText", &AchieveOpenBtn::nameText);
    TemplateFields::Member("AchieveOpenBtn", "progressText", &AchieveOpenBtn::progressText);

    // Only the handles to child objects are listed. The stage's record and index arrive through
    // SetData, and the sprite arrays are not template fields.
    ComponentRegistry::Register<AchieveBtn>("AchieveBtn");
    TemplateFields::Member("AchieveBtn", "icon", &AchieveBtn::icon);
    TemplateFields::Member("AchieveBtn", "nameText", &AchieveBtn::nameText);
    TemplateFields::Member("AchieveBtn", "descriptionText", &AchieveBtn::descriptionText);
    TemplateFields::Member("AchieveBtn", "rewardCount", &AchieveBtn::rewardCount);
    TemplateFields::Member("AchieveBtn", "btnBg", &AchieveBtn::btnBg);
    TemplateFields::Member("AchieveBtn", "receivedObj", &AchieveBtn::receivedObj);

    ComponentRegistry::Register<BossInfoBtn>("BossInfoBtn");
    TemplateFields::Member("BossInfoBtn", "time", &BossInfoBtn::time);
    // The key follows the member's spelling, which differs from the avatar key of BossInfoDialog,
    // so the two cannot be swapped in a template.
    TemplateFields::Member("BossInfoBtn", "avator", &BossInfoBtn::avator);

    WindowFields<BossInfoDialog>("BossInfoDialog");
    TemplateFields::Member("BossInfoDialog", "closeBtn", &BossInfoDialog::closeBtn);
    TemplateFields::Member("BossInfoDialog", "infoText", &BossInfoDialog::infoText);
    TemplateFields::Member("BossInfoDialog", "avatar", &BossInfoDialog::avatar);

    // The place of the burst is not a field, because the panel passes the target rectangle to Play
    // for each received stage.
    ComponentRegistry::Register<ReceiveEffect>("ReceiveEffect");
    TemplateFields::Member("ReceiveEffect", "sparks", &ReceiveEffect::sparks);
    TemplateFields::Member("ReceiveEffect", "radius", &ReceiveEffect::radius);
    TemplateFields::Member("ReceiveEffect", "duration", &ReceiveEffect::duration);
}
