// The achievement panel.
#include "game/achieve/views/AchievePanel.h"

#include "engine/base/Time.h"
#include "engine/i18n/Localization.h"
#include "engine/scene/GameObject.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiTweens.h"
#include "game/achieve/views/AchieveBtn.h"
#include "game/achieve/views/AchieveOpenBtn.h"
#include "game/achieve/views/BossInfoBtn.h"
#include "game/achieve/views/ReceiveEffect.h"
#include "game/core/GameConfig.h"
#include "game/core/GameMgr.h"
#include "game/core/PlayerVo.h"
#include "game/ui/views/UiSound.h"

namespace {

// Runs a folding list of achievement headers whose stages appear in one of two alternating
// rectangles. A header press goes to OnClickAchiveBtn, which folds the open list, flips
// panelIndex, has FillList set up pooled stage buttons and tweens the new list open. lastIndex
// holds the unfolded header, or -1, while panelIndex names the rectangle used last, even after it
// folds. Register must run first, since it records the folded size and wires the presses. Between
// OnEnter and OnExit, game events refresh red dots, progress and texts, with a stage state of 0
// meaning ready to receive.
bool HasReady(int32_t achieveIndex) {
    const PlayerVo* p = GameMgr::instance().playerVo();
    if (p == nullptr || !p->achieveStates ||
        static_cast<size_t>(achieveIndex) >= p->achieveStates->size()) {
        return false;
    }
    const IntList& list = (*p->achieveStates)[static_cast<size_t>(achieveIndex)];
    if (!list) {
        return false;
    }
    for (const int32_t s : *list) {
        if (s == 0) {
            return true;
        }
    }
    return false;
}

} // namespace

// Only the fields set up from outside are copied. The run-time state, such as the stage buttons,
// the open index and subscribed_, starts at its defaults, so a copy neither shares the source's
// buttons nor believes it is already subscribed. A new handle field belongs here and in
// RemapReferences.
AchievePanel::AchievePanel(const AchievePanel& other)
    : BaseWindows(other), achieveOpenBtns(other.achieveOpenBtns),
      achieveBtnPanel(other.achieveBtnPanel), achivementBtnPrefab(other.achivementBtnPrefab),
      rewardTip(other.rewardTip), rewardTipText(other.rewardTipText), bossBtns(other.bossBtns),
      noBossTip(other.noBossTip), receiveEffect(other.receiveEffect), bg(other.bg),
      stageHeight(other.stageHeight), listPadding(other.listPadding),
      tweenSeconds(other.tweenSeconds) {}

AchievePanel::~AchievePanel() {
    // The events hold a raw pointer to this panel, so it must be withdrawn even if OnExit never
    // ran.
    Unsubscribe();
}

void AchievePanel::Register() {
    BaseWindows::Register();
    if (!achieveBtnPanel.empty() && achieveBtnPanel[0]) {
        // The size is read before any tween changes it. Both rectangles start from this one size
        // when unfolding and return to it when folding.
        startSize = achieveBtnPanel[0]->sizeDelta;
    }
    for (size_t i = 0; i < achieveOpenBtns.size(); ++i) {
        AchieveOpenBtn* header = achieveOpenBtns[i].Get();
        if (header == nullptr) {
            continue;
        }
        header->index = static_cast<int32_t>(i);
        if (auto* button = header->GetComponent<engine::Button>()) {
            // The index is copied into the listener, because the loop variable is gone by the time
            // of a press.
            const auto at = static_cast<int32_t>(i);
            button->onClick.AddListener([this, at] { OnClickAchiveBtn(at); });
        }
    }
    for (int k = 0; k < 4; ++k) {
        // Reward kinds 0 to 3 map to the text keys rewardTip1 to rewardTip4, so kind 2 uses
        // rewardTip3.
        rewardTips[static_cast<size_t>(k)] = "rewardTip" + std::to_string(k + 1);
    }
    if (achivementBtnPrefab) {
        achivementBtnPrefab->gameObject().SetActive(false);
    }
    if (rewardTip) {
        rewardTip->SetActive(false);
    }
    if (bg) {
        bg->SetActive(false);
    }
    if (receiveEffect) {
        receiveEffect->gameObject().SetActive(false);
    }
}

