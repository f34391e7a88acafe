// The main panel.
#include "game/ui/views/MainPanel.h"

#include "engine/base/Log.h"
#include "engine/i18n/Localization.h"
#include "engine/render/Input.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/LocalizedText.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "game/core/CountMath.h"
#include "game/core/GameMgr.h"
#include "game/core/GlobalParamsMgr.h"
#include "game/core/GuideConfig.h"
#include "game/core/SdkConfig.h"
#include "game/core/Utils.h"
#include "game/guide/GuideManager.h"
#include "game/ui/views/RewardShow.h"
#include "game/ui/views/UIMgr.h"
#include "game/ui/views/UiSound.h"

#include <algorithm>
#include <cmath>
#include <string>

using engine::Handle;

namespace {
// Music of the town and of the battle.
constexpr int kTownMusic = 0;
constexpr int kBattleMusic = 5;
// Duration of one coin's flight; it also decides how soon a coin object is free to be used again
// by CoinFly.
constexpr float kCoinFlightSeconds = 1.0f;
// Pause between two kill reports while a boss lives.
constexpr float kKillReportSeconds = 2.0f;
} // namespace

// Copies the object references and leaves the running state out: wiring, subscriptions, the report
// coroutine, flights and spare coins belong to one instance. The button listeners capture this, so
// a copy has to add its own.
MainPanel::MainPanel(const MainPanel& other)
    : BaseWindows(other), sonCountText(other.sonCountText), speedText(other.speedText),
      coinText(other.coinText), shopRedDot(other.shopRedDot), achieveRedDot(other.achieveRedDot),
      figureRedDot(other.figureRedDot), achieveRedCountText(other.achieveRedCountText),
      bossBtnAni(other.bossBtnAni), bossAni(other.bossAni), selectBg(other.selectBg),
      btnBox(other.btnBox), rankText(other.rankText), rank(other.rank), coin(other.coin),
      myList(other.myList), myListFather(other.myListFather), numberShow(other.numberShow),
      setBtn(other.setBtn), coinBtn(other.coinBtn) {}

// Maps the speed to a rank from 0 to 99 through bands that join without gaps. A speed of 20000
// gives (20000 - 1000) / 5400 = 3, plus 10, so 13; 54999 gives 19 and 55000 starts the next band
// at 20. In the last band 939999 gives 59 + 40 = 99, the same value that everything above it gets.
int32_t MainPanel::PlayersRank(double baseSpeed) {
    // Saturating: an infinite or huge speed is the top band, NaN or a negative one the bottom.
    const int64_t b = std::max<int64_t>(countmath::TruncToInt64(baseSpeed), 0);
    if (b <= 999) {
        return static_cast<int32_t>(b / 100);
    }
    if (b <= 54999) {
        return static_cast<int32_t>((b - 1000) / 5400 + 10);
    }
    if (b <= 660999) {
        return static_cast<int32_t>((b - 55000) / 60600 + 20);
    }
    if (b <= 699999) {
        return static_cast<int32_t>((b - 661000) / 3900 + 30);
    }
    if (b <= 939999) {
        return static_cast<int32_t>((b - 700000) / 4000 + 40);
    }
    return 99;
}

// The numbers are child positions in btnBox and must match the handler order in WireButtons. The
// default of 5 lies past the last of the five tabs, so with five children SelectIndexBtn leaves
// the marker where it is.
int MainPanel::GetTabIndexByWindowsType(WindowsType type) {
    switch (type) {
    case WindowsType::SpawnPanel:
        return 0;
    case WindowsType::BattlePanel:
        return 1;
    case WindowsType::FigurePanel:
        return 2;
    case WindowsType::AchievePanel:
        return 3;
    case WindowsType::ShopPanel:
        return 4;
    default:
        return 5;
    }
}

std::string MainPanel::SpeedText(double speed) {
    return Utils::Format("{0:N1}", {speed}) + "/s";
}

