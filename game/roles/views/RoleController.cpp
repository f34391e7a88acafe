// The role card.
#include "game/roles/views/RoleController.h"

#include "engine/base/Log.h"
#include "engine/base/Random.h"
#include "engine/base/Time.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Template.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiTweens.h"
#include "game/core/GameConfig.h"
#include "game/core/GameMgr.h"
#include "game/core/PlayerVo.h"
#include "game/core/Utils.h"
#include "game/core/girl.h"
#include "game/platform/AudioManager.h"
#include "game/platform/ResourceMgr.h"
#include "game/roles/views/RoleFigure.h"
#include "game/ui/views/MainPanel.h"
#include "game/ui/views/UIMgr.h"

#include <cmath>
#include <cstdio>
#include <string>

namespace {

// Drives one role's card: its figures, counts, buttons and short-lived tips. Init binds the card
// to a role and clears its texts, then FinishSetUp, at once or after a delay, creates the figures
// and subscribes to the game's events. From then on the event handlers compare the role id where
// the event carries one, swap figures when a model is unlocked, and refresh the numbers through
// UpdateInfo. Counts are read from the shared role record rather than kept here, and PlayAnim and
// AddAnim drive both figures together.
GameMgr& Mgr() {
    return GameMgr::instance();
}

// While this is on, the card builds its figures with the "Dress" model only and neither shows
// sexObj nor opens its dialog by itself.
bool Shielded() {
    return GameConfig::globalConfig.isShield;
}

void SetActive(engine::Handle<engine::GameObject>& object, bool on) {
    if (object) {
        object->SetActive(on);
    }
}

// The like tip's text: entries 9 to 17 of the role text table, in the player's language.
std::string LikeTipText() {
    const auto& table = GameConfig::roleTextTable;
    if (table.empty()) {
        return {};
    }
    // The upper bound is exclusive, so the pick is 9 to 17.
    const int pick = engine::Random::Range(9, 18);
    // The remainder keeps the pick inside a shorter table: with 12 rows, a pick of 15 reads row 3.
    const RoleTextTable& row = table[static_cast<size_t>(pick) % table.size()];
    const PlayerVo* p = Mgr().playerVo();
    // With no player yet the text falls back to English, as it does for a language without its own
    // case.
    switch (p ? p->selectLanguage : LanguageType::English) {
    case LanguageType::Chinese:
        return row.roleText;
    case LanguageType::ChineseTran:
        return row.roleText_tran;
    case LanguageType::Japanese:
        return row.roleText_ja;
    case LanguageType::Russian:
        return row.roleText_ru;
    case LanguageType::Portuguese:
        return row.roleText_pt;
    default:
        return row.roleText_en;
    }
}

} // namespace

// Copies the role id and the references set in the template. Figures, routines, tweens and the
// wired, ready and subscribed flags are left out, so a copy has to go through Init itself.
RoleController::RoleController(const RoleController& other)
    : engine::Component(other), roleId(other.roleId), roleBox(other.roleBox),
      speedText(other.speedText), valueCountText(other.valueCountText), nameText(other.nameText),
      valuePercentText(other.valuePercentText), valueProcess(other.valueProcess),
      backGround(other.backGround), sexObj(other.sexObj), doubleObj(other.doubleObj),
      needSonCountText(other.needSonCountText), sonEnoughObj(other.sonEnoughObj),
      sonNotEnoughObj(other.sonNotEnoughObj), likeTipText(other.likeTipText),
      likeTipBg(other.likeTipBg), costSonTexts(other.costSonTexts), leftObj(other.leftObj),
      selfBtn(other.selfBtn), sexBtn(other.sexBtn), doubleBtn(other.doubleBtn) {}

RoleController::~RoleController() {
    Unsubscribe();
}

