// The town window: the town scene through a raw image (the preview), the town's tap button, the
// stun-gun button with the flashes held, the gift-pack buttons, and the coin reward that flies
// out of a dead boss to the coin counter. It creates the scene's SpawnController when it
// registers; the controller then lives for the rest of the run, also while the panel is closed.
//
// The houses and their rooms are not this panel's: its "Houses" child (houseLayer) is the slot
// where their room view (roomPrefab) is built, once, right after the scene, in Register. The
// tutorial's house targets (houseBtn, oneHouseBtn, backSceneBtn) point at that slot until the
// room view binds its own controls.
#pragma once

#include "engine/base/Math.h"
#include "engine/scene/Object.h"
#include "engine/scene/Template.h"
#include "engine/tween/Tween.h"
#include "game/ui/views/BaseWindows.h"

#include <cstdint>
#include <map>
#include <string>
#include <string_view>

namespace engine {
class Button;
class Camera;
class GameObject;
class RawImage;
class RectTransform;
class Text;
} // namespace engine
class CustomButton;
class SpawnController;
class UIRectPosition;

class SpawnPanel : public BaseWindows {
public:
    engine::Handle<engine::Button> SonButton;
    engine::Handle<engine::Button> electricBtnButton; // the stun-gun button's control
    engine::Handle<engine::Text> Flashcounttext;
    // The town scene's SpawnController.
    engine::TemplateRef controllerPrefab;
    // The houses and their rooms (RoomController), made in houseLayer.
    engine::TemplateRef roomPrefab;
    SpawnController* spawnController = nullptr;
    // Marker over the preview at the road's centre; its up direction is the road's direction.
    engine::Handle<UIRectPosition> roadCenter;
    engine::Handle<UIRectPosition> previewImg;
    // Controls the tutorial points at.
    engine::Handle<engine::RectTransform> houseBtn;
    engine::Handle<engine::RectTransform> oneHouseBtn;
    engine::Handle<engine::RectTransform> backSceneBtn;
    engine::Handle<engine::RectTransform> electricBtn;
    // Where the houses' tap areas and the room view are placed.
    engine::Handle<engine::RectTransform> houseLayer;
    engine::Handle<engine::RectTransform> bossReward;
    engine::Handle<engine::Text> rewardText;
    engine::Handle<engine::RectTransform> giftBox;
    engine::Vec3 rewardTargetPos{};
    std::map<int32_t, engine::Handle<CustomButton>> gifBtnDict;

    static constexpr float kRewardPopSeconds = 0.5f;
    static constexpr float kRewardFadeSeconds = 0.5f;
    static constexpr float kRewardFlightSeconds = 1.0f;

    SpawnPanel() = default;
    SpawnPanel(const SpawnPanel& other);

    void Register() override;
    void OnEnter(int order, std::string_view data) override;
    void OnPause() override;
    void OnResume(std::string_view data) override;
    void OnExit() override;
    std::string_view ClassName() const override { return "SpawnPanel"; }

    void SonSpawnLog();
    void Shock();
    void OnClickGiftBtn(int32_t id);
    void OnScrollMove(engine::Vec2 value);

    void OnUpdateGiftState();
    void CheckGiftCondition();
    void OnSpawnBossReward(int32_t reward, engine::Vec3 pos);
    void flashCount();
    void OnMarkHighLight(std::string_view target);
    void Abed(int32_t isItem, int32_t id);

    // The town camera: the one whose GameCamera the scene's GameController holds.
    static engine::Camera* SceneCamera();
    // Whether a boss reward is on its way (tests).
    bool rewardFlying() const { return rewardFlight_.IsActive(); }

protected:
    void RemapReferences(const engine::CloneMap& map) override;
    void OnDestroy() override;

private:
    void SetUpScene();
    void PayPendingReward();

    engine::Tween rewardFlight_;
    int32_t pendingReward_ = 0;
    bool registered_ = false;
    bool entered_ = false;
    bool abedSubscribed_ = false;
};
