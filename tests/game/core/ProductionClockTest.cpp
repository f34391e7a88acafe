// The production clock: ticks with the carried fraction, the ad speed buff, the boss timer and
// its saves; the road geometry of the scene component.
#include "game/core/ProductionClock.h"

#include "engine/render/Camera.h"
#include "engine/render/Renderer.h"
#include "engine/render/Texture.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/Transform.h"
#include "game/core/Boss.h"
#include "game/core/PlayerVo.h"
#include "game/core/views/GameController.h"
#include "game/shop/Buffs.h"
#include "game/shop/Skill.h"
#include "tests/game/core/EconomyFixture.h"

#include <cmath>
#include <limits>

namespace {

// Runs the production clock on time that the tests step by hand. In each frame the clock may turn
// the manager's speed into whole sons, carrying the fraction over, and checks the boss timer;
// saving and creating a boss are callbacks, replaced here by counters. Time has to be stepped
// before the frame that should see it. The first group of tests calls the clock directly, while
// the second attaches the controller component and lets the scene manager run it, which also
// covers the road, the camera limits and the saves on pause and quit.
constexpr int64_t kMax = std::numeric_limits<int64_t>::max();

class ProductionClockTest : public EconomyTest {
protected:
    void SetUp() override {
        EconomyTest::SetUp();
        // Both callbacks keep a pointer to this fixture, which is fine because the clock is a
        // member and ends with it.
        clock.saveGame = [this] { ++saves; };
        clock.createBoss = [this] { ++bosses; };
    }

    // Frames of `seconds` each; returns the sons added by each.
    std::vector<int64_t> Run(int frames, float seconds) {
        std::vector<int64_t> added;
        for (int i = 0; i < frames; ++i) {
            const int64_t before = player().sonsCount;
            // The game clock moves first, so even the first frame already covers its full length.
            Step(seconds);
            clock.Frame();
            // Recording the difference makes the result independent of the count a test starts
            // from.
            added.push_back(player().sonsCount - before);
        }
        return added;
    }

    ProductionClock clock;
    int saves = 0;
    int bosses = 0;
};

} // namespace

TEST_F(ProductionClockTest, FractionIsCarriedAndSpentOnlyAboveOne) {
    // Each tick adds 2 and carries 0.5. The second tick brings the carry to exactly 1.0, which
    // stays; the third brings it to 1.5, so one extra son is paid out and 0.5 is left.
    player().levelRewardSpeed = 2.5f;
    EXPECT_EQ(Run(1, 1.0f), (std::vector<int64_t>{2}));
    EXPECT_EQ(clock.count, 0.5);
    EXPECT_EQ(Run(1, 1.0f), (std::vector<int64_t>{2}));
    EXPECT_EQ(clock.count, 1.0); // exactly 1.0 is not spent
    EXPECT_EQ(Run(1, 1.0f), (std::vector<int64_t>{3}));
    EXPECT_EQ(clock.count, 0.5);
    EXPECT_EQ(Run(1, 1.0f), (std::vector<int64_t>{2}));
}

TEST_F(ProductionClockTest, SlowSpeedAddsASonEveryThirdTick) {
    player().levelRewardSpeed = 0.4f;
    // The carry grows 0.4, 0.8, 1.2; the third tick pays out one son and keeps 0.2. The comparison
    // below needs a tolerance because 0.4f is not exactly 0.4.
    EXPECT_EQ(Run(3, 1.0f), (std::vector<int64_t>{0, 0, 1}));
    EXPECT_NEAR(clock.count, 0.2, 1e-6);
}

TEST_F(ProductionClockTest, OneTickPerFrameAtMost) {
    player().levelRewardSpeed = 5.0f;
    // A frame of 3 s still makes one tick, so 5 sons and not 15. The 2 s left over stay in the
    // timer for later frames.
    EXPECT_EQ(Run(1, 3.0f), (std::vector<int64_t>{5}));
    EXPECT_FLOAT_EQ(clock.timer, 2.0f);
    // Frames shorter than a second accumulate.
    ProductionClock fresh;
    // Drops the 2 s still in the timer, which would otherwise cause a tick in the very first short
    // frame.
    clock = fresh;
    // Four quarters make exactly one second, and that is enough for a tick: unlike the carried
    // fraction, the timer does not have to go past 1.
    EXPECT_EQ(Run(4, 0.25f), (std::vector<int64_t>{0, 0, 0, 5}));
}

