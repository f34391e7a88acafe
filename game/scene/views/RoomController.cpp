// The houses and their rooms.
#include "game/scene/views/RoomController.h"

#include "engine/base/Log.h"
#include "engine/base/Time.h"
#include "engine/render/Input.h"
#include "engine/render/Texture.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/SkeletonGraphic.h"
#include "engine/ui/UiTweens.h"
#include "game/core/GameConfig.h"
#include "game/core/GameMgr.h"
#include "game/core/GuideConfig.h"
#include "game/core/ItemVo.h"
#include "game/core/PlayerVo.h"
#include "game/guide/GuideManager.h"
#include "game/platform/AudioManager.h"
#include "game/platform/ResourceMgr.h"
#include "game/scene/views/AvatarController.h"
#include "game/scene/views/HouseClickTextSpwan.h"
#include "game/scene/views/RoleTextController.h"
#include "game/scene/views/SpawnPanel.h"
#include "game/ui/views/BackButton.h"
#include "game/ui/views/CustomDotButton.h"
#include "game/ui/views/UIMgr.h"
#include "game/ui/views/UiSound.h"

#include <string>

namespace {

// Owned icon texture key and room music index of each house, by index (house id − 1001).
constexpr const char* kOwnedKey[RoomController::kHouseCount] = {"yilou", "che", "erlou", "dalou"};
// Read through IndexOf, so the order must follow the house ids.
constexpr int kRoomMusic[RoomController::kHouseCount] = {1, 2, 3, 4};
constexpr const char* kHalfOpenLock = "bankaisuo";
constexpr const char* kLove = "love";
constexpr const char* kIdle = "idle";
// The guide steps that hold the room view: the town tap step (restricted mode's path) counts a
// tap instead of entering, and the first room cannot be left while its tap step shows.
constexpr int32_t kTownTapStep = 1003;
constexpr int32_t kRoomTapStep = 1005;

int32_t IndexOf(int32_t houseId) {
    return houseId - RoomController::kFirstHouse;
}

// Guards the arrays indexed by house: 1000 gives -1 and 1005 gives 4, both refused.
bool IsHouse(int32_t houseId) {
    const int32_t i = IndexOf(houseId);
    return i >= 0 && i < RoomController::kHouseCount;
}

bool Owned(int32_t houseId) {
    return GameMgr::instance().CheckOwnerItem(houseId);
}

// Null when there is no player, no item dictionary, no entry for the id or an empty entry; callers
// must check.
const ItemVo* ItemOf(int32_t houseId) {
    const PlayerVo* p = GameMgr::instance().playerVo();
    if (p == nullptr || !p->itemVoDict) {
        return nullptr;
    }
    const auto* entry = p->itemVoDict->Find(houseId);
    return entry && *entry ? entry->get() : nullptr;
}

// Tells only the item's state, not ownership, so callers test Owned as well before drawing the
// half-open lock.
bool IsUnlockState(int32_t houseId) {
    const ItemVo* item = ItemOf(houseId);
    return item != nullptr && item->state == ItemStateType::UnLock;
}

// True when guide 1 shows (or waits at) the step with this key.
bool GuideAtStep(int32_t step) {
    const GuideManager& g = GuideManager::instance();
    return g.currentGuideId == 1 && g.guideConfig != nullptr && g.guideConfig->guideId == step;
}

AudioManager* Audio() {
    return AudioManager::Instance();
}

} // namespace

// Copies the links to scene objects only. The room animations, tweens, flags and listener state
// are left out, because Start and OnEnable set them up for each instance.
RoomController::RoomController(const RoomController& other)
    : engine::Component(other), firstFloor(other.firstFloor), carthLaer(other.carthLaer),
      secondFkoor(other.secondFkoor), thirdLaer(other.thirdLaer), FirstFloor(other.FirstFloor),
      CarthLaer(other.CarthLaer), SecondFkoor(other.SecondFkoor), ThirdLaer(other.ThirdLaer),
      switchEntrance(other.switchEntrance), houseSpawn(other.houseSpawn),
      SmogImage(other.SmogImage), smogImage(other.smogImage), special(other.special),
      avatar(other.avatar), roleText(other.roleText), tapSurface(other.tapSurface),
      backBtn(other.backBtn) {}

