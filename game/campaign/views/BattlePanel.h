// The battle panel: the battle map (drawn by the map view into the main camera's render texture
// and shown by a raw image that turns taps into attacks), the shown level's continent name, the
// sons still needed, the last attack's damage and the cost of an attack, the report and rewards
// of a conquered level, the level strip and the six skill buttons. While it is open it drives the
// skill buffs every frame; closing it ends them all.
#pragma once

#include "engine/scene/GameObject.h"
#include "engine/scene/Object.h"
#include "engine/scene/Template.h"
#include "game/shop/AwardRules.h"
#include "game/ui/views/BaseWindows.h"

#include <cstdint>
#include <string>

namespace engine {
class Button;
class GameObject;
class RawImage;
class RectTransform;
class Text;
} // namespace engine
class BattleController;
class LevelRewardUICtrl;
class LevelSelectList;
struct LevelConfig;

class BattlePanel : public BaseWindows {
public:
    // The battle map view's template; instantiated once, under the main camera.
    engine::TemplateRef controllerPrefab;
    BattleController* _controller = nullptr;
    engine::Handle<engine::RawImage> mapView;
    engine::Handle<engine::Text> continentNameText;
    engine::Handle<engine::Text> remainSonCountText;
    engine::Handle<engine::Text> pointDamageText;
    engine::Handle<engine::Text> pointDeadSonCountText;
    engine::Handle<engine::GameObject> reportObj;
    engine::Handle<engine::Text> deadSonCountText;
    engine::Handle<engine::Text> timeInfoText;
    engine::Handle<engine::Button> rewardBtn;
    // The doubled-reward ad button and its rules (kind LevelDoubleReward, data: the level).
    engine::Handle<engine::Button> adRewardBtn;
    AwardRules adAward{AwardType::LevelDoubleReward, 60.0f, 5};
    engine::Handle<engine::Text> lockDesc;
    std::string lockLevelTip1 = "LevelLockTip1";
    std::string lockLevelTip2 = "LevelLockTip2";
    // Shown over the current level's reward row: how to attack (optional).
    engine::Handle<engine::GameObject> attackTip;
    engine::Handle<engine::RectTransform> doubleEffect;
    engine::Handle<engine::RectTransform> resetEffect;
    // The six skill buttons, child i - 1 being skill i.
    engine::Handle<engine::RectTransform> skillBox;
    engine::Handle<engine::RectTransform> guideMap;
    engine::Handle<engine::Text> speedMul;
    engine::Handle<LevelRewardUICtrl> levelRewardUICtrl;
    engine::Handle<LevelSelectList> levelSelectList;
    const LevelConfig* _levelConfig = nullptr;

    BattlePanel() = default;
    BattlePanel(const BattlePanel& other);
    ~BattlePanel() override;

    void Register() override;
    void OnEnter(int order, std::string_view data) override;
    void OnExit() override;
    std::string_view ClassName() const override { return "BattlePanel"; }

    void OnClickGetRewradBtn();
    void OnClickMap();
    void RemoveAllBuffs();

    void OnSelectLevel(int32_t level);
    void OnAttackComplete(int64_t damage, bool isCrit, bool isAttackUp);
    void OnPassLevel();
    void OnGetLevelReward(int32_t level, int32_t state);
    void OnUpdateSkillDoubleEffect(bool show);
    void OnUseSpeedSkillState(bool show);
    void OnCastResetSkill(int32_t skillId);
    void OnLanguageChange();
    void OnMarkHighlightRect(std::string_view name);

    int32_t shownLevel() const { return shownLevel_; }

protected:
    void Update() override;
    void RemapReferences(const engine::CloneMap& map) override;

private:
    void Subscribe();
    void Unsubscribe();
    void ShowLevelData(int32_t level);
    void ShowRemain(int64_t remain);
    void ShowLockTip();
    void MoveOverSkill(engine::RectTransform& effect, int32_t skillId);
    void AttachController();
    void ShowOnlyMap(bool on);

    int32_t shownLevel_ = 0;
    // The main camera's layers while the battle map shows only its own.
    engine::LayerMask savedCulling_ = engine::AllLayers;
    bool cullingSaved_ = false;
    bool subscribed_ = false;
    bool wired_ = false;
};
