// The battle panel.
#include "game/campaign/views/BattlePanel.h"

#include "engine/base/Log.h"
#include "engine/base/Time.h"
#include "engine/i18n/Localization.h"
#include "engine/render/Camera.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/Template.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "game/campaign/views/BattleController.h"
#include "game/campaign/views/BattleSound.h"
#include "game/campaign/views/LevelRewardUICtrl.h"
#include "game/campaign/views/LevelSelectList.h"
#include "game/core/GameConfig.h"
#include "game/core/GameMgr.h"
#include "game/core/LevelConfig.h"
#include "game/core/LevelVo.h"
#include "game/core/PlayerVo.h"
#include "game/core/Utils.h"
#include "game/core/views/GameCamera.h"
#include "game/core/views/GameLayers.h"
#include "game/guide/GuideManager.h"
#include "game/shop/Buffs.h"
#include "game/ui/views/UIMgr.h"

#include <algorithm>
#include <charconv>
#include <string>

namespace {

// The battle map view is laid out for a camera showing 4.71 world units of height (720 x 471
// pixels at 100 pixels per unit); under the main camera it is scaled to fill the same share.
constexpr float kDesignViewHeight = 4.71f;
// Battle sound of a conquered level.
constexpr int kPassSound = 8;
// Runs the battle window: it hangs the map view under the main camera, turns game events into
// texts, buttons and effects, and passes presses on to the game manager. Register creates the view
// and wires the buttons. OnEnter activates the view and subscribes the panel before it selects a
// level, so both are already listening when the selection is announced. OnSelectLevel then stores
// shownLevel_ and _levelConfig, which later handlers compare with the campaign's current level,
// since the player may be looking at another one. OnExit takes the subscriptions, the view and the
// camera mask back.
constexpr float kResetFlashSeconds = 0.8f;

LevelVo* Campaign() {
    return GameMgr::instance().levelVo();
}

int32_t CurrentLevel() {
    const LevelVo* lv = Campaign();
    return lv ? lv->currentLevel : 0;
}

// Accepts null, so callers can pass the result of an unset handle without a check of their own.
void SetActive(engine::Component* c, bool on) {
    if (c != nullptr) {
        c->gameObject().SetActive(on);
    }
}

void SetActive(engine::GameObject* o, bool on) {
    if (o != nullptr) {
        o->SetActive(on);
    }
}

} // namespace

// Live state such as _controller, wired_ and subscribed_ is left out. A copy therefore has to
// attach its own view, add its own listeners and subscribe for itself.
BattlePanel::BattlePanel(const BattlePanel& other)
    : BaseWindows(other), controllerPrefab(other.controllerPrefab), mapView(other.mapView),
      continentNameText(other.continentNameText), remainSonCountText(other.remainSonCountText),
      pointDamageText(other.pointDamageText), pointDeadSonCountText(other.pointDeadSonCountText),
      reportObj(other.reportObj), deadSonCountText(other.deadSonCountText),
      timeInfoText(other.timeInfoText), rewardBtn(other.rewardBtn), adRewardBtn(other.adRewardBtn),
      adAward(other.adAward), lockDesc(other.lockDesc), lockLevelTip1(other.lockLevelTip1),
      lockLevelTip2(other.lockLevelTip2), attackTip(other.attackTip),
      doubleEffect(other.doubleEffect), resetEffect(other.resetEffect), skillBox(other.skillBox),
      guideMap(other.guideMap), speedMul(other.speedMul),
      levelRewardUICtrl(other.levelRewardUICtrl), levelSelectList(other.levelSelectList) {}

BattlePanel::~BattlePanel() {
    Unsubscribe();
}