void RoomController::RemapReferences(const engine::CloneMap& map) {
    firstFloor = map.Remap(firstFloor);
    carthLaer = map.Remap(carthLaer);
    secondFkoor = map.Remap(secondFkoor);
    thirdLaer = map.Remap(thirdLaer);
    FirstFloor = map.Remap(FirstFloor);
    CarthLaer = map.Remap(CarthLaer);
    SecondFkoor = map.Remap(SecondFkoor);
    ThirdLaer = map.Remap(ThirdLaer);
    switchEntrance = map.Remap(switchEntrance);
    houseSpawn = map.Remap(houseSpawn);
    SmogImage = map.Remap(SmogImage);
    smogImage = map.Remap(smogImage);
    special = map.Remap(special);
    avatar = map.Remap(avatar);
    roleText = map.Remap(roleText);
    tapSurface = map.Remap(tapSurface);
    backBtn = map.Remap(backBtn);
}

// The members differ from the icon ones only in the case of the first letter: FirstFloor is the
// room object, firstFloor the icon in town.
engine::GameObject* RoomController::RoomOf(int32_t houseId) const {
    switch (houseId) {
    case 1001:
        return FirstFloor.Get();
    case 1002:
        return CarthLaer.Get();
    case 1003:
        return SecondFkoor.Get();
    case 1004:
        return ThirdLaer.Get();
    default:
        return nullptr;
    }
}

engine::RawImage* RoomController::IconOf(int32_t houseId) const {
    switch (houseId) {
    case 1001:
        return firstFloor.Get();
    case 1002:
        return carthLaer.Get();
    case 1003:
        return secondFkoor.Get();
    case 1004:
        return thirdLaer.Get();
    default:
        return nullptr;
    }
}

// Answers from the pointers that Start collects, and null for an id that is no house or a room
// without an animation; the callers check for it.
engine::SkeletonGraphic* RoomController::AnimationOf(int32_t houseId) const {
    switch (houseId) {
    case 1001:
        return firstFloorUA;
    case 1002:
        return carthLaerUA;
    case 1003:
        return secondFkoorUA;
    case 1004:
        return thirdLaerUA;
    default:
        return nullptr;
    }
}

// Moves the view into the panel and hands the panel the rectangles of the first house icon, the
// tap surface and the back control; a missing part gives an empty handle.
void RoomController::Attach(SpawnPanel& panel) {
    // Made in the houses slot; a room fills the panel, so the view draws above the town's
    // buttons (the house icons sit over the preview, clear of them); a boss's coin reward
    // still flies over it.
    transform().SetParent(&panel.transform(), false);
    if (panel.bossReward && panel.bossReward->transform().parent() == &panel.transform()) {
        transform().SetSiblingIndex(panel.bossReward->transform().GetSiblingIndex());
    } else {
        transform().SetAsLastSibling();
    }
    auto rectOf = [](engine::GameObject* go) -> engine::RectTransform* {
        return go ? go->GetComponent<engine::RectTransform>() : nullptr;
    };
    panel.houseBtn = engine::Handle<engine::RectTransform>(
        firstFloor ? rectOf(&firstFloor->gameObject()) : nullptr);
    panel.oneHouseBtn = engine::Handle<engine::RectTransform>(
        tapSurface ? rectOf(&tapSurface->gameObject()) : nullptr);
    panel.backSceneBtn =
        engine::Handle<engine::RectTransform>(backBtn ? rectOf(&backBtn->gameObject()) : nullptr);
    // The town's tap button makes sons like a room tap; its floating number rises here too.
    if (panel.SonButton) {
        // The listener sits on the panel's button, which may outlive this view, so it goes through
        // a handle.
        engine::Handle<RoomController> self(this);
        panel.SonButton->onClick.AddListener([self] {
            if (RoomController* room = self.Get(); room && room->houseSpawn) {
                room->houseSpawn->CreateClickText();
            }
        });
    }
}

