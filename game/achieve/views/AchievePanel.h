// The achievement panel: the eleven achievements as headers in one scroll list; pressing a header
// unfolds its stages below it (one stage button each) with a size tween while the list reflows
// around it, pressing it again folds them. Two list rectangles take turns, so one can fold while
// the other unfolds. Red dots mark headers with stages waiting to be received; a received stage
// bursts with stars. Above the list, up to four recently chased-away bosses.
#pragma once

#include "engine/base/Math.h"
#include "engine/scene/Object.h"
#include "game/ui/views/BaseWindows.h"

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace engine {
class GameObject;
class RectTransform;
class Text;
} // namespace engine
class AchieveBtn;
class AchieveOpenBtn;
class BossInfoBtn;
class ReceiveEffect;

class AchievePanel : public BaseWindows {
public:
    // Header i for achievement i + 1.
    std::vector<engine::Handle<AchieveOpenBtn>> achieveOpenBtns;
    // The two rectangles that take turns as the unfolded stage list.
    std::vector<engine::Handle<engine::RectTransform>> achieveBtnPanel;
    // The stage button copied into the lists (kept hidden).
    engine::Handle<AchieveBtn> achivementBtnPrefab;
    // The reward explanation bubble and its text.
    engine::Handle<engine::GameObject> rewardTip;
    engine::Handle<engine::Text> rewardTipText;
    std::vector<engine::Handle<BossInfoBtn>> bossBtns;
    // Shown in place of the boss buttons while no boss has been chased away.
    engine::Handle<engine::GameObject> noBossTip;
    engine::Handle<ReceiveEffect> receiveEffect;
    // The unfolded header's highlight.
    engine::Handle<engine::GameObject> bg;
    // An unfolded list is n x stageHeight + listPadding units tall.
    float stageHeight = 42.0f;
    float listPadding = 40.0f;
    float tweenSeconds = 0.5f;

    int32_t lastIndex = -1;
    engine::Vec2 startSize;
    std::array<std::vector<engine::Handle<AchieveBtn>>, 2> achieveBtns;
    int32_t panelIndex = 1;
    float lastClickTime = -1000.0f;
    std::array<std::string, 4> rewardTips;

    AchievePanel() = default;
    AchievePanel(const AchievePanel& other);
    ~AchievePanel() override;

    void Register() override;
    void OnEnter(int order, std::string_view data) override;
    void OnExit() override;
    std::string_view ClassName() const override { return "AchievePanel"; }

    void OnClickAchiveBtn(int32_t index);
    void ShowRewardDetail(int32_t stageIndex, int32_t kind);
    void HideRewardDetail();
    // The unfolded height of a list of n stages.
    float UnfoldedHeight(int32_t n) const;

protected:
    void RemapReferences(const engine::CloneMap& map) override;

private:
    void Subscribe();
    void Unsubscribe();
    void FillList(int32_t list, const struct AchieveConfigs& record);
    void Fold(engine::RectTransform& list, engine::Handle<engine::GameObject> highlight = {});
    void RefreshBossList();
    void RefreshHeaders();
    void OnReceiveAchieve(int32_t id, int32_t index);
    void OnLanguageChange();
    void OnRedCountChange();

    bool subscribed_ = false;
};