void BattlePanel::Register() {
    BaseWindows::Register();
    AttachController();
    if (pointDeadSonCountText) {
        // The configured value is a fraction: 0.05 is shown as 5%.
        pointDeadSonCountText->SetText(
            Utils::SetStringBuilderNumber(GameConfig::globalConfig.killSonPercent * 100.0f) + "%");
    }
    // Fills the damage text from the campaign's last attack, so it has a value before the first
    // attack of this session.
    if (pointDamageText && Campaign()) {
        pointDamageText->SetText(Utils::SetStringCommon(Campaign()->lastAttackCount));
    }
    adAward.hooks.openTip = [](std::string_view key) {
        UIMgr::instance().OpenWindows(WindowsType::TextTipDialog, key);
    };
    adAward.hooks.closeTopWindow = [] { UIMgr::instance().CloseWindows(); };
    // The hooks above may be assigned again without harm, but a second round of AddListener would
    // make one press act twice.
    if (wired_) {
        return;
    }
    wired_ = true;
    if (mapView) {
        if (auto* button = mapView->gameObject().GetComponent<engine::Button>()) {
            button->onClick.AddListener([this] { OnClickMap(); });
        }
    }
    if (rewardBtn) {
        rewardBtn->onClick.AddListener([this] { OnClickGetRewradBtn(); });
    }
    if (adRewardBtn) {
        adRewardBtn->onClick.AddListener([this] { adAward.OnClickAwardBtn(); });
    }
}

void BattlePanel::AttachController() {
    // The view is created once per panel. If an attempt below fails, _controller stays null and
    // the next Register tries again.
    if (_controller != nullptr || controllerPrefab.empty()) {
        return;
    }
    GameCamera* camera = GameCamera::Main();
    if (camera == nullptr) {
        engine::Log::Warning("no main camera for the battle map");
        return;
    }
    if (mapView) {
        // The panel's map image displays what the camera renders, which is how a view in the world
        // appears inside the window.
        mapView->texture = camera->_render;
    }
    _controller = controllerPrefab.InstantiateWith<BattleController>(&camera->gameObject());
    if (_controller == nullptr) {
        return;
    }
    // The view's root sits on the camera's axis, in front of the town, scaled to fill the same
    // share of whatever the camera shows.
    engine::Transform* root = &_controller->transform();
    // The controller may sit deeper in the prefab, so this climbs to the object directly below the
    // camera. Placing and scaling that one carries the whole view along.
    while (root->parent() != nullptr && root->parent() != &camera->transform()) {
        root = root->parent();
    }
    root->SetLocalPosition({0.0f, 0.0f, 10.0f});
    // The orthographic size is half the visible height: a size of 5 shows 10 units and gives a
    // scale of about 2.12. Without a camera component the scale is 1.
    const float height = camera->cam ? 2.0f * camera->cam->orthographicSize : kDesignViewHeight;
    const float k = height / kDesignViewHeight;
    root->SetLocalScale({k, k});
    // The new view stays hidden and unsubscribed until OnEnter activates it.
    _controller->OnDisActive();
}

void BattlePanel::ShowOnlyMap(bool on) {
    GameCamera* camera = GameCamera::Main();
    if (camera == nullptr || camera->cam == nullptr) {
        return;
    }
    if (on) {
        // Saves the mask on the first call alone. A repeated call would otherwise store the
        // map-only mask as the one to restore, and the other layers would stay hidden after the
        // window closes.
        if (!cullingSaved_) {
            savedCulling_ = camera->cam->cullingMask;
            cullingSaved_ = true;
        }
        // Leaves a single bit set, so the camera draws the map layer and nothing else.
        camera->cam->cullingMask = engine::LayerMask{1u} << kMapLayer;
    } else if (cullingSaved_) {
        camera->cam->cullingMask = savedCulling_;
        cullingSaved_ = false;
    }
}

void BattlePanel::OnEnter(int order, std::string_view data) {
    BaseWindows::OnEnter(order, data);
    // The view is activated before SelectLevel below, because it subscribes to the level events in
    // OnActive.
    if (_controller != nullptr) {
        _controller->OnActive();
        ShowOnlyMap(true);
    }
    Subscribe();
    int32_t v = 0;
    if (!data.empty()) {
        // Text that does not start with a number leaves v at 0, and the range check below then
        // selects nothing.
        std::from_chars(data.data(), data.data() + data.size(), v);
    } else {
        const PlayerVo* p = GameMgr::instance().playerVo();
        // At this point of the guide the window opens on level 1, whatever the campaign's current
        // level is.
        if (p != nullptr && p->currentGuidId == 1 && p->currentGuideLevel == 9) {
            if (!GameConfig::levelTable.empty()) {
                GameMgr::instance().SelectLevel(1);
            }
            return;
        }
        // Without a campaign the current level is 0, which is raised to 1; a value beyond the last
        // level is lowered to kMaxLevel.
        v = std::clamp(CurrentLevel(), 1, GameMgr::kMaxLevel);
    }
    // Level numbers start at 1, so a table of 10 rows accepts 1 to 10.
    if (v < 1 || static_cast<int32_t>(GameConfig::levelTable.size()) < v) {
        return;
    }
    GameMgr::instance().SelectLevel(v);
}

