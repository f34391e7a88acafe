// Template registrations of the shop's, paid packs' and rewarded actions' components.
#include "game/shop/views/ShopTemplates.h"

#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/Template.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/LocalizedText.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "game/shop/views/AdAccelerateProductionDialog.h"
#include "game/shop/views/Award.h"
#include "game/shop/views/BuyCoinDialog.h"
#include "game/shop/views/CoinBtn.h"
#include "game/shop/views/DoublePeopleDialog.h"
#include "game/shop/views/DoubleRewardDialog.h"
#include "game/shop/views/GiftDialog.h"
#include "game/shop/views/GiftItem.h"
#include "game/shop/views/ItemCoin.h"
#include "game/shop/views/ItemEnhancement.h"
#include "game/shop/views/ItemSkill.h"
#include "game/shop/views/OfflineRewardDialog.h"
#include "game/shop/views/ShareDialog.h"
#include "game/shop/views/ShopPanel.h"
#include "game/shop/views/ShopTipDialog.h"
#include "game/shop/views/SureBuyDialog.h"
#include "game/ui/views/RedBlink.h"

using engine::ComponentRegistry;
using engine::TemplateFields;

namespace {

// A window's own fields and those of the plain dialog it derives from.
template <class T>
void WindowFields(const char* type) {
    // The string passed in is the key for the component and for each of its fields, so the calls
    // that follow for this type must repeat it exactly.
    ComponentRegistry::Register<T>(type);
    // Taking the pointers through T means a type without canvas or canvasGroup fails to compile
    // here rather than at load.
    TemplateFields::Member(type, "canvas", &T::canvas);
    TemplateFields::Member(type, "canvasGroup", &T::canvasGroup);
}

// For types that also have a closeBtn. A type goes through this helper or WindowFields, not both,
// because this one already calls the other and the component would be registered twice.
template <class T>
void DialogFields(const char* type) {
    WindowFields<T>(type);
    TemplateFields::Member(type, "closeBtn", &T::closeBtn);
}

} // namespace

