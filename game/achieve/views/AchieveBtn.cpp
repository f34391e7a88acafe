// A stage button of the achievement list.
#include "game/achieve/views/AchieveBtn.h"

#include "engine/scene/GameObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiTemplates.h"
#include "game/achieve/AchieveType.h"
#include "game/core/GameConfig.h"
#include "game/core/GameMgr.h"
#include "game/core/PlayerVo.h"
#include "game/core/Role.h"
#include "game/core/Utils.h"
#include "game/platform/AudioManager.h"
#include "game/ui/views/UIMgr.h"
#include "game/ui/views/UiSound.h"

#include <cmath>
#include <string>

namespace {

// Entries 0 to 3 are picked by reward type; 4 and 5 replace them in states 1 and 3. ShowState
// relies on this order.
constexpr const char* kRewardArt[6] = {"ui/achieve/reward_coin.svg", "ui/achieve/reward_speed.svg",
                                       "ui/achieve/reward_crit.svg", "ui/achieve/reward_attack.svg",
                                       "ui/achieve/reward_ad.svg",   "ui/achieve/reward_share.svg"};
// Ordered by appearance, not by state number: states -1, 0, 1, 3 and 2 use entries 0 to 4 in that
// order.
constexpr const char* kStateArt[5] = {"ui/achieve/stage_locked.svg", "ui/achieve/stage_ready.svg",
                                      "ui/achieve/stage_ad.svg", "ui/achieve/stage_share.svg",
                                      "ui/achieve/stage_received.svg"};

// An unknown role falls back to its number as text, so the description is still filled.
std::string WomanName(int32_t roleId) {
    const Role* role = GameConfig::FindRole(roleId);
    return role ? role->womanName : std::to_string(roleId);
}

} // namespace

// Leaves out subscribed_, because the events hold the original's pointer and not the copy's; the
// copy subscribes for itself in OnEnable. The copied component pointers still refer to the
// original's objects until RemapReferences runs.
AchieveBtn::AchieveBtn(const AchieveBtn& other)
    : engine::Component(other), icon(other.icon), nameText(other.nameText),
      descriptionText(other.descriptionText), rewardCount(other.rewardCount), btnBg(other.btnBg),
      receivedObj(other.receivedObj), rewardSprites(other.rewardSprites),
      buttonStates(other.buttonStates), config(other.config), index(other.index),
      hasConfig_(other.hasConfig_) {}

// Covers destruction while still subscribed; after OnDisable the flag makes this do nothing.
AchieveBtn::~AchieveBtn() {
    Unsubscribe();
}

// Fills empty slots only, so it can be called from both Awake and ShowState, and a copy reuses the
// sprites it was given. A slot whose load failed stays null and is tried again on the next call.
void AchieveBtn::LoadArt() {
    for (size_t i = 0; i < rewardSprites.size(); ++i) {
        if (!rewardSprites[i]) {
            rewardSprites[i] = engine::LoadUiSprite(kRewardArt[i], 96, 96);
        }
    }
    for (size_t i = 0; i < buttonStates.size(); ++i) {
        if (!buttonStates[i]) {
            buttonStates[i] = engine::LoadUiSprite(kStateArt[i]);
        }
    }
}

void AchieveBtn::Awake() {
    LoadArt();
    if (auto* button = gameObject().GetComponent<engine::Button>()) {
        button->onClick.AddListener([this] { OnClickOpenAchieveBtn(); });
    }
    // The icon may carry a button of its own: holding it down shows the reward detail and letting
    // go hides it, apart from the click that claims the stage.
    if (icon) {
        if (auto* press = icon->GetComponent<engine::Button>()) {
            press->onPointerDown.AddListener([this] { ShowRewardDetail(); });
            press->onPointerUp.AddListener([this] { HideRewardDetail(); });
        }
    }
}

void AchieveBtn::OnEnable() {
    Subscribe();
}

void AchieveBtn::OnDisable() {
    Unsubscribe();
}