void MainPanel::Register() {
    BaseWindows::Register();
    uiCamera = &engine::Canvas::UiCamera();
    if (coin) {
        // Remembered once as the target of the coin flights, including their depth; a later move
        // of the coin icon is not followed.
        coinV3 = coin->transform().position();
    }
    playerVo = GameMgr::instance().playerVo();
    lastMove.clear();
    if (playerVo != nullptr) {
        engine::Log::Info("未进入" + std::to_string(playerVo->redDotId));
        bool show = false;
        // The range check has to come before the cast below, since a negative id would turn into a
        // huge unsigned index. The dot lights up only if the entry exists and its value is 0.
        if (playerVo->girls && playerVo->redDotId >= 0 &&
            playerVo->redDotId < static_cast<int32_t>(playerVo->girls->size())) {
            const auto& g = (*playerVo->girls)[static_cast<size_t>(playerVo->redDotId)];
            if (g && g->value == 0) {
                engine::Log::Info("已进入" + std::to_string(playerVo->redDotId));
                show = true;
            }
        }
        if (figureRedDot) {
            figureRedDot->SetActive(show);
        }
    }
    // Gives the label a term if the template left it empty. OnUpdateSpeed falls back to the same
    // term, which also covers a panel without this label.
    if (rank && rank->term.empty()) {
        rank->term = kRankTerm;
    }
    WireButtons();
}

// Runs its body once per instance: a second round of AddListener would make one click run its
// handler twice.
void MainPanel::WireButtons() {
    if (wired_) {
        return;
    }
    wired_ = true;
    if (btnBox) {
        // The position in this array is the child index of the tab, in the same order as
        // GetTabIndexByWindowsType.
        void (MainPanel::*handlers[5])() = {
            &MainPanel::OnClickSpawnBtn, &MainPanel::OnClickBattleBtn, &MainPanel::OnClickFigureBtn,
            &MainPanel::OnClickAchieveBtn, &MainPanel::OnClickShopBtn};
        // A box with fewer children gets just the handlers that fit, and further children stay
        // unwired.
        const int n = std::min(5, btnBox->transform().childCount());
        for (int k = 0; k < n; ++k) {
            auto* button =
                btnBox->transform().GetChild(k).gameObject().GetComponent<engine::Button>();
            if (button != nullptr) {
                // Copied into a local so that the lambda holds the member pointer itself; the
                // array is gone once this method returns.
                auto handler = handlers[k];
                button->onClick.AddListener([this, handler] { (this->*handler)(); });
            }
        }
    }
    if (setBtn) {
        setBtn->onClick.AddListener([this] { OnClickSetBtn(); });
    }
    if (coinBtn) {
        coinBtn->onClick.AddListener([this] { OnClickCoin(); });
    }
}

// Opens the first panel and marks its tab, then subscribes before InitData reads the current
// values, so later changes arrive as events on top of that state. The offline reward is checked
// last, after the panel has been filled.
void MainPanel::OnEnter(int order, std::string_view data) {
    BaseWindows::OnEnter(order, data);
    // The frame stays below everything that opens later.
    transform().SetAsFirstSibling();
    UIMgr::instance().OpenWindows(WindowsType::SpawnPanel);
    SelectIndexBtn(WindowsType::SpawnPanel);
    Subscribe();
    InitData();
    CheckOfflineDialog();
}

// Undoes what entering started: the event subscriptions and the report loop. The button wiring
// stays, which is why wired_ is not reset here.
void MainPanel::OnExit() {
    BaseWindows::OnExit();
    Unsubscribe();
    StopKillReport();
}