void AchievePanel::OnEnter(int order, std::string_view data) {
    BaseWindows::OnEnter(order, data);
    Subscribe();
    RefreshHeaders();
    RefreshBossList();
    // lastIndex survives OnExit, so a list left open is still recorded here. Passing that same
    // index acts as a second press on its header and folds the list, subject to the same
    // half-second guard as a real press.
    if (lastIndex != -1) {
        OnClickAchiveBtn(lastIndex);
    }
}

void AchievePanel::OnExit() {
    BaseWindows::OnExit();
    Unsubscribe();
    HideRewardDetail();
}

void AchievePanel::Subscribe() {
    // The flag keeps a repeated OnEnter from adding the handlers twice, which would run each of
    // them twice per event.
    if (subscribed_) {
        return;
    }
    GameEvents& e = GameMgr::instance().events();
    e.ReceiveAchieveEvent.Subscribe<&AchievePanel::OnReceiveAchieve>(this);
    e.LanguageChangeEvent.Subscribe<&AchievePanel::OnLanguageChange>(this);
    e.redAchieveTipChangeEvent.Subscribe<&AchievePanel::OnRedCountChange>(this);
    subscribed_ = true;
}

void AchievePanel::Unsubscribe() {
    if (!subscribed_) {
        return;
    }
    subscribed_ = false;
    // The manager may already be gone when the panel is destroyed, so its pointer is checked
    // first. The flag is cleared either way.
    if (GameMgr* mgr = GameMgr::existingInstance()) {
        GameEvents& e = mgr->events();
        e.ReceiveAchieveEvent.Unsubscribe<&AchievePanel::OnReceiveAchieve>(this);
        e.LanguageChangeEvent.Unsubscribe<&AchievePanel::OnLanguageChange>(this);
        e.redAchieveTipChangeEvent.Unsubscribe<&AchievePanel::OnRedCountChange>(this);
    }
}

// Red dots and progress of every header; the stage lists the tracker has not made yet are made
// empty.
void AchievePanel::RefreshHeaders() {
    if (PlayerVo* p = GameMgr::instance().playerVo()) {
        if (!p->achieveStates) {
            p->achieveStates.emplace();
        }
        if (p->achieveStates->size() < PlayerVo::AchieveCount) {
            // The outer list only grows, so existing progress is kept. This writes to the player's
            // data, not to a copy.
            p->achieveStates->resize(PlayerVo::AchieveCount);
        }
        for (IntList& list : *p->achieveStates) {
            if (!list) {
                list.emplace();
            }
        }
    }
    for (size_t i = 0; i < achieveOpenBtns.size(); ++i) {
        if (AchieveOpenBtn* header = achieveOpenBtns[i].Get()) {
            header->CheckRedDot(HasReady(static_cast<int32_t>(i)));
            header->Refresh();
        }
    }
}

// With the default sizes, three stages give 3 x 42 + 40 = 166 units.
float AchievePanel::UnfoldedHeight(int32_t n) const {
    return static_cast<float>(n) * stageHeight + listPadding;
}

// Tweens `list` back to its folded size; at the end it goes last among its siblings and hides,
// and so does the highlight when `highlight` is given.
void AchievePanel::Fold(engine::RectTransform& list, engine::Handle<engine::GameObject> highlight) {
    // An unfold may still be running on this rectangle, and two tweens would fight over its size.
    engine::Tweens::Kill(list);
    // The callback runs later, when the rectangle or the highlight may have been destroyed. It
    // therefore captures handles and checks each one instead of keeping a reference.
    const engine::Handle<engine::RectTransform> folding(&list);
    engine::UiTweens::SizeDelta(list, startSize, tweenSeconds)
        .SetEase(engine::Ease::OutQuad)
        .OnComplete([folding, highlight] {
            if (engine::RectTransform* rt = folding.Get()) {
                // The move waits for the end of the tween, so the shrinking list stays below its
                // header until it is hidden.
                rt->gameObject().transform().SetAsLastSibling();
                rt->gameObject().SetActive(false);
            }
            if (engine::GameObject* h = highlight.Get()) {
                h->SetActive(false);
            }
        });
}