// Goes type by type, the component first and then its fields. The compiler checks the member
// pointers but not the strings beside them, so a misspelt field or type name shows up only when a
// template is loaded.
void RegisterShopTemplates() {
    static bool done = false;
    if (done) {
        return;
    }
    // Set before the registrations start, so a call made while they are running returns at once as
    // well. It is a plain bool, which means the first call has to finish before another thread may
    // call.
    done = true;

    ComponentRegistry::Register<Award>("Award");
    // Templates write the award type as one of these ten names. The list carries no numbers, so a
    // name's position is what ties it to an enum value: a new name must stand where its value
    // stands in AwardType.
    TemplateFields::Enum("Award", "awardType", &Award::awardType,
                         {"AddCoin", "AddSpawnSpeed", "AddChargeTime", "RefreshSkill",
                          "LevelDoubleReward", "AchieveDoubleReward", "AddSon",
                          "OfflineDoubleReward", "UnlockSexModel", "UnlockDoubleModel"});
    // The simulator reads "cd" and "maxTimes" straight from the window layouts by these same keys,
    // so a renamed key has to change there too.
    TemplateFields::Member("Award", "cd", &Award::cd);
    TemplateFields::Member("Award", "maxTimes", &Award::maxTimes);
    TemplateFields::Member("Award", "data", &Award::data);

    // This window name, like OfflineRewardDialog, AdAccelerateProductionDialog and BuyCoinDialog
    // below, is also the base name of the layout file in which the simulator looks for the award
    // settings. Renaming the window without that lookup would make the simulator fall back to its
    // built-in numbers.
    DialogFields<DoubleRewardDialog>("DoubleRewardDialog");
    TemplateFields::Member("DoubleRewardDialog", "award", &DoubleRewardDialog::award);
    TemplateFields::Member("DoubleRewardDialog", "shareBtn", &DoubleRewardDialog::shareBtn);
    TemplateFields::Member("DoubleRewardDialog", "titleText", &DoubleRewardDialog::titleText);
    TemplateFields::Member("DoubleRewardDialog", "contentText", &DoubleRewardDialog::contentText);

    DialogFields<OfflineRewardDialog>("OfflineRewardDialog");
    TemplateFields::Member("OfflineRewardDialog", "rewardText", &OfflineRewardDialog::rewardText);
    TemplateFields::Member("OfflineRewardDialog", "receiveBtn", &OfflineRewardDialog::receiveBtn);
    TemplateFields::Member("OfflineRewardDialog", "award", &OfflineRewardDialog::award);

    DialogFields<ShareDialog>("ShareDialog");
    TemplateFields::Member("ShareDialog", "shareBtn", &ShareDialog::shareBtn);
    TemplateFields::Member("ShareDialog", "picture1", &ShareDialog::picture1);
    TemplateFields::Member("ShareDialog", "picture2", &ShareDialog::picture2);

    DialogFields<AdAccelerateProductionDialog>("AdAccelerateProductionDialog");
    TemplateFields::Member("AdAccelerateProductionDialog", "award",
                           &AdAccelerateProductionDialog::award);

    DialogFields<DoublePeopleDialog>("DoublePeopleDialog");
    TemplateFields::Member("DoublePeopleDialog", "priceText", &DoublePeopleDialog::priceText);
    TemplateFields::Member("DoublePeopleDialog", "award", &DoublePeopleDialog::award);
    TemplateFields::Member("DoublePeopleDialog", "buyBtn", &DoublePeopleDialog::buyBtn);

    // Registered with the window fields alone: the close button of a gift is a field of GiftItem
    // below.
    WindowFields<GiftDialog>("GiftDialog");
    TemplateFields::Member("GiftDialog", "content", &GiftDialog::content);

    ComponentRegistry::Register<GiftItem>("GiftItem");
    TemplateFields::Member("GiftItem", "worthText", &GiftItem::worthText);
    TemplateFields::Member("GiftItem", "priceText", &GiftItem::priceText);
    TemplateFields::Member("GiftItem", "titleText", &GiftItem::titleText);
    TemplateFields::Member("GiftItem", "peopleRewardCount", &GiftItem::peopleRewardCount);
    TemplateFields::Member("GiftItem", "coinRewardCount", &GiftItem::coinRewardCount);
    TemplateFields::Member("GiftItem", "flashRewardCount", &GiftItem::flashRewardCount);
    TemplateFields::Member("GiftItem", "buyBtn", &GiftItem::buyBtn);
    TemplateFields::Member("GiftItem", "closeBtn", &GiftItem::closeBtn);

    DialogFields<BuyCoinDialog>("BuyCoinDialog");
    TemplateFields::Member("BuyCoinDialog", "coinPrefab", &BuyCoinDialog::coinPrefab);
    TemplateFields::Member("BuyCoinDialog", "parent", &BuyCoinDialog::parent);
    TemplateFields::Member("BuyCoinDialog", "adBtn", &BuyCoinDialog::adBtn);
    TemplateFields::Member("BuyCoinDialog", "red", &BuyCoinDialog::red);

    // CoinBtn and ItemCoin are parts placed inside a window, so they are registered directly,
    // without the canvas fields.
    ComponentRegistry::Register<CoinBtn>("CoinBtn");
    TemplateFields::Member("CoinBtn", "priceText", &CoinBtn::priceText);
    TemplateFields::Member("CoinBtn", "countText", &CoinBtn::countText);
    TemplateFields::Member("CoinBtn", "doubleIcon", &CoinBtn::doubleIcon);
    TemplateFields::Member("CoinBtn", "icon", &CoinBtn::icon);

    ComponentRegistry::Register<ItemCoin>("ItemCoin");
    TemplateFields::Member("ItemCoin", "contentText", &ItemCoin::contentText);

    // ShopPanel derives from BaseWindows rather than Dialog and has no closeBtn, hence the smaller
    // helper.
    WindowFields<ShopPanel>("ShopPanel");
    // The panel copies its entries from this object and the small one during Register, so both
    // must be bound before that runs.
    TemplateFields::Member("ShopPanel", "enhancementObj", &ShopPanel::enhancementObj);
    TemplateFields::Member("ShopPanel", "smallEnhancementObj", &ShopPanel::smallEnhancementObj);
    TemplateFields::Member("ShopPanel", "buildContent", &ShopPanel::buildContent);
    TemplateFields::Member("ShopPanel", "electricContent", &ShopPanel::electricContent);
    TemplateFields::Member("ShopPanel", "enhancementContent", &ShopPanel::enhancementContent);
    TemplateFields::Member("ShopPanel", "skill1Rect", &ShopPanel::skill1Rect);
    TemplateFields::Member("ShopPanel", "adSpeedTimeText", &ShopPanel::adSpeedTimeText);
    TemplateFields::Member("ShopPanel", "shareBtn", &ShopPanel::shareBtn);
    TemplateFields::Member("ShopPanel", "doubleSonBtn", &ShopPanel::doubleSonBtn);
    // timeDown is public as well but is not registered, so a template cannot set it and it starts
    // at the 0.0f of its declaration.
    TemplateFields::Member("ShopPanel", "addSpawnSpeedBtn", &ShopPanel::addSpawnSpeedBtn);

    ComponentRegistry::Register<ItemEnhancement>("ItemEnhancement");
    TemplateFields::Member("ItemEnhancement", "tipImage", &ItemEnhancement::tipImage);
    TemplateFields::Member("ItemEnhancement", "sellImage", &ItemEnhancement::sellImage);
    // The key keeps the member's own spelling, and a template has to use the same letters to reach
    // the field.
    TemplateFields::Member("ItemEnhancement", "avartar", &ItemEnhancement::avartar);
    TemplateFields::Member("ItemEnhancement", "lockImage", &ItemEnhancement::lockImage);
    TemplateFields::Member("ItemEnhancement", "markImage", &ItemEnhancement::markImage);
    TemplateFields::Member("ItemEnhancement", "nameText", &ItemEnhancement::nameText);
    TemplateFields::Member("ItemEnhancement", "priceText", &ItemEnhancement::priceText);

    ComponentRegistry::Register<ItemSkill>("ItemSkill");
    TemplateFields::Member("ItemSkill", "skillId", &ItemSkill::skillId);
    TemplateFields::Member("ItemSkill", "tipImage", &ItemSkill::tipImage);
    TemplateFields::Member("ItemSkill", "lockImage", &ItemSkill::lockImage);
    TemplateFields::Member("ItemSkill", "nameText", &ItemSkill::nameText);
    TemplateFields::Member("ItemSkill", "levelText", &ItemSkill::levelText);
    TemplateFields::Member("ItemSkill", "levelPill", &ItemSkill::levelPill);

    DialogFields<ShopTipDialog>("ShopTipDialog");
    // These three handles are the ones ShopTipDialog::RemapReferences goes through. A new handle
    // needs a line in both places: here so that a template can fill it, there so that a cloned
    // window points at its own label and not at the original's.
    TemplateFields::Member("ShopTipDialog", "nameText", &ShopTipDialog::nameText);
    TemplateFields::Member("ShopTipDialog", "descriptionText", &ShopTipDialog::descriptionText);
    TemplateFields::Member("ShopTipDialog", "warnTipText", &ShopTipDialog::warnTipText);

    DialogFields<SureBuyDialog>("SureBuyDialog");
    // itemId is left out on purpose of the template, since each opening overwrites it from the
    // data passed to OnEnter. The other six fields also appear in SureBuyDialog::RemapReferences,
    // and the two lists have to stay in step.
    TemplateFields::Member("SureBuyDialog", "description", &SureBuyDialog::description);
    TemplateFields::Member("SureBuyDialog", "nameText", &SureBuyDialog::nameText);
    TemplateFields::Member("SureBuyDialog", "price", &SureBuyDialog::price);
    TemplateFields::Member("SureBuyDialog", "priceText", &SureBuyDialog::priceText);
    TemplateFields::Member("SureBuyDialog", "redBlink", &SureBuyDialog::redBlink);
    TemplateFields::Member("SureBuyDialog", "buyBtn", &SureBuyDialog::buyBtn);
}