void AchieveBtn::Subscribe() {
    if (subscribed_) {
        return;
    }
    GameEvents& e = GameMgr::instance().events();
    e.ReceiveAchieveEvent.Subscribe<&AchieveBtn::OnReceiveAchieve>(this);
    e.LanguageChangeEvent.Subscribe<&AchieveBtn::OnLanguageChange>(this);
    subscribed_ = true;
}

void AchieveBtn::Unsubscribe() {
    if (!subscribed_) {
        return;
    }
    subscribed_ = false;
    // Asks for an existing manager instead of calling instance(), since this can run during
    // shutdown. If it is gone, there are no events left to unsubscribe from.
    if (GameMgr* mgr = GameMgr::existingInstance()) {
        mgr->events().ReceiveAchieveEvent.Unsubscribe<&AchieveBtn::OnReceiveAchieve>(this);
        mgr->events().LanguageChangeEvent.Unsubscribe<&AchieveBtn::OnLanguageChange>(this);
    }
}

// Achievement ids start at 1, so id 3 reads list 2. Anything absent yields -1, which also covers
// lists that hold reached stages only: with {2, 0}, stage index 2 is simply not reached yet.
int32_t AchieveBtn::State() const {
    const PlayerVo* p = GameMgr::instance().playerVo();
    const int32_t x = config.id - 1;
    if (p == nullptr || !p->achieveStates || x < 0 ||
        static_cast<size_t>(x) >= p->achieveStates->size()) {
        return -1;
    }
    const IntList& list = (*p->achieveStates)[static_cast<size_t>(x)];
    if (!list || index < 0 || static_cast<size_t>(index) >= list->size()) {
        return -1;
    }
    return (*list)[static_cast<size_t>(index)];
}

// The record, index and flag must be set before the drawing calls: ShowTexts returns early without
// the flag, and State reads both the record and the index.
void AchieveBtn::SetData(const AchieveConfigs& record, int32_t stageIndex) {
    config = record;
    index = stageIndex;
    hasConfig_ = true;
    ShowTexts(true);
    // A negative index turns into a huge size_t and fails this test as well.
    if (rewardCount && static_cast<size_t>(index) < config.rewardCounts.size()) {
        const float amount = config.rewardCounts[static_cast<size_t>(index)];
        // Type 0 rewards are whole amounts, with the fraction cut off. The others are fractions
        // shown as percentages and rounded to the nearest whole: 0.125 becomes 12.5 and is written
        // as +13%.
        if (config.rewardType == 0) {
            rewardCount->SetText("+" + Utils::SetStringCommon(static_cast<int64_t>(amount)));
        } else {
            rewardCount->SetText(
                "+" + std::to_string(static_cast<int64_t>(std::lround(amount * 100.0f))) + "%");
        }
    }
    ShowState(State());
}

// Name and description; `grouped` writes the threshold with digit grouping (a language change
// writes it bare).
void AchieveBtn::ShowTexts(bool grouped) {
    // A language change can arrive before SetData, when there is no record to read texts from.
    if (!hasConfig_) {
        return;
    }
    if (nameText) {
        nameText->SetText(config.GetAchieveName(index));
    }
    if (!descriptionText) {
        return;
    }
    const int64_t threshold = static_cast<size_t>(index) < config.counts.size()
                                  ? config.counts[static_cast<size_t>(index)]
                                  : 0;
    std::string value;
    // The two role achievements show a name in place of a number, found in different ways: here
    // from the stage position, so index 2 means role 103, and below from the threshold, which is
    // itself a role id.
    if (config.id - 1 == static_cast<int32_t>(AchieveType::GrilAllItem)) {
        value = WomanName(101 + index);
    } else if (config.id - 1 == static_cast<int32_t>(AchieveType::UnlockGirl)) {
        value = WomanName(static_cast<int32_t>(threshold));
    } else {
        value = grouped ? Utils::SetStringCommon(threshold) : std::to_string(threshold);
    }
    descriptionText->SetText(Utils::Format(config.GetDescription(), {std::string_view(value)}));
}

