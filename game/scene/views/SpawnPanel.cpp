// The town window.
#include "game/scene/views/SpawnPanel.h"

#include "engine/base/Log.h"
#include "engine/render/Camera.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/Template.h"
#include "engine/scene/Transform.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiTweens.h"
#include "game/core/GameConfig.h"
#include "game/core/GameMgr.h"
#include "game/core/GiftConfig.h"
#include "game/core/GuideConfig.h"
#include "game/core/LevelVo.h"
#include "game/core/PlayerVo.h"
#include "game/core/views/GameCamera.h"
#include "game/core/views/GameController.h"
#include "game/core/views/UIRectPosition.h"
#include "game/core/views/UtilsCoordinates.h"
#include "game/guide/GuideManager.h"
#include "game/platform/ResourceMgr.h"
#include "game/scene/views/RoomController.h"
#include "game/scene/views/SpawnController.h"
#include "game/ui/views/CustomButton.h"
#include "game/ui/views/UIMgr.h"
#include "game/ui/views/UiSound.h"

#include <algorithm>
#include <cmath>
#include <string>

namespace {
// Abed gives up its ItemSellEvent subscription once a sale carries this id.
constexpr int32_t kFirstHouseItem = 1001;
// The guide step whose description points at the stun-gun button.
constexpr int32_t kStunGuideStep = 1014;

// A player without a product list owns nothing. The list's entries are optional, so each is tested
// for a value before it is compared; an empty entry matches no product.
bool Owns(const PlayerVo& p, const std::string& product) {
    if (!p.alreadyOwnerProducts) {
        return false;
    }
    return std::any_of(p.alreadyOwnerProducts->begin(), p.alreadyOwnerProducts->end(),
                       [&](const std::optional<std::string>& s) { return s && *s == product; });
}
// The root canvas above `object`; nullptr when it is not under one.
engine::Canvas* RootCanvasOf(engine::GameObject& object) {
    // The walk starts at the object itself, so a canvas on it counts. The nearest canvas found
    // answers with its rootCanvas(), so a nested canvas is not returned in place of its root.
    for (engine::Transform* t = &object.transform(); t != nullptr; t = t->parent()) {
        if (auto* c = t->gameObject().GetComponent<engine::Canvas>()) {
            return &c->rootCanvas();
        }
    }
    return nullptr;
}
} // namespace

// Copies only the template references and the handles. The controller pointer, the gift buttons,
// the reward in flight and the subscription flags keep their defaults, so a copy starts
// unregistered and shares no running state. The copied handles go through RemapReferences to reach
// the clone's own objects.
SpawnPanel::SpawnPanel(const SpawnPanel& other)
    : BaseWindows(other), SonButton(other.SonButton), electricBtnButton(other.electricBtnButton),
      Flashcounttext(other.Flashcounttext), controllerPrefab(other.controllerPrefab),
      roomPrefab(other.roomPrefab), roadCenter(other.roadCenter), previewImg(other.previewImg),
      houseBtn(other.houseBtn), oneHouseBtn(other.oneHouseBtn), backSceneBtn(other.backSceneBtn),
      electricBtn(other.electricBtn), houseLayer(other.houseLayer), bossReward(other.bossReward),
      rewardText(other.rewardText), giftBox(other.giftBox) {}

// Every handle the copy constructor takes over is mapped here; the two template references need no
// mapping. A new handle field has to be added in both places, or clones would lose it or keep
// pointing into the source.
void SpawnPanel::RemapReferences(const engine::CloneMap& map) {
    BaseWindows::RemapReferences(map);
    SonButton = map.Remap(SonButton);
    electricBtnButton = map.Remap(electricBtnButton);
    Flashcounttext = map.Remap(Flashcounttext);
    roadCenter = map.Remap(roadCenter);
    previewImg = map.Remap(previewImg);
    houseBtn = map.Remap(houseBtn);
    oneHouseBtn = map.Remap(oneHouseBtn);
    backSceneBtn = map.Remap(backSceneBtn);
    electricBtn = map.Remap(electricBtn);
    houseLayer = map.Remap(houseLayer);
    bossReward = map.Remap(bossReward);
    rewardText = map.Remap(rewardText);
    giftBox = map.Remap(giftBox);
}