// The flag keeps a repeated entry from subscribing the same handlers twice. Each line here has its
// counterpart in Unsubscribe, and the two lists must stay in step.
void MainPanel::Subscribe() {
    if (subscribed_) {
        return;
    }
    subscribed_ = true;
    GameEvents& e = GameMgr::instance().events();
    e.CoinChangeEvent.Subscribe<&MainPanel::OnUpdateCoin>(this);
    e.SonChangeEvent.Subscribe<&MainPanel::OnUpdateSon>(this);
    e.SpeedChangeEvent.Subscribe<&MainPanel::OnUpdateSpeed>(this);
    e.redShopTipChangeEvent.Subscribe<&MainPanel::OnShopRedCountChange>(this);
    e.redAchieveTipChangeEvent.Subscribe<&MainPanel::OnAchieveRedCountChange>(this);
    e.SpawnBossEvent.Subscribe<&MainPanel::OnShowBossDot>(this);
    e.BossDieEvent.Subscribe<&MainPanel::OnHideBossDot>(this);
    e.SureExitBattleEvent.Subscribe<&MainPanel::OnExitBattle>(this);
    e.RedDotEvent.Subscribe<&MainPanel::OnFigureRedDot>(this);
    e.CloseRedDotEvent.Subscribe<&MainPanel::OnCloseRedDot>(this);
    e.UnlockDoubleModelCompleteEvent.Subscribe<&MainPanel::OnUnlockDoubleModel>(this);
    GuideManager::instance().MarkHighlightRectEvent.Subscribe<&MainPanel::OnMarkHighLight>(this);
}

void MainPanel::Unsubscribe() {
    // Asks for the existing manager and accepts null, in which case just the flag is cleared.
    GameMgr* mgr = GameMgr::existingInstance();
    if (!subscribed_ || mgr == nullptr) {
        subscribed_ = false;
        return;
    }
    subscribed_ = false;
    GameEvents& e = mgr->events();
    e.CoinChangeEvent.Unsubscribe<&MainPanel::OnUpdateCoin>(this);
    e.SonChangeEvent.Unsubscribe<&MainPanel::OnUpdateSon>(this);
    e.SpeedChangeEvent.Unsubscribe<&MainPanel::OnUpdateSpeed>(this);
    e.redShopTipChangeEvent.Unsubscribe<&MainPanel::OnShopRedCountChange>(this);
    e.redAchieveTipChangeEvent.Unsubscribe<&MainPanel::OnAchieveRedCountChange>(this);
    e.SpawnBossEvent.Unsubscribe<&MainPanel::OnShowBossDot>(this);
    e.BossDieEvent.Unsubscribe<&MainPanel::OnHideBossDot>(this);
    e.SureExitBattleEvent.Unsubscribe<&MainPanel::OnExitBattle>(this);
    e.RedDotEvent.Unsubscribe<&MainPanel::OnFigureRedDot>(this);
    e.CloseRedDotEvent.Unsubscribe<&MainPanel::OnCloseRedDot>(this);
    e.UnlockDoubleModelCompleteEvent.Unsubscribe<&MainPanel::OnUnlockDoubleModel>(this);
    GuideManager::instance().MarkHighlightRectEvent.Unsubscribe<&MainPanel::OnMarkHighLight>(this);
}

void MainPanel::InitData() {
    OnUpdateSon();
    // Passing false refreshes the counter without sending a coin flying.
    OnUpdateCoin(false);
    OnUpdateSpeed();
    GameMgr& mgr = GameMgr::instance();
    // A boss that appeared before the subscription raised an event this panel did not hear, so its
    // button, the report loop, the punch and the sound are started here from the live count.
    if (mgr.liveBossCount > 0) {
        if (bossBtnAni) {
            bossBtnAni->SetActive(true);
        }
        StartKillReport();
        if (bossAni) {
            engine::Tweens::Kill(*bossAni.Get());
            bossAni->transform().SetLocalScale({1, 1});
            engine::Tweens::PunchScale(bossAni->transform(), {0.3f, 0.3f}, 0.6f);
        }
        PlayUiSound(4);
    }
}

void MainPanel::SetCountText(engine::Text& text, int64_t value) {
    // The grouped form while it fits the counter (shrunk down to its smallest size), else the
    // short form, which any count fits.
    text.SetText(Utils::CommonText(value));
    if (text.IsOverflowing()) {
        text.SetText(Utils::ShortText(value));
    }
}