// The figure handles are absent because the copy constructor does not take them over.
void RoleController::RemapReferences(const engine::CloneMap& map) {
    roleBox = map.Remap(roleBox);
    speedText = map.Remap(speedText);
    valueCountText = map.Remap(valueCountText);
    nameText = map.Remap(nameText);
    valuePercentText = map.Remap(valuePercentText);
    valueProcess = map.Remap(valueProcess);
    backGround = map.Remap(backGround);
    sexObj = map.Remap(sexObj);
    doubleObj = map.Remap(doubleObj);
    needSonCountText = map.Remap(needSonCountText);
    sonEnoughObj = map.Remap(sonEnoughObj);
    sonNotEnoughObj = map.Remap(sonNotEnoughObj);
    likeTipText = map.Remap(likeTipText);
    likeTipBg = map.Remap(likeTipBg);
    for (auto& t : costSonTexts) {
        t = map.Remap(t);
    }
    leftObj = map.Remap(leftObj);
    selfBtn = map.Remap(selfBtn);
    sexBtn = map.Remap(sexBtn);
    doubleBtn = map.Remap(doubleBtn);
}

// Init can run more than once on a card; without the flag each run would add another listener and
// one click would act several times.
void RoleController::WireButtons() {
    if (wired_) {
        return;
    }
    wired_ = true;
    if (selfBtn) {
        selfBtn->onClick.AddListener([this] { OnClickSelf(); });
    }
    if (sexBtn) {
        sexBtn->onClick.AddListener([this] { OnClickSexModelBtn(); });
    }
    if (doubleBtn) {
        doubleBtn->onClick.AddListener([this] { OnClickDoubleModelBtn(); });
    }
}

void RoleController::Init(int32_t role) {
    roleId = role;
    // Zero-based position for GetRoleSpeed: role 101 gives 0, role 110 gives 9.
    index = role % 100 - 1;
    data = Mgr().GetGirl(role);
    config = GameConfig::FindRole(role);
    WireButtons();
    if (!data || !config) {
        engine::Log::Error("role card: no record or configuration for role " +
                           std::to_string(role));
        return;
    }
    if (nameText) {
        nameText->SetText(config->womanName);
    }
    if (backGround) {
        backGround->texture =
            ResourceMgr::instance().LoadResourceFromAddressables<engine::Texture>(config->bgName);
    }
    // Must be read before UpdateInfo, which rewrites the bar's size and takes the width from here.
    if (valueProcess) {
        size = valueProcess->sizeDelta;
    }
    // Nothing shows counts until the first tease.
    if (valueCountText) {
        valueCountText->SetText("");
    }
    if (speedText) {
        speedText->SetText("");
    }
    if (valuePercentText) {
        valuePercentText->SetText("");
    }
    // The tip is shown and hidden through its parent box, so the text must have a parent.
    if (needSonCountText) {
        needSonCountText->transform().parent()->gameObject().SetActive(false);
    }
    if (likeTipBg) {
        likeTipBg->color.a = 0.0f;
    }
    if (likeTipText) {
        likeTipText->color.a = 0.0f;
    }
    // These texts stay active but fully transparent; OnShowCostSon raises the alpha and fades it
    // out again.
    for (auto& t : costSonTexts) {
        if (t) {
            t->color.a = 0.0f;
        }
    }
    // Returns early for a count of 0 or less, so the texts cleared above stay empty for such a
    // role.
    UpdateInfo();
    // Role 101 gets its figures within this call; the other cards wait kSetUpDelay first.
    if (role == 101) {
        FinishSetUp();
    } else {
        setUpRoutine_ = StartCoroutine(SetUpLater());
        if (setUpRoutine_ == 0) {
            FinishSetUp(); // an inactive card cannot wait; it is set up at once
        }
    }
}

// The routine id is cleared before the set-up runs, so a non-zero id always means that a set-up is
// still waiting.
engine::Routine RoleController::SetUpLater() {
    co_await engine::WaitForSeconds{kSetUpDelay};
    setUpRoutine_ = 0;
    FinishSetUp();
}