void BattlePanel::OnExit() {
    // Buffs end while the panel is still subscribed, so events raised by their ending can still
    // switch off their badges and effects.
    RemoveAllBuffs();
    BaseWindows::OnExit();
    Unsubscribe();
    if (_controller != nullptr) {
        _controller->OnDisActive();
    }
    // Gives the camera its saved mask back; without this the rest of the scene would stay undrawn.
    ShowOnlyMap(false);
    SetActive(resetEffect.Get(), false);
}

void BattlePanel::RemoveAllBuffs() {
    GameMgr::instance().EndAllBuffs();
}

void BattlePanel::Update() {
    // Buffs advance by the frame time here, and OnExit ends them, so they do not run on after the
    // window is left.
    GameMgr::instance().UpdateBuffs(engine::Time::deltaTime());
    adAward.Update();
}

void BattlePanel::Subscribe() {
    // Entering twice without an exit must not register the handlers a second time.
    if (subscribed_) {
        return;
    }
    subscribed_ = true;
    GameEvents& e = GameMgr::instance().events();
    e.SelectLevelEvent.Subscribe<&BattlePanel::OnSelectLevel>(this);
    e.AttackMapCompleteEvent.Subscribe<&BattlePanel::OnAttackComplete>(this);
    e.PassLevelEvent.Subscribe<&BattlePanel::OnPassLevel>(this);
    e.GetLevelRewardCompleteEvent.Subscribe<&BattlePanel::OnGetLevelReward>(this);
    e.UpdateSkillDoubleEffectEvent.Subscribe<&BattlePanel::OnUpdateSkillDoubleEffect>(this);
    e.UseSpeedSkillStateUpdateEvent.Subscribe<&BattlePanel::OnUseSpeedSkillState>(this);
    e.CastResetSkillEvent.Subscribe<&BattlePanel::OnCastResetSkill>(this);
    e.LanguageChangeEvent.Subscribe<&BattlePanel::OnLanguageChange>(this);
    GuideManager::instance().MarkHighlightRectEvent.Subscribe<&BattlePanel::OnMarkHighlightRect>(
        this);
}

void BattlePanel::Unsubscribe() {
    // Both OnExit and the destructor come here, so the flag makes the second call do nothing.
    if (!subscribed_) {
        return;
    }
    subscribed_ = false;
    // Asks for an existing manager, since the panel may be destroyed after it. The guide's event
    // belongs to a different manager and is removed outside this check.
    if (GameMgr* mgr = GameMgr::existingInstance()) {
        GameEvents& e = mgr->events();
        e.SelectLevelEvent.Unsubscribe<&BattlePanel::OnSelectLevel>(this);
        e.AttackMapCompleteEvent.Unsubscribe<&BattlePanel::OnAttackComplete>(this);
        e.PassLevelEvent.Unsubscribe<&BattlePanel::OnPassLevel>(this);
        e.GetLevelRewardCompleteEvent.Unsubscribe<&BattlePanel::OnGetLevelReward>(this);
        e.UpdateSkillDoubleEffectEvent.Unsubscribe<&BattlePanel::OnUpdateSkillDoubleEffect>(this);
        e.UseSpeedSkillStateUpdateEvent.Unsubscribe<&BattlePanel::OnUseSpeedSkillState>(this);
        e.CastResetSkillEvent.Unsubscribe<&BattlePanel::OnCastResetSkill>(this);
        e.LanguageChangeEvent.Unsubscribe<&BattlePanel::OnLanguageChange>(this);
    }
    GuideManager::instance().MarkHighlightRectEvent.Unsubscribe<&BattlePanel::OnMarkHighlightRect>(
        this);
}

void BattlePanel::ShowRemain(int64_t remain) {
    if (remainSonCountText) {
        // The last attack can overshoot: 1000 needed and 1200 dealt gives -200, which is shown as
        // 0.
        remainSonCountText->SetText(Utils::SetStringToShort(std::max<int64_t>(remain, 0)));
    }
}