void MainPanel::OnUpdateSon() {
    if (sonCountText && playerVo) {
        SetCountText(*sonCountText.Get(), playerVo->sonsCount);
    }
}

// Refreshes the counter from the player record. With isAdd a coin flies as well, even if the
// counter is not present in the template.
void MainPanel::OnUpdateCoin(bool isAdd) {
    if (coinText && playerVo) {
        SetCountText(*coinText.Get(), playerVo->coin);
    }
    if (isAdd) {
        CoinFly();
    }
}

void MainPanel::OnUpdateSpeed() {
    GameMgr& mgr = GameMgr::instance();
    if (mgr.playerVo() == nullptr) {
        return;
    }
    const std::string rankValue = Utils::SetStringBuilderNumber(PlayersRank(mgr.baseSpeed()));
    // The rank parameter has to be in place before the translation below, because the rank text is
    // built from it. Without the parameter manager the value goes straight to the localization.
    if (GlobalParamsMgr* params = GlobalParamsMgr::instacne.Get()) {
        params->SetValue(ParamsType::rank, rankValue);
    } else {
        engine::Localization::SetParameter(ParamsTypeName(ParamsType::rank), rankValue);
    }
    if (rankText) {
        const std::string term = rank && !rank->term.empty() ? rank->term : kRankTerm;
        rankText->SetText(engine::Localization::Translate(term));
    }
    if (speedText) {
        // The grouped form while it fits; past that, and for a speed beyond any count (infinite
        // after a float overflow), the short form of the count it saturates to.
        const double speed = mgr.speed();
        speedText->SetText(SpeedText(speed));
        if (!std::isfinite(speed) || speedText->IsOverflowing()) {
            speedText->SetText(Utils::SetStringToShort(countmath::TruncToInt64(speed)) + "/s");
        }
    }
}

// The role id is not needed, because the speed and rank are read afresh from the game manager.
void MainPanel::OnUnlockDoubleModel(int32_t /*roleId*/) {
    OnUpdateSpeed();
}

void MainPanel::OnShopRedCountChange() {
    const size_t count = GameMgr::instance().canBuyItemIds().size();
    engine::Log::Info(std::to_string(count) + "count");
    if (shopRedDot) {
        shopRedDot->SetActive(count > 0);
    }
}

void MainPanel::OnAchieveRedCountChange() {
    const int32_t count = GameMgr::instance()._achieveRedCount;
    if (achieveRedDot) {
        achieveRedDot->SetActive(count > 0);
    }
    // At zero the number is left as it was; the dot is switched off instead.
    if (count > 0 && achieveRedCountText) {
        achieveRedCountText->SetText(std::to_string(count));
    }
}

void MainPanel::OnFigureRedDot() {
    if (figureRedDot) {
        figureRedDot->SetActive(true);
    }
}

void MainPanel::OnCloseRedDot() {
    if (figureRedDot) {
        figureRedDot->SetActive(false);
    }
}

void MainPanel::OnShowBossDot(Boss& /*boss*/) {
    if (bossAni) {
        bossAni->SetActive(true);
        // A punch still running is ended and the scale put back to 1 before the new one starts.
        // Otherwise bosses arriving in quick succession would punch from a half-finished scale.
        engine::Tweens::Kill(*bossAni.Get());
        bossAni->transform().SetLocalScale({1, 1});
        engine::Tweens::PunchScale(bossAni->transform(), {0.3f, 0.3f}, 0.6f);
    }
    PlayUiSound(4);
    // Relies on the count already including the new boss. The first one starts the loop; with a
    // second the count is 2 and the running loop goes on without a restart.
    if (GameMgr::instance().liveBossCount == 1) {
        if (bossBtnAni) {
            bossBtnAni->SetActive(true);
        }
        StartKillReport();
    }
}