TEST_F(ProductionClockTest, SpeedThatIsNotFiniteOrTooLargeNeverGoesNegative) {
    struct Case {
        double speed;
        int64_t whole;
        double fraction;
    };
    const double inf = std::numeric_limits<double>::infinity();
    // 9223372036854775808.0 is 2 to the power 63, one more than the largest count, so it and
    // anything above must stop at the maximum with no fraction; converting such a double directly
    // is undefined in C++. Infinities and NaN leave no fraction either. A finite negative speed
    // gives no sons but keeps its fraction, so -3.5 splits into 0 and -0.5.
    const Case cases[] = {
        {2.5, 2, 0.5},    {1e30, kMax, 0.0}, {9223372036854775808.0, kMax, 0.0},
        {inf, kMax, 0.0}, {-inf, 0, 0.0},    {std::nan(""), 0, 0.0},
        {-3.5, 0, -0.5},
    };
    for (const Case& c : cases) {
        // Both outputs start at a value that no case expects, so an output left unwritten is
        // noticed.
        int64_t whole = -1;
        double fraction = -1;
        ProductionClock::SplitSpeed(c.speed, whole, fraction);
        EXPECT_EQ(whole, c.whole) << c.speed;
        EXPECT_EQ(fraction, c.fraction) << c.speed;
    }
    // Through the clock: an infinite speed fills the count and stays there.
    player().levelRewardSpeed = std::numeric_limits<float>::infinity();
    player().sonsCount = 10;
    // Several ticks are needed: the first fills the count, and the following ones would wrap it if
    // adding to a full count were not handled.
    Run(3, 1.0f);
    EXPECT_EQ(player().sonsCount, kMax);
    player().levelRewardSpeed = std::numeric_limits<float>::quiet_NaN();
    player().sonsCount = 10;
    Run(3, 1.0f);
    EXPECT_EQ(player().sonsCount, 10);
    // NaN plus anything is NaN, so one bad tick would otherwise spoil the carried fraction for
    // good, even after the speed is normal again.
    EXPECT_FALSE(std::isnan(clock.count));
}

TEST_F(ProductionClockTest, AdSpeedBuffEndsAfterSixtySecondsWithTheSpeedAlreadyBack) {
    player().levelRewardSpeed = 1.0f;
    GameConfig::globalConfig.adAddSpawnSpeedMul = 3;
    mgr().globalSpeedBuff = std::make_unique<AdSpawnSpeedBuff>();
    mgr().globalSpeedBuff->Activate(nullptr);
    EXPECT_FLOAT_EQ(mgr().globalSpeedBuff->remainTime(), 60.0f);

    struct SpeedProbe {
        std::vector<double> seen;
        void OnSpeed() { seen.push_back(GameMgr::instance().speed()); }
    } probe;
    // Subscribed after the ad buff was activated, so the first speed the probe sees is the one
    // from the skill buff.
    mgr().events().SpeedChangeEvent.Subscribe<&SpeedProbe::OnSpeed>(&probe);
    // Also while a skill speed buff lives, the factors add up.
    const SkillConfig& four = AddSkillLevel(4, 1, {2.0f}, -1.0f);
    mgr().AddBuff(std::make_unique<SpawnSpeedBuff>())->Activate(&four);
    // The base of 1 is multiplied by the sum of the factors, 3 + 2.
    EXPECT_EQ(mgr().speed(), 5.0);

    const std::vector<int64_t> added = Run(59, 1.0f);
    // The last frame before the end still produces at the full speed of 5.
    EXPECT_EQ(added.back(), 5);
    ASSERT_NE(mgr().globalSpeedBuff, nullptr);
    Run(1, 1.0f); // 60 s lived
    EXPECT_EQ(mgr().globalSpeedBuff, nullptr);
    // The probe reads the speed inside the event. Seeing 2.0, the skill factor alone, proves that
    // the ended buff is taken out of the sum before the event is raised; the other way round,
    // handlers would read 5.0 again.
    EXPECT_EQ(probe.seen, (std::vector<double>{5.0, 2.0}));
}

