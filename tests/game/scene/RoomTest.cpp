// The room view in the real town window: the fog and music restart of slow and rapid taps by
// their spacing, the house icons after a purchase, the house reactions of a town tap, and the
// held press that stops ticking when the finger leaves the room and resumes when it returns, and
// the phone's back button, which leaves a room before it asks whether to quit.
#include "engine/base/Time.h"
#include "engine/render/Texture.h"
#include "engine/ui/Image.h"
#include "game/core/GuideConfig.h"
#include "game/core/ItemVo.h"
#include "game/scene/views/RoomController.h"
#include "game/ui/views/CustomDotButton.h"
#include "game/ui/views/Dialog.h"
#include "tests/game/scene/TownFixture.h"

#include <functional>
#include <memory>
#include <string>

namespace {

// Drives the room view partly through its own methods, where tap spacing matters, and partly
// through injected taps and the back button, where the window stack matters. The four houses start
// as one owned, one buyable and two locked, a mix that the icon tests build on.
class RoomTest : public TownFixture {
protected:
    void SetUp() override {
        TownFixture::SetUp();
        // The items must be stored before the town opens, because the room view sets up its icons
        // from them when it starts.
        SetItem(1001, ItemStateType::Sell);
        SetItem(1002, ItemStateType::UnLock);
        SetItem(1003, ItemStateType::Lock);
        SetItem(1004, ItemStateType::Lock);
        OpenTown();
        Frame(); // the room view starts
        rooms = engine::SceneManager::FindObjectOfType<RoomController>();
        ASSERT_NE(rooms, nullptr);
    }
    void SetItem(int32_t id, ItemStateType state) {
        auto vo = std::make_unique<ItemVo>();
        vo->id = id;
        vo->state = state;
        (*player().itemVoDict)[id] = std::move(vo);
    }
    // Relies on the lock image being the first child of the house's icon.
    engine::RawImage& Lock(int32_t house) {
        return *rooms->IconOf(house)
                    ->transform()
                    .GetChild(0)
                    .gameObject()
                    .GetComponent<engine::RawImage>();
    }
    // Enters the first house through its town icon and lets the room zoom in.
    void EnterFirstRoom() {
        Tap("SpawnPanel/Rooms/Icons/House1001");
        Wait(0.3f);
        ASSERT_EQ(rooms->shownRoom(), 1001);
        ASSERT_TRUE(rooms->FirstFloor->activeSelf());
    }
    // Checks what leaving a room has to undo, from the zoom to the fog, and that the same press
    // didn't also open a window.
    void ExpectTown() {
        EXPECT_EQ(rooms->shownRoom(), 0);
        EXPECT_FALSE(rooms->FirstFloor->activeSelf());
        EXPECT_EQ(rooms->FirstFloor->transform().localScale().x, 2.0f) << "left zoomed in";
        EXPECT_FALSE(rooms->switchEntrance->activeSelf());
        EXPECT_FALSE(rooms->SmogImage->activeSelf());
        EXPECT_TRUE(rooms->special->activeSelf()) << "the town's icons are back";
        EXPECT_EQ(TopName(), "SpawnPanel") << "no quit question";
    }
    // Seconds of game clock, in frames.
    void Wait(float seconds) { Seconds(seconds); }