void AchievePanel::OnClickAchiveBtn(int32_t index) {
    const float now = engine::Time::time();
    // Presses less than half a second apart are dropped. The starting value of -1000 lets the
    // first press through.
    if (now - lastClickTime < 0.5f) {
        return;
    }
    lastClickTime = now;
    if (achieveBtnPanel.size() < 2 || index < 0 ||
        static_cast<size_t>(index) >= achieveOpenBtns.size()) {
        return;
    }
    PlayUiSound(0);
    HideRewardDetail();
    // This is the rectangle used last. panelIndex starts at 1, so the first unfold flips to
    // rectangle 0.
    engine::RectTransform* current = achieveBtnPanel[static_cast<size_t>(panelIndex)].Get();
    if (index == lastIndex) {
        if (current != nullptr) {
            // Nothing else opens in this case, so the highlight is handed over to be hidden along
            // with the list.
            Fold(*current, bg);
        }
        lastIndex = -1;
        return;
    }
    if (lastIndex != -1 && current != nullptr) {
        // No highlight is passed here, because it moves to the new header below. Hiding it when
        // this fold ends would take it away from the open header.
        Fold(*current);
    }
    panelIndex = 1 - panelIndex;
    engine::RectTransform* next = achieveBtnPanel[static_cast<size_t>(panelIndex)].Get();
    const AchieveConfigs* record = GameConfig::FindAchieve(index + 1);
    AchieveOpenBtn* header = achieveOpenBtns[static_cast<size_t>(index)].Get();
    if (next == nullptr || record == nullptr || header == nullptr) {
        return;
    }
    const auto n = static_cast<int32_t>(record->counts.size());
    // The list is filled while panelIndex already names it, because ShowRewardDetail and
    // OnReceiveAchieve look up stage buttons through that index.
    FillList(panelIndex, *record);
    // The rectangle may still be folding from an earlier press, so that tween is stopped before
    // its size is set again.
    engine::Tweens::Kill(*next);
    // The slot right after the header places the stages under it: a header at position 2 asks for
    // position 3.
    next->gameObject().transform().SetSiblingIndex(
        header->gameObject().transform().GetSiblingIndex() + 1);
    next->gameObject().SetActive(true);
    // A stopped tween can leave any height behind, so the unfold starts from the folded size.
    next->sizeDelta = startSize;
    engine::UiTweens::SizeDelta(*next, {startSize.x, UnfoldedHeight(n)}, tweenSeconds)
        .SetEase(engine::Ease::OutQuad);
    lastIndex = index;
    if (bg) {
        bg->SetActive(true);
        bg->transform().SetParent(&header->gameObject().transform(), false);
        bg->transform().SetAsFirstSibling();
    }
}

void AchievePanel::FillList(int32_t list, const AchieveConfigs& record) {
    engine::RectTransform* rect = achieveBtnPanel[static_cast<size_t>(list)].Get();
    auto& buttons = achieveBtns[static_cast<size_t>(list)];
    const auto n = static_cast<size_t>(record.counts.size());
    if (rect == nullptr) {
        return;
    }
    // Buttons are pooled per rectangle and never destroyed, so copies are made only when a record
    // has more stages than any shown there before.
    while (buttons.size() < n && achivementBtnPrefab) {
        engine::GameObject& copy =
            engine::Instantiate(achivementBtnPrefab->gameObject(), &rect->gameObject());
        copy.SetName("Stage" + std::to_string(buttons.size()));
        AchieveBtn* stage = copy.GetComponent<AchieveBtn>();
        if (stage == nullptr) {
            // Without this exit the pool would not grow and the loop would never end.
            break;
        }
        // The listeners are added once, when the copy is made. Adding them on each fill would
        // stack them up on reused buttons.
        stage->ShowRewardDetailEvent.AddListener(
            [this](int32_t i, int32_t kind) { ShowRewardDetail(i, kind); });
        stage->HideRewardDetailEvent.AddListener([this] { HideRewardDetail(); });
        buttons.emplace_back(stage);
    }
    // The loop runs down from the last button and hides those past the record's stages. With 7
    // buttons and 4 stages it hides 6, 5 and 4.
    for (size_t i = buttons.size(); i-- > n;) {
        if (buttons[i]) {
            buttons[i]->gameObject().SetActive(false);
        }
    }
    // Both limits are needed, since the pool can be shorter than the record when no copy could be
    // made.
    for (size_t i = 0; i < n && i < buttons.size(); ++i) {
        if (AchieveBtn* stage = buttons[i].Get()) {
            stage->gameObject().SetActive(true);
            stage->SetData(record, static_cast<int32_t>(i));
        }
    }
}