// Creates the figure under roleBox from the key made of name and model. Gives null when there is
// no box or no such template, so callers must test the result before storing or moving it.
engine::GameObject* RoleController::MakeFigure(std::string_view name, std::string_view model) {
    if (!roleBox) {
        return nullptr;
    }
    engine::GameObject* figure =
        engine::Templates::Instantiate(RoleFigureKey(name, model), &roleBox->gameObject());
    if (!figure) {
        engine::Log::Error("role card: no figure " + RoleFigureKey(name, model));
    }
    return figure;
}

// Runs once per card, guarded by ready_. The figures come first, then their animation, then the
// subscriptions, so that an event handler finds a card already built.
void RoleController::FinishSetUp() {
    if (ready_ || !data || !config) {
        return;
    }
    ready_ = true;
    const bool shield = Shielded();
    // An unlocked model needs no button and is shown undressed unless shielded. Otherwise the
    // figure is dressed, and sexObj is left as it was only when the count has reached
    // hNeedLikeCount and the shield is off.
    if (data->isSex) {
        SetActive(sexObj, false);
        firstModel_ = shield ? "Dress" : "Undress";
    } else {
        firstModel_ = "Dress";
        if (static_cast<float>(data->value) < config->hNeedLikeCount || shield) {
            SetActive(sexObj, false);
        }
    }
    if (engine::GameObject* f = MakeFigure(config->womanName, firstModel_)) {
        _roleSkeleton1 = engine::Handle<engine::GameObject>(f);
    }
    // A negative value2 means no second figure; 0 is enough to add one.
    if (data->value2 >= 0) {
        AddSecondFigure();
    }
    // A negative count selects the looping "jianying" animation and hides leftObj. This comes
    // after AddSecondFigure because that call starts "animation" on both figures.
    // OnBuyRoleSuccessful later reverses both effects.
    if (data->value < 0) {
        PlayAnim(0, "jianying", true);
        SetActive(leftObj, false);
    } else {
        PlayAnim(0, "animation", true);
    }
    Subscribe();
    if (likeTipBg) {
        const engine::Vec3 p = likeTipBg->transform().localPosition();
        // ShowLikeTip moves the bubble sideways at each showing and takes its height from this
        // stored position.
        tipPos = {p.x, p.y};
    }
    // No change event may have come yet, so the enough and not-enough marks are set by hand once.
    OnSonChange();
}

void RoleController::Subscribe() {
    if (subscribed_) {
        return;
    }
    subscribed_ = true;
    GameEvents& e = Mgr().events();
    e.SonTipEvent.Subscribe<&RoleController::ShowSonComsumeTip>(this);
    e.TeaseValueChangeEvent.Subscribe<&RoleController::OnTeaseValueChange>(this);
    e.SonChangeEvent.Subscribe<&RoleController::OnSonChange>(this);
    e.UnlockSexModelCompleteEvent.Subscribe<&RoleController::OnUnlockSexModel>(this);
    e.UnlockDoubleModelCompleteEvent.Subscribe<&RoleController::OnUnlockDoubleModel>(this);
    e.BuyRoleSuccessful.Subscribe<&RoleController::OnBuyRoleSuccessful>(this);
    e.ShowCostSonEvent.Subscribe<&RoleController::OnShowCostSon>(this);
    e.ItemSellEvent.Subscribe<&RoleController::OnItemSellKind>(this);
}