void RoomController::WireControls() {
    // Listeners add up, so wiring twice would make one tap count twice.
    if (wired_) {
        return;
    }
    wired_ = true;
    engine::Handle<RoomController> self(this);
    for (int32_t houseId = kFirstHouse; houseId < kFirstHouse + kHouseCount; ++houseId) {
        engine::RawImage* icon = IconOf(houseId);
        auto* button = icon ? icon->GetComponent<engine::Button>() : nullptr;
        if (button == nullptr) {
            continue;
        }
        button->onClick.AddListener([self, houseId] {
            if (RoomController* room = self.Get()) {
                room->SwitchRoom(houseId);
            }
        });
    }
    if (tapSurface) {
        tapSurface->m_OnClick.AddListener([self] {
            if (RoomController* room = self.Get()) {
                // The single tap runs its sons, fog and music first; the role's speech follows and
                // decides by itself whether it is still showing a line.
                room->OnSingleClick();
                if (room->roleText) {
                    room->roleText->OnTapTime(room->roomId);
                }
            }
        });
        tapSurface->m_onDoubleClick.AddListener([self] {
            if (RoomController* room = self.Get()) {
                room->OnManyClick();
            }
        });
        tapSurface->m_onLongPress.AddListener([self] {
            if (RoomController* room = self.Get()) {
                room->LongPress();
            }
        });
        // Release arrives after ordinary taps too; SwitchStopPlay acts only if a long press came
        // before it.
        tapSurface->m_ButtonUp.AddListener([self] {
            if (RoomController* room = self.Get()) {
                room->SwitchStopPlay();
            }
        });
    }
    if (backBtn) {
        backBtn->onClick.AddListener([self] {
            if (RoomController* room = self.Get()) {
                room->Returned();
            }
        });
    }
}

// Wires the controls, hides the rooms and the fog, finds each room's animation, draws the icons
// and then resumes the tutorial. The tutorial comes last because its showRoom hook may enter a
// room, which needs all of the rest.
void RoomController::Start() {
    WireControls();
    press = engine::Tween();
    if (switchEntrance) {
        switchEntrance->SetActive(false);
    }
    if (SmogImage) {
        SmogImage->SetActive(false);
    }
    bools = {};
    for (int32_t houseId = kFirstHouse; houseId < kFirstHouse + kHouseCount; ++houseId) {
        engine::GameObject* room = RoomOf(houseId);
        engine::SkeletonGraphic* ua = nullptr;
        if (room != nullptr && room->transform().childCount() > 0) {
            // The animation is expected on the room's first child, so the child order in the
            // template matters.
            ua = room->transform().GetChild(0).gameObject().GetComponent<engine::SkeletonGraphic>();
        }
        if (ua == nullptr) {
            engine::Log::Error("room " + std::to_string(houseId) + " has no room animation");
        }
        switch (houseId) {
        case 1001:
            firstFloorUA = ua;
            break;
        case 1002:
            carthLaerUA = ua;
            break;
        case 1003:
            secondFkoorUA = ua;
            break;
        // Only 1004 gets here, as the loop runs from 1001 to 1004.
        default:
            thirdLaerUA = ua;
            break;
        }
        // A hidden room waits zoomed in, so that entering zooms it out to its size.
        if (room != nullptr) {
            room->transform().SetLocalScale({2.0f, 2.0f});
            room->SetActive(false);
        }
    }
    // Without a player there is nothing to draw or resume; isRefresh stays unset, so OnEnable does
    // not refresh the icons either.
    if (GameMgr::instance().playerVo() == nullptr) {
        return;
    }
    RefreshIcons(true);
    // From now on OnEnable may refresh; before this the icons have not had their first drawing.
    isRefresh = true;
    engine::Log::Info("init" + std::to_string(GameMgr::instance().playerVo()->currentGuidId));

    // The tutorial goes on where the archive left it, or starts on the first login.
    GuideManager::ResumeHooks hooks;
    hooks.jumpToBattlePanel = [] { UIMgr::instance().JumpToPanel(WindowsType::BattlePanel); };
    engine::Handle<RoomController> self(this);
    hooks.showRoom = [self] {
        if (RoomController* room = self.Get()) {
            room->ShowRoom();
        }
    };
    GuideManager::instance().ResumeAtStart(hooks);
}

// Registers the back key handler and the two game events. On the first enabling isRefresh is not
// yet set, so the first drawing is left to Start and later ones are done here.
void RoomController::OnEnable() {
    engine::Handle<RoomController> self(this);
    BackButton::AddHandler(*this, [self] {
        RoomController* room = self.Get();
        return room != nullptr && room->OnBackKey();
    });
    GameMgr* mgr = GameMgr::existingInstance();
    if (mgr == nullptr) {
        return;
    }
    // Keeps the pair with OnDisable even, so an event does not call a handler twice.
    if (!subscribed_) {
        mgr->events().SwitchRommIdEvent.Subscribe<&RoomController::SwitchUnlock>(this);
        mgr->events().ItemSellEvent.Subscribe<&RoomController::Floor>(this);
        subscribed_ = true;
    }
    if (isRefresh && mgr->playerVo() != nullptr) {
        RefreshIcons(false);
    }
}

