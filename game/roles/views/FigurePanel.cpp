// The roster window.
#include "game/roles/views/FigurePanel.h"

#include "engine/base/Log.h"
#include "engine/base/Random.h"
#include "engine/base/Time.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/LayoutRebuilder.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/UiTweens.h"
#include "game/core/GameConfig.h"
#include "game/core/GameMgr.h"
#include "game/core/PlayerVo.h"
#include "game/guide/GuideManager.h"
#include "game/roles/views/RoleController.h"
#include "game/ui/views/UIMgr.h"

#include <string>

namespace {

// Builds the card list gradually and keeps its scroll state, red dot and bursts up to date.
// Register wires the controls and makes the first card; OnEnter continues the creation and
// subscribes to events, and OnExit undoes the subscriptions. Taps pass through OnHitClick to the
// RoleRoster member, which reaches back into the window through two hooks. Scrolling restarts a
// short timer, and when it runs out Update checks the red dot and the jump buttons.
GameMgr& Mgr() {
    return GameMgr::instance();
}

} // namespace

// Copies only the references set up with the window. Cards, particles, tweens and the subscription
// flag start fresh, so that a clone builds its own and does not take itself for subscribed.
FigurePanel::FigurePanel(const FigurePanel& other)
    : BaseWindows(other), Content(other.Content), Special(other.Special), view(other.view),
      figure(other.figure), figurePrefab(other.figurePrefab), black(other.black),
      tapTop(other.tapTop), tapBottom(other.tapBottom) {}

void FigurePanel::RemapReferences(const engine::CloneMap& map) {
    BaseWindows::RemapReferences(map);
    Content = map.Remap(Content);
    for (auto& s : Special) {
        s = map.Remap(s);
    }
    view = map.Remap(view);
    figure = map.Remap(figure);
    figurePrefab = map.Remap(figurePrefab);
    black = map.Remap(black);
    tapTop = map.Remap(tapTop);
    tapBottom = map.Remap(tapBottom);
}

void FigurePanel::Register() {
    BaseWindows::Register();
    playerVo = Mgr().playerVo();
    // RoleRoster knows nothing of windows or scroll views, so both hooks must be in place before a
    // card can be tapped.
    roster_.openUnlockHint = [](int32_t roleId) {
        UIMgr::instance().OpenWindows(WindowsType::HIntDialog, std::to_string(roleId));
    };
    roster_.enableScroll = [this] {
        if (view) {
            view->vertical = true;
        }
    };
    if (view) {
        view->onValueChanged.AddListener([this](engine::Vec2 p) { OnScroll(p); });
    }
    if (tapTop) {
        tapTop->onClick.AddListener([this] { TapTop(); });
    }
    if (tapBottom) {
        tapBottom->onClick.AddListener([this] { TapBottom(); });
    }
    // The template itself stays hidden; CreateRole activates each copy.
    if (figurePrefab) {
        figurePrefab->gameObject().SetActive(false);
    }
    redDotId = playerVo ? playerVo->redDotId : 0;
    if (black) {
        black->SetActive(false);
    }
    // The first card now; the others one by one while the panel shows (a hidden window runs
    // no routines, so OnEnter starts them).
    CreateRole();
    if (currentRoleCount >= RoleCount()) {
        AllCreated();
    }
}

int32_t FigurePanel::RoleCount() const {
    // The last entry of the table gets no card: eleven roles make ten cards.
    return static_cast<int32_t>(GameConfig::role.size()) - 1;
}

engine::Routine FigurePanel::CreateRolesLater() {
    // The count lives in the panel and not in the routine, so a reopened window goes on where it
    // stopped: after four cards the next one is role 105.
    while (currentRoleCount < RoleCount()) {
        co_await engine::WaitForSeconds{kCreateInterval};
        CreateRole();
    }
    // Zero means that no routine is running, which is what OnEnter tests before starting one.
    createRoutine_ = 0;
    AllCreated();
}

