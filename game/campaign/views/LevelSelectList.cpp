// The level strip.
#include "game/campaign/views/LevelSelectList.h"

#include "engine/base/Time.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/UiTweens.h"
#include "game/campaign/views/LevelItem.h"
#include "game/core/GameMgr.h"
#include "game/core/LevelVo.h"
#include "game/ui/views/UIMgr.h"

#include <algorithm>
#include <cmath>
#include <string>

namespace {

// Keeps a row of level items in step with the campaign and moves it page by page. Campaign events,
// the two buttons and the scroll view all end in CreateNew, which appends items and widens the
// content, or in a change of the content's x. The level reached is read afresh from GameMgr each
// time and counts as 0 without a record. Two kinds of movement share the content: tweens held in
// move_ for the buttons, and SetPagePosition for direct placement, which ends such a tween first.
// Awake has to subscribe before any event can build the strip.
int32_t CurrentLevel() {
    const LevelVo* lv = GameMgr::instance().levelVo();
    return lv ? lv->currentLevel : 0;
}

} // namespace

// Copies the layout settings and handles only. Items, tween, timers and subscribed_ start fresh,
// so a clone subscribes for itself in its own Awake and builds its own items.
LevelSelectList::LevelSelectList(const LevelSelectList& other)
    : engine::Component(other), perListLevelCount(other.perListLevelCount),
      levelPrefab(other.levelPrefab), scroll(other.scroll), selectObj(other.selectObj),
      selfTran(other.selfTran), leftBtn(other.leftBtn), rightBtn(other.rightBtn) {}

LevelSelectList::~LevelSelectList() {
    Unsubscribe();
}

void LevelSelectList::Awake() {
    levelItems.reserve(kMaxItems);
    if (!subscribed_) {
        subscribed_ = true;
        GameEvents& e = GameMgr::instance().events();
        e.PassLevelEvent.Subscribe<&LevelSelectList::OnPassLevel>(this);
        e.AutoNextLevelEvent.Subscribe<&LevelSelectList::OnAutoNextLevel>(this);
        e.SelectLevelEvent.Subscribe<&LevelSelectList::OnSelectLevel>(this);
        e.GetLevelRewardCompleteEvent.Subscribe<&LevelSelectList::OnGetLevelReward>(this);
    }
    if (leftBtn) {
        leftBtn->onClick.AddListener([this] { MoveLeft(); });
    }
    if (rightBtn) {
        rightBtn->onClick.AddListener([this] { MoveRight(false); });
    }
    if (scroll) {
        scroll->onValueChanged.AddListener([this](engine::Vec2 p) { OnScrollValueChange(p); });
    }
}

void LevelSelectList::OnDestroy() {
    Unsubscribe();
}

// Runs from OnDestroy and again from the destructor, so the flag makes the second call do nothing.
// When the manager no longer exists there are no events to leave and only the flag is cleared.
void LevelSelectList::Unsubscribe() {
    GameMgr* mgr = GameMgr::existingInstance();
    if (!subscribed_ || mgr == nullptr) {
        subscribed_ = false;
        return;
    }
    subscribed_ = false;
    GameEvents& e = mgr->events();
    e.PassLevelEvent.Unsubscribe<&LevelSelectList::OnPassLevel>(this);
    e.AutoNextLevelEvent.Unsubscribe<&LevelSelectList::OnAutoNextLevel>(this);
    e.SelectLevelEvent.Unsubscribe<&LevelSelectList::OnSelectLevel>(this);
    e.GetLevelRewardCompleteEvent.Unsubscribe<&LevelSelectList::OnGetLevelReward>(this);
}

void LevelSelectList::Update() {
    // The level reached changes the look of the items around it (the new current level loses
    // its lock); the campaign announces the pass before it moves on, so the strip catches up
    // here.
    const int32_t current = CurrentLevel();
    if (current == seenLevel_) {
        return;
    }
    seenLevel_ = current;
    // At level 7 this refreshes items 6, 7 and 8. At level 0 the range shrinks to item 1, and Item
    // gives null for levels that have no item yet. seenLevel_ starts at -1, so the first frame
    // always refreshes.
    for (int32_t l = std::max(1, current - 1); l <= current + 1; ++l) {
        if (LevelItem* item = Item(l)) {
            item->UpdateData();
        }
    }
}

// Levels count from 1 and the vector from 0. The result is null outside the built range and also
// when the stored handle is empty, so callers have to test it.
LevelItem* LevelSelectList::Item(int32_t level) const {
    if (level < 1 || level > itemCount()) {
        return nullptr;
    }
    return levelItems[static_cast<size_t>(level - 1)].Get();
}

float LevelSelectList::position() const {
    return selfTran ? selfTran->anchoredPosition().x : 0.0f;
}