// Uses existingInstance so that shutting down does not create the game manager again just to
// unsubscribe from it.
void RoomController::OnDisable() {
    BackButton::RemoveHandler(*this);
    if (!subscribed_) {
        return;
    }
    subscribed_ = false;
    if (GameMgr* mgr = GameMgr::existingInstance()) {
        mgr->events().SwitchRommIdEvent.Unsubscribe<&RoomController::SwitchUnlock>(this);
        mgr->events().ItemSellEvent.Unsubscribe<&RoomController::Floor>(this);
    }
}

// Owned houses are redrawn each time, while the half-open lock is drawn once per house: bools[i]
// records that it was done. At the start the flags have just been cleared, so atStart mainly
// selects the log lines.
void RoomController::RefreshIcons(bool atStart) {
    for (int32_t i = 0; i < kHouseCount; ++i) {
        const int32_t houseId = kFirstHouse + i;
        const bool owned = Owned(houseId);
        if (atStart) {
            engine::Log::Info("初始化");
        } else {
            engine::Log::Info(std::string("刷新值") + (bools[i] ? "True" : "False"));
            engine::Log::Info(std::string("是否购买") + (owned ? "True" : "False"));
        }
        if (owned) {
            InitFloor(i);
        } else if (IsUnlockState(houseId) && (atStart || !bools[i])) {
            SemiUnlocked(i);
            bools[i] = true;
        }
    }
}

// Swaps in the owned picture and hides the icon's first child, the lock overlay that SemiUnlocked
// draws on. If the texture does not load the old picture stays, but the lock still goes.
void RoomController::InitFloor(int32_t index) {
    engine::RawImage* icon = IconOf(kFirstHouse + index);
    if (icon == nullptr) {
        return;
    }
    if (auto texture = ResourceMgr::instance().LoadResourceFromAddressables<engine::Texture>(
            kOwnedKey[index])) {
        icon->texture = texture;
    }
    if (icon->transform().childCount() > 0) {
        icon->transform().GetChild(0).gameObject().SetActive(false);
    }
}

void RoomController::SemiUnlocked(int32_t index) {
    engine::RawImage* icon = IconOf(kFirstHouse + index);
    if (icon == nullptr || icon->transform().childCount() == 0) {
        return;
    }
    engine::GameObject& overlay = icon->transform().GetChild(0).gameObject();
    ga = overlay.GetComponent<engine::RawImage>();
    // The texture is loaded once and shared by all the houses' overlays.
    if (!suo) {
        suo = ResourceMgr::instance().LoadResourceFromAddressables<engine::Texture>(kHalfOpenLock);
    }
    if (ga == nullptr || !suo) {
        return;
    }
    ga->texture = suo;
    // The overlay takes the texture's own pixel size, since the half-open lock need not match the
    // picture it replaces.
    ga->rectTransform().SetSize(
        {static_cast<float>(suo->width()), static_cast<float>(suo->height())});
}

// Handles a sale: the bought house gets its owned picture, and the next one its half-open lock if
// its state now allows that. Buying 1001, for example, draws index 0 and then looks at 1002, index
// 1.
void RoomController::Floor(int32_t isItem, int32_t Ids) {
    if (isItem != 1 || !IsHouse(Ids)) {
        return;
    }
    InitFloor(IndexOf(Ids));
    const int32_t next = Ids + 1;
    // The id test must come first: for 1004 the next id is 1005, whose index 4 lies past the end
    // of bools.
    if (Ids <= 1003 && IsUnlockState(next) && !Owned(next) && !bools[IndexOf(next)]) {
        engine::Log::Info(std::string("刷新值") + (bools[IndexOf(next)] ? "True" : "False"));
        SemiUnlocked(IndexOf(next));
        bools[IndexOf(next)] = true;
    }
}