void BattlePanel::ShowLockTip() {
    if (lockDesc) {
        // Level 1 has a tip of its own, and the other levels share the second. The choice depends
        // on shownLevel_, which must be set before this call.
        lockDesc->SetText(
            engine::Localization::Translate(shownLevel_ == 1 ? lockLevelTip1 : lockLevelTip2));
    }
}

void BattlePanel::OnSelectLevel(int32_t level) {
    _levelConfig = GameConfig::FindLevel(level);
    // An unknown level leaves the texts and shownLevel_ as they were, but _levelConfig is now
    // null, so attack updates are ignored until a valid selection.
    if (_levelConfig == nullptr) {
        return;
    }
    shownLevel_ = level;
    if (continentNameText) {
        continentNameText->SetText(_levelConfig->GetContinentName());
    }
    // Both are hidden first, and the branches below switch on the one that fits the level: the
    // report for a conquered level, the lock text for one not yet reached.
    SetActive(lockDesc.Get(), false);
    SetActive(reportObj.Get(), false);
    const int32_t current = CurrentLevel();
    SetActive(attackTip.Get(), level == current);
    if (level == current) {
        ShowRemain(_levelConfig->needSonCount - Campaign()->currentLevelDamage);
        SetActive(pointDamageText.Get(), true);
        return;
    }
    // Without a campaign the current level is 0, so a positive level ends in the locked branch and
    // never reads the records here.
    if (level < current) {
        SetActive(reportObj.Get(), true);
        ShowRemain(0);
        const LevelVo* lv = Campaign();
        // The record of level N is entry N - 1, so the list must hold at least N entries.
        if (!lv->levelDatas || lv->levelDatas->size() < static_cast<size_t>(level)) {
            engine::Log::Warning("archive is error");
        } else {
            ShowLevelData(level);
        }
    } else {
        ShowRemain(_levelConfig->needSonCount);
        SetActive(lockDesc.Get(), true);
        ShowLockTip();
    }
    SetActive(pointDamageText.Get(), false);
}

void BattlePanel::ShowLevelData(int32_t level) {
    const LevelVo* lv = Campaign();
    const LevelConfig* cfg = GameConfig::FindLevel(level);
    // Checks everything again because the pass and reward handlers call this directly, without the
    // checks made in OnSelectLevel.
    if (lv == nullptr || !lv->levelDatas || cfg == nullptr || level < 1 ||
        lv->levelDatas->size() < static_cast<size_t>(level)) {
        return;
    }
    const LevelData& d = (*lv->levelDatas)[static_cast<size_t>(level - 1)];
    LevelRewardUICtrl* card = levelRewardUICtrl.Get();
    // The advertisement reward works on a level passed as text, so it has to be renewed whenever
    // another record is shown.
    adAward.SetParams(std::to_string(level));
    // Three states are possible: nothing taken shows both buttons and the full card, the plain
    // reward taken leaves the advertisement button with its coins, and both taken hides buttons
    // and card.
    if (d.isRewarded) {
        SetActive(rewardBtn.Get(), false);
        if (d.isAdRewrad) {
            if (card != nullptr) {
                card->Hide();
            }
            SetActive(adRewardBtn.Get(), false);
        } else {
            SetActive(adRewardBtn.Get(), true);
            if (card != nullptr) {
                card->ShowOnlyAdReward(cfg->coinReward);
            }
        }
    } else {
        SetActive(rewardBtn.Get(), true);
        SetActive(adRewardBtn.Get(), true);
        if (card != nullptr) {
            card->ShowAllRewardData(*cfg);
        }
    }
    if (deadSonCountText) {
        deadSonCountText->SetText(Utils::SetStringToShort(d.deadSonCount));
    }
    if (timeInfoText) {
        timeInfoText->SetText(Utils::SetStringCommon(d.time) + "s");
    }
}

void BattlePanel::OnAttackComplete(int64_t damage, bool /*isCrit*/, bool /*isAttackUp*/) {
    // An attack counts for the current level, so the texts stay untouched while another level is
    // shown.
    if (shownLevel_ != CurrentLevel() || _levelConfig == nullptr) {
        return;
    }
    if (pointDamageText) {
        pointDamageText->SetText(Utils::SetStringCommon(damage));
    }
    ShowRemain(_levelConfig->needSonCount - Campaign()->currentLevelDamage);
}

