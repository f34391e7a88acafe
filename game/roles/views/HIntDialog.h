// The unlock hint of a role (data: the role id): how to get her (pass her level, cheer the
// friend before her) and, for a locked role with a price, an offer to unlock her at once with
// coins (roles 101 to 108) or money (roles 109 and 110). Role 111 has no offer.
#pragma once

#include "game/roles/RoleRoster.h"
#include "game/ui/views/BaseWindows.h"
#include "game/ui/views/Dialog.h"

#include <cstdint>
#include <string>
#include <string_view>

namespace engine {
class Button;
class LocalizedText;
class Text;
} // namespace engine
struct PlayerVo;
class MainPanel;
class RedBlink;

class HIntDialog : public BaseWindows {
public:
    engine::Handle<engine::Button> jumpBattle;
    engine::Handle<engine::Button> immediately;
    engine::Handle<engine::Button> exitBtn;
    engine::Handle<engine::Text> Tittle;
    engine::Handle<engine::LocalizedText> Hittext;
    engine::Handle<engine::LocalizedText> paymentText;
    // Blinks the price red when the coins fall short.
    engine::Handle<RedBlink> priceBlink;
    MainPanel* mainPanel = nullptr;
    int32_t roleId = 0; // the role shown
    int32_t coin = 0;
    float money = 0.0f;
    std::string roleUnlockTip = "UnlockTip";
    std::string roleMoneyTip = "UnlockRoleMoneyTip";
    std::string forward11Role = "forward11Role";
    std::string battleTip = "battleRole";
    int32_t index = 0;
    PlayerVo* playerVo = nullptr;
    int32_t levelId = 0;
    int32_t redDotid = 0;

    HIntDialog() = default;
    HIntDialog(const HIntDialog& other);
    ~HIntDialog() override;

    void Register() override;
    void OnEnter(int order, std::string_view data) override;
    void OnExit() override;
    std::string_view ClassName() const override { return "HIntDialog"; }

    void SwitchCoinMoney();
    void OnJumpBattle();
    void Exit();
    void OnPurchaseSuccessful(const std::string& productId);

    // The price text of the offer ("" when there is none).
    const std::string& priceText() const { return priceText_; }
    bool offerShown() const;
    RoleRoster& roster() { return roster_; }

protected:
    void RemapReferences(const engine::CloneMap& map) override;

private:
    void ShowButtons(bool on);
    void SetBattleLevelName();
    void SetUpOffer();
    void Unsubscribe();

    RoleRoster roster_;
    std::string priceText_;
    int purchaseToken_ = 0;
};

// The tip of the double model's button while the role needs more cheering: shows the term given
// as data ("sexModelTip") until closed.

class UnlockDoubleModelTipDialog : public Dialog {
public:
    engine::Handle<engine::LocalizedText> content;

    void OnEnter(int order, std::string_view data) override;
    std::string_view ClassName() const override { return "UnlockDoubleModelTipDialog"; }

protected:
    void RemapReferences(const engine::CloneMap& map) override;
};