void RoomController::Bump(engine::RawImage* icon) {
    if (icon == nullptr) {
        return;
    }
    // Picks the icon's own tween slot: 0 for the first house, 2 for the third, 1 for anything
    // else.
    const int index = icon == firstFloor.Get() ? 0 : icon == secondFkoor.Get() ? 2 : 1;
    bumps_[index].Kill();
    engine::Transform& t = icon->transform();
    // A bump cut short leaves the icon at some size up to 1.1, so each one starts again from 1.
    t.SetLocalScale({1.0f, 1.0f});
    engine::Tween seq = engine::Tweens::Sequence();
    seq.Append(engine::Tweens::Scale(t, 1.1f, 0.1f));
    seq.Append(engine::Tweens::Scale(t, 1.0f, 0.1f));
    bumps_[index] = seq;
}

// Stores the id whatever it is, house or not, so code that reads roomId later has to cope with an
// id that has no room.
void RoomController::SwitchUnlock(int32_t Id) {
    roomId = Id;
    if (Id == 1001 && Owned(1001)) {
        Bump(firstFloor.Get());
    } else if (Id == 1003 && Owned(1003)) {
        Bump(secondFkoor.Get());
    } else if (Id == 1002) {
        engine::Log::Info("点击2");
        if (IsUnlockState(1002) && !Owned(1002) && !bools[1]) {
            engine::Log::Info("点击3");
            SemiUnlocked(1);
            bools[1] = true;
        }
    }
    PlayUiSound(0);
}

// Given to the tutorial as its showRoom hook. It enters by the usual path, with the same ownership
// and shield checks, then puts the first room at full size.
void RoomController::ShowRoom() {
    SwitchRoom(1001);
    if (FirstFloor) {
        FirstFloor->transform().SetLocalScale({1.0f, 1.0f});
    }
}

// Entry point of the icon taps. With the shield flag set, or during the town tap step, the tap
// makes sons and shows the floating number, and no room opens.
void RoomController::SwitchRoom(int32_t houseId) {
    roomId = houseId;
    const bool isShield = GameConfig::globalConfig.isShield;
    if (isShield || GuideAtStep(kTownTapStep)) {
        engine::Log::Info(std::string(isShield ? "True" : "False"));
        GameMgr::instance().ClickHouse();
        GameMgr::instance().SwichRoomId(0);
        if (houseSpawn) {
            houseSpawn->CreateClickText();
        }
        return;
    }
    SwitchTapRooms(houseId);
}

void RoomController::SwitchTapRooms(int32_t houseId) {
    engine::Log::Info(std::string("1001 owned ") + (Owned(1001) ? "True" : "False"));
    if (!IsHouse(houseId)) {
        return;
    }
    if (!Owned(houseId)) {
        // An unlocked house offers the purchase and a locked one shows the shop tip; an id without
        // an item record opens nothing.
        if (const ItemVo* item = ItemOf(houseId)) {
            UIMgr::instance().OpenWindows(item->state == ItemStateType::UnLock
                                              ? WindowsType::SureBuyDialog
                                              : WindowsType::ShopTipDialog,
                                          std::to_string(houseId));
        }
        return;
    }
    // SwitchRoom has already turned back in this case, so this covers direct calls.
    if (GameConfig::globalConfig.isShield) {
        return;
    }
    if (houseId == 1001) {
        GuideManager::instance().GuideOverTrigger(GuideOverEventEnum::OpenOneHouseScene, 1);
    } else if (houseId == 1004) {
        engine::Log::Info("进入");
    }
    engine::GameObject* room = RoomOf(houseId);
    if (room != nullptr) {
        room->SetActive(true);
        // A zoom left from an earlier entry would write the same scale. The room waits at 2 and
        // shrinks to 1 in 0.2 seconds.
        zoom_.Kill();
        zoom_ = engine::Tweens::Scale(room->transform(), 1.0f, 0.2f);
    }
    // Unlike roomId, which the event handler can change at any time, this is set only on entering
    // and cleared on leaving; OnBackKey relies on it.
    shown_ = houseId;
    if (special) {
        special->SetActive(false);
    }
    PlayUiMusic(kRoomMusic[IndexOf(houseId)]);

    // Both tweens drive the fog's alpha, as the new sequence does, so they must stop first.
    press.Kill();
    fogOut_.Kill();
    if (SmogImage) {
        SmogImage->SetActive(true);
    }
    if (switchEntrance) {
        switchEntrance->SetActive(true);
    }
    engine::Tween seq = engine::Tweens::Sequence();
    if (smogImage) {
        seq.Append(engine::UiTweens::Fade(*smogImage.Get(), 1.0f, 2.0f));
    }
    seq.SetTarget(this);
    press = seq;
    // Plays the animation of roomId, not of houseId, so roomId must be set before, as SwitchRoom
    // does.
    SwitchPlay();
    if (avatar) {
        avatar->OnShowText(houseId);
    }
}