void MainPanel::OnHideBossDot(Boss& /*boss*/) {
    // The button and the reports stay on while another boss lives: with two bosses, the first
    // death leaves a count of 1 and changes nothing here.
    if (GameMgr::instance().liveBossCount <= 0) {
        if (bossBtnAni) {
            bossBtnAni->SetActive(false);
        }
        StopKillReport();
    }
}

// Stops a running loop first, so at most one is active. Two would share one counter and split the
// losses between their reports.
void MainPanel::StartKillReport() {
    StopKillReport();
    killReport_ = StartCoroutine(KillReport());
}

void MainPanel::StopKillReport() {
    // Zero means that no loop is running, so stopping twice does no harm.
    if (killReport_ != 0) {
        StopCoroutine(killReport_);
        killReport_ = 0;
    }
}

// Reports at once and then after each pause. The loop has no end of its own; StopKillReport ends
// it when the last boss dies or the panel exits.
engine::Routine MainPanel::KillReport() {
    for (;;) {
        ShowBossKillSonNumber();
        co_await engine::WaitForSeconds{kKillReportSeconds};
    }
}

// Shows the losses gathered since the last report and starts the count again. With nothing lost no
// number appears. The count is cleared even without a display, so it does not pile up.
void MainPanel::ShowBossKillSonNumber() {
    GameMgr& mgr = GameMgr::instance();
    if (mgr.twoSecDeadSonCount == 0) {
        return;
    }
    if (numberShow) {
        numberShow->Show("-" + Utils::SetStringToShort(mgr.twoSecDeadSonCount));
    }
    mgr.twoSecDeadSonCount = 0;
}

// An object without an entry in flights_ has not flown yet and counts as free. The first matching
// entry decides, so Fly must keep a single entry per object.
bool MainPanel::IsFlying(const engine::GameObject& object) const {
    for (const Flight& f : flights_) {
        if (f.object.Get() == &object) {
            return f.tween.IsActive();
        }
    }
    return false;
}

// Starts the coin at the pointer's position, converted to world space but with the target's depth,
// and moves it to the remembered icon position. On arrival the object is hidden and not destroyed,
// so CoinFly can send it again.
void MainPanel::Fly(engine::GameObject& object) {
    engine::Vec2 screen = engine::Input::PointerPosition(0);
    engine::Vec2 world = engine::RectTransformUtility::ScreenToWorldPoint(uiCamera, screen);
    object.SetActive(true);
    object.transform().SetPosition({world.x, world.y, coinV3.z});
    engine::GameObject* target = &object;
    engine::Tween tween =
        engine::Tweens::Move(object.transform(), coinV3, kCoinFlightSeconds).OnComplete([target] {
            target->SetActive(false);
        });
    // Replaces the tween of an object that has flown before. A second entry would never be reached
    // by IsFlying, which would go on reading the finished first one.
    for (Flight& f : flights_) {
        if (f.object.Get() == &object) {
            f.tween = tween;
            return;
        }
    }
    flights_.push_back({Handle<engine::GameObject>(&object), tween});
}

// Picks a coin object in three steps: the template's own coin if free, else the spare at position
// i, else a new copy. Three gains at 0, 0.3 and 0.6 seconds use the original and create spares A
// and B. At 1.1 the original has landed and flies again; at 1.4 spare A is free and i moves on to
// B.
void MainPanel::CoinFly() {
    if (!myList) {
        return;
    }
    if (!IsFlying(*myList.Get())) {
        Fly(*myList.Get());
        return;
    }
    // Just the spare at i is tested. The spares are sent in turn, so this is normally the one that
    // started longest ago; if it is still in the air, a copy is added.
    if (!lastMove.empty() && lastMove[static_cast<size_t>(i)] &&
        !IsFlying(*lastMove[static_cast<size_t>(i)].Get())) {
        Fly(*lastMove[static_cast<size_t>(i)].Get());
        i = (i + 1) % static_cast<int>(lastMove.size());
        return;
    }
    engine::Log::Info("12345");
    engine::GameObject& copy = engine::Instantiate(
        *myList.Get(),
        myListFather ? myListFather.Get() : &myList->transform().parent()->gameObject());
    // The new spare goes to the end and i stays, so the turn still belongs to the older one.
    lastMove.emplace_back(&copy);
    Fly(copy);
}

