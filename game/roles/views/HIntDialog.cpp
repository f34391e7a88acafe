// The unlock hint and the double model's tip.
#include "game/roles/views/HIntDialog.h"

#include "engine/base/Log.h"
#include "engine/i18n/Localization.h"
#include "engine/ui/LocalizedText.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "game/core/GameConfig.h"
#include "game/core/GameMgr.h"
#include "game/core/LevelVo.h"
#include "game/core/ParamsType.h"
#include "game/core/PlayerVo.h"
#include "game/core/girl.h"
#include "game/platform/IAP.h"
#include "game/platform/SdkManager.h"
#include "game/ui/views/MainPanel.h"
#include "game/ui/views/RedBlink.h"
#include "game/ui/views/UIMgr.h"
#include "game/ui/views/UiSound.h"

#include <charconv>
#include <cstdio>
#include <optional>

namespace {

// Explains why a role is still locked and offers ways to get it. OnEnter parses the role id from
// the window data, picks the hint text from the value of the role or its predecessor, and for a
// locked role calls SetUpOffer to show a coin or money price. The buttons then buy the role, jump
// to the battle level or close the window. Money purchases finish later through an event, whose
// subscription is held by a token from OnEnter until OnExit or destruction.
GameMgr& Mgr() {
    return GameMgr::instance();
}

std::optional<int32_t> ParseId(std::string_view text) {
    int32_t v = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), v);
    // The whole text must be a number: "105" passes, while an empty text or "105x" gives no id.
    if (ec != std::errc{} || end != text.data() + text.size()) {
        return std::nullopt;
    }
    return v;
}

// "$" followed by the price as decimal text ("2.99").
std::string DollarText(float price) {
    char buf[32];
    // Six significant digits hide the float's rounding error, so 2.99 prints as 2.99; trailing
    // zeros are dropped, so 2.50 prints as 2.5.
    std::snprintf(buf, sizeof buf, "%g", static_cast<double>(price));
    return std::string("$") + buf;
}

void SetTerm(engine::Handle<engine::LocalizedText>& text, std::string_view term) {
    if (text) {
        text->SetTerm(term);
        text->Apply();
    }
}

} // namespace

// Leaves out the purchase token, which belongs to the original's subscription; a copy subscribes
// for itself in OnEnter.
HIntDialog::HIntDialog(const HIntDialog& other)
    : BaseWindows(other), jumpBattle(other.jumpBattle), immediately(other.immediately),
      exitBtn(other.exitBtn), Tittle(other.Tittle), Hittext(other.Hittext),
      paymentText(other.paymentText), priceBlink(other.priceBlink) {}

HIntDialog::~HIntDialog() {
    // The event's callback captures this window, so it must not outlive it.
    Unsubscribe();
}

void HIntDialog::RemapReferences(const engine::CloneMap& map) {
    BaseWindows::RemapReferences(map);
    jumpBattle = map.Remap(jumpBattle);
    immediately = map.Remap(immediately);
    exitBtn = map.Remap(exitBtn);
    Tittle = map.Remap(Tittle);
    Hittext = map.Remap(Hittext);
    paymentText = map.Remap(paymentText);
    priceBlink = map.Remap(priceBlink);
}

void HIntDialog::Register() {
    BaseWindows::Register();
    if (immediately) {
        immediately->onClick.AddListener([this] { SwitchCoinMoney(); });
    }
    if (jumpBattle) {
        jumpBattle->onClick.AddListener([this] { OnJumpBattle(); });
    }
    if (exitBtn) {
        exitBtn->onClick.AddListener([this] { Exit(); });
    }
}

void HIntDialog::ShowButtons(bool on) {
    if (jumpBattle) {
        jumpBattle->gameObject().SetActive(on);
    }
    if (immediately) {
        immediately->gameObject().SetActive(on);
    }
    if (paymentText) {
        paymentText->gameObject().SetActive(on);
    }
}

bool HIntDialog::offerShown() const {
    return immediately && immediately->gameObject().activeSelf();
}

void HIntDialog::OnEnter(int order, std::string_view data) {
    // The offer is hidden first, so a bad id or a role without a price leaves no buttons from the
    // previous opening.
    ShowButtons(false);
    BaseWindows::OnEnter(order, data);
    playerVo = Mgr().playerVo();
    priceText_.clear();
    coin = 0;
    money = 0.0f;
    const auto parsed = ParseId(data);
    const Role* r = parsed ? GameConfig::FindRole(*parsed) : nullptr;
    const girl* g = parsed ? Mgr().GetGirl(*parsed) : nullptr;
    if (!r || !g || !playerVo) {
        engine::Log::Error("unlock hint: no role \"" + std::string(data) + "\"");
        return;
    }
    roleId = *parsed;
    index = roleId % 100 - 1;
    levelId = r->unlockLevelId;
    redDotid = playerVo->redDotId;
    if (Tittle) {
        Tittle->SetText(r->womanName);
    }
    // The token guards against a second subscription when the window is entered again without an
    // exit.
    if (!purchaseToken_ && SdkManager::instance().iap) {
        purchaseToken_ = SdkManager::instance().iap->BuyProductSuccessfulEvent.Add(
            [this](const std::string& product) { OnPurchaseSuccessful(product); });
    }
    // Role 111 is never offered for sale here; its hint depends on role 110 alone.
    if (roleId != 111) {
        if (g->value < 0) {
            engine::Log::Info(std::to_string(levelId));
            SetBattleLevelName();
            SetTerm(Hittext, battleTip);
            engine::Log::Info(std::to_string(Mgr().levelVo()->currentLevel));
            // Only a locked role gets an offer; one that is already unlocked gets just the tip.
            SetUpOffer();
        } else {
            SetTerm(Hittext, roleUnlockTip);
        }
        return;
    }
    const girl* previous = Mgr().GetGirl(110);
    // Role 110 decides the text: locked shows the battle tip, a value of 0 to 9 the unlock tip,
    // and 10 or more the text for going on to role 111.
    if (!previous || previous->value < 0) {
        SetBattleLevelName();
        SetTerm(Hittext, battleTip);
    } else if (previous->value < RoleRoster::kPreviousRoleTeases) {
        SetTerm(Hittext, roleUnlockTip);
    } else {
        SetTerm(Hittext, forward11Role);
    }
}