// The second test compares the content's x with the x at which its right edge meets the view's.
// Fifteen items of 114 are 1710 wide, so the end lies at 570 - 1710 = -1140, and one unit of
// tolerance is allowed.
bool LevelSelectList::AtRightEnd() const {
    if (scroll && scroll->horizontalNormalizedPosition() >= 0.99f) {
        return true;
    }
    // Items that fit the view leave the scroll view nothing to scroll (its position reads 0),
    // yet the strip shows its last items: that is the right end as well, or the right button
    // could never add the next page.
    return selfTran && position() <= kPageWidth - selfTran->sizeDelta.x + 1.0f;
}

// Integer division groups the levels by five: levels 1 to 5 give page 0 and x = 0, level 6 gives
// (10 / 5) - 1 = 1 and x = -570. Level 0 would give page -1 and x = +570, so callers must pass 1
// or more.
float LevelSelectList::PagePosition(int32_t level) {
    return -kPageWidth * static_cast<float>(((level + 4) / 5) - 1);
}

void LevelSelectList::Init() {
    int32_t a = CurrentLevel() - 1;
    if (CurrentLevel() > GameMgr::kMaxLevel) {
        a = GameMgr::kMaxLevel - 1;
    }
    // Rounds up to whole pages from the zero-based index a. Level 7 gives a = 6 and 6 - 1 + 5 = 10
    // items; level 0 gives a = -1 and still a full first page of 5.
    const int count = a - (a % 5) + 5;
    while (itemCount() < count && itemCount() < kMaxItems) {
        CreateNew(itemCount());
    }
}

// n is the number of items already present, so the new ones show levels n + 1 onward. The page is
// cut short where it would pass kMaxItems.
void LevelSelectList::CreateNew(int n) {
    if (!levelPrefab || !selfTran) {
        return;
    }
    const float itemWidth = kPageWidth / static_cast<float>(perListLevelCount);
    for (int i = 1; i <= perListLevelCount && n + i <= kMaxItems; ++i) {
        engine::GameObject& copy =
            engine::Instantiate(levelPrefab->gameObject(), &selfTran->gameObject());
        copy.SetName("Level" + std::to_string(n + i));
        copy.SetActive(true);
        LevelItem* item = copy.GetComponent<LevelItem>();
        if (auto* rect = copy.GetComponent<engine::RectTransform>()) {
            // Places the item half a width into its slot: with a width of 114, level 6 stands at
            // 114 * 5.5 = 627.
            rect->SetAnchoredPosition({itemWidth * (static_cast<float>(n + i) - 0.5f), 0.0f});
        }
        // The handle is stored even when the copy has no LevelItem, because index i - 1 must keep
        // standing for level i.
        levelItems.emplace_back(item);
        if (item != nullptr) {
            item->SetData(n + i);
        }
    }
    const engine::Vec2 size = selfTran->sizeDelta;
    // The width comes from the new item count, so this has to follow the loop. Ten items make
    // 1140, two pages.
    selfTran->sizeDelta = {itemWidth * static_cast<float>(itemCount()), size.y};
}

void LevelSelectList::SetPagePosition(int32_t level) {
    if (!selfTran) {
        return;
    }
    // A page tween still running would go on writing x and undo the placement below.
    move_.Kill();
    if (scroll) {
        scroll->StopMovement();
        scroll->SetEnabled(false);
    }
    const engine::Vec2 p = selfTran->anchoredPosition();
    // Recorded before the content moves, so a change reported during the move already matches.
    // OnScrollValueChange compares for exact equality, which holds because both sides get the same
    // float.
    placedX_ = PagePosition(level);
    selfTran->SetAnchoredPosition({placedX_, p.y});
    if (scroll) {
        scroll->SetEnabled(true);
    }
}

void LevelSelectList::OnSelectLevel(int32_t level) {
    // The first items are built here, on the first selection, and not in Awake.
    if (levelItems.empty()) {
        Init();
    }
    if (level == 0) {
        level = 1;
    }
    // Selecting level 12 with ten items adds one page, so the item exists before the strip and the
    // frame move to it.
    while (itemCount() < level && itemCount() < kMaxItems) {
        CreateNew(itemCount());
    }
    SetPagePosition(level);
    if (selectObj) {
        if (LevelItem* item = Item(level)) {
            // A single frame object serves the whole strip: it becomes a child of the selected
            // item and is centred on its anchor. Without an item for the level it stays where it
            // was.
            selectObj->transform().SetParent(&item->transform(), false);
            selectObj->transform().SetAsFirstSibling();
            selectObj->SetAnchoredPosition({0.0f, 0.0f});
            selectObj->gameObject().SetActive(true);
        }
    }
}