TEST_F(ProductionClockTest, NoBossAndNoTimerSaveBeforeTheFirstGuideEnds) {
    GameConfig::bossConfig.bossAppearInterval = 5;
    player().sonsCount = 100;
    // Guide 2 is finished but guide 1 is not, and only guide 1 starts the timer. 100 s would
    // otherwise pass the interval of 5 many times.
    player().finishGuideIds->push_back(2);
    Run(100, 1.0f);
    EXPECT_EQ(saves, 0);
    EXPECT_EQ(bosses, 0);
}

TEST_F(ProductionClockTest, BossTimerSavesThenRequestsFromTheSecondInterval) {
    GameConfig::bossConfig.bossAppearInterval = 10;
    player().sonsCount = 100;
    player().finishGuideIds->push_back(1);
    Run(10, 1.0f); // t = 10: not strictly past the interval
    EXPECT_EQ(saves, 0);
    Run(1, 1.0f); // t = 11: the first run-out saves and only starts the timer
    EXPECT_EQ(saves, 1);
    EXPECT_EQ(bosses, 0);
    // This is a point on the game clock, not a countdown: the next run-out comes when the current
    // time minus 11 is more than 10.
    EXPECT_FLOAT_EQ(clock.lastSpawnBossTime, 11.0f);
    Run(10, 1.0f); // t = 21: 10 s since, not past
    EXPECT_EQ(bosses, 0);
    Run(1, 1.0f); // t = 22
    EXPECT_EQ(saves, 2);
    EXPECT_EQ(bosses, 1);
    // Saving also stamps the quit time on the player.
    EXPECT_GT(player().lastQuitTime, 0);
}

TEST_F(ProductionClockTest, WithoutSonsTheTimerRetriesAndDoesNotRestart) {
    GameConfig::bossConfig.bossAppearInterval = 2;
    player().sonsCount = 0;
    player().finishGuideIds->push_back(1);
    Run(5, 1.0f); // t = 3, 4, 5 are past the interval
    EXPECT_EQ(saves, 3);
    // Without sons the start time stays at 0, so the interval remains exceeded and each following
    // second tries, and saves, again.
    EXPECT_EQ(clock.lastSpawnBossTime, 0.0f);
    player().sonsCount = 1;
    Run(1, 1.0f);
    // The first run-out that finds a son saves and starts the timer, but does not yet ask for a
    // boss.
    EXPECT_EQ(saves, 4);
    EXPECT_EQ(bosses, 0);
    EXPECT_FLOAT_EQ(clock.lastSpawnBossTime, 6.0f);
}

// The retry without sons, and an interval of 0, save at most once a second of game clock however
// many frames run: 100 seconds at 60 frames a second are about 100 saves, not 6000.
TEST_F(ProductionClockTest, TimerSavesAtMostOnceASecond) {
    struct Case {
        int32_t interval;
        int64_t sons;
    };
    player().finishGuideIds->push_back(1);
    for (const Case c : {Case{2, 0}, Case{0, 0}, Case{0, 5}}) {
        SCOPED_TRACE(c.interval);
        // A fresh clock counts from 0, so the 100 s left by the case before would put its first
        // frame far past the interval.
        engine::Time::Reset();
        GameConfig::bossConfig.bossAppearInterval = c.interval;
        ProductionClock fresh;
        int count = 0;
        fresh.saveGame = [&] { ++count; };
        for (int frame = 0; frame < 6000; ++frame) {
            // Set again before each frame, so the timer meets the same number of sons through the
            // whole case.
            player().sonsCount = c.sons;
            Step(1.0f / 60.0f);
            fresh.Frame();
        }
        // 6000 frames of 1/60 s add up to about 100 s. The margin covers float rounding and the
        // case with an interval of 2, which saves nothing in its first two seconds.
        EXPECT_GE(count, 95);
        EXPECT_LE(count, 101);
        // A save on pause or quit is never held back.
        const int before = count;
        // Two calls at the same moment must both save, as the limit of one a second belongs to the
        // timer alone.
        fresh.OnSaveGame();
        fresh.OnSaveGame();
        EXPECT_EQ(count, before + 2);
    }
}

