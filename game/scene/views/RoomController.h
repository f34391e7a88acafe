// The four houses of the town and their rooms. The town shows a house icon over each house
// front; an owned house opens its room (an animated scene under a fog overlay) where every tap,
// every tick of a held press and every tap of the town's tap button makes sons. Inside a room
// taps bring up a speech bubble, clear the fog for a moment and switch the room music between a
// slow and a fast variant. The room view is its own template that the spawn panel creates in its
// houses slot (Attach); it also runs the tutorial's resume once its icons are set up.
#pragma once

#include "engine/scene/Component.h"
#include "engine/scene/Object.h"
#include "engine/tween/Tween.h"

#include <array>
#include <cstdint>
#include <memory>

namespace engine {
class Button;
class GameObject;
class Image;
class RawImage;
class RectTransform;
class SkeletonGraphic;
class Texture;
} // namespace engine
class AvatarController;
class CustomDotButton;
class HouseClickTextSpwan;
class RoleTextController;
class SpawnPanel;

class RoomController : public engine::Component {
public:
    static constexpr int32_t kHouseCount = 4;
    static constexpr int32_t kFirstHouse = 1001;
    // Taps closer than this are rapid taps; a slow tap restarts the fog and the slow music.
    static constexpr float kRapidTapSeconds = 0.3f;
    static constexpr float kManyTapMinSeconds = 0.1f;
    // A held press taps about three times a second.
    static constexpr float kHoldTickSeconds = 0.33f;

    // Town icons (first child: the lock overlay).
    engine::Handle<engine::RawImage> firstFloor;
    engine::Handle<engine::RawImage> carthLaer;
    engine::Handle<engine::RawImage> secondFkoor;
    engine::Handle<engine::RawImage> thirdLaer;
    // Room views (first child: the room's skeleton with its "love" animation).
    engine::Handle<engine::GameObject> FirstFloor;
    engine::Handle<engine::GameObject> CarthLaer;
    engine::Handle<engine::GameObject> SecondFkoor;
    engine::Handle<engine::GameObject> ThirdLaer;
    engine::SkeletonGraphic* firstFloorUA = nullptr;
    engine::SkeletonGraphic* carthLaerUA = nullptr;
    engine::SkeletonGraphic* secondFkoorUA = nullptr;
    engine::SkeletonGraphic* thirdLaerUA = nullptr;

    // The in-room controls, shown only inside a room.
    engine::Handle<engine::GameObject> switchEntrance;
    engine::Handle<HouseClickTextSpwan> houseSpawn;
    engine::Handle<engine::GameObject> SmogImage;
    engine::Handle<engine::Image> smogImage;
    // Town decoration hidden while inside a room.
    engine::Handle<engine::GameObject> special;
    engine::Handle<AvatarController> avatar;
    engine::Handle<RoleTextController> roleText;
    // The room's tap surface and the way back to town.
    engine::Handle<CustomDotButton> tapSurface;
    engine::Handle<engine::Button> backBtn;

    engine::Tween press; // the fog's current sequence
    // The room shown or last shown, or the last house announced (the engine's objects keep
    // `id` for their own identity).
    int32_t roomId = 0;
    int32_t click = 0;
    float lastClickTime = -1000.0f; // game clock of the last tap
    bool isRefresh = false;
    std::array<bool, kHouseCount> bools{};
    std::shared_ptr<engine::Texture> suo;
    engine::RawImage* ga = nullptr;
    float nextTime = 2.0f;
    bool isLongTap = false;
    bool isMouseOverUI = false;

    RoomController() = default;
    RoomController(const RoomController& other);

    // Puts the room view into the spawn panel: its tutorial targets and its tap button's
    // floating text.
    void Attach(SpawnPanel& panel);

    void SwitchRoom(int32_t houseId);
    void ShowRoom();
    void SwitchTapRooms(int32_t houseId);
    void OnSingleClick();
    void OnManyClick();
    void LongPress();
    void SwitchStopPlay();
    void Returned();
    // The phone's back button while the town is on top: inside a room it leaves the room as
    // the room's back control does and answers true; in the town it answers false.
    bool OnBackKey();
    void SwitchUnlock(int32_t Id);
    void Floor(int32_t isItem, int32_t Ids);

    // The room shown now (0: the town).
    int32_t shownRoom() const { return shown_; }
    // The room view of a house (nullptr for another id).
    engine::GameObject* RoomOf(int32_t houseId) const;
    engine::RawImage* IconOf(int32_t houseId) const;
    engine::SkeletonGraphic* AnimationOf(int32_t houseId) const;

protected:
    void Start() override;
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;
    void RemapReferences(const engine::CloneMap& map) override;

private:
    void RefreshIcons(bool atStart);
    void InitFloor(int32_t index);
    void SemiUnlocked(int32_t index);
    void Bump(engine::RawImage* icon);
    void SwitchPlay();
    void switchLoopPlay();
    void On();
    void Tap();
    void SlowMusic();
    void FastMusic();
    engine::Tween FogTo(float alpha, float seconds);
    void StartDeepFogClearing();
    void WireControls();

    int32_t shown_ = 0;
    bool subscribed_ = false;
    bool wired_ = false;
    std::array<engine::Tween, kHouseCount> bumps_{};
    engine::Tween zoom_;
    engine::Tween fogOut_;
};