void MainPanel::SelectIndexBtn(WindowsType type) {
    if (!selectBg || !btnBox) {
        return;
    }
    const int index = GetTabIndexByWindowsType(type);
    // Covers the index 5 of a window without a tab as well as a box with fewer children; GetChild
    // is not reached with an index out of range.
    if (index >= btnBox->transform().childCount()) {
        return;
    }
    engine::Transform& tab = btnBox->transform().GetChild(index);
    // The marker becomes a child of the chosen tab and its first sibling, so it is drawn behind
    // the tab's other children. The anchored position is then zeroed, so it sits the same way in
    // each tab.
    selectBg->transform().SetParent(&tab, false);
    selectBg->transform().SetAsFirstSibling();
    selectBg->SetAnchoredPosition({0, 0});
}

// Returns true if the caller may switch at once, which is the case without active buffs. Otherwise
// it remembers the target, opens the question and returns false; the caller must then stop, and
// OnExitBattle completes the switch if the player agrees.
bool MainPanel::CheckIsExitBattleTip(WindowsType target) {
    if (GameMgr::instance().buffs().empty()) {
        return true;
    }
    targetWindows = target;
    UIMgr::instance().OpenWindows(WindowsType::ExitBattleDialog);
    return false;
}

// Second half of CheckIsExitBattleTip: goes to the panel remembered there.
void MainPanel::OnExitBattle() {
    SelectIndexBtn(targetWindows);
    UIMgr::instance().JumpToPanel(targetWindows);
}

void MainPanel::Jump(WindowsType type, int music) {
    SelectIndexBtn(type);
    UIMgr::instance().JumpToPanel(type);
    PlayUiSound(0);
    PlayUiMusic(music);
}

namespace {

// Guide 1 shows (or waits at) a step other than `step`: the tabs hold back.
bool GuideOneOutside(int32_t step) {
    const GuideManager& g = GuideManager::instance();
    // Without a current step nothing is held back, and neither is it during another guide. While
    // guide 1 is at step 1010, GuideOneOutside(1012) is true and the spawn tab ignores the click,
    // but the figure and shop tabs respond.
    return g.currentGuideId == 1 && g.guideConfig != nullptr && g.guideConfig->guideId != step;
}

bool GuideOneRuns() {
    return GuideManager::instance().currentGuideId == 1;
}

} // namespace

void MainPanel::OnClickSpawnBtn() {
    // The guide is tested first, so a click that it holds back does not open the battle question
    // either.
    if (GuideOneOutside(1012) || !CheckIsExitBattleTip(WindowsType::SpawnPanel)) {
        return;
    }
    Jump(WindowsType::SpawnPanel, kTownMusic);
}

void MainPanel::OnClickFigureBtn() {
    if (GuideOneOutside(1010) || !CheckIsExitBattleTip(WindowsType::FigurePanel)) {
        return;
    }
    Jump(WindowsType::FigurePanel, kTownMusic);
}

void MainPanel::OnClickShopBtn() {
    if (GuideOneOutside(1010)) {
        return;
    }
    // Reported before the battle question, so the guide hears of the click even if the player then
    // decides to stay.
    GuideManager::instance().GuideOverTrigger(GuideOverEventEnum::GetFirstGirl, 1);
    if (!CheckIsExitBattleTip(WindowsType::ShopPanel)) {
        return;
    }
    Jump(WindowsType::ShopPanel, kTownMusic);
}