// A failed save tells the player once until a save works again; every save point still tries.
TEST_F(ProductionClockTest, FailedSavesShowOneTipInARow) {
    const bool results[] = {true, false, false, false, true, false, true};
    log.Take();
    std::vector<std::string> tips;
    for (bool saved : results) {
        clock.ReportSave(saved);
        tips.push_back(log.Only({"Tip:"}).empty() ? "" : "tip");
        // Empties the log, so the next round sees only its own tip.
        log.Take();
    }
    // The first failure after a success shows the tip and the next two are silent. The success in
    // fifth place shows nothing but arms the tip again for the sixth.
    EXPECT_EQ(tips, (std::vector<std::string>{"", "tip", "", "", "", "tip", ""}));
}

TEST_F(ProductionClockTest, ARecordedBossDeathRestartsTheTimer) {
    Boss boss;
    Step(7.0f);
    clock.OnBossHurt(BossAttackType::ClickAtt, boss); // still alive
    EXPECT_EQ(clock.lastSpawnBossTime, 0.0f);
    // A time recorded on the boss is what marks it as dead; the hurt before it left the timer
    // alone.
    boss.time = 123;
    clock.OnBossHurt(BossAttackType::ElectricAtt, boss);
    EXPECT_FLOAT_EQ(clock.lastSpawnBossTime, 7.0f);
    EXPECT_TRUE(Logged("电死"));
}

TEST_F(ProductionClockTest, SaveRecordsSkillsAndTheQuitTime) {
    AddSkillLevel(2, 1, {1.0f}, 5.0f, 60);
    mgr().GetSkillVo(2)->level = 1;
    mgr().AddSkill(2);
    Step(100.0f);
    mgr().UseSkill(*mgr().GetSkill(2));
    Step(30.0f);
    clock.OnSaveGame();
    EXPECT_EQ(saves, 1);
    // The wall clock has not moved although the game clock was stepped by 130 s: the fixture keeps
    // the two apart.
    EXPECT_EQ(player().lastQuitTime, kStartMs / 1000);
    // The cast was 30 s ago on the wall clock.
    EXPECT_EQ(mgr().GetSkillVo(2)->lastApplyTime.ticks,
              engine::WallClock::Now().ticks - 30 * engine::DateTime::TicksPerSecond);
}

class GameControllerTest : public EconomyTest {
protected:
    void TearDown() override {
        // The scene goes first, because components take their handlers off the manager's events
        // when destroyed and need the manager to be there still.
        engine::SceneManager::Shutdown();
        EconomyTest::TearDown();
    }
    static void Frame(float seconds) {
        Step(seconds);
        // The three calls make up one engine frame in its usual order. Running the whole of it
        // matters after Destroy, whose effect is checked only once a frame has passed.
        engine::SceneManager::Update();
        engine::SceneManager::LateUpdate();
        engine::SceneManager::EndFrame();
    }
};