// Mirrors Subscribe entry by entry; an event added there must be removed here too, or it keeps
// calling a destroyed card. The flag lets both OnDestroy and the destructor call this.
void RoleController::Unsubscribe() {
    if (!subscribed_) {
        return;
    }
    subscribed_ = false;
    GameEvents& e = Mgr().events();
    e.SonTipEvent.Unsubscribe<&RoleController::ShowSonComsumeTip>(this);
    e.TeaseValueChangeEvent.Unsubscribe<&RoleController::OnTeaseValueChange>(this);
    e.SonChangeEvent.Unsubscribe<&RoleController::OnSonChange>(this);
    e.UnlockSexModelCompleteEvent.Unsubscribe<&RoleController::OnUnlockSexModel>(this);
    e.UnlockDoubleModelCompleteEvent.Unsubscribe<&RoleController::OnUnlockDoubleModel>(this);
    e.BuyRoleSuccessful.Unsubscribe<&RoleController::OnBuyRoleSuccessful>(this);
    e.ShowCostSonEvent.Unsubscribe<&RoleController::OnShowCostSon>(this);
    e.ItemSellEvent.Unsubscribe<&RoleController::OnItemSellKind>(this);
}

void RoleController::OnDestroy() {
    Unsubscribe();
}

// A card hidden with its panel loses its routines: one waiting for its set-up waits again when
// it shows, and a cost tip waiting to hide is hidden now.
void RoleController::OnEnable() {
    // Only a card that Init has bound and whose set-up has neither run nor is waiting starts the
    // wait, so showing it again cannot build the figures twice.
    if (data && config && !ready_ && setUpRoutine_ == 0) {
        setUpRoutine_ = StartCoroutine(SetUpLater());
    }
}

void RoleController::OnDisable() {
    setUpRoutine_ = 0;
    if (hideRoutine_ != 0) {
        hideRoutine_ = 0;
        HideCostTip();
    }
}

// Refreshes count, speed, bar and percentage from the role record. For a count of 0 or less it
// leaves everything as it is, rather than writing zeros.
void RoleController::UpdateInfo() {
    if (!data || !config || data->value <= 0) {
        return;
    }
    if (valueCountText) {
        valueCountText->SetText("x" + std::to_string(data->value));
    }
    if (speedText) {
        speedText->SetText(MainPanel::SpeedText(Mgr().GetRoleSpeed(index)));
    }
    const float full = config->hNeedLikeCount;
    // The first figure's share is capped at 1, and a need of 0 or less counts as full, which also
    // avoids dividing by zero. A count of 30 with a need of 40 gives 0.75.
    float r = full <= 0.0f || static_cast<float>(data->value) >= full
                  ? 1.0f
                  : static_cast<float>(data->value) / full;
    if (valueProcess) {
        valueProcess->sizeDelta = {size.x, r * kBarHeight};
    }
    // Added after the bar is sized, so the bar stops at kBarHeight while the percentage can go on
    // to 200. With a need of 40, counts of 40 and 16 give 1 + 0.4, shown as "140%".
    if (data->value2 > 0) {
        r += full <= 0.0f || static_cast<float>(data->value2) > full
                 ? 1.0f
                 : static_cast<float>(data->value2) / full;
    }
    if (valuePercentText) {
        // Six significant digits, as a player reads a percentage ("95", "140", "12.5").
        char percent[32];
        std::snprintf(percent, sizeof percent, "%g%%", static_cast<double>(r * 100.0f));
        valuePercentText->SetText(percent);
    }
}

// Used both by the set-up, for a role that already has her second figure, and by the unlock event.
void RoleController::AddSecondFigure() {
    if (!config || !data) {
        return;
    }
    // The second figure needs her own count to reach hNeedLikeCount as well as the unlocked model;
    // until then she appears dressed even beside an undressed first figure.
    const bool undress =
        data->isSex && !Shielded() && static_cast<float>(data->value2) >= config->hNeedLikeCount;
    secondModel_ = undress ? "Undress" : "Dress";
    if (_roleSkeleton2) {
        engine::Destroy(*_roleSkeleton2.Get());
        _roleSkeleton2 = {};
    }
    if (engine::GameObject* f = MakeFigure(config->woman2Name, secondModel_)) {
        _roleSkeleton2 = engine::Handle<engine::GameObject>(f);
        if (_roleSkeleton1) {
            engine::Transform& t1 = _roleSkeleton1->transform();
            const engine::Vec3 p1 = t1.localPosition();
            // Moves the first figure aside to make room; the new figure gets its own shift below,
            // relative to where the template placed it.
            t1.SetLocalPosition({p1.x + kFirstShift, p1.y, p1.z});
        }
        engine::Transform& t2 = f->transform();
        const engine::Vec3 p2 = t2.localPosition();
        t2.SetLocalPosition({p2.x + kSecondShift, p2.y, p2.z});
        t2.SetAsFirstSibling(); // behind the first figure
    }
    SetActive(doubleObj, false);
    // Restarts the loop on both figures, so the new one is animated and the two start together.
    PlayAnim(0, "animation", true);
    UpdateInfo();
}

