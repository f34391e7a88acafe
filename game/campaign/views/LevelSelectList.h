// The battle panel's level strip: pages of five levels in a horizontal scroll view, grown page by
// page as the campaign advances (never beyond fifty items), with a selection frame on the shown
// level and two buttons that move a page left or right. It follows the campaign's events for its
// whole life, also while the panel is closed.
#pragma once

#include "engine/scene/Component.h"
#include "engine/scene/Object.h"
#include "engine/tween/Tween.h"

#include <cstdint>
#include <vector>

namespace engine {
class Button;
class RectTransform;
class ScrollRect;
} // namespace engine
class LevelItem;

class LevelSelectList : public engine::Component {
public:
    int perListLevelCount = 5;
    // The item template (an inactive object of the panel's tree).
    engine::Handle<LevelItem> levelPrefab;
    // Item i - 1 shows level i.
    std::vector<engine::Handle<LevelItem>> levelItems;
    engine::Handle<engine::ScrollRect> scroll;
    engine::Handle<engine::RectTransform> selectObj;
    // The strip's content rectangle.
    engine::Handle<engine::RectTransform> selfTran;
    engine::Handle<engine::Button> leftBtn;
    engine::Handle<engine::Button> rightBtn;
    float lastClickTime = -999.0f;

    static constexpr float kPageWidth = 570.0f;
    static constexpr int kMaxItems = 50;
    static constexpr float kMoveGap = 0.5f;
    static constexpr float kScrollGap = 0.1f;

    LevelSelectList() = default;
    LevelSelectList(const LevelSelectList& other);
    ~LevelSelectList() override;

    void MoveLeft();
    void MoveRight(bool isAuto);
    void OnScrollValueChange(engine::Vec2 position);

    void OnSelectLevel(int32_t level);
    void OnPassLevel();
    void OnAutoNextLevel();
    void OnGetLevelReward(int32_t level, int32_t state);

    int itemCount() const { return static_cast<int>(levelItems.size()); }
    LevelItem* Item(int32_t level) const;
    // The strip's horizontal position (its content's anchored x).
    float position() const;
    // The strip shows its last items (the scroll view at its right end).
    bool AtRightEnd() const;
    // Page p (from 0) sits at -570 * p.
    static float PagePosition(int32_t level);

protected:
    void Awake() override;
    void Update() override;
    void OnDestroy() override;
    void RemapReferences(const engine::CloneMap& map) override;

private:
    void Init();
    void CreateNew(int n);
    void SetPagePosition(int32_t level);
    void Unsubscribe();

    engine::Tween move_;
    float lastScrollTime_ = -999.0f;
    // Where SetPagePosition put the strip: the scroll view reports that placement as a change,
    // which is no scrolling by the player.
    float placedX_ = 1.0f;
    int32_t seenLevel_ = -1;
    bool subscribed_ = false;
};
