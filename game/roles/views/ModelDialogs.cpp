// The alternate-model and double-model dialogs.
#include "game/roles/views/ModelDialogs.h"

#include "engine/base/Log.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "game/core/CountMath.h"
#include "game/core/GameConfig.h"
#include "game/core/GameMgr.h"
#include "game/core/girl.h"
#include "game/platform/SdkManager.h"
#include "game/ui/views/UIMgr.h"
#include "game/ui/views/UiSound.h"

#include <charconv>
#include <cstdio>
#include <optional>
#include <string>

namespace {

// Runs the two dialogs that unlock a role's extra models. Register wires the buttons and the award
// hooks, OnEnter takes the role id as text and hands it to the award rules, and Update gives those
// rules their frame. The double-model dialog also picks one of three price boxes by the role's
// unlock type and listens to the game's events while it is open. Its buttons only start an unlock;
// the dialog closes when the completion event for its role arrives.
GameMgr& Mgr() {
    return GameMgr::instance();
}

// The whole text must be one number: "101" gives 101, while "", "101x" and a value too large for
// 32 bits give nullopt.
std::optional<int32_t> ParseId(std::string_view text) {
    int32_t v = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), v);
    if (text.empty() || ec != std::errc{} || end != text.data() + text.size()) {
        return std::nullopt;
    }
    return v;
}

// %g drops trailing zeros and keeps six significant digits, so 5.0 reads "5" and 4.99 reads
// "4.99".
std::string Decimal(float value) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%g", static_cast<double>(value));
    return buf;
}

// The hooks capture nothing, so they hold no pointer to the dialog that owns the award.
void WireAward(AwardRules& award) {
    award.hooks.openTip = [](std::string_view key) {
        UIMgr::instance().OpenWindows(WindowsType::TextTipDialog, key);
    };
    award.hooks.closeTopWindow = [] { UIMgr::instance().CloseWindows(); };
}

// Gives null for an empty handle or a text without a parent, so callers can test the result
// instead of checking both.
engine::GameObject* Box(const engine::Handle<engine::Text>& text) {
    if (!text || !text->transform().parent()) {
        return nullptr;
    }
    return &text->transform().parent()->gameObject();
}

} // namespace

// The award is built anew from its three settings, so hooks and progress are not carried over;
// Register wires the copy's own hooks.
UnlockSexModelDialog::UnlockSexModelDialog(const UnlockSexModelDialog& other)
    : Dialog(other), adBtn(other.adBtn),
      award(other.award.awardType, other.award.cd, other.award.maxTimes) {}

void UnlockSexModelDialog::RemapReferences(const engine::CloneMap& map) {
    Dialog::RemapReferences(map);
    adBtn = map.Remap(adBtn);
}

void UnlockSexModelDialog::Register() {
    Dialog::Register();
    WireAward(award);
    if (adBtn) {
        adBtn->onClick.AddListener([this] {
            PlayUiSound(0);
            award.OnClickAwardBtn();
        });
    }
}

void UnlockSexModelDialog::OnEnter(int order, std::string_view data) {
    Dialog::OnEnter(order, data);
    award.SetParams(std::string(data));
}

void UnlockSexModelDialog::Update() {
    award.Update();
}

// lastShowObj, config, roleId and subscribed_ are left at their defaults: a copy shows no offer
// and has no subscriptions until its own OnEnter.
UnlockDoubleModelDialog::UnlockDoubleModelDialog(const UnlockDoubleModelDialog& other)
    : Dialog(other), doubleUnlockTexts(other.doubleUnlockTexts), adBtn(other.adBtn),
      coinBtn(other.coinBtn), buyBtn(other.buyBtn),
      award(other.award.awardType, other.award.cd, other.award.maxTimes) {}

// Covers a dialog destroyed without OnExit; the events would otherwise keep a pointer to a dead
// object.
UnlockDoubleModelDialog::~UnlockDoubleModelDialog() {
    Unsubscribe();
}

// lastShowObj needs no remapping because the copy constructor leaves it empty.
void UnlockDoubleModelDialog::RemapReferences(const engine::CloneMap& map) {
    Dialog::RemapReferences(map);
    for (auto& t : doubleUnlockTexts) {
        t = map.Remap(t);
    }
    adBtn = map.Remap(adBtn);
    coinBtn = map.Remap(coinBtn);
    buyBtn = map.Remap(buyBtn);
}

void UnlockDoubleModelDialog::Register() {
    Dialog::Register();
    WireAward(award);
    if (adBtn) {
        adBtn->onClick.AddListener([this] {
            PlayUiSound(0);
            award.OnClickAwardBtn();
        });
    }
    if (coinBtn) {
        coinBtn->onClick.AddListener([this] { OnClickCoinButton(); });
    }
    if (buyBtn) {
        buyBtn->onClick.AddListener([this] { OnClickBuyButton(); });
    }
    // All three boxes start hidden, since OnEnter only turns on the one it needs.
    for (auto& t : doubleUnlockTexts) {
        if (engine::GameObject* box = Box(t)) {
            box->SetActive(false);
        }
    }
}