// The camera held by the scene's GameController wins, and GameCamera::Main() is the fallback. The
// search runs again on each call and nothing is cached, so callers must be ready for nullptr.
engine::Camera* SpawnPanel::SceneCamera() {
    GameCamera* gameCamera = nullptr;
    if (auto* controller = engine::SceneManager::FindObjectOfType<GameController>()) {
        gameCamera = controller->gameCamera;
    }
    if (gameCamera == nullptr) {
        gameCamera = GameCamera::Main();
    }
    if (gameCamera == nullptr) {
        return nullptr;
    }
    return gameCamera->cam ? gameCamera->cam
                           : gameCamera->gameObject().GetComponent<engine::Camera>();
}

// The base class runs on every call, the rest only on the first. A second pass would double the
// subscriptions and click listeners and build another town controller.
void SpawnPanel::Register() {
    BaseWindows::Register();
    if (registered_) {
        return;
    }
    registered_ = true;
    GameEvents& e = GameMgr::instance().events();
    e.ItemSellEvent.Subscribe<&SpawnPanel::Abed>(this);
    // This subscription has its own flag because Abed can drop it long before the panel is
    // destroyed; registered_ alone could not tell OnDestroy whether it still exists.
    abedSubscribed_ = true;
    if (SonButton) {
        SonButton->onClick.AddListener([this] { SonSpawnLog(); });
    }
    if (electricBtnButton) {
        electricBtnButton->onClick.AddListener([this] { Shock(); });
    }
    SetUpScene();
    // The houses and their rooms: their view (the room controller with its floating tap
    // texts) is built once, under houseLayer, after the scene and before the panel's own
    // subscriptions; nothing below depends on it.
    if (auto* room = roomPrefab.empty() || !houseLayer
                         ? nullptr
                         : roomPrefab.InstantiateWith<RoomController>(&houseLayer->gameObject())) {
        room->Attach(*this);
    }
    e.BossRewardItemSpawnEvent.Subscribe<&SpawnPanel::OnSpawnBossReward>(this);
    // The spot the reward flies to: near the coin counter at the top right.
    const engine::Vec2 screen = engine::Canvas::UiCamera().targetSize();
    // Half the screen size less a margin, used later as a local position. A target of 1920 x 1080
    // gives (810, 490); floor keeps odd sizes on whole units, so a width of 1125 gives 562 - 150 =
    // 412.
    rewardTargetPos = {std::floor(screen.x / 2.0f) - 150.0f, std::floor(screen.y / 2.0f) - 50.0f,
                       0.0f};
    if (bossReward) {
        bossReward->gameObject().SetActive(false);
    }
    // Builds the buttons for gifts already due now; the two events below only report later
    // changes.
    OnUpdateGiftState();
    e.PassLevelEvent.Subscribe<&SpawnPanel::CheckGiftCondition>(this);
    e.GiftStateUpdateEvent.Subscribe<&SpawnPanel::OnUpdateGiftState>(this);
}

// On either early return spawnController stays nullptr while Register carries on, which is why the
// other methods test the pointer before using it.
void SpawnPanel::SetUpScene() {
    engine::Camera* cam = SceneCamera();
    if (cam == nullptr) {
        engine::Log::Error("SpawnPanel: no town camera in the scene; the town stays empty");
        return;
    }
    spawnController = controllerPrefab.InstantiateWith<SpawnController>(&cam->gameObject());
    if (spawnController == nullptr) {
        engine::Log::Error("SpawnPanel: no town template \"" + controllerPrefab.key() + "\"");
        return;
    }
    if (previewImg) {
        // The preview displays whatever the town camera renders into its target texture.
        if (auto* raw = previewImg->GetComponent<engine::RawImage>()) {
            raw->texture = cam->targetTexture;
        }
    }
    // Without the marker or the preview, the road runs straight up through the origin.
    engine::Vec2 center{};
    engine::Vec2 forward{0.0f, 1.0f};
    if (roadCenter && previewImg) {
        center = UtilsCoordinates::GetRenderTexturePositionByUIPositon(*roadCenter.Get(),
                                                                       *previewImg.Get(), *cam);
        // Turns the marker's rotation from degrees into its up direction: 0 gives (0, 1) and 90
        // gives (-1, 0).
        const float radians = roadCenter->transform().rotation() * 3.14159265f / 180.0f;
        forward = {-std::sin(radians), std::cos(radians)};
    }
    engine::Canvas* canvas = RootCanvasOf(gameObject());
    spawnController->Initialze(canvas, previewImg.Get(), center, forward);
    // Hidden until the panel is entered.
    spawnController->OnDisactive();
}

