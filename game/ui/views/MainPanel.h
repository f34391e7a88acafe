// The frame that stays on screen for the whole game: sons, production speed and coins, the
// players-rank line, the red dots of the shop, achievement and figure tabs, the boss alert with
// its kill report, and the tab bar that switches the full-screen panels. It is the bottom window
// of the stack; its pause and resume do nothing, so it keeps taking input under other windows.
#pragma once

#include "engine/base/Math.h"
#include "engine/base/Routine.h"
#include "engine/tween/Tween.h"
#include "game/ui/WindowsType.h"
#include "game/ui/views/BaseWindows.h"

#include <cstdint>
#include <string>
#include <vector>

namespace engine {
class Camera;
class GameObject;
class RectTransform;
class Text;
class LocalizedText;
class Button;
} // namespace engine
struct Boss;
struct PlayerVo;
class RewardShow;

class MainPanel : public BaseWindows {
public:
    engine::Handle<engine::Text> sonCountText;
    engine::Handle<engine::Text> speedText;
    engine::Handle<engine::Text> coinText;
    engine::Handle<engine::GameObject> shopRedDot;
    engine::Handle<engine::GameObject> achieveRedDot;
    engine::Handle<engine::GameObject> figureRedDot;
    engine::Handle<engine::Text> achieveRedCountText;
    // The boss alert button, shown while a boss lives, and the alert played when one comes.
    engine::Handle<engine::GameObject> bossBtnAni;
    engine::Handle<engine::GameObject> bossAni;
    engine::Handle<engine::RectTransform> selectBg;
    // Parent of the tab buttons: 0 spawn, 1 battle, 2 figure, 3 achievements, 4 shop.
    engine::Handle<engine::RectTransform> btnBox;
    engine::Handle<engine::Text> rankText;
    engine::Handle<engine::LocalizedText> rank;
    engine::Handle<engine::RectTransform> coin;
    engine::Vec3 coinV3{};
    // The coin-flight template and the parent of its copies.
    engine::Handle<engine::GameObject> myList;
    engine::Handle<engine::GameObject> myListFather;
    std::vector<engine::Handle<engine::GameObject>> lastMove;
    int i = 0;
    engine::Handle<RewardShow> numberShow;
    engine::Handle<engine::Button> setBtn;
    engine::Handle<engine::Button> coinBtn;
    engine::Camera* uiCamera = nullptr;
    PlayerVo* playerVo = nullptr;
    int times = 0;
    WindowsType targetWindows = WindowsType::SpawnPanel;

    // The rank line's term unless the scene sets another.
    static constexpr const char* kRankTerm = "Currently over 99.99 of players";

    MainPanel() = default;
    MainPanel(const MainPanel& other);

    void Register() override;
    void OnEnter(int order, std::string_view data) override;
    void OnPause() override {}
    void OnResume(std::string_view) override {}
    void OnExit() override;
    std::string_view ClassName() const override { return "MainPanel"; }

    void OnClickSetBtn();
    void OnClickCoin();
    void OnClickSpawnBtn();
    void OnClickFigureBtn();
    void OnClickShopBtn();
    void OnClickBattleBtn();
    void OnClickAchieveBtn();
    void SelectIndexBtn(WindowsType type);

    void OnUpdateCoin(bool isAdd);
    void OnUpdateSon();
    void OnUpdateSpeed();
    void OnShopRedCountChange();
    void OnAchieveRedCountChange();
    void OnShowBossDot(Boss& boss);
    void OnHideBossDot(Boss& boss);
    void OnExitBattle();
    void OnFigureRedDot();
    void OnCloseRedDot();
    void OnUnlockDoubleModel(int32_t roleId);
    void ShowBossKillSonNumber();
    void InitData();
    // Points the guide's highlight at a tab button ("SpawnBtn", "BattleToggle", ...).
    void OnMarkHighLight(std::string_view posName);

    // The players-rank figure (0 to 99) of a base speed.
    static int32_t PlayersRank(double baseSpeed);
    static int GetTabIndexByWindowsType(WindowsType type);
    // The production speed as shown: grouped thousands, one decimal, "/s".
    static std::string SpeedText(double speed);
    // A counter's text: the grouped number, or its short form when that does not fit.
    static void SetCountText(engine::Text& text, int64_t value);

    // Whether the coin flight's template or copy is in the air (tests).
    bool IsFlying(const engine::GameObject& object) const;
    bool killReportRunning() const { return killReport_ != 0; }

protected:
    void RemapReferences(const engine::CloneMap& map) override;

private:
    void Subscribe();
    void Unsubscribe();
    void WireButtons();
    // False (and the confirmation opened) when active buffs hold the switch to `target`.
    bool CheckIsExitBattleTip(WindowsType target);
    void CoinFly();
    void Fly(engine::GameObject& object);
    void CheckOfflineDialog();
    void StartKillReport();
    void StopKillReport();
    engine::Routine KillReport();
    void Jump(WindowsType type, int music);

    struct Flight {
        engine::Handle<engine::GameObject> object;
        engine::Tween tween;
    };
    std::vector<Flight> flights_;
    uint32_t killReport_ = 0;
    bool subscribed_ = false;
    bool wired_ = false;
};