TEST_F(GameControllerTest, RoadGeometry) {
    auto& go = engine::GameObject::Create("GameController");
    auto& controller = go.AddComponent<GameController>();
    controller.SetRoadInfo({1.0f, 2.0f}, {0.0f, 2.0f});
    EXPECT_FLOAT_EQ(controller.roadForward.Length(), 1.0f);
    // The direction (0, 2) is first scaled to length 1, then the exits lie 20 units from the road
    // point each way: 2 + 20 = 22 and 2 - 20 = -18.
    EXPECT_EQ(controller.outScenePoints[0], (engine::Vec2{1.0f, 22.0f}));
    EXPECT_EQ(controller.outScenePoints[1], (engine::Vec2{1.0f, -18.0f}));
    EXPECT_FLOAT_EQ(controller.verticalForward.x, 1.0f);
    EXPECT_FLOAT_EQ(controller.verticalForward.y, 0.0f);

    // A slanted road shows that the side vector is really perpendicular and of length 1, not just
    // right for an upright road.
    controller.SetRoadInfo({0.0f, 0.0f}, {1.0f, 1.0f});
    EXPECT_FLOAT_EQ(controller.verticalForward.Length(), 1.0f);
    EXPECT_NEAR(engine::Dot(controller.verticalForward, controller.roadForward), 0.0f, 1e-6f);

    // The order is xMin, xMax, yMin, yMax, as the checks in the loop show.
    controller.limitRange = {-1.0f, 1.5f, -2.0f, 0.5f};
    bool sawEachExit[2] = {};
    // Positions and exits are random, so many draws are taken to test the limits and to see both
    // exits at least once.
    for (int i = 0; i < 2000; ++i) {
        const engine::Vec2 q = controller.GetSceneRandomPosition();
        ASSERT_GE(q.x, -1.0f);
        ASSERT_LE(q.x, 1.5f);
        ASSERT_GE(q.y, -2.0f);
        ASSERT_LE(q.y, 0.5f);
        const engine::Vec2 exit = controller.GetOutScenePoint();
        sawEachExit[exit == controller.outScenePoints[0] ? 0 : 1] = true;
    }
    EXPECT_TRUE(sawEachExit[0] && sawEachExit[1]);
}

TEST_F(GameControllerTest, LimitsFromTheCameraFramesAndPauseSaves) {
    auto renderer = engine::Renderer::CreateHeadless();
    ASSERT_NE(renderer, nullptr);
    auto& camObject = engine::GameObject::Create("Camera");
    camObject.transform().SetPosition({10.0f, 20.0f, -10.0f});
    camObject.AddComponent<engine::Camera>().orthographicSize = 5.0f;
    auto& camera = camObject.AddComponent<GameCamera>();
    ASSERT_NE(camera._render, nullptr);
    EXPECT_EQ(camera._render->width(), 720);
    EXPECT_EQ(camera._render->height(), 471);
    EXPECT_EQ(camera.cam->targetTexture, camera._render);

    auto& go = engine::GameObject::Create("GameController");
    auto& controller = go.AddComponent<GameController>();
    controller.gameCamera = &camera;
    int saves = 0;
    controller.clock.saveGame = [&] { ++saves; };
    player().levelRewardSpeed = 2.0f;
    // The height is twice the orthographic size, 2 * 5 = 10.
    EXPECT_EQ(camera.worldSize(), (engine::Vec2{6.0f, 10.0f}));

    Frame(1.0f);
    // In x the limits are the full view, 10 - 3 to 10 + 3. In y the view runs from 15 to 25, but
    // the limits leave 2 free at the bottom and 1 at the top.
    EXPECT_FLOAT_EQ(controller.limitRange.xMin, 7.0f);
    EXPECT_FLOAT_EQ(controller.limitRange.xMax, 13.0f);
    EXPECT_FLOAT_EQ(controller.limitRange.yMin, 17.0f);
    EXPECT_FLOAT_EQ(controller.limitRange.yMax, 24.0f);
    // One second at speed 2, which shows that the scene's update drives the controller's clock.
    EXPECT_EQ(player().sonsCount, 2);

    // Only going into pause saves. Coming back does not, so pause and quit together make two
    // saves.
    engine::SceneManager::NotifyPause(false);
    EXPECT_EQ(saves, 0);
    engine::SceneManager::NotifyPause(true);
    engine::SceneManager::NotifyQuit();
    EXPECT_EQ(saves, 2);
    EXPECT_EQ(mgr().events().BossHurtEvent.HandlerCount(), 1u);
    engine::Destroy(go);
    Frame(0.1f);
    EXPECT_EQ(mgr().events().BossHurtEvent.HandlerCount(), 0u);
    engine::SceneManager::Shutdown(); // before the renderer goes
}