// Each flag mirrors a subscription still held, so only those are removed. The game manager may
// already be gone, in which case its events are left alone; the guide's subscription is handled
// apart from it.
void SpawnPanel::OnDestroy() {
    GameMgr* mgr = GameMgr::existingInstance();
    if (mgr != nullptr && registered_) {
        GameEvents& e = mgr->events();
        if (abedSubscribed_) {
            e.ItemSellEvent.Unsubscribe<&SpawnPanel::Abed>(this);
        }
        e.BossRewardItemSpawnEvent.Unsubscribe<&SpawnPanel::OnSpawnBossReward>(this);
        e.PassLevelEvent.Unsubscribe<&SpawnPanel::CheckGiftCondition>(this);
        e.GiftStateUpdateEvent.Unsubscribe<&SpawnPanel::OnUpdateGiftState>(this);
        if (entered_) {
            e.FlashCountChangeEvent.Unsubscribe<&SpawnPanel::flashCount>(this);
        }
    }
    if (entered_) {
        GuideManager::instance().MarkHighlightRectEvent.Unsubscribe<&SpawnPanel::OnMarkHighLight>(
            this);
    }
    abedSubscribed_ = false;
    registered_ = false;
    entered_ = false;
}

// Entering also clears a pause left over from an earlier OnPause that had no matching OnResume.
// The entered_ flag keeps a repeated call from subscribing twice.
void SpawnPanel::OnEnter(int order, std::string_view data) {
    BaseWindows::OnEnter(order, data);
    if (spawnController != nullptr) {
        spawnController->OnActive();
        spawnController->isPause = false;
    }
    if (!entered_) {
        GameMgr::instance().events().FlashCountChangeEvent.Subscribe<&SpawnPanel::flashCount>(this);
        GuideManager::instance().MarkHighlightRectEvent.Subscribe<&SpawnPanel::OnMarkHighLight>(
            this);
        entered_ = true;
    }
    GuideManager::instance().GuideOverTrigger(GuideOverEventEnum::OpenSpawnPanel, 1);
    // Flash changes made while the panel was closed were not heard, so the text is refreshed once
    // by hand.
    flashCount();
    GameMgr::instance().Speed();
}

// Undoes only what OnEnter subscribed. The boss reward and gift subscriptions from Register stay,
// so coins are still credited and gift buttons still updated while the panel is closed.
void SpawnPanel::OnExit() {
    BaseWindows::OnExit();
    if (entered_) {
        GameMgr::instance().events().FlashCountChangeEvent.Unsubscribe<&SpawnPanel::flashCount>(
            this);
        GuideManager::instance().MarkHighlightRectEvent.Unsubscribe<&SpawnPanel::OnMarkHighLight>(
            this);
        entered_ = false;
    }
    if (spawnController != nullptr) {
        spawnController->OnDisactive();
    }
}

// Only sets the controller's flag; unlike OnExit, it neither deactivates the scene nor drops a
// subscription.
void SpawnPanel::OnPause() {
    BaseWindows::OnPause();
    if (spawnController != nullptr) {
        spawnController->isPause = true;
    }
}

void SpawnPanel::OnResume(std::string_view data) {
    BaseWindows::OnResume(data);
    if (spawnController != nullptr) {
        spawnController->isPause = false;
    }
}

void SpawnPanel::flashCount() {
    if (Flashcounttext) {
        Flashcounttext->SetText(std::to_string(GameMgr::instance().playerVo()->flashCount));
    }
}

// More than a log: this is the town button's click handler, which passes the tap on to ClickHouse
// and then selects room 0.
void SpawnPanel::SonSpawnLog() {
    engine::Log::Info("1");
    GameMgr& mgr = GameMgr::instance();
    mgr.ClickHouse();
    mgr.SwichRoomId(0);
    // The floating "+" number over the button is the rooms': their view adds it to the
    // button's click when it attaches (RoomController::Attach).
}