void LevelSelectList::OnPassLevel() {
    const int32_t current = CurrentLevel();
    if (LevelItem* item = Item(current)) {
        item->SetPass();
    }
    // The current level is still the one just passed, so room is needed for the one after it.
    // Passing level 10 with ten items adds 11 to 15 and scrolls to the end; passing level 8 adds
    // nothing.
    if (itemCount() < kMaxItems && itemCount() < current + 1) {
        CreateNew(itemCount());
        if (scroll) {
            scroll->SetHorizontalNormalizedPosition(1.0f);
        }
    }
}

void LevelSelectList::OnAutoNextLevel() {
    const int32_t current = CurrentLevel();
    if (current > GameMgr::kMaxLevel) {
        return;
    }
    // The strip jumps only when the level opens a new page, such as 6 or 11. Within a page the
    // item is already in its place.
    if (current % 5 == 1) {
        SetPagePosition(current);
    }
    GameMgr::instance().SelectLevel(current);
}

void LevelSelectList::OnGetLevelReward(int32_t level, int32_t /*state*/) {
    const LevelVo* lv = GameMgr::instance().levelVo();
    if (lv == nullptr || !lv->levelDatas || level < 1 ||
        static_cast<size_t>(level) > lv->levelDatas->size()) {
        return;
    }
    const LevelData& d = (*lv->levelDatas)[static_cast<size_t>(level - 1)];
    // The item shows its reward as received only after both the plain and the ad reward are taken.
    // The records are read for this, not the state argument.
    if (d.isRewarded && d.isAdRewrad) {
        if (LevelItem* item = Item(level)) {
            item->SetReceiveReward();
        }
    }
}

void LevelSelectList::OnScrollValueChange(engine::Vec2 p) {
    if (selfTran && selfTran->anchoredPosition().x == placedX_) {
        return;
    }
    const float now = engine::Time::time();
    // Dragging at the right end reports many changes in a row. The gap limits them to one new page
    // per 0.1 seconds.
    if (now - lastScrollTime_ < kScrollGap) {
        return;
    }
    lastScrollTime_ = now;
    if (p.x >= 0.99f && itemCount() < kMaxItems) {
        CreateNew(itemCount());
    }
}

void LevelSelectList::MoveLeft() {
    const float now = engine::Time::time();
    if (now - lastClickTime < kMoveGap || !selfTran) {
        return;
    }
    lastClickTime = now;
    move_.Kill();
    // Truncation goes toward zero, so a strip resting between pages counts as the page to its
    // left. From -1140 the quotient is -2 and the target -570; from -300 it is 0, and the minimum
    // holds the target at 0, the first page.
    const float t = std::trunc(position() / kPageWidth);
    move_ = engine::UiTweens::AnchoredMoveX(*selfTran.Get(), kPageWidth * std::min(0.0f, t + 1.0f),
                                            1.0f);
}

void LevelSelectList::MoveRight(bool isAuto) {
    // Taken before a page is added, because CreateNew widens the content and the strip would no
    // longer be at its end when the dialog check below asks.
    const bool atRightEnd = AtRightEnd();
    if (itemCount() < kMaxItems && atRightEnd) {
        CreateNew(itemCount());
    }
    if (CurrentLevel() > GameMgr::kMaxLevel && atRightEnd) {
        UIMgr::instance().OpenWindows(WindowsType::PassLevelDialog);
        return;
    }
    // An automatic call may add a page or open the dialog, but it neither moves the strip nor uses
    // up the click gap.
    if (isAuto) {
        return;
    }
    const float now = engine::Time::time();
    if (now - lastClickTime < kMoveGap || !selfTran) {
        return;
    }
    lastClickTime = now;
    move_.Kill();
    const float r = std::nearbyint(position() / kPageWidth); // halves to even
    // Not past the last page: the scroll view would pull the strip back against the tween.
    const float last = -std::max(0.0f, selfTran->sizeDelta.x - kPageWidth);
    // With 15 items at x = -600, r is -1 and the target -1140, which is also the last page. With
    // 10 items the limit is -570 and the strip goes there instead.
    move_ = engine::UiTweens::AnchoredMoveX(*selfTran.Get(),
                                            std::max(kPageWidth * (r - 1.0f), last), 1.0f);
}

// Points the copied handles at the clone's own objects. levelItems needs no remapping since the
// copy starts with an empty list.
void LevelSelectList::RemapReferences(const engine::CloneMap& map) {
    levelPrefab = map.Remap(levelPrefab);
    scroll = map.Remap(scroll);
    selectObj = map.Remap(selectObj);
    selfTran = map.Remap(selfTran);
    leftBtn = map.Remap(leftBtn);
    rightBtn = map.Remap(rightBtn);
}