void FigurePanel::CreateRole() {
    if (!figurePrefab || !Content) {
        // The count rises even when no card can be made, otherwise CreateRolesLater would never
        // finish.
        ++currentRoleCount;
        return;
    }
    engine::GameObject& copy = engine::Instantiate(figurePrefab->gameObject(), Content.Get());
    // The number is the role id, from 101 for the first card. OnMarkHighLight finds the first card
    // by this name.
    copy.SetName("Role" + std::to_string(101 + currentRoleCount));
    copy.SetActive(true);
    auto* card = copy.GetComponent<RoleController>();
    if (card) {
        card->Init(101 + currentRoleCount);
        card->ClickRoleEvent.AddListener([this](int32_t roleId) { OnHitClick(roleId); });
        roles.emplace_back(card);
    }
    ++currentRoleCount;
    // The list lays the cards out (one card height each) and sizes itself to them.
    if (figure) {
        engine::LayoutRebuilder::ForceRebuild(*figure.Get());
    }
}

void FigurePanel::AllCreated() {
    // Register and CreateRolesLater can both arrive here; the flag keeps the bursts from being
    // instantiated twice.
    if (allCreated_) {
        return;
    }
    allCreated_ = true;
    if (black) {
        // Moved last because the cards were added after it was laid out.
        black->transform().SetAsLastSibling();
        black->SetActive(true);
    }
    for (auto& s : Special) {
        if (!s) {
            continue;
        }
        engine::GameObject& instance = engine::Instantiate(*s.Get(), &gameObject());
        instance.SetActive(false);
        particles.emplace_back(&instance);
    }
}

void FigurePanel::OnEnter(int order, std::string_view data) {
    BaseWindows::OnEnter(order, data);
    if (!allCreated_ && createRoutine_ == 0) {
        createRoutine_ = StartCoroutine(CreateRolesLater());
    }
    Subscribe();
    GuideManager::instance().GuideOverTrigger(GuideOverEventEnum::GetFirstGirl, 1);
    // The player's red dot may have moved while the window was closed, so the range is recomputed
    // before the two checks that use it.
    redDotId = playerVo ? playerVo->redDotId : 0;
    SetRedDotRange();
    RefreshRedDot();
    UpdateJumpButtons();
}

void FigurePanel::OnExit() {
    BaseWindows::OnExit();
    createRoutine_ = 0; // a hidden window's routines stop; the next opening goes on
    Unsubscribe();
}

void FigurePanel::Subscribe() {
    // The flag pairs each subscription with one removal, even if OnEnter or OnExit runs twice in a
    // row.
    if (subscribed_) {
        return;
    }
    subscribed_ = true;
    Mgr().events().ParticleEvent.Subscribe<&FigurePanel::RabdomSpecial>(this);
    GuideManager::instance().MarkHighlightRectEvent.Subscribe<&FigurePanel::OnMarkHighLight>(this);
}

void FigurePanel::Unsubscribe() {
    if (!subscribed_) {
        return;
    }
    subscribed_ = false;
    Mgr().events().ParticleEvent.Unsubscribe<&FigurePanel::RabdomSpecial>(this);
    GuideManager::instance().MarkHighlightRectEvent.Unsubscribe<&FigurePanel::OnMarkHighLight>(
        this);
}

void FigurePanel::SetRedDotRange() {
    if (redDotId <= 0) {
        redDotDeclineLength = -10.0f;
        redDotSlideUpHeight = 920.0f;
    } else {
        // The range of scroll positions that counts as seeing the card: for redDotId 3 it runs
        // from 2100 to 3000.
        redDotDeclineLength = static_cast<float>(redDotId) * kCardHeight - 900.0f;
        redDotSlideUpHeight = static_cast<float>(redDotId) * kCardHeight;
    }
}

float FigurePanel::ScrollY() const {
    return figure ? figure->anchoredPosition().y : 0.0f;
}

void FigurePanel::RefreshRedDot() {
    // A dot already cleared is not cleared again. Id 0 is exempt and is checked each time.
    if (redDotId != 0 && redDotId == lastRedDoId) {
        return;
    }
    const float y = ScrollY();
    if (y >= redDotDeclineLength && y <= redDotSlideUpHeight) {
        Mgr().OnCloseRedDot();
        lastRedDoId = redDotId;
    }
    engine::Log::Info("红点" + std::to_string(redDotId));
}

void FigurePanel::OnScroll(engine::Vec2 position) {
    // Every scroll event restarts the wait, so Update acts only after 0.2 s without one.
    lastMoveTime = kSettleSeconds;
    const float d = position.y - lastMoveY;
    if (d < kMoveEpsilon && d > -kMoveEpsilon) {
        UpdateJumpButtons();
    } else {
        // The reference position moves only on a larger step, so slow drift adds up until it
        // passes the threshold.
        lastMoveY = position.y;
    }
}