// Replaces the second figure with her undressed model, or does nothing if there is none. The
// position is read before the old figure is destroyed and reused as it is, since it already
// includes kSecondShift.
void RoleController::SwitchSecondFigure() {
    if (!_roleSkeleton2 || !config) {
        return;
    }
    const engine::Vec3 p = _roleSkeleton2->transform().localPosition();
    engine::Destroy(*_roleSkeleton2.Get());
    _roleSkeleton2 = {};
    secondModel_ = "Undress";
    if (engine::GameObject* f = MakeFigure(config->woman2Name, secondModel_)) {
        _roleSkeleton2 = engine::Handle<engine::GameObject>(f);
        f->transform().SetLocalPosition({p.x, p.y, 0});
        // A new child would otherwise be drawn in front of the first figure.
        f->transform().SetAsFirstSibling();
    }
}

void RoleController::OnUnlockDoubleModel(int32_t which) {
    if (which == roleId) {
        AddSecondFigure();
    }
}

// The button goes away even when shielded, but the figures then keep their dressed models.
void RoleController::OnUnlockSexModel(int32_t which) {
    if (which != roleId || !config || !data) {
        return;
    }
    SetActive(sexObj, false);
    if (Shielded()) {
        return;
    }
    // Keeps the place of the old figure, including the shift it got if a second figure stands
    // beside it.
    engine::Vec3 p{};
    if (_roleSkeleton1) {
        p = _roleSkeleton1->transform().localPosition();
        engine::Destroy(*_roleSkeleton1.Get());
        _roleSkeleton1 = {};
    }
    firstModel_ = "Undress";
    if (engine::GameObject* f = MakeFigure(config->womanName, firstModel_)) {
        _roleSkeleton1 = engine::Handle<engine::GameObject>(f);
        f->transform().SetLocalPosition({p.x, p.y, 0});
    }
    // The second figure changes only if her own count is high enough; otherwise OnTeaseValueChange
    // swaps her when it gets there.
    if (static_cast<float>(data->value2) >= config->hNeedLikeCount) {
        SwitchSecondFigure();
    }
    // Newly created figures have had no animation set by this card, so the loop is started again
    // on both.
    PlayAnim(0, "animation", true);
}

// Handles one change of this role's count. Any figure swap happens before the animations are set,
// so the reaction plays on the new figure.
void RoleController::OnTeaseValueChange(int32_t girlId, int32_t value) {
    if (girlId != roleId || !data || !config) {
        return;
    }
    if (value == 0) {
        SetActive(leftObj, true);
    }
    if (roleBox) {
        const engine::Vec3 p = roleBox->transform().position();
        Mgr().particlTransform(p.x, p.y, p.z);
    }
    if (AudioManager* audio = AudioManager::Instance()) {
        audio->FigureCommonMusic(roleId);
    }
    UpdateInfo();
    const bool shield = Shielded();
    // Equality rather than "at least" opens the dialog at the moment the count is met: with a need
    // of 50, a value of 50 opens it and 51 does not. The button stays for later.
    if (static_cast<float>(value) == config->hNeedLikeCount && !shield) {
        SetActive(sexObj, true);
        OnClickSexModelBtn();
    }
    // Without the unlocked model nothing is swapped here; OnUnlockSexModel makes up for it when
    // the unlock comes later.
    if (static_cast<float>(data->value2) == config->hNeedLikeCount && data->isSex && !shield) {
        SwitchSecondFigure();
    }
    // The reaction plays once, and the idle loop queued behind it takes over when it ends.
    PlayAnim(0, "dianji", false);
    AddAnim(0, "animation", true);
    ShowLikeTip();
}

