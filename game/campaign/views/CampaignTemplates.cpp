// Template registrations of the battle map's and battle panel's components.
#include "game/campaign/views/CampaignTemplates.h"

#include "engine/render/SpriteRenderer.h"
#include "engine/render/WorldText.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/Template.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "game/campaign/views/BattleController.h"
#include "game/campaign/views/BattlePanel.h"
#include "game/campaign/views/ExitBattleDialog.h"
#include "game/campaign/views/HurtTextSpawn.h"
#include "game/campaign/views/LevelItem.h"
#include "game/campaign/views/LevelList.h"
#include "game/campaign/views/LevelRewardUICtrl.h"
#include "game/campaign/views/LevelSelectList.h"
#include "game/campaign/views/ResetSkillDialog.h"
#include "game/campaign/views/SkillBtn.h"
#include "game/campaign/views/SonFormat.h"
#include "game/campaign/views/SonFormatSpawn.h"

#include <string>

using engine::ComponentRegistry;
using engine::TemplateFields;

namespace {

// The recharge seconds and stored uses of a window's ad rules.
template <class C>
void AwardFields(const char* type, const char* prefix, AwardRules C::*member) {
    // The key is the prefix plus "Cd": "adAward" on BattlePanel gives "adAwardCd", and "award" on
    // ResetSkillDialog gives "awardCd". The reader captures the member pointer by value because it
    // runs after this function has returned.
    TemplateFields::Add(type, std::string(prefix) + "Cd",
                        [member](engine::Component& c, const nlohmann::json& j,
                                 engine::TemplateContext& ctx) -> bool {
                            // The reader is handed a plain Component, so the cast recovers the
                            // window that owns the rules. A component of another class gives null
                            // and is rejected the same way as a bad value.
                            C* self = dynamic_cast<C*>(&c);
                            // The null test must stay first: it short-circuits before
                            // self->*member is evaluated. The number is read straight into cd.
                            if (self == nullptr || !engine::ReadJson(j, (self->*member).cd)) {
                                ctx.Error("an ad recharge time must be a number");
                                return false;
                            }
                            return true;
                        });
    // One template number fills both the limit and the uses left, so a window starts with its full
    // stock: a value of 5 sets maxTimes and currentTime to 5.
    TemplateFields::Add(type, std::string(prefix) + "MaxTimes",
                        [member](engine::Component& c, const nlohmann::json& j,
                                 engine::TemplateContext& ctx) -> bool {
                            C* self = dynamic_cast<C*>(&c);
                            int32_t n = 0;
                            // The number goes into a local first, so a rejected value leaves both
                            // counts as they were. Zero is accepted; -1 is an error.
                            if (self == nullptr || !engine::ReadJson(j, n) || n < 0) {
                                ctx.Error("an ad use count must be a whole number");
                                return false;
                            }
                            (self->*member).maxTimes = n;
                            (self->*member).currentTime = n;
                            return true;
                        });
}

// Registers the two fields that the windows share. T needs accessible canvas and canvasGroup
// members, which BattlePanel and ExitBattleDialog inherit. The fields are filed under the type
// name passed in, so the call is repeated for each window type.
template <class T>
void WindowFields(const char* type) {
    TemplateFields::Member(type, "canvas", &T::canvas);
    TemplateFields::Member(type, "canvasGroup", &T::canvasGroup);
}

} // namespace

