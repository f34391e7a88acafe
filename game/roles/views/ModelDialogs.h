// The dialogs of a role's two extra models (data: the role id). The alternate-model dialog
// offers the second outfit for one watched rewarded ad; the double-model dialog shows one of
// three offers, by the role's double unlock type: watched ads (a count), coins, or a purchase.
//
// The ad button's rules (uses, recharge, the reward one frame after the ad) are AwardRules; the
// dialog holds them and gives them the role id as data.
#pragma once

#include "game/shop/AwardRules.h"
#include "game/ui/views/Dialog.h"

#include <array>
#include <cstdint>
#include <string_view>

namespace engine {
class Button;
class Text;
} // namespace engine
struct Role;

class UnlockSexModelDialog : public Dialog {
public:
    engine::Handle<engine::Button> adBtn;
    // The ad's rules; "adCd" and "adMaxTimes" in the template set its recharge and uses.
    AwardRules award{AwardType::UnlockSexModel, 0.0f, 1};

    UnlockSexModelDialog() = default;
    UnlockSexModelDialog(const UnlockSexModelDialog& other);

    void Register() override;
    void OnEnter(int order, std::string_view data) override;
    std::string_view ClassName() const override { return "UnlockSexModelDialog"; }

protected:
    void Update() override;
    void RemapReferences(const engine::CloneMap& map) override;
};

class UnlockDoubleModelDialog : public Dialog {
public:
    // The price texts of the three offers (ads, coins, purchase); each sits in its own box (the
    // text's parent), which also holds that offer's button.
    std::array<engine::Handle<engine::Text>, 3> doubleUnlockTexts;
    engine::Handle<engine::Text> lastShowObj;
    engine::Handle<engine::Button> adBtn;
    engine::Handle<engine::Button> coinBtn;
    engine::Handle<engine::Button> buyBtn;
    const Role* config = nullptr;
    int32_t roleId = 0;
    AwardRules award{AwardType::UnlockDoubleModel, 0.0f, 1};

    UnlockDoubleModelDialog() = default;
    UnlockDoubleModelDialog(const UnlockDoubleModelDialog& other);
    ~UnlockDoubleModelDialog() override;

    void Register() override;
    void OnEnter(int order, std::string_view data) override;
    void OnExit() override;
    std::string_view ClassName() const override { return "UnlockDoubleModelDialog"; }

    void OnClickCoinButton();
    void OnClickBuyButton();
    void OnUnlockDoubleModel(int32_t id);
    void OnUpdateAdCount();

protected:
    void Update() override;
    void RemapReferences(const engine::CloneMap& map) override;

private:
    void Unsubscribe();
    bool subscribed_ = false;
};
