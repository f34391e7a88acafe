// The roster window: a vertical scroll list of role cards, one per role (ten: roles 101 to 110),
// that applies the roster's tap rule when a card is tapped, plays a small burst on every tease,
// clears the red dot of the newest unlocked role once its card has rested in view, and offers
// two buttons that jump to the top of the list or to the red-dot card.
#pragma once

#include "engine/base/Math.h"
#include "engine/base/Routine.h"
#include "engine/tween/Tween.h"
#include "game/roles/RoleRoster.h"
#include "game/ui/views/BaseWindows.h"

#include <cstdint>
#include <string_view>
#include <vector>

namespace engine {
class Button;
class GameObject;
class RectTransform;
class ScrollRect;
} // namespace engine
struct PlayerVo;
class RoleController;

class FigurePanel : public BaseWindows {
public:
    engine::Handle<engine::GameObject> Content;
    // Burst templates for teases; one instance of each is made once every card exists.
    std::vector<engine::Handle<engine::GameObject>> Special;
    engine::Handle<engine::ScrollRect> view;
    engine::Handle<engine::RectTransform> figure;
    engine::Handle<RoleController> figurePrefab;
    engine::Handle<engine::GameObject> black;
    std::vector<engine::Handle<RoleController>> roles;
    int32_t currentRoleCount = 0;
    std::vector<engine::Handle<engine::GameObject>> particles;
    int32_t redDotId = 0;
    float redDotDeclineLength = -10.0f;
    float redDotSlideUpHeight = 920.0f;
    int32_t lastRedDoId = -1;
    engine::Handle<engine::Button> tapTop;
    engine::Handle<engine::Button> tapBottom;
    float lastMoveTime = -1.0f;
    float lastMoveY = 1.0f;
    engine::Handle<engine::GameObject> lastSpecial;
    int32_t tappedIndex = 0; // index of the tapped role
    PlayerVo* playerVo = nullptr;

    // Height of one card in the list: the red-dot ranges count in these.
    static constexpr float kCardHeight = 1000.0f;
    static constexpr float kSettleSeconds = 0.2f;
    static constexpr float kMoveEpsilon = 0.015f;
    // Seconds a burst plays.
    static constexpr float kSpecialSeconds = 0.8f;
    // One card is made when the panel registers, then one every this many seconds while it
    // shows, so no frame pays for ten cards and their figures at once.
    static constexpr float kCreateInterval = 0.1f;

    FigurePanel() = default;
    FigurePanel(const FigurePanel& other);

    void Register() override;
    void OnEnter(int order, std::string_view data) override;
    void OnExit() override;
    std::string_view ClassName() const override { return "FigurePanel"; }

    void TapTop();
    void TapBottom();
    void OnHitClick(int32_t roleId);
    void OnScroll(engine::Vec2 position);
    void RabdomSpecial(engine::Vec3 position);
    void OnMarkHighLight(std::string_view name);

    // The list's scroll position: the content's anchored y (0 at the top).
    float ScrollY() const;
    RoleRoster& roster() { return roster_; }
    bool SpecialPlaying() const;

protected:
    void Update() override;
    void RemapReferences(const engine::CloneMap& map) override;

private:
    void CreateRole();
    void AllCreated();
    int32_t RoleCount() const;
    engine::Routine CreateRolesLater();
    void RefreshRedDot();
    void UpdateJumpButtons();
    void SetRedDotRange();
    void Subscribe();
    void Unsubscribe();

    RoleRoster roster_;
    engine::Tween scrollTween_;
    engine::Tween specialTween_;
    bool subscribed_ = false;
    bool allCreated_ = false;
    uint32_t createRoutine_ = 0;
};