// Opens the stun-gun dialog; no charge is fired here. During the matching guide step the tap also
// reports that step as done, before the dialog opens.
void SpawnPanel::Shock() {
    GuideManager& guide = GuideManager::instance();
    if (guide.guideConfig != nullptr && guide.currentGuideId == 1 &&
        guide.guideConfig->guideId == kStunGuideStep) {
        guide.GuideOverTrigger(GuideOverEventEnum::ClickGuideDesc, 1);
    }
    UIMgr::instance().OpenWindows(WindowsType::StungunDialog);
}

void SpawnPanel::OnScrollMove(engine::Vec2 /*value*/) {}

// A passed level can meet a gift's levelCondition, so the buttons are checked again.
void SpawnPanel::CheckGiftCondition() {
    OnUpdateGiftState();
}

// Brings the gift buttons in line with the player's state and can be run any number of times. With
// a levelCondition of 5, level 4 shows nothing, level 5 adds one button, a further call adds no
// second, and owning the product removes it.
void SpawnPanel::OnUpdateGiftState() {
    GameMgr& mgr = GameMgr::instance();
    const PlayerVo* player = mgr.playerVo();
    const LevelVo* level = mgr.levelVo();
    if (player == nullptr || level == nullptr) {
        return;
    }
    for (const int32_t giftId : GameConfig::giftIds) {
        const GiftConfig* gift = GameConfig::FindGift(giftId);
        if (gift == nullptr) {
            continue;
        }
        const int32_t id = gift->id;
        auto shown = gifBtnDict.find(id);
        if (Owns(*player, gift->productName)) {
            if (shown != gifBtnDict.end()) {
                // The handle may have outlived its button; the entry is erased either way.
                if (CustomButton* b = shown->second.Get()) {
                    engine::Destroy(b->gameObject());
                }
                gifBtnDict.erase(shown);
            }
            continue;
        }
        // An entry in gifBtnDict means the button is already there, which prevents duplicates.
        if (level->currentLevel < gift->levelCondition || shown != gifBtnDict.end() || !giftBox) {
            continue;
        }
        auto tpl = ResourceMgr::instance().LoadResourceFromAddressables<engine::Template>(
            gift->productName + "Btn");
        // No entry is recorded on failure, so the next update tries this gift again.
        if (!tpl) {
            continue;
        }
        engine::GameObject* root = tpl->Instantiate(&giftBox->gameObject()).root;
        CustomButton* button = root ? root->GetComponentInChildren<CustomButton>(true) : nullptr;
        if (button == nullptr) {
            engine::Log::Error("SpawnPanel: the gift button of \"" + gift->productName +
                               "\" has no button");
            // Removes the unusable instance; otherwise each later attempt would leave another one
            // in giftBox.
            if (root != nullptr) {
                engine::Destroy(*root);
            }
            continue;
        }
        gifBtnDict[id] = engine::Handle<CustomButton>(button);
        // The id is captured by value, so the listener does not depend on the loop or on the
        // gift's configuration.
        button->onClick.AddListener([this, id] { OnClickGiftBtn(id); });
    }
}

// While guide 1 is current the tap is ignored, with neither dialog nor sound.
void SpawnPanel::OnClickGiftBtn(int32_t id) {
    if (GuideManager::instance().currentGuideId == 1) {
        return;
    }
    UIMgr::instance().OpenWindows(WindowsType::GiftDialog, std::to_string(id));
    PlayUiSound(0);
}

// Settles the reward still in the air before another replaces it. If 50 coins are flying when a
// reward of 80 arrives, the 50 are credited at once and the 80 start their own flight.
void SpawnPanel::PayPendingReward() {
    if (!rewardFlight_.IsActive()) {
        pendingReward_ = 0;
        return;
    }
    // A new reward takes over the one display; the coins of the one in the air are not lost.
    rewardFlight_.Kill();
    // The amount is taken and cleared before AddCoin, so nothing that call sets off can find it
    // still pending.
    const int32_t coins = pendingReward_;
    pendingReward_ = 0;
    GameMgr::instance().AddCoin(coins, false);
}

