// One shop item entry.
#include "game/shop/views/ItemEnhancement.h"

#include "engine/base/Log.h"
#include "engine/render/Sprite.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "game/core/GameMgr.h"
#include "game/core/GuideConfig.h"
#include "game/core/ItemStateType.h"
#include "game/core/ItemVo.h"
#include "game/core/PayType.h"
#include "game/core/PlayerVo.h"
#include "game/core/Utils.h"
#include "game/guide/GuideManager.h"
#include "game/guide/GuideOverEventEnum.h"
#include "game/platform/ResourceMgr.h"
#include "game/shop/ShopTexts.h"
#include "game/ui/views/UIMgr.h"
#include "game/ui/views/UiSound.h"

#include <algorithm>

namespace {

void Show(const engine::Handle<engine::GameObject>& object, bool on) {
    if (object) {
        object->SetActive(on);
    }
}

// Returns null when there is no player, no item dictionary or no entry for the id. Callers read
// null as an item not yet discovered. The pointer belongs to the player's dictionary and is looked
// up afresh on each use, not stored.
const ItemVo* EntryOf(int32_t id) {
    const PlayerVo* p = GameMgr::instance().playerVo();
    if (p == nullptr || !p->itemVoDict) {
        return nullptr;
    }
    const auto* entry = p->itemVoDict->Find(id);
    return entry ? entry->get() : nullptr;
}

} // namespace

// The copy leaves wired_ and subscribed_ at false. If they came over as true, Awake and Subscribe
// would return early and the new entry would react to neither taps nor events.
ItemEnhancement::ItemEnhancement(const ItemEnhancement& other)
    : engine::Component(other), tipImage(other.tipImage), sellImage(other.sellImage),
      avartar(other.avartar), lockImage(other.lockImage), markImage(other.markImage),
      nameText(other.nameText), priceText(other.priceText), config(other.config),
      hasConfig_(other.hasConfig_) {}

void ItemEnhancement::Awake() {
    if (wired_) {
        return;
    }
    // wired_ is set only once a button was found, so a later call can still attach the listener.
    if (auto* button = GetComponent<engine::Button>()) {
        button->onClick.AddListener([this] { OnClickSelf(); });
        wired_ = true;
    }
}

void ItemEnhancement::SetData(const EnhancementConfig& record) {
    config = record;
    hasConfig_ = true;
    // Init must come first: it sets the undiscovered look, which UpdateState leaves alone when the
    // player has no entry and replaces when there is one.
    Init();
    UpdateState();
}

void ItemEnhancement::Init() {
    if (avartar) {
        const std::string key = "Assets/Res/ShopTextures/" + std::to_string(config.id) + ".png";
        if (auto sprite =
                ResourceMgr::instance().LoadResourceFromAddressables<engine::Sprite>(key)) {
            avartar->sprite = sprite;
        }
    }
    if (nameText) {
        nameText->SetText(config.GetName());
    }
    if (priceText) {
        priceText->SetText(ShopTexts::ShortPrice(config.price, config.payType));
    }
    if (EntryOf(config.id) == nullptr) {
        if (avartar) {
            avartar->gameObject().SetActive(false);
        }
        Show(tipImage, false);
        Show(sellImage, false);
        Show(lockImage, false);
        Show(markImage, true);
    }
}

// Also the direct handler of CheckShopItemStateChangeEvent. It clears the four markers, then shows
// at most one, so nothing of an earlier state remains.
void ItemEnhancement::UpdateState() {
    const ItemVo* entry = EntryOf(config.id);
    if (entry == nullptr) {
        return;
    }
    if (avartar) {
        avartar->gameObject().SetActive(true);
    }
    Show(tipImage, false);
    Show(sellImage, false);
    Show(lockImage, false);
    Show(markImage, false);
    switch (entry->state) {
    case ItemStateType::Lock:
        Show(lockImage, true);
        break;
    case ItemStateType::Sell:
        Show(sellImage, true);
        break;
    case ItemStateType::UnLock:
    case ItemStateType::Tip: {
        // Being unlocked is not enough for the tip: the id must also be in the game's current list
        // of items that can be bought.
        const auto& can = GameMgr::instance().canBuyItemIds();
        Show(tipImage, std::find(can.begin(), can.end(), config.id) != can.end());
        break;
    }
    }
    // The price is the offer: a sold item shows none (the label and its pill).
    if (priceText) {
        engine::Transform* pill = priceText->transform().parent();
        (pill ? pill->gameObject() : priceText->gameObject())
            .SetActive(entry->state != ItemStateType::Sell);
    }
}