void BattlePanel::OnPassLevel() {
    // Takes the passed level from the campaign, not from shownLevel_, and its record must already
    // be in the list for the report to be filled.
    const int32_t level = CurrentLevel();
    SetActive(reportObj.Get(), true);
    SetActive(attackTip.Get(), false);
    ShowRemain(0);
    ShowLevelData(level);
    GuideManager& guide = GuideManager::instance();
    // The last level fires its own trigger and skips the others. Level 3 fires two: its own and
    // the general one.
    if (level == GameMgr::kMaxLevel) {
        guide.GuideEnterTrigger("PassLastLevel", 6);
    } else {
        if (level == 3) {
            guide.GuideEnterTrigger("PassThreeLevel", 2);
        }
        // The running guide step is reported as over before the next trigger is offered, so the
        // new one does not meet an unfinished step.
        if (guide.currentGuideId == 1) {
            guide.RaiseGuideOverTriggerEvent("AttackMap", 1);
        }
        guide.GuideEnterTrigger("PassOneLevel", 1);
    }
    // Stopping comes first, since the other order would cut off the pass sound as well.
    StopBattleSounds();
    PlayBattleSound(kPassSound);
}

void BattlePanel::OnGetLevelReward(int32_t level, int32_t state) {
    // A reward for a level that is not on screen needs no redraw; selecting that level later reads
    // its record afresh.
    if (level != shownLevel_) {
        return;
    }
    // State 0 redraws the buttons and card from the record, while other states fade the card out
    // and hide both buttons.
    if (state == 0) {
        ShowLevelData(level);
        return;
    }
    // State 2 shows the doubled amount before the card fades: a reward of 500 coins is displayed
    // as 1000.
    if (state == 2 && levelRewardUICtrl) {
        if (const LevelConfig* cfg = GameConfig::FindLevel(level)) {
            levelRewardUICtrl->ChangeCoinCount(2 * cfg->coinReward);
        }
    }
    if (levelRewardUICtrl) {
        levelRewardUICtrl->FadeHide();
    }
    SetActive(rewardBtn.Get(), false);
    SetActive(adRewardBtn.Get(), false);
}

void BattlePanel::OnClickGetRewradBtn() {
    // Claims for the level on screen, which may be an earlier one than the campaign's current
    // level.
    GameMgr::instance().GetRewardByLevel(shownLevel_);
    GuideManager& guide = GuideManager::instance();
    if (guide.currentGuideId == 1) {
        guide.RaiseGuideOverTriggerEvent("ReceiveReward", 1);
    }
}

void BattlePanel::OnClickMap() {
    if (_controller != nullptr) {
        _controller->OnClickMap();
    }
}

void BattlePanel::MoveOverSkill(engine::RectTransform& effect, int32_t skillId) {
    // Skill ids start at 1 and children at 0, so skill 3 uses child 2. An id without a button
    // leaves the effect where it is and does not activate it.
    if (!skillBox || skillId < 1 || skillId > skillBox->transform().childCount()) {
        return;
    }
    const engine::Vec3 button = skillBox->transform().GetChild(skillId - 1).position();
    engine::Vec3 p = effect.transform().position();
    // Takes over the horizontal position alone, so the effect keeps the height and depth it was
    // laid out with.
    p.x = button.x;
    effect.transform().SetPosition(p);
    effect.gameObject().SetActive(true);
}

void BattlePanel::OnCastResetSkill(int32_t skillId) {
    if (!resetEffect) {
        return;
    }
    // This also activates the effect, so it has to come before the flash is restarted.
    MoveOverSkill(*resetEffect.Get(), skillId);
    engine::GameObject* flash = &resetEffect->gameObject();
    engine::Tweens::Kill(*flash);
    // Each cast starts from the same size, even when the previous flash was stopped halfway; it
    // then grows from 0.6 to 1 in 0.8 seconds.
    flash->transform().SetLocalScale({0.6f, 0.6f});
    // A short flash: it grows over the button, then goes away by itself.
    engine::Tweens::Scale(flash->transform(), 1.0f, kResetFlashSeconds)
        .SetEase(engine::Ease::OutBack)
        .OnComplete([flash] { flash->SetActive(false); });
}