// Shows one bubble at a time: calls made while it is fading are ignored, so quick teasing does not
// keep replacing the text.
void RoleController::ShowLikeTip() {
    if (!canShowLikeTip || !likeTipBg || !likeTipText) {
        return;
    }
    canShowLikeTip = false;
    likeTween_.Kill();
    // The range gives 0 or 1, so either side is equally likely. On the left the bubble sits at x
    // -170 and is mirrored; on the right it sits at 170 unmirrored.
    const bool left = engine::Random::Range(0, 2) == 0;
    const engine::Vec2 scale = left ? flipX : engine::Vec2{1, 1};
    engine::Transform& bubble = likeTipBg->transform();
    bubble.SetLocalPosition({left ? -170.0f : 170.0f, tipPos.y, 0});
    bubble.SetLocalScale(scale);
    // The text is the bubble's child: its scale undoes the bubble's mirror so it reads.
    likeTipText->transform().SetLocalScale(scale);
    likeTipText->SetText(LikeTipText());
    likeTipBg->color.a = 1.0f;
    likeTipText->color.a = 1.0f;
    // Only the end of this two-second fade allows the next bubble; if the callback were lost, no
    // further one would show.
    likeTween_ = engine::UiTweens::Fade(*likeTipBg.Get(), 0.0f, 2.0f).OnComplete([this] {
        canShowLikeTip = true;
    });
    engine::UiTweens::Fade(*likeTipText.Get(), 0.0f, 2.0f);
}

void RoleController::ShowSonComsumeTip(int32_t which) {
    if (which != roleId || !needSonCountText) {
        return;
    }
    const float now = engine::Time::time();
    // The time is stored only when a tip is shown, so steady tapping cannot put the next tip off:
    // it appears with the first call after kCostTipGap has passed.
    if (now - lastClickTime < kCostTipGap) {
        return;
    }
    lastClickTime = now;
    needSonCountText->SetText("-" + Utils::SetStringCommon(Mgr().ConsumeSon(roleId)) +
                              "<sprite=0>");
    needSonCountText->transform().parent()->gameObject().SetActive(true);
    // An earlier wait would hide the new tip too soon; restarting it gives each tip its full
    // second.
    if (hideRoutine_ != 0) {
        StopCoroutine(hideRoutine_);
    }
    hideRoutine_ = StartCoroutine(HideCostTipLater());
}

engine::Routine RoleController::HideCostTipLater() {
    co_await engine::WaitForSeconds{1.0f};
    // Cleared first so that OnDisable and the next tip do not take this finishing routine for one
    // still waiting.
    hideRoutine_ = 0;
    HideCostTip();
}

void RoleController::HideCostTip() {
    if (needSonCountText) {
        needSonCountText->transform().parent()->gameObject().SetActive(false);
    }
}

// Having exactly the amount needed counts as enough. One of the two marks is on and the other off;
// without a player both stay as they are.
void RoleController::OnSonChange() {
    const PlayerVo* p = Mgr().playerVo();
    if (!p) {
        return;
    }
    const bool enough = p->sonsCount >= Mgr().ConsumeSon(roleId);
    SetActive(sonNotEnoughObj, !enough);
    SetActive(sonEnoughObj, enough);
}

