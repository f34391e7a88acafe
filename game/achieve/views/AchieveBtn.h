// One stage of an unfolded achievement: its name, description (with the stage's threshold, or
// the friend or item it names), reward, and the look of its state: locked, ready, ad step, share
// step or received. A press receives a ready stage, or opens the doubled-reward dialog for a coin
// stage in its ad or share step. Pressing and releasing the reward icon shows and hides the
// panel's reward explanation. While enabled it follows its achievement's receipts and the
// language.
#pragma once

#include "engine/scene/Component.h"
#include "engine/scene/Object.h"
#include "engine/ui/UiEvent.h"
#include "game/core/AchieveConfigs.h"

#include <array>
#include <cstdint>
#include <memory>

namespace engine {
class Button;
class GameObject;
class Image;
class Sprite;
class Text;
} // namespace engine

class AchieveBtn : public engine::Component {
public:
    // Asks the panel to show the reward bubble over this stage's icon: stage index, reward kind.
    engine::UiEvent<int32_t, int32_t> ShowRewardDetailEvent;
    engine::UiEvent<> HideRewardDetailEvent;

    engine::Handle<engine::Image> icon;
    engine::Handle<engine::Text> nameText;
    engine::Handle<engine::Text> descriptionText;
    engine::Handle<engine::Text> rewardCount;
    engine::Handle<engine::Image> btnBg;
    engine::Handle<engine::GameObject> receivedObj;
    // 0 to 3: the icon of each reward kind; 4: the ad icon; 5: the share icon.
    std::array<std::shared_ptr<engine::Sprite>, 6> rewardSprites;
    // Backgrounds for locked (0), ready (1), ad step (2), share step (3), received (4).
    std::array<std::shared_ptr<engine::Sprite>, 5> buttonStates;
    AchieveConfigs config;
    int32_t index = 0;

    AchieveBtn() = default;
    AchieveBtn(const AchieveBtn& other);
    ~AchieveBtn() override;

    void SetData(const AchieveConfigs& record, int32_t stageIndex);
    void OnClickOpenAchieveBtn();
    void ShowRewardDetail();
    void HideRewardDetail();

    // The stage's entry in its progress list (-1 when the list does not reach it).
    int32_t State() const;

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void RemapReferences(const engine::CloneMap& map) override;

private:
    void LoadArt();
    void ShowTexts(bool grouped);
    void ShowState(int32_t state);
    void OnReceiveAchieve(int32_t id, int32_t stageIndex);
    void OnLanguageChange();
    void Subscribe();
    void Unsubscribe();

    bool hasConfig_ = false;
    bool subscribed_ = false;
};