// Turns a state into a background, an icon and the received mark. The indices are chosen first and
// applied afterwards, so an unknown state returns with the button unchanged.
void AchieveBtn::ShowState(int32_t state) {
    // A copy may be given its data before it first wakes (in a list that is still hidden).
    LoadArt();
    int bg = -1;
    // A reward type outside 0 to 3 falls back to the first picture instead of indexing past the
    // reward entries.
    int art = config.rewardType >= 0 && config.rewardType < 4 ? config.rewardType : 0;
    bool received = false;
    switch (state) {
    case -1:
        bg = 0;
        break;
    case 0:
        bg = 1;
        break;
    case 1:
        bg = 2;
        art = 4;
        break;
    case 3:
        bg = 3;
        art = 5;
        break;
    case 2:
        bg = 4;
        art = -1;
        received = true;
        break;
    default:
        return;
    }
    // Each case that gets here has set bg to 0 or more. If its art failed to load, the former
    // background stays.
    if (btnBg && buttonStates[static_cast<size_t>(bg)]) {
        btnBg->sprite = buttonStates[static_cast<size_t>(bg)];
    }
    if (icon) {
        // State 2 sets art to -1, which hides the icon; the second test keeps that -1 from being
        // used as an index.
        icon->gameObject().SetActive(art >= 0);
        if (art >= 0) {
            icon->sprite = rewardSprites[static_cast<size_t>(art)];
        }
    }
    if (receivedObj) {
        receivedObj->SetActive(received);
    }
}

// Each subscribed button hears about every claim and reacts only to its own id and stage. The
// state is read again here, so it must have been stored before the event is raised.
void AchieveBtn::OnReceiveAchieve(int32_t id, int32_t stageIndex) {
    if (!hasConfig_ || id != config.id || stageIndex != index) {
        return;
    }
    const int32_t state = State();
    if (state == 3 || state == 2 || state == 1) {
        ShowState(state);
    }
    if (AudioManager* audio = AudioManager::Instance()) {
        audio->StopSound();
    }
    PlayUiSound(5);
}

void AchieveBtn::OnLanguageChange() {
    ShowTexts(false);
}

// Unreached and fully received stages ignore the click. Type 0 rewards in state 1 or 3 open the
// double reward dialog with an "id.stage.kind" argument: achievement 3, stage 1, state 3 gives
// "3.1.1". Everything else is claimed directly.
void AchieveBtn::OnClickOpenAchieveBtn() {
    if (!hasConfig_) {
        return;
    }
    const int32_t state = State();
    if (state == -1 || state == 2) {
        return;
    }
    const std::string stage = std::to_string(config.id) + "." + std::to_string(index);
    if (config.rewardType == 0 && state == 1) {
        UIMgr::instance().OpenWindows(WindowsType::DoubleRewardDialog, stage + ".0");
    } else if (config.rewardType == 0 && state == 3) {
        UIMgr::instance().OpenWindows(WindowsType::DoubleRewardDialog, stage + ".1");
    } else {
        GameMgr::instance().ReceiveAchieve(config.id, index, false);
    }
}

void AchieveBtn::ShowRewardDetail() {
    ShowRewardDetailEvent.Invoke(index, config.rewardType);
}

void AchieveBtn::HideRewardDetail() {
    HideRewardDetailEvent.Invoke();
}

// Points a cloned button at the cloned children. Without this it would write its texts and
// pictures into the original. The sprites and the record need no remapping, as they are not part
// of the cloned hierarchy.
void AchieveBtn::RemapReferences(const engine::CloneMap& map) {
    engine::Component::RemapReferences(map);
    icon = map.Remap(icon);
    nameText = map.Remap(nameText);
    descriptionText = map.Remap(descriptionText);
    rewardCount = map.Remap(rewardCount);
    btnBg = map.Remap(btnBg);
    receivedObj = map.Remap(receivedObj);
}