void AchievePanel::ShowRewardDetail(int32_t stageIndex, int32_t kind) {
    auto& buttons = achieveBtns[static_cast<size_t>(panelIndex)];
    // A kind above 3 has no entry in rewardTips, so the request is dropped before the bubble
    // moves.
    if (!rewardTip || stageIndex < 0 || static_cast<size_t>(stageIndex) >= buttons.size() ||
        kind < 0 || kind > 3) {
        return;
    }
    AchieveBtn* stage = buttons[static_cast<size_t>(stageIndex)].Get();
    if (stage == nullptr || !stage->icon) {
        return;
    }
    // The one bubble is shared by all stages: it becomes a child of the pressed icon and is
    // centred on its anchor.
    rewardTip->transform().SetParent(&stage->icon->gameObject().transform(), false);
    if (auto* rt = rewardTip->GetComponent<engine::RectTransform>()) {
        rt->SetAnchoredPosition({0, 0});
    }
    rewardTip->SetActive(true);
    if (rewardTipText) {
        rewardTipText->SetText(
            engine::Localization::Translate(rewardTips[static_cast<size_t>(kind)]));
    }
}

void AchievePanel::HideRewardDetail() {
    if (rewardTip) {
        rewardTip->SetActive(false);
    }
}

void AchievePanel::OnReceiveAchieve(int32_t id, int32_t index) {
    // The event carries the achievement's id, which is one more than its header's index.
    const int32_t x = id - 1;
    if (x >= 0 && static_cast<size_t>(x) < achieveOpenBtns.size() &&
        achieveOpenBtns[static_cast<size_t>(x)]) {
        achieveOpenBtns[static_cast<size_t>(x)]->CheckRedDot(HasReady(x));
        achieveOpenBtns[static_cast<size_t>(x)]->Refresh();
    }
    // The burst plays over the stage button at this index in the rectangle used last.
    auto& buttons = achieveBtns[static_cast<size_t>(panelIndex)];
    if (receiveEffect && index >= 0 && static_cast<size_t>(index) < buttons.size() &&
        buttons[static_cast<size_t>(index)]) {
        if (auto* rt = buttons[static_cast<size_t>(index)]->GetComponent<engine::RectTransform>()) {
            receiveEffect->Play(*rt);
        }
    }
}

void AchievePanel::OnRedCountChange() {
    for (size_t i = 0; i < achieveOpenBtns.size(); ++i) {
        if (AchieveOpenBtn* header = achieveOpenBtns[i].Get()) {
            header->CheckRedDot(HasReady(static_cast<int32_t>(i)));
        }
    }
}

// Stage buttons are not touched here, since they follow the language on their own while enabled.
void AchievePanel::OnLanguageChange() {
    for (const auto& header : achieveOpenBtns) {
        if (header) {
            header->Refresh();
        }
    }
    RefreshBossList();
}

void AchievePanel::RefreshBossList() {
    const PlayerVo* p = GameMgr::instance().playerVo();
    size_t filled = 0;
    if (p != nullptr && p->recentBoss) {
        for (const auto& boss : *p->recentBoss) {
            if (filled >= bossBtns.size()) {
                break;
            }
            // Entries without time left are skipped and leave no gap: times 30, 0, 12 fill slots 0
            // and 1.
            if (boss && boss->time > 0) {
                if (BossInfoBtn* b = bossBtns[filled].Get()) {
                    b->SetData(boss.get());
                }
                ++filled;
            }
        }
    }
    for (size_t i = filled; i < bossBtns.size(); ++i) {
        if (BossInfoBtn* b = bossBtns[i].Get()) {
            // Slots past the last boss get a null record, so they do not keep one from an earlier
            // refresh.
            b->SetData(nullptr);
        }
    }
    if (noBossTip) {
        noBossTip->SetActive(filled == 0);
    }
}

// After cloning, the copied handles still name the source's objects. Each is passed through the
// map to reach its counterpart in the copy.
void AchievePanel::RemapReferences(const engine::CloneMap& map) {
    BaseWindows::RemapReferences(map);
    for (auto& h : achieveOpenBtns) {
        h = map.Remap(h);
    }
    for (auto& r : achieveBtnPanel) {
        r = map.Remap(r);
    }
    achivementBtnPrefab = map.Remap(achivementBtnPrefab);
    rewardTip = map.Remap(rewardTip);
    rewardTipText = map.Remap(rewardTipText);
    for (auto& b : bossBtns) {
        b = map.Remap(b);
    }
    noBossTip = map.Remap(noBossTip);
    receiveEffect = map.Remap(receiveEffect);
    bg = map.Remap(bg);
}