void UnlockDoubleModelDialog::OnEnter(int order, std::string_view data) {
    Dialog::OnEnter(order, data);
    const auto parsed = ParseId(data);
    // An unreadable id and an unknown role both leave config null, which makes OnClickCoinButton
    // and OnUpdateAdCount do nothing.
    config = parsed ? GameConfig::FindRole(*parsed) : nullptr;
    if (!config) {
        engine::Log::Error("double model: no role \"" + std::string(data) + "\"");
        return;
    }
    roleId = *parsed;
    // A dialog opened again for another role may still show the previous offer's box, so that one
    // goes first.
    if (engine::GameObject* box = Box(lastShowObj)) {
        box->SetActive(false);
    }
    lastShowObj = {};
    const int type = config->doubleUnlockType;
    // Types 1 to 3 map to entries 0 to 2; with another type lastShowObj stays empty and no price
    // is written.
    if (type >= 1 && type <= 3) {
        lastShowObj = doubleUnlockTexts[static_cast<size_t>(type - 1)];
        if (engine::GameObject* box = Box(lastShowObj)) {
            box->SetActive(true);
        }
    }
    award.SetParams(std::string(data));
    if (lastShowObj) {
        // The ad text comes from the event handler itself, so the first display and later updates
        // read alike. It relies on roleId, config and lastShowObj being set above.
        if (type == 1) {
            OnUpdateAdCount();
        } else if (type == 2) {
            lastShowObj->SetText(
                std::to_string(countmath::TruncToInt32(config->doubleUnlockCount)) + "<sprite=1>");
        } else {
            // Product ids use the last two digits of the role id without padding: role 103 gives
            // "doublerole3". OnClickBuyButton builds the same id, so the two must change together.
            const ProductData* product =
                SdkManager::instance().GetProductById("doublerole" + std::to_string(roleId % 100));
            // Without a store price the configured number is shown, for example "4.99$".
            lastShowObj->SetText(product && !product->formatPrice.empty()
                                     ? product->formatPrice
                                     : Decimal(config->doubleUnlockCount) + "$");
        }
    }
    // The flag keeps a second OnEnter without an OnExit from subscribing twice.
    if (!subscribed_) {
        subscribed_ = true;
        GameEvents& e = Mgr().events();
        e.UnlockDoubleModelCompleteEvent.Subscribe<&UnlockDoubleModelDialog::OnUnlockDoubleModel>(
            this);
        e.UnlockDoubleModelAdCountEvent.Subscribe<&UnlockDoubleModelDialog::OnUpdateAdCount>(this);
    }
}

void UnlockDoubleModelDialog::OnExit() {
    Dialog::OnExit();
    Unsubscribe();
}

// Does nothing when not subscribed, so OnExit and the destructor can both call it.
void UnlockDoubleModelDialog::Unsubscribe() {
    if (!subscribed_) {
        return;
    }
    subscribed_ = false;
    GameEvents& e = Mgr().events();
    e.UnlockDoubleModelCompleteEvent.Unsubscribe<&UnlockDoubleModelDialog::OnUnlockDoubleModel>(
        this);
    e.UnlockDoubleModelAdCountEvent.Unsubscribe<&UnlockDoubleModelDialog::OnUpdateAdCount>(this);
}

// The event names no role, so the count is read again from this role's record: 2 ads watched of 5
// gives "2/5", and a missing record counts as 0.
void UnlockDoubleModelDialog::OnUpdateAdCount() {
    if (!config || !lastShowObj || config->doubleUnlockType != 1) {
        return;
    }
    const girl* g = Mgr().GetGirl(roleId);
    lastShowObj->SetText(std::to_string(g ? g->adTimes : 0) + "/" +
                         Decimal(config->doubleUnlockCount));
}

// CloseWindows takes no window argument, so the dialog first checks that it is on top; otherwise
// another window could be closed in its place.
void UnlockDoubleModelDialog::OnUnlockDoubleModel(int32_t id) {
    if (id == roleId && UIMgr::instance().Top() == this) {
        UIMgr::instance().CloseWindows();
    }
}

void UnlockDoubleModelDialog::OnClickCoinButton() {
    PlayUiSound(0);
    if (config) {
        Mgr().UnlockDoubleModel(roleId, config->doubleUnlockType);
    }
}

void UnlockDoubleModelDialog::OnClickBuyButton() {
    PlayUiSound(0);
    SdkManager::instance().BuyProduct("doublerole" + std::to_string(roleId % 100));
}

void UnlockDoubleModelDialog::Update() {
    award.Update();
}