void BattlePanel::OnUpdateSkillDoubleEffect(bool show) {
    if (!doubleEffect) {
        return;
    }
    if (!show) {
        doubleEffect->gameObject().SetActive(false);
        return;
    }
    // The event carries just on or off, so the skill to mark is read from the active buff. Without
    // a buff, or with skill 6, the effect is left as it is.
    const DoubleSkillEffectBuff* buff = GameMgr::instance().FindBuff<DoubleSkillEffectBuff>();
    if (buff == nullptr || buff->skillId == 6) {
        return;
    }
    MoveOverSkill(*doubleEffect.Get(), buff->skillId);
}

void BattlePanel::OnUseSpeedSkillState(bool show) {
    if (!speedMul) {
        return;
    }
    // The text sits in its own badge, shown and hidden with it.
    engine::GameObject& badge = speedMul->transform().parent() != nullptr
                                    ? speedMul->transform().parent()->gameObject()
                                    : speedMul->gameObject();
    if (!show) {
        badge.SetActive(false);
        return;
    }
    const SpawnSpeedBuff* buff = GameMgr::instance().FindBuff<SpawnSpeedBuff>();
    // The factor is read from the buff each time the badge is shown, so a new buff replaces the
    // old number.
    speedMul->SetText("x" + Utils::SetStringBuilderNumber(buff ? buff->value1() : 0.0f));
    badge.SetActive(true);
    // The badge may be the parent, and activating a parent does not activate a child that was
    // itself switched off.
    speedMul->gameObject().SetActive(true);
}

void BattlePanel::OnMarkHighlightRect(std::string_view name) {
    // A known name whose object is absent stores null, which replaces an earlier rectangle instead
    // of leaving a stale one.
    engine::RectTransform* rect = nullptr;
    if (name == "MapDownPosition") {
        rect = mapView ? mapView->gameObject().GetComponent<engine::RectTransform>() : nullptr;
    } else if (name == "LevelRewardBtn" || name == "GetRewardBtn") {
        rect = rewardBtn ? rewardBtn->gameObject().GetComponent<engine::RectTransform>() : nullptr;
    } else if (name == "GameView") {
        rect = guideMap.Get();
    } else {
        // Names not handled here return without touching highlightRect, so a value set by another
        // listener survives.
        return;
    }
    GuideManager::instance().highlightRect = rect;
}

void BattlePanel::OnLanguageChange() {
    // Texts built in code do not follow a language change by themselves, so the name, tip and
    // shortened count are written again for the shown level.
    if (_levelConfig != nullptr && continentNameText) {
        continentNameText->SetText(_levelConfig->GetContinentName());
    }
    ShowLockTip();
    // Refreshes the count just while it is visible. When a report is opened later, ShowLevelData
    // writes it anyway.
    if (deadSonCountText && deadSonCountText->gameObject().activeInHierarchy()) {
        const LevelVo* lv = Campaign();
        if (lv && lv->levelDatas && shownLevel_ >= 1 &&
            lv->levelDatas->size() >= static_cast<size_t>(shownLevel_)) {
            deadSonCountText->SetText(Utils::SetStringToShort(
                (*lv->levelDatas)[static_cast<size_t>(shownLevel_ - 1)].deadSonCount));
        }
    }
}

void BattlePanel::RemapReferences(const engine::CloneMap& map) {
    // After copying, the handles still name the source panel's objects. A new handle member must
    // be added both here and in the copy constructor, or the clone would lose it or change the
    // original's widgets.
    BaseWindows::RemapReferences(map);
    mapView = map.Remap(mapView);
    continentNameText = map.Remap(continentNameText);
    remainSonCountText = map.Remap(remainSonCountText);
    pointDamageText = map.Remap(pointDamageText);
    pointDeadSonCountText = map.Remap(pointDeadSonCountText);
    reportObj = map.Remap(reportObj);
    deadSonCountText = map.Remap(deadSonCountText);
    timeInfoText = map.Remap(timeInfoText);
    rewardBtn = map.Remap(rewardBtn);
    adRewardBtn = map.Remap(adRewardBtn);
    lockDesc = map.Remap(lockDesc);
    attackTip = map.Remap(attackTip);
    doubleEffect = map.Remap(doubleEffect);
    resetEffect = map.Remap(resetEffect);
    skillBox = map.Remap(skillBox);
    guideMap = map.Remap(guideMap);
    speedMul = map.Remap(speedMul);
    levelRewardUICtrl = map.Remap(levelRewardUICtrl);
    levelSelectList = map.Remap(levelSelectList);
}