// Uses the three texts in turn, so costs arriving close together can overlap: the first three go
// to entries 0, 1 and 2, and the fourth takes entry 0 again. The event carries no role id, so
// there is nothing to compare here.
void RoleController::OnShowCostSon(int64_t cost) {
    if (costIndex > 2) {
        costIndex = 0;
    }
    const size_t i = static_cast<size_t>(costIndex);
    if (engine::Text* t = costSonTexts[i].Get()) {
        // A fade still running on this text would go on lowering the alpha that is set to 1 below.
        costTweens_[i].Kill();
        t->SetText("-" + Utils::SetStringToShort(cost));
        t->color.a = 1.0f;
        engine::Transform& tr = t->transform();
        const engine::Vec3 p = tr.localPosition();
        // The last use moved the text up to 100, so it must start from 0 again.
        tr.SetLocalPosition({p.x, 0, p.z});
        costTweens_[i] = engine::UiTweens::Fade(*t, 0.0f, 0.5f);
        engine::Tweens::LocalMoveY(tr, 100.0f, 0.5f);
    }
    // Advances even when the entry has no text, so an empty one cannot block the others.
    ++costIndex;
}

// Adapts the event's two arguments to OnItemSell, which needs only the item id.
void RoleController::OnItemSellKind(int32_t /*kind*/, int32_t itemId) {
    OnItemSell(itemId);
}

void RoleController::OnItemSell(int32_t itemId) {
    // The item id's thousands select the role, offset by 2: role 101 answers to items 3000 to
    // 3999, role 110 to 12000 to 12999.
    if (itemId / 1000 == roleId % 100 + 2) {
        UpdateInfo();
    }
}

// Ends the locked look given by FinishSetUp: the idle loop replaces "jianying" and leftObj comes
// back.
void RoleController::OnBuyRoleSuccessful(int32_t which) {
    if (which != roleId) {
        return;
    }
    PlayAnim(0, "animation", true);
    SetActive(leftObj, true);
    UpdateInfo();
}

// The card only reports the click; what follows is up to the listeners of the event.
void RoleController::OnClickSelf() {
    ClickRoleEvent.Invoke(roleId);
}

// Also called by OnTeaseValueChange, so the dialog can open without a click. The role id travels
// as text, the form in which windows take their data.
void RoleController::OnClickSexModelBtn() {
    UIMgr::instance().OpenWindows(WindowsType::UnlockSexModelDialog, std::to_string(roleId));
}

void RoleController::OnClickDoubleModelBtn() {
    if (!data || !config) {
        return;
    }
    // Reaching doubleNeedlikeCount exactly already opens the offer; below it only the tip is
    // shown.
    if (data->value < config->doubleNeedlikeCount) {
        UIMgr::instance().OpenWindows(WindowsType::UnlockDoubleModelTipDialog, "sexModelTip");
    } else {
        UIMgr::instance().OpenWindows(WindowsType::UnlockDoubleModelDialog, std::to_string(roleId));
    }
}

// The completion is given to the first figure alone, so it cannot run twice when two figures are
// shown. Without a first figure it is dropped.
void RoleController::PlayAnim(int track, std::string_view name, bool loop,
                              std::function<void()> completion) {
    if (RoleFigureAnimation* first = FigureAnimation(_roleSkeleton1.Get())) {
        first->SetAnimation(track, name, loop, std::move(completion));
    }
    if (RoleFigureAnimation* second = FigureAnimation(_roleSkeleton2.Get())) {
        second->SetAnimation(track, name, loop);
    }
}

// Queues behind what the track is playing, with no extra delay, on whichever figures exist.
void RoleController::AddAnim(int track, std::string_view name, bool loop) {
    if (RoleFigureAnimation* first = FigureAnimation(_roleSkeleton1.Get())) {
        first->AddAnimation(track, name, loop, 0.0f);
    }
    if (RoleFigureAnimation* second = FigureAnimation(_roleSkeleton2.Get())) {
        second->AddAnimation(track, name, loop, 0.0f);
    }
}