// Plays the love animation once and queues the idle loop behind it. If love is already playing it
// is left alone, so quick taps do not keep restarting it.
void RoomController::SwitchPlay() {
    engine::SkeletonGraphic* ua = AnimationOf(roomId);
    if (ua == nullptr || !ua->hasData() || ua->IsPlaying(kLove)) {
        return;
    }
    ua->SetAnimation(0, kLove, false);
    ua->AddAnimation(0, kIdle, true);
}

// Loops love without queuing idle; SwitchStopPlay brings the room back to idle on release.
void RoomController::switchLoopPlay() {
    if (engine::SkeletonGraphic* ua = AnimationOf(roomId); ua && ua->hasData()) {
        ua->SetAnimation(0, kLove, true);
    }
}

// After a long press the endless loop is replaced by one last love pass, followed by idle.
void RoomController::SwitchStopPlay() {
    if (isLongTap) {
        if (engine::SkeletonGraphic* ua = AnimationOf(roomId); ua && ua->hasData()) {
            ua->SetAnimation(0, kLove, false);
            ua->AddAnimation(0, kIdle, true);
        }
    }
    isLongTap = false;
}

// Returns an empty tween when there is no fog image, so callers can append or store the result
// without a check.
engine::Tween RoomController::FogTo(float alpha, float seconds) {
    if (!smogImage) {
        return engine::Tween();
    }
    return engine::UiTweens::Fade(*smogImage.Get(), alpha, seconds);
}

void RoomController::SlowMusic() {
    if (!IsHouse(roomId)) {
        return;
    }
    if (AudioManager* audio = Audio()) {
        // The house index is cast straight to both enums, so their values 0 to 3 must follow the
        // order of the houses.
        const int kind = IndexOf(roomId);
        audio->BackgroudSlowPlay(static_cast<ManSlowType>(kind), static_cast<WomanSlowType>(kind));
    }
}

void RoomController::FastMusic() {
    if (!IsHouse(roomId)) {
        return;
    }
    if (AudioManager* audio = Audio()) {
        const int kind = IndexOf(roomId);
        audio->BagroundFastPlay(static_cast<ManFastType>(kind), static_cast<WomanFastType>(kind));
    }
}

// Clears the fog to 0.1 in 2 seconds, holds for 1 and closes it again in 1, 4 seconds in all. It
// does not stop the running sequence; that is left to the caller.
void RoomController::StartDeepFogClearing() {
    engine::Tween seq = engine::Tweens::Sequence();
    seq.Append(FogTo(0.1f, 2.0f));
    seq.AppendInterval(1.0f);
    seq.Append(FogTo(1.0f, 1.0f));
    seq.SetTarget(this);
    press = seq;
}

// The part common to every kind of tap: the sons are counted, then the number and the avatar's
// line follow. It runs even when the animation and music are held back.
void RoomController::Tap() {
    GameMgr::instance().ClickHouse();
    if (houseSpawn) {
        houseSpawn->CreateClickText();
    }
    if (avatar) {
        avatar->OnTapTime();
    }
}

void RoomController::OnSingleClick() {
    engine::Log::Info("多点1");
    const float now = engine::Time::time();
    // Only a tap that comes later than kRapidTapSeconds after the last one restarts animation,
    // music and fog. Faster ones just count, so a quick series does not keep resetting the fog.
    if (now - lastClickTime > kRapidTapSeconds) {
        engine::Log::Info("123");
        press.Kill();
        SwitchPlay();
        SlowMusic();
        engine::Tween seq = engine::Tweens::Sequence();
        seq.Append(FogTo(0.5f, 2.0f));
        seq.Append(FogTo(1.0f, 1.0f));
        seq.SetTarget(this);
        press = seq;
    }
    // Shared with OnManyClick, so each handler measures its gap from the last tap of either kind.
    lastClickTime = now;
    Tap();
}