// For each component this registers the class under a name, then ties field names to member
// pointers under the same name. The strings are the contract with the template data: renaming a
// C++ member needs only the pointer changed here, while changing a string also changes the key
// that templates must use.
void RegisterCampaignTemplates() {
    // The static flag makes later calls return at once, so callers may call this whenever they
    // need the templates without registering anything twice.
    static bool done = false;
    if (done) {
        return;
    }
    done = true;

    // The name given here has to be repeated letter for letter in the Member calls that follow. It
    // is a plain string, so the compiler does not catch a mismatch.
    ComponentRegistry::Register<BattleController>("BattleController");
    TemplateFields::Member("BattleController", "map", &BattleController::map);
    TemplateFields::Member("BattleController", "maskMap", &BattleController::maskMap);
    TemplateFields::Member("BattleController", "sonFormatSpawn", &BattleController::sonFormatSpawn);
    TemplateFields::Member("BattleController", "hurtTextSpawn", &BattleController::hurtTextSpawn);

    ComponentRegistry::Register<SonFormatSpawn>("SonFormatSpawn");
    TemplateFields::Member("SonFormatSpawn", "quickSonFormats", &SonFormatSpawn::quickSonFormats);
    TemplateFields::Member("SonFormatSpawn", "slowSonFormats", &SonFormatSpawn::slowSonFormats);
    TemplateFields::Member("SonFormatSpawn", "points", &SonFormatSpawn::points);
    TemplateFields::Member("SonFormatSpawn", "fire", &SonFormatSpawn::fire);
    TemplateFields::Member("SonFormatSpawn", "firePoints", &SonFormatSpawn::firePoints);

    ComponentRegistry::Register<SonFormat>("SonFormat");
    TemplateFields::Member("SonFormat", "battleSons", &SonFormat::battleSons);

    // The idle pools hurts and critIcons have no template field because they are filled while the
    // battle runs. The font sizes and sound numbers are compile-time constants, so a template can
    // change the colours but not those.
    ComponentRegistry::Register<HurtTextSpawn>("HurtTextSpawn");
    TemplateFields::Member("HurtTextSpawn", "hurtPrefab", &HurtTextSpawn::hurtPrefab);
    TemplateFields::Member("HurtTextSpawn", "critIcon", &HurtTextSpawn::critIcon);
    TemplateFields::Member("HurtTextSpawn", "critColor", &HurtTextSpawn::critColor);
    TemplateFields::Member("HurtTextSpawn", "attackUpColor", &HurtTextSpawn::attackUpColor);
    TemplateFields::Member("HurtTextSpawn", "whiteColor", &HurtTextSpawn::whiteColor);

    // The raw pointers _controller and _levelConfig get no field here: they are run-time links,
    // not template data. A new handle in the panel needs a line in this block before a template
    // can fill it.
    ComponentRegistry::Register<BattlePanel>("BattlePanel");
    WindowFields<BattlePanel>("BattlePanel");
    TemplateFields::Member("BattlePanel", "controllerPrefab", &BattlePanel::controllerPrefab);
    TemplateFields::Member("BattlePanel", "mapView", &BattlePanel::mapView);
    TemplateFields::Member("BattlePanel", "continentNameText", &BattlePanel::continentNameText);
    TemplateFields::Member("BattlePanel", "remainSonCountText", &BattlePanel::remainSonCountText);
    TemplateFields::Member("BattlePanel", "pointDamageText", &BattlePanel::pointDamageText);
    TemplateFields::Member("BattlePanel", "pointDeadSonCountText",
                           &BattlePanel::pointDeadSonCountText);
    TemplateFields::Member("BattlePanel", "reportObj", &BattlePanel::reportObj);
    TemplateFields::Member("BattlePanel", "deadSonCountText", &BattlePanel::deadSonCountText);
    TemplateFields::Member("BattlePanel", "timeInfoText", &BattlePanel::timeInfoText);
    TemplateFields::Member("BattlePanel", "rewardBtn", &BattlePanel::rewardBtn);
    TemplateFields::Member("BattlePanel", "adRewardBtn", &BattlePanel::adRewardBtn);
    // Adds the keys "adAwardCd" and "adAwardMaxTimes". The kind of award is not among them; it
    // stays fixed by the member's initializer in the class.
    AwardFields("BattlePanel", "adAward", &BattlePanel::adAward);
    TemplateFields::Member("BattlePanel", "lockDesc", &BattlePanel::lockDesc);
    // The two tips are plain strings rather than handles. They start as "LevelLockTip1" and
    // "LevelLockTip2", and these fields let a template put other text in their place.
    TemplateFields::Member("BattlePanel", "lockLevelTip1", &BattlePanel::lockLevelTip1);
    TemplateFields::Member("BattlePanel", "lockLevelTip2", &BattlePanel::lockLevelTip2);
    TemplateFields::Member("BattlePanel", "attackTip", &BattlePanel::attackTip);
    TemplateFields::Member("BattlePanel", "doubleEffect", &BattlePanel::doubleEffect);
    TemplateFields::Member("BattlePanel", "resetEffect", &BattlePanel::resetEffect);
    TemplateFields::Member("BattlePanel", "skillBox", &BattlePanel::skillBox);
    TemplateFields::Member("BattlePanel", "guideMap", &BattlePanel::guideMap);
    TemplateFields::Member("BattlePanel", "speedMul", &BattlePanel::speedMul);
    TemplateFields::Member("BattlePanel", "levelRewardUICtrl", &BattlePanel::levelRewardUICtrl);
    TemplateFields::Member("BattlePanel", "levelSelectList", &BattlePanel::levelSelectList);

    ComponentRegistry::Register<LevelSelectList>("LevelSelectList");
    TemplateFields::Member("LevelSelectList", "perListLevelCount",
                           &LevelSelectList::perListLevelCount);
    TemplateFields::Member("LevelSelectList", "levelPrefab", &LevelSelectList::levelPrefab);
    TemplateFields::Member("LevelSelectList", "scroll", &LevelSelectList::scroll);
    TemplateFields::Member("LevelSelectList", "selectObj", &LevelSelectList::selectObj);
    TemplateFields::Member("LevelSelectList", "selfTran", &LevelSelectList::selfTran);
    TemplateFields::Member("LevelSelectList", "leftBtn", &LevelSelectList::leftBtn);
    TemplateFields::Member("LevelSelectList", "rightBtn", &LevelSelectList::rightBtn);

    // The item's level has no field: SetData assigns it at run time, so one item template can
    // serve every level.
    ComponentRegistry::Register<LevelItem>("LevelItem");
    TemplateFields::Member("LevelItem", "icon", &LevelItem::icon);
    TemplateFields::Member("LevelItem", "redDot", &LevelItem::redDot);
    TemplateFields::Member("LevelItem", "numberText", &LevelItem::numberText);
    TemplateFields::Member("LevelItem", "lockObj", &LevelItem::lockObj);

    // The order of the handles matters, because LevelList numbers its items by position: the first
    // one shows the first level of the window, the next one the level after it.
    ComponentRegistry::Register<LevelList>("LevelList");
    TemplateFields::Member("LevelList", "levelitemVo", &LevelList::levelitemVo);

    ComponentRegistry::Register<LevelRewardUICtrl>("LevelRewardUICtrl");
    TemplateFields::Member("LevelRewardUICtrl", "roleAvator", &LevelRewardUICtrl::roleAvator);
    TemplateFields::Member("LevelRewardUICtrl", "coinCountText", &LevelRewardUICtrl::coinCountText);
    TemplateFields::Member("LevelRewardUICtrl", "speedText", &LevelRewardUICtrl::speedText);
    TemplateFields::Member("LevelRewardUICtrl", "sonCountText", &LevelRewardUICtrl::sonCountText);
    TemplateFields::Member("LevelRewardUICtrl", "fadeGroup", &LevelRewardUICtrl::fadeGroup);
    // The card's code works on this rectangle's sizeDelta: it gets parentMaxSize when the card is
    // shown and parentMinSize when it is hidden or starts to fade. All three fields therefore
    // belong together in a template.
    TemplateFields::Member("LevelRewardUICtrl", "parentRect", &LevelRewardUICtrl::parentRect);
    TemplateFields::Member("LevelRewardUICtrl", "parentMaxSize", &LevelRewardUICtrl::parentMaxSize);
    TemplateFields::Member("LevelRewardUICtrl", "parentMinSize", &LevelRewardUICtrl::parentMinSize);

    // Both buttons are optional to the dialog's code, which tests each handle before adding a
    // click listener. A button left out of the template simply gets no listener.
    ComponentRegistry::Register<ExitBattleDialog>("ExitBattleDialog");
    WindowFields<ExitBattleDialog>("ExitBattleDialog");
    TemplateFields::Member("ExitBattleDialog", "closeBtn", &ExitBattleDialog::closeBtn);
    TemplateFields::Member("ExitBattleDialog", "sureBtn", &ExitBattleDialog::sureBtn);

    ComponentRegistry::Register<ResetSkillDialog>("ResetSkillDialog");
    WindowFields<ResetSkillDialog>("ResetSkillDialog");
    TemplateFields::Member("ResetSkillDialog", "awardBtn", &ResetSkillDialog::awardBtn);
    // With the shorter prefix the keys are "awardCd" and "awardMaxTimes", so they differ from the
    // battle panel's pair although the same helper makes them.
    AwardFields("ResetSkillDialog", "award", &ResetSkillDialog::award);
    TemplateFields::Member("ResetSkillDialog", "coinCountText", &ResetSkillDialog::coinCountText);
    TemplateFields::Member("ResetSkillDialog", "payBtn", &ResetSkillDialog::payBtn);
    TemplateFields::Member("ResetSkillDialog", "closeBtn", &ResetSkillDialog::closeBtn);

    ComponentRegistry::Register<SkillBtn>("SkillBtn");
    // The template key is "id" while the member is skillId. It is the one Member call here whose
    // key differs from the member it fills, so searching templates for "skillId" will not find it.
    TemplateFields::Member("SkillBtn", "id", &SkillBtn::skillId);
    TemplateFields::Member("SkillBtn", "timeSlider", &SkillBtn::timeSlider);
    TemplateFields::Member("SkillBtn", "cdSlider", &SkillBtn::cdSlider);
    TemplateFields::Member("SkillBtn", "lockObj", &SkillBtn::lockObj);
    TemplateFields::Member("SkillBtn", "levelText", &SkillBtn::levelText);
    TemplateFields::Member("SkillBtn", "des", &SkillBtn::des);
}