    // Found anew in each set-up and owned by the scene, so it's valid only while the town is open.
    RoomController* rooms = nullptr;
};

TEST_F(RoomTest, SlowTapsRestartTheFogAndRapidOnesDoNotAndStillCount) {
    rooms->SwitchRoom(1001);
    ASSERT_EQ(rooms->shownRoom(), 1001);
    struct Case {
        float apart;
        bool restarts;
    };
    // The two spacings lie on either side of the limit that separates rapid taps from slow ones.
    for (const Case c : {Case{0.25f, false}, Case{0.35f, true}}) {
        SCOPED_TRACE(c.apart);
        rooms->OnSingleClick();
        // A restart puts a new tween into `press`, so comparing the handles before and after a tap
        // shows whether one happened.
        const engine::Tween first = rooms->press;
        const int32_t taps = player().clickHouseCount;
        Wait(c.apart);
        rooms->OnSingleClick();
        EXPECT_EQ(rooms->press != first, c.restarts);
        EXPECT_EQ(player().clickHouseCount, taps + 1) << "every tap counts";
        // Lets the tap sequence go cold, so the next case's first tap isn't taken as close to this
        // one.
        Wait(1.0f);
    }
}

TEST_F(RoomTest, TheThirdRapidTapSwitchesToTheDeepClearingButNotWhenTapsComeTooFast) {
    rooms->SwitchRoom(1001);
    // 150 ms apart: the third of the repeated taps switches and starts over.
    rooms->OnSingleClick();
    for (int i = 1; i <= 3; ++i) {
        Wait(0.15f);
        const engine::Tween before = rooms->press;
        rooms->OnManyClick();
        // The handle changes at the third repeat and at no other, and the counter is then back at
        // zero.
        EXPECT_EQ(rooms->press != before, i == 3) << i;
    }
    EXPECT_EQ(rooms->click, 0);
    // 50 ms apart: the count grows but the switch never comes.
    Wait(1.0f);
    rooms->OnSingleClick();
    const engine::Tween slow = rooms->press;
    // Goes past three on purpose: reaching the count isn't enough when the taps are this close,
    // and the counter runs on to 5 without starting over.
    for (int i = 1; i <= 5; ++i) {
        Wait(0.05f);
        rooms->OnManyClick();
    }
    EXPECT_EQ(rooms->press, slow);
    EXPECT_EQ(rooms->click, 5);
}

TEST_F(RoomTest, BuyingAHouseShowsItOwnedAndTheNextOneHalfUnlockedAndAnotherItemChangesNoIcon) {
    // At start: 1001 owned (its lock hidden), 1002 buyable (the half-open lock).
    EXPECT_FALSE(Lock(1001).gameObject().activeSelf());
    ASSERT_TRUE(rooms->suo);
    EXPECT_EQ(Lock(1002).texture, rooms->suo);
    // The flags are indexed by house order, so 1002 is entry 1 and 1003, checked further down, is
    // entry 2.
    EXPECT_TRUE(rooms->bools[1]);
    const auto closed = Lock(1003).texture;
    // The new states are stored first and announced afterwards. The first event names an item that
    // is no house, and the icons must stay old even though the stored states have already changed.
    SetItem(1002, ItemStateType::Sell);
    SetItem(1003, ItemStateType::UnLock);
    GameEventTestRaiser::Raise(GameMgr::instance().events().ItemSellEvent, 1, 2001);
    EXPECT_EQ(Lock(1003).texture, closed) << "not a house";
    GameEventTestRaiser::Raise(GameMgr::instance().events().ItemSellEvent, 1, 1002);
    EXPECT_FALSE(Lock(1002).gameObject().activeSelf());
    EXPECT_EQ(Lock(1003).texture, rooms->suo);
    // The image takes the width of its new texture, so the half-open lock isn't stretched to the
    // size of the closed one.
    EXPECT_EQ(Lock(1003).rectTransform().size().x, static_cast<float>(rooms->suo->width()));
    EXPECT_TRUE(rooms->bools[2]);
}

TEST_F(RoomTest, ATownTapAnnouncesTheOwnedHousesAndTheHundredthAnnouncesThemAll) {
    // Overrides the set-up so that the first house is not owned and the third is.
    SetItem(1001, ItemStateType::Lock);
    SetItem(1003, ItemStateType::Sell);
    std::vector<int32_t> announced;
    struct Log {
        std::vector<int32_t>* out;
        void On(int32_t id) { out->push_back(id); }
    } log{&announced};
    GameMgr::instance().events().SwitchRommIdEvent.Subscribe<&Log::On>(&log);
    GameMgr::instance().SwichRoomId(0);
    EXPECT_EQ(announced, (std::vector<int32_t>{0, 0, 1003, 1003}));
    // The view itself listens to the same event and keeps the last id announced.
    EXPECT_EQ(rooms->roomId, 1003);
    announced.clear();
    player().clickHouseCount = 100;
    GameMgr::instance().SwichRoomId(0);
    EXPECT_EQ(announced, (std::vector<int32_t>{1001, 1002, 1003, 1004}));
    // The log lives on this test's stack, so it must be unsubscribed before it goes out of scope.
    GameMgr::instance().events().SwitchRommIdEvent.Unsubscribe<&Log::On>(&log);
}

TEST_F(RoomTest, AHeldPressTicksOnlyWhileTheFingerIsOnTheRoom) {
    rooms->SwitchRoom(1001);
    // Gives the freshly shown room one frame before the screen position of its tap surface is
    // taken.
    Frame();
    const engine::Vec2 on = ScreenOf(rooms->tapSurface->gameObject());
    Down(on);
    Wait(0.6f); // the press turns long after half a second: the first tick comes at once
    const int32_t afterFirst = player().clickHouseCount;
    EXPECT_TRUE(rooms->isLongTap);
    EXPECT_GE(afterFirst, 1);
    Wait(1.0f);
    // About three ticks fit into the second; the bounds leave one either way for where the frames
    // fall.
    EXPECT_GE(player().clickHouseCount, afterFirst + 2);
    EXPECT_LE(player().clickHouseCount, afterFirst + 4);
    // Off the room: no ticks, the press goes on.
    const engine::Vec2 off{360, 100};
    // Moves the finger without lifting it, so the press stays down and only its position can stop
    // the ticks.
    engine::Input::InjectPointer(engine::PointerPhase::Move, off);
    Frame();
    const int32_t offAt = player().clickHouseCount;
    Wait(1.0f);
    EXPECT_EQ(player().clickHouseCount, offAt);
    Up(off);
    // Lifting the finger ends the long press even though it happens away from the room.
    EXPECT_FALSE(rooms->isLongTap);
}

TEST_F(RoomTest, TheBackButtonLeavesARoomAsTheRoomsBackControlDoesAndOnlyTheTownAsksToQuit) {
    int quits = 0;
    // Replaces quitting with a counter. The function holds a reference to a local variable, so
    // it's cleared again at the end of the test.
    ExitGameDialog::quitGame = [&] { ++quits; };
    struct Case {
        const char* how;
        std::function<void()> leave;
    };
    const Case cases[] = {
        {"the room's back control", [&] { Tap("SpawnPanel/Rooms/SwitchEntrance/BackBtn"); }},
        {"the phone's back button", [&] { Back(); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.how);
        EnterFirstRoom();
        c.leave();
        ExpectTown();
        // Leaves time between the two ways out before the same room is entered again.
        Wait(0.5f);
    }
    // In the town the back button asks, as over any panel.
    Back();
    EXPECT_EQ(TopName(), "ExitGameDialog");
    Tap("ExitGameDialog/Panel/StayBtn");
    EXPECT_EQ(TopName(), "SpawnPanel");
    // The question was answered by staying, and leaving the rooms earlier must not have quit
    // either.
    EXPECT_EQ(quits, 0);
    ExitGameDialog::quitGame = nullptr;
}

// Each press of the back button undoes exactly one layer, with the dialog above the room and the
// room above the town.
TEST_F(RoomTest, ADialogOverARoomClosesFirstThenTheRoomIsLeftThenTheGameAsks) {
    EnterFirstRoom();
    UIMgr::instance().OpenWindows(WindowsType::SetDialog);
    ASSERT_EQ(TopName(), "SetDialog");
    Back();
    EXPECT_EQ(TopName(), "SpawnPanel") << "the dialog closes first";
    EXPECT_EQ(rooms->shownRoom(), 1001) << "the room stays";
    Back();
    ExpectTown();
    Back();
    EXPECT_EQ(TopName(), "ExitGameDialog");
}

TEST_F(RoomTest, TheFirstRoomsTapStepKeepsThePlayerInTheRoomWhicheverBackIsUsed) {
    EnterFirstRoom();
    // The manager keeps a pointer to this local step, so the pointer is reset to null before the
    // test ends.
    GuideConfig tapStep;
    tapStep.guideId = 1005;
    GuideManager& guide = GuideManager::instance();
    guide.currentGuideId = 1;
    guide.guideConfig = &tapStep;
    struct Case {
        const char* what;
        bool showing;
        bool byKey;
    };
    // The step blocks leaving whether it's on screen or still waiting, and while it waits it
    // blocks both ways out.
    for (const Case c : {Case{"the step shows: the back button is held", true, true},
                         Case{"the step waits: the back button is refused", false, true},
                         Case{"the step waits: the back control is refused", false, false}}) {
        SCOPED_TRACE(c.what);
        guide.isGuiding = c.showing;
        if (c.byKey) {
            Back();
        } else {
            Tap("SpawnPanel/Rooms/SwitchEntrance/BackBtn");
        }
        EXPECT_EQ(rooms->shownRoom(), 1001);
        EXPECT_TRUE(rooms->FirstFloor->activeSelf());
        EXPECT_EQ(TopName(), "SpawnPanel") << "no quit question from inside the room";
    }
    // With the guide state cleared, the same press leaves the room, which shows that the step
    // alone was holding the player.
    guide.isGuiding = false;
    guide.currentGuideId = 0;
    guide.guideConfig = nullptr;
    Back();
    ExpectTown();
}

} // namespace