void RoomController::OnManyClick() {
    engine::Log::Info("多点");
    const float now = engine::Time::time();
    const float since = now - lastClickTime;
    // Only taps in quick succession raise the count. From the third on, the first whose gap is
    // also at least kManyTapMinSeconds starts the fast effects and resets the count; one that
    // comes sooner leaves it standing, so the fourth can still set them off.
    if (since <= kRapidTapSeconds) {
        click += 1;
        if (click >= 3 && since >= kManyTapMinSeconds) {
            click = 0;
            engine::Log::Info("连点" + std::to_string(now));
            press.Kill();
            SwitchPlay();
            FastMusic();
            StartDeepFogClearing();
        }
    }
    lastClickTime = now;
    Tap();
}

void RoomController::LongPress() {
    engine::Log::Info("长按" + std::to_string(engine::Time::time()));
    // Set to the present, so the next Update with the finger still down ticks at once instead of
    // waiting a full interval.
    nextTime = engine::Time::time();
    switchLoopPlay();
    isLongTap = true;
}

// One tick of a held press: the same effects as a rapid series, plus one counted tap.
void RoomController::On() {
    SwitchPlay();
    FastMusic();
    // The previous sequence runs on: the fog follows whichever tween updates last.
    StartDeepFogClearing();
    Tap();
}

// Repeats On while a long press is held over the tap surface. Sliding off only pauses it, since
// isLongTap stays set until release or until the room is left.
void RoomController::Update() {
    isMouseOverUI = tapSurface && tapSurface->isPointerInside();
    if (!isLongTap || !engine::Input::IsPointerDown(0) || !isMouseOverUI) {
        return;
    }
    const float now = engine::Time::time();
    if (now >= nextTime) {
        engine::Log::Info("长按加一");
        // Counted from now rather than from the old nextTime, so a long frame gives one tick and
        // no burst to catch up.
        nextTime = now + kHoldTickSeconds;
        On();
    }
}

// Returns false when no room is shown, which tells the caller the press was not used here.
bool RoomController::OnBackKey() {
    if (shown_ == 0) {
        return false;
    }
    // The same path as a tap on the room's back control, with the rules that may refuse it
    // (the first room cannot be left while its tap step is on); refused or not, the press
    // stays with the room.
    if (backBtn) {
        backBtn->onClick.Invoke();
    } else {
        Returned();
    }
    return true;
}

// Leaves the room named by roomId: hides it, stops its tweens, speech and sound, and shows the
// town again.
void RoomController::Returned() {
    engine::Log::Info("返回" + std::to_string(roomId));
    if (roomId == 1001) {
        // Checked before anything changes, so a refused return leaves the room exactly as it was.
        if (GuideAtStep(kRoomTapStep)) {
            return;
        }
        if (FirstFloor) {
            // Back to the waiting size, so the next entry has something to zoom out from.
            FirstFloor->transform().SetLocalScale({2.0f, 2.0f});
            FirstFloor->SetActive(false);
        }
        GuideManager::instance().GuideOverTrigger(GuideOverEventEnum::ClickBackSceneBtn, 1);
    } else if (engine::GameObject* room = RoomOf(roomId)) {
        room->transform().SetLocalScale({2.0f, 2.0f});
        room->SetActive(false);
    }
    // Leaving within the 0.2 seconds of the entry zoom would otherwise let it go on shrinking the
    // hidden room from 2 to 1, and the next entry would show no zoom.
    zoom_.Kill();
    shown_ = 0;
    // The release may never reach the hidden tap surface, so the hold is ended here.
    isLongTap = false;
    // The tap sequence would otherwise go on writing the fog's alpha against the fade-out started
    // below.
    press.Kill();
    fogOut_.Kill();
    fogOut_ = FogTo(0.0f, 2.0f);
    if (SmogImage) {
        SmogImage->SetActive(false);
    }
    if (switchEntrance) {
        switchEntrance->SetActive(false);
    }
    if (special) {
        special->SetActive(true);
    }
    if (avatar) {
        avatar->OnClear();
    }
    if (roleText) {
        roleText->OnClear();
    }
    if (AudioManager* audio = Audio()) {
        audio->StopSound();
    }
    // Index 0 is none of the room tracks in kRoomMusic, which run from 1 to 4.
    PlayUiMusic(0);
    PlayUiSound(0);
}
