// One card of the role roster: the role's animated figure (and the double model's second figure
// once unlocked), name, background, tease count, production and progress bar, the buttons of
// the alternate and double models, the cost tip of the next tease, three floating cost numbers
// and the "like" speech bubble. It reacts to the role events and reports taps on itself to the
// roster through ClickRoleEvent.
#pragma once

#include "engine/base/Math.h"
#include "engine/base/Routine.h"
#include "engine/scene/Component.h"
#include "engine/scene/Object.h"
#include "engine/tween/Tween.h"
#include "engine/ui/UiEvent.h"

#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

namespace engine {
class GameObject;
class Image;
class RawImage;
class RectTransform;
class Text;
class Button;
} // namespace engine
struct girl;
struct Role;

class RoleController : public engine::Component {
public:
    // The role id (101 to 111).
    int32_t roleId = 0;
    // A tap on the card; the roster applies the tap rule.
    engine::UiEvent<int32_t> ClickRoleEvent;

    engine::Handle<engine::RectTransform> roleBox;
    engine::Handle<engine::Text> speedText;
    engine::Handle<engine::Text> valueCountText;
    engine::Handle<engine::Text> nameText;
    engine::Handle<engine::Text> valuePercentText;
    engine::Handle<engine::RectTransform> valueProcess;
    engine::Handle<engine::RawImage> backGround;
    engine::Handle<engine::GameObject> sexObj;
    engine::Handle<engine::GameObject> doubleObj;
    engine::Handle<engine::Text> needSonCountText;
    engine::Handle<engine::GameObject> sonEnoughObj;
    engine::Handle<engine::GameObject> sonNotEnoughObj;
    engine::Handle<engine::Text> likeTipText;
    engine::Handle<engine::Image> likeTipBg;
    std::array<engine::Handle<engine::Text>, 3> costSonTexts;
    engine::Handle<engine::GameObject> leftObj;
    // The card's own button (OnClickSelf) and the two model buttons.
    engine::Handle<engine::Button> selfBtn;
    engine::Handle<engine::Button> sexBtn;
    engine::Handle<engine::Button> doubleBtn;

    engine::Handle<engine::GameObject> _roleSkeleton1;
    engine::Handle<engine::GameObject> _roleSkeleton2;
    girl* data = nullptr;
    const Role* config = nullptr;
    int32_t index = 0;
    int32_t costIndex = 0;
    bool canShowLikeTip = true;
    engine::Vec2 tipPos{};
    engine::Vec2 flipX{-1, 1};
    engine::Vec2 size{};
    float lastClickTime = -1000.0f;

    // Seconds after Init at which a card other than role 101's finishes its set-up.
    static constexpr float kSetUpDelay = 0.4f;
    // Full height of the progress bar.
    static constexpr float kBarHeight = 300.0f;
    static constexpr float kCostTipGap = 1.2f;
    // Offsets of the two figures once the double model joins.
    static constexpr float kFirstShift = -150.0f;
    static constexpr float kSecondShift = 130.0f;

    RoleController() = default;
    RoleController(const RoleController& other);
    ~RoleController() override;

    void Init(int32_t role);
    bool ready() const { return ready_; }

    void OnClickSelf();
    void OnClickSexModelBtn();
    void OnClickDoubleModelBtn();

    void PlayAnim(int track, std::string_view name, bool loop,
                  std::function<void()> completion = {});
    void AddAnim(int track, std::string_view name, bool loop);
    void ShowSonComsumeTip(int32_t roleId);
    void HideCostTip();

    // Event handlers.
    void OnTeaseValueChange(int32_t girlId, int32_t value);
    void OnSonChange();
    void OnUnlockSexModel(int32_t roleId);
    void OnUnlockDoubleModel(int32_t roleId);
    void OnBuyRoleSuccessful(int32_t roleId);
    void OnShowCostSon(int64_t cost);
    void OnItemSell(int32_t itemId);
    void OnItemSellKind(int32_t kind, int32_t itemId);

    void UpdateInfo();
    // The figure's template key for the first or second figure (tests).
    std::string_view firstModel() const { return firstModel_; }
    std::string_view secondModel() const { return secondModel_; }

protected:
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;
    void RemapReferences(const engine::CloneMap& map) override;

private:
    void FinishSetUp();
    engine::Routine SetUpLater();
    engine::Routine HideCostTipLater();
    void Subscribe();
    void Unsubscribe();
    void WireButtons();
    engine::GameObject* MakeFigure(std::string_view name, std::string_view model);
    void AddSecondFigure();
    void SwitchSecondFigure();
    void ShowLikeTip();

    bool ready_ = false;
    bool subscribed_ = false;
    bool wired_ = false;
    std::string_view firstModel_;
    std::string_view secondModel_;
    uint32_t setUpRoutine_ = 0;
    uint32_t hideRoutine_ = 0;
    std::array<engine::Tween, 3> costTweens_{};
    engine::Tween likeTween_;
};