void MainPanel::OnClickBattleBtn() {
    if (GuideOneOutside(1007)) {
        return;
    }
    // Going to the battle needs no question about leaving it, so the buffs are not checked. The
    // panel is opened before the guide is told, so it has already been requested when the guide
    // reacts.
    UIMgr::instance().JumpToPanel(WindowsType::BattlePanel);
    GuideManager::instance().GuideOverTrigger(GuideOverEventEnum::OpenBattlePanel, 1);
    SelectIndexBtn(WindowsType::BattlePanel);
    PlayUiSound(0);
    PlayUiMusic(kBattleMusic);
}

void MainPanel::OnClickAchieveBtn() {
    // Closed for the whole of guide 1, whatever its step, unlike the tabs that open at a certain
    // step.
    if (GuideOneRuns() || !CheckIsExitBattleTip(WindowsType::AchievePanel)) {
        return;
    }
    Jump(WindowsType::AchievePanel, kTownMusic);
}

void MainPanel::OnClickCoin() {
    if (GuideOneRuns()) {
        return;
    }
    UIMgr::instance().OpenWindows(WindowsType::BuyCoinDialog);
    PlayUiSound(0);
}

void MainPanel::OnClickSetBtn() {
    if (GuideOneRuns()) {
        return;
    }
    if (SdkConfig::isDebug) {
        ++times;
        // In debug mode the sixth click brings times to 6, adds the coins and sons and starts
        // counting again from 0. The settings open on every one of these clicks.
        if (times > 5) {
            times = 0;
            GameMgr::instance().AddCoin(999999, true);
            GameMgr::instance().AddSon(999999999);
        }
    }
    UIMgr::instance().OpenWindows(WindowsType::SetDialog);
    PlayUiSound(0);
}

void MainPanel::OnMarkHighLight(std::string_view posName) {
    // Stays at -1 for an unknown name, which leaves the guide's rectangle unchanged. The indices
    // are the tab positions used in GetTabIndexByWindowsType; the achievement tab at 3 has no name
    // here.
    int index = -1;
    if (posName == "SpawnBtn") {
        index = 0;
    } else if (posName == "BattleToggle") {
        index = 1;
    } else if (posName == "FigureBtn") {
        index = 2;
    } else if (posName == "ShopBtn") {
        index = 4;
    }
    if (index < 0 || !btnBox || btnBox->transform().childCount() <= index) {
        return;
    }
    GuideManager::instance().highlightRect =
        btnBox->transform().GetChild(index).gameObject().GetComponent<engine::RectTransform>();
}

void MainPanel::CheckOfflineDialog() {
    // Not during the first guide: the tutorial's first steps come before any reward.
    if (playerVo == nullptr || playerVo->currentGuidId == 1) {
        return;
    }
    // The check comes after the guide test, so during guide 1 the offline reward is not even asked
    // for.
    if (GameMgr::instance().CheckOutlineReward()) {
        UIMgr::instance().OpenWindows(WindowsType::OfflineRewardDialog);
    }
}

// The copy constructor takes the handles over as they are, so they still point into the original.
// Each one is translated through the clone map here; a reference left out would make the copy
// change the original's objects.
void MainPanel::RemapReferences(const engine::CloneMap& map) {
    BaseWindows::RemapReferences(map);
    sonCountText = map.Remap(sonCountText);
    speedText = map.Remap(speedText);
    coinText = map.Remap(coinText);
    shopRedDot = map.Remap(shopRedDot);
    achieveRedDot = map.Remap(achieveRedDot);
    figureRedDot = map.Remap(figureRedDot);
    achieveRedCountText = map.Remap(achieveRedCountText);
    bossBtnAni = map.Remap(bossBtnAni);
    bossAni = map.Remap(bossAni);
    selectBg = map.Remap(selectBg);
    btnBox = map.Remap(btnBox);
    rankText = map.Remap(rankText);
    rank = map.Remap(rank);
    coin = map.Remap(coin);
    myList = map.Remap(myList);
    myListFather = map.Remap(myListFather);
    numberShow = map.Remap(numberShow);
    setBtn = map.Remap(setBtn);
    coinBtn = map.Remap(coinBtn);
}