void ItemEnhancement::OnEnable() {
    Subscribe();
    // Events raised while the entry was disabled were missed, so its state is read again here.
    // Before SetData there is no id to look up.
    if (hasConfig_) {
        UpdateState();
    }
}

void ItemEnhancement::OnDisable() {
    Unsubscribe();
}

void ItemEnhancement::Subscribe() {
    if (subscribed_) {
        return;
    }
    GameEvents& e = GameMgr::instance().events();
    e.ItemSellEvent.Subscribe<&ItemEnhancement::OnSellItem>(this);
    e.UnlockedEvent.Subscribe<&ItemEnhancement::UnlockedItem>(this);
    e.CheckShopItemStateChangeEvent.Subscribe<&ItemEnhancement::UpdateState>(this);
    subscribed_ = true;
}

void ItemEnhancement::Unsubscribe() {
    if (!subscribed_) {
        return;
    }
    // The flag is cleared even if the game manager is already gone, in which case there is no
    // event left to leave.
    subscribed_ = false;
    GameMgr* mgr = GameMgr::existingInstance();
    if (mgr == nullptr) {
        return;
    }
    GameEvents& e = mgr->events();
    e.ItemSellEvent.Unsubscribe<&ItemEnhancement::OnSellItem>(this);
    e.UnlockedEvent.Unsubscribe<&ItemEnhancement::UnlockedItem>(this);
    e.CheckShopItemStateChangeEvent.Unsubscribe<&ItemEnhancement::UpdateState>(this);
}

void ItemEnhancement::UnlockedItem(int32_t id) {
    engine::Log::Info(std::to_string(id));
    if (hasConfig_ && id == config.id) {
        // A whole chain may have just started: the picture and the state come with it.
        UpdateState();
    }
}

// Refreshes on the item's own sale and on that of its group's first item. For id 2005, 2005 / 1000
// * 1000 + 1 gives 2001, so selling 2001 refreshes the entries from 2000 to 2999.
void ItemEnhancement::OnSellItem(int32_t /*kind*/, int32_t id) {
    if (!hasConfig_) {
        return;
    }
    if (id == config.id) {
        UpdateState();
    } else if (id == config.id / 1000 * 1000 + 1) {
        UpdateState();
    }
}

void ItemEnhancement::OnClickSelf() {
    // An undiscovered item has no entry, so a tap on it does nothing, not even play a sound.
    const ItemVo* entry = hasConfig_ ? EntryOf(config.id) : nullptr;
    if (entry == nullptr) {
        return;
    }
    PlayUiSound(0);
    const std::string data = std::to_string(config.id);
    UIMgr::instance().OpenWindows(entry->state == ItemStateType::UnLock
                                      ? WindowsType::SureBuyDialog
                                      : WindowsType::ShopTipDialog,
                                  data);
    GuideManager& guide = GuideManager::instance();
    // Both the guide and its step must match, so taps outside step 3002 do not send the trigger.
    if (guide.currentGuideId == 3 && guide.guideConfig && guide.guideConfig->guideId == 3002) {
        guide.GuideOverTrigger(GuideOverEventEnum::ClickProp1Btn, 3);
    }
}

// Points a clone's handles at its own objects instead of the source's. A new handle field must be
// added both here and in the copy constructor.
void ItemEnhancement::RemapReferences(const engine::CloneMap& map) {
    tipImage = map.Remap(tipImage);
    sellImage = map.Remap(sellImage);
    avartar = map.Remap(avartar);
    lockImage = map.Remap(lockImage);
    markImage = map.Remap(markImage);
    nameText = map.Remap(nameText);
    priceText = map.Remap(priceText);
}