void FigurePanel::Update() {
    if (lastMoveTime >= 0.0f) {
        lastMoveTime -= engine::Time::deltaTime();
        // The timer stays negative afterwards, so the checks run once per stop and not on each
        // frame.
        if (lastMoveTime < 0.0f) {
            RefreshRedDot();
            UpdateJumpButtons();
        }
    }
}

void FigurePanel::UpdateJumpButtons() {
    const int32_t playerRedDot = playerVo ? playerVo->redDotId : 0;
    if (redDotId > 1 && redDotId == playerRedDot) {
        const float y = ScrollY();
        // Near the top the first button is hidden and the second shown. With redDotId 5 (range
        // 4100 to 5000), y 2000 shows both and y 4500 shows only the one to the top.
        const bool atTop = y >= -10.0f && y <= 920.0f;
        if (tapTop) {
            tapTop->gameObject().SetActive(!atTop);
        }
        if (tapBottom) {
            tapBottom->gameObject().SetActive(atTop || y < redDotDeclineLength);
        }
    } else if (redDotId != playerRedDot) {
        engine::Log::Info("走了");
        // The player's dot has changed: this call only takes over the new id and its range, and
        // the buttons follow on a later call.
        redDotId = playerRedDot;
        SetRedDotRange();
    }
}

void FigurePanel::TapTop() {
    if (!figure) {
        return;
    }
    if (view) {
        // Remaining scroll inertia and an earlier jump would both pull against the new tween, so
        // they are stopped first.
        view->StopMovement();
    }
    scrollTween_.Kill();
    scrollTween_ = engine::UiTweens::AnchoredMoveY(*figure.Get(), 0.0f, 1.8f);
}

void FigurePanel::TapBottom() {
    if (!figure) {
        return;
    }
    if (view) {
        view->StopMovement();
    }
    scrollTween_.Kill();
    // The target is the upper end of the red-dot range, such as 5000 for redDotId 5.
    scrollTween_ = engine::UiTweens::AnchoredMoveY(*figure.Get(), redDotSlideUpHeight, 1.2f);
}

bool FigurePanel::SpecialPlaying() const {
    return specialTween_.IsActive();
}

void FigurePanel::RabdomSpecial(engine::Vec3 position) {
    // One burst at a time: a tease during a running burst adds no second one. Before all cards
    // exist the list is empty and nothing plays.
    if (particles.empty() || SpecialPlaying()) {
        return;
    }
    const int pick = engine::Random::Range(0, static_cast<int>(particles.size()));
    engine::GameObject* effect = particles[static_cast<size_t>(pick)].Get();
    if (!effect) {
        return;
    }
    engine::Log::Info("special " + effect->name());
    lastSpecial = engine::Handle<engine::GameObject>(effect);
    effect->SetActive(true);
    effect->transform().SetAsLastSibling();
    effect->transform().SetPosition(position);
    // Each burst starts again from 0.4, since the previous run left the instance scaled to 1.3.
    effect->transform().SetLocalScale({0.4f, 0.4f});
    specialTween_ =
        engine::Tweens::Scale(effect->transform(), 1.3f, kSpecialSeconds).OnComplete([this] {
            // The instance is only deactivated, so it can be reused for a later tease.
            if (lastSpecial) {
                lastSpecial->SetActive(false);
            }
        });
}

void FigurePanel::OnMarkHighLight(std::string_view name) {
    if (name != "GirlPos" || !Content) {
        return;
    }
    engine::Transform& content = Content->transform();
    // The first friend's card (the one guide 1 has just given); this roster has no leading
    // child before the cards, so "the second child" would point at the second friend.
    if (engine::Transform* first = content.Find("Role101")) {
        GuideManager::instance().highlightRect =
            first->gameObject().GetComponent<engine::RectTransform>();
    } else if (content.childCount() > 1) {
        GuideManager::instance().highlightRect =
            content.GetChild(1).gameObject().GetComponent<engine::RectTransform>();
    }
    if (view) {
        // Holds the list still while the guide points at the card. The enableScroll hook releases
        // it when RoleRoster::Comfort carries out a paid tease.
        view->vertical = false;
    }
}

void FigurePanel::OnHitClick(int32_t roleId) {
    // Turns the role id into a zero-based index: 105 gives 4.
    tappedIndex = roleId % 100 - 1;
    roster_.OnHitClick(roleId);
}