// Coins are credited when the display reaches its target, not when the boss dies. Without a
// display object they are credited immediately.
void SpawnPanel::OnSpawnBossReward(int32_t reward, engine::Vec3 pos) {
    engine::Log::Info("spwn");
    if (!bossReward) {
        GameMgr::instance().AddCoin(reward, false);
        return;
    }
    // Has to come before pendingReward_ is overwritten below, or the earlier coins would be lost.
    PayPendingReward();
    engine::Transform& t = bossReward->transform();
    engine::Camera* cam = SceneCamera();
    engine::Canvas* canvas = RootCanvasOf(gameObject());
    if (cam != nullptr && previewImg && canvas != nullptr) {
        // Positions under the town's controller are relative to the camera it sits under.
        const engine::Vec3 c = cam->transform().position();
        // Adding the camera's position gives the world point: a camera at (200, 50) and a pos of
        // (3, 4) make (203, 54). That point is mapped onto the preview, then through the canvas to
        // the place where the display starts.
        const engine::Vec2 ui = UtilsCoordinates::GetUIPositonByRenderTexturePosition(
            {pos.x + c.x, pos.y + c.y, pos.z}, *previewImg.Get(), *cam);
        const engine::Vec2 world = canvas->transform().TransformPoint(ui);
        t.SetPosition({world.x, world.y, 0.0f});
    }
    bossReward->gameObject().SetActive(true);
    if (rewardText) {
        rewardText->SetText("+" + std::to_string(reward));
        // The previous flight faded the text to zero alpha, so it is made opaque again.
        engine::Color c = rewardText->color;
        c.a = 1.0f;
        rewardText->color = c;
    }
    t.SetLocalScale({0.0f, 0.0f});
    pendingReward_ = reward;
    engine::Tween seq = engine::Tweens::Sequence();
    // The steps run one after another: pop 0.5 s, fade 0.5 s, flight 1 s, so the coins arrive
    // after 2 s, or 1.5 s without a text. The number has faded out before the flight begins.
    seq.Append(engine::Tweens::Scale(t, engine::Vec2{1.0f, 1.0f}, kRewardPopSeconds));
    if (rewardText) {
        seq.Append(engine::UiTweens::Fade(*rewardText.Get(), 0.0f, kRewardFadeSeconds));
    }
    seq.Append(engine::Tweens::LocalMove(t, rewardTargetPos, kRewardFlightSeconds));
    seq.AppendCallback([this] {
        const int32_t coins = pendingReward_;
        pendingReward_ = 0;
        if (bossReward) {
            bossReward->gameObject().SetActive(false);
        }
        GameMgr::instance().AddCoin(coins, false);
    });
    seq.SetTarget(this);
    // Kept so that the next reward can tell whether this one is still flying and stop it.
    rewardFlight_ = seq;
}

// Answers the guide's request for a named target by setting its highlightRect. A name not listed
// here leaves the rectangle as it was, and a missing control sets it to null.
void SpawnPanel::OnMarkHighLight(std::string_view target) {
    GuideManager& guide = GuideManager::instance();
    auto point = [&guide](const engine::Handle<engine::RectTransform>& rect) {
        guide.highlightRect = rect.Get();
    };
    if (target == "BossPos") {
        guide.highlightRect =
            roadCenter ? roadCenter->GetComponent<engine::RectTransform>() : nullptr;
        engine::Log::Info("进入BossPos");
        if (spawnController != nullptr) {
            // This target also has a side effect: marking it asks for the tutorial's boss.
            spawnController->CreateGuideBoss();
        }
    } else if (target == "GuideDescText") {
        // Despite the target's name, the rectangle is the stun-gun button's.
        point(electricBtn);
    } else if (target == "BathRoom") {
        guide.highlightRect =
            SonButton ? SonButton->GetComponent<engine::RectTransform>() : nullptr;
    } else if (target == "HouseBtn") {
        point(houseBtn);
    } else if (target == "OneHouseBtn") {
        point(oneHouseBtn);
    } else if (target == "BackSceneBtn") {
        point(backSceneBtn);
    }
}

// The id alone ends the subscription, whatever isItem says: (0, 1001) logs nothing but
// unsubscribes, while (1, 1002) logs 1002 and keeps listening. Clearing the flag stops OnDestroy
// from unsubscribing a second time.
void SpawnPanel::Abed(int32_t isItem, int32_t id) {
    if (isItem != 0) {
        engine::Log::Info(std::to_string(id));
    }
    if (id == kFirstHouseItem && abedSubscribed_) {
        GameMgr::instance().events().ItemSellEvent.Unsubscribe<&SpawnPanel::Abed>(this);
        abedSubscribed_ = false;
    }
}