void HIntDialog::SetBattleLevelName() {
    const LevelConfig* level = GameConfig::FindLevel(levelId);
    const LanguageType language = playerVo ? playerVo->selectLanguage : LanguageType::English;
    // The parameter must be set before SetTerm applies the battle tip. An unknown level leaves the
    // name empty.
    engine::Localization::SetParameter(ParamsTypeName(ParamsType::battleLevelName),
                                       level ? level->GetContinentName(language) : "");
}

void HIntDialog::SetUpOffer() {
    const Role* r = GameConfig::FindRole(roleId);
    if (!r) {
        return;
    }
    // A positive UnlockType is a coin price; otherwise UnlockCount is the money price, and without
    // a positive one no offer appears.
    if (r->UnlockType <= 0) {
        if (!(r->UnlockCount > 0.0f)) {
            return;
        }
        money = r->UnlockCount;
        engine::Log::Info(DollarText(money));
        const ProductData* product =
            SdkManager::instance().GetProductById("role" + std::to_string(roleId % 100));
        // The store's formatted price is preferred. The configured dollar amount stands in when
        // the product is unknown or has no price text.
        priceText_ = product && !product->formatPrice.empty() ? product->formatPrice
                                                              : DollarText(r->UnlockCount);
    } else {
        coin = r->UnlockType;
        engine::Log::Info(std::to_string(coin));
        priceText_ = std::to_string(r->UnlockType) + "<sprite=1>";
    }
    // Set before the payment term is applied below, so that the text picks up this role's price.
    engine::Localization::SetParameter(ParamsTypeName(ParamsType::unlockRoleTip), priceText_);
    ShowButtons(true);
    SetTerm(paymentText, roleMoneyTip);
}

void HIntDialog::SwitchCoinMoney() {
    // Roles up to 108 are paid for with coins on the spot, and the price blinks if that is
    // refused. Roles 109 and 110 start a store purchase as role9 and role10, and the window stays
    // open until the success event.
    if (roleId < 109) {
        if (roster_.CoinImmediately(roleId)) {
            ShowButtons(false);
            UIMgr::instance().CloseWindows();
        } else if (priceBlink) {
            priceBlink->Blink();
        }
    } else if (roleId <= 110) {
        SdkManager::instance().BuyProduct("role" + std::to_string(roleId % 100));
    }
    PlayUiSound(0);
}

void HIntDialog::OnJumpBattle() {
    UIMgr::instance().JumpToPanel(WindowsType::BattlePanel, std::to_string(levelId));
    // JumpToPanel does not go through the main panel's buttons, so the matching one is selected
    // here.
    if (auto* main = dynamic_cast<MainPanel*>(UIMgr::instance().Find(WindowsType::MainPanel))) {
        main->SelectIndexBtn(WindowsType::BattlePanel);
    }
}

void HIntDialog::Exit() {
    ShowButtons(false);
    UIMgr::instance().CloseWindows();
    PlayUiSound(1);
}

void HIntDialog::OnPurchaseSuccessful(const std::string& productId) {
    // The event reports every product, so those other than the two role purchases are ignored.
    if (productId != "role9" && productId != "role10") {
        return;
    }
    // The dot never moves back to an earlier role.
    if (playerVo && playerVo->redDotId < index) {
        playerVo->redDotId = index;
    }
    ShowButtons(false);
    // Another window may have opened above this one during the purchase, and CloseWindows must not
    // close that one instead.
    if (UIMgr::instance().Top() == this) {
        UIMgr::instance().CloseWindows();
    }
}

void HIntDialog::OnExit() {
    BaseWindows::OnExit();
    Unsubscribe();
}

// Can be called repeatedly: OnExit clears the token, so the destructor then finds nothing to
// remove.
void HIntDialog::Unsubscribe() {
    if (purchaseToken_ && SdkManager::instance().iap) {
        SdkManager::instance().iap->BuyProductSuccessfulEvent.Remove(purchaseToken_);
    }
    purchaseToken_ = 0;
}

void UnlockDoubleModelTipDialog::OnEnter(int order, std::string_view data) {
    Dialog::OnEnter(order, data);
    if (content) {
        // The window data is itself the localization term to show.
        content->SetTerm(data);
        content->Apply();
    }
}

void UnlockDoubleModelTipDialog::RemapReferences(const engine::CloneMap& map) {
    Dialog::RemapReferences(map);
    content = map.Remap(content);
}
