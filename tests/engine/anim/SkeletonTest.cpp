// The skeletal runtime: pose composition, tracks with single and looping animations, queues,
// completion callbacks, is-playing, time scale and image keys.
#include "engine/anim/Skeleton.h"

#include "engine/anim/AnimationState.h"
#include "engine/anim/SkeletonAnimation.h"
#include "engine/base/Log.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/SceneManager.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

using namespace engine;

namespace {

// root -> arm (at (1, 0)) -> hand (at (2, 0) along the arm). "wave" turns the arm by 90 degrees
// over one second; "tap" (single, 0.5 s) raises the root; "blink" hides the eye for a moment.
constexpr const char* kFigure = R"({
  "name": "figure",
  "bones": [ { "name": "root" },
             { "name": "arm", "parent": "root", "x": 1 },
             { "name": "hand", "parent": "arm", "x": 2, "scaleX": 2 } ],
  "images": [ { "name": "body", "bone": "root", "image": "anim/none.svg", "width": 2, "height": 4,
                "pivot": [0.5, 0] },
              { "name": "eye", "bone": "root", "image": "anim/none.svg", "y": 3,
                "color": "#ff0000" } ],
  "animations": {
    "wave":  { "bones": { "arm": { "rotate": [[0, 0], [1, 90]] } } },
    "tap":   { "duration": 0.5, "bones": { "root": { "translate": [[0, [0, 0]], [0.5, [0, 1]]] } } },
    "blink": { "duration": 1, "images": { "eye": { "visible": [[0, true], [0.5, false], [0.75, true]],
                                                 "color": [[0, "#ff0000"], [1, "#0000ff"]] } } },
    "grow":  { "bones": { "hand": { "scale": [[0, [1, 1]], [1, [3, 1]]] } } }
  }
})";

// Parses the figure afresh for each test and gathers log lines, so a test can count exactly what
// its own calls reported.
class SkeletonFixture : public ::testing::Test {
protected:
    void SetUp() override {
        auto load = SkeletonData::Parse(kFigure, "figure.json");
        ASSERT_TRUE(load) << load.error;
        data = load.data;
        // Set after the parse, so the list starts with nothing from loading. The sink holds a
        // pointer to this fixture, so TearDown must take it out before the fixture is destroyed.
        Log::SetSink([this](LogLevel, std::string_view line) { logs.emplace_back(line); });
    }
    void TearDown() override {
        Log::SetSink({});
        // Two of the tests create game objects; the scene is shut down so they do not last into
        // the next test.
        SceneManager::Shutdown();
    }
    std::shared_ptr<const SkeletonData> data;
    std::vector<std::string> logs;
};

// The positions come from sines and cosines in float, so they are compared within 0.0001 rather
// than exactly.
void ExpectNear(Vec2 a, Vec2 b, const char* what) {
    EXPECT_NEAR(a.x, b.x, 1e-4) << what;
    EXPECT_NEAR(a.y, b.y, 1e-4) << what;
}

} // namespace

TEST_F(SkeletonFixture, BoneWorldPositionsFollowTheHierarchyAtKnownTimes) {
    Skeleton skeleton(data);
    AnimationState state(data);
    // Offsets add up along the chain while nothing is turned: 0 for the root, 1 for the arm and 2
    // for the hand give x = 3.
    ExpectNear(skeleton.BoneWorldPosition("hand"), {3, 0}, "set-up pose");

    ASSERT_TRUE(state.SetAnimation(0, "wave", false));
    struct Case {
        float advance;
        Vec2 hand;
    };
    // The arm turns 45 degrees at 0.5 s, 67.5 at 0.75 s and 90 at 1 s, where it stays; the
    // hand is 2 units along it.
    const float r = 2.0f * 0.70710678f;
    // The first number is a step, not a time: the steps add up to 0.5, 0.75, 1 and 4 seconds. At
    // 67.5 degrees the cosine is 0.3826834 and the sine 0.9238795, each times the 2 units of the
    // hand's offset. The last step runs far past the end and must change nothing.
    const Case cases[] = {{0.5f, {1 + r, r}},
                          {0.25f, {1 + 2 * 0.3826834f, 2 * 0.9238795f}},
                          {0.25f, {1, 2}},
                          {3.0f, {1, 2}}};
    for (const auto& c : cases) {
        // Update moves the tracks' time and Apply writes the pose into the skeleton. Both are
        // needed, in this order, before a bone is read.
        state.Update(c.advance);
        state.Apply(skeleton);
        ExpectNear(skeleton.BoneWorldPosition("hand"), c.hand, "hand");
        ExpectNear(skeleton.BoneWorldPosition("arm"), {1, 0}, "arm stays");
    }
    // An unknown bone name gives the origin, not an error, so a misspelt name looks like a bone at
    // (0, 0).
    EXPECT_EQ(skeleton.BoneWorldPosition("nope"), (Vec2{0, 0}));
}

TEST_F(SkeletonFixture, KeyedScaleMultipliesTheSetupScale) {
    Skeleton skeleton(data);
    AnimationState state(data);
    state.SetAnimation(0, "grow", false);
    state.Update(0.5f);
    state.Apply(skeleton);
    // Half-way between the keys 1 and 3 the keyed factor is 2, and the hand's own scaleX is 2, so
    // the result is 4. Bones are numbered in the order of the file, which makes the hand number 2.
    EXPECT_FLOAT_EQ(skeleton.bone(2).scale.x, 4.0f) << "set-up 2 times keyed 2";
}

TEST_F(SkeletonFixture, ImageCornersFollowPivotAndBone) {
    Skeleton skeleton(data);
    // A pivot of 0.5 across and 0 up puts the root at the middle of the lower edge, so the image
    // reaches from -1 to 1 in x and from 0 to 4 in y. Corners 0 and 2 are opposite each other.
    const auto c = skeleton.ImageCorners(0); // 2 x 4, pivot at the bottom centre
    ExpectNear(c[0], {-1, 0}, "lower-left");
    ExpectNear(c[2], {1, 4}, "upper-right");
}

TEST_F(SkeletonFixture, ImageVisibilityIsSteppedAndColourBlends) {
    Skeleton skeleton(data);
    AnimationState state(data);
    state.SetAnimation(0, "blink", true);
    struct Case {
        float at;
        bool visible;
        float red, blue;
    };
    // The times here are absolute. Red falls and blue rises evenly over the second, so at 0.7 they
    // are 0.3 and 0.7, while visibility keeps the value of the last key passed: still false at
    // 0.7, true again from 0.75. At 1.25 the loop has wrapped, and the values are those of 0.25.
    const Case cases[] = {{0.25f, true, 0.75f, 0.25f},
                          {0.5f, false, 0.5f, 0.5f},
                          {0.7f, false, 0.3f, 0.7f},
                          {0.8f, true, 0.2f, 0.8f},
                          {1.25f, true, 0.75f, 0.25f}};
    float now = 0.0f;
    for (const auto& k : cases) {
        // Update takes a step, so the time already reached is subtracted.
        state.Update(k.at - now);
        now = k.at;
        state.Apply(skeleton);
        EXPECT_EQ(skeleton.image(1).visible, k.visible) << k.at;
        EXPECT_NEAR(skeleton.image(1).color.r, k.red, 1e-4) << k.at;
        EXPECT_NEAR(skeleton.image(1).color.b, k.blue, 1e-4) << k.at;
    }
    state.ClearTrack(0);
    state.Apply(skeleton);
    EXPECT_TRUE(skeleton.image(1).visible) << "an empty track leaves the set-up pose";
}

TEST_F(SkeletonFixture, SingleAnimationCompletesOnceThenQueuedLoopTakesOver) {
    AnimationState state(data);
    int tapDone = 0;
    ASSERT_TRUE(state.SetAnimation(0, "tap", false, [&] { ++tapDone; }));
    ASSERT_TRUE(state.AddAnimation(0, "wave", true));
    EXPECT_EQ(state.QueuedCount(0), 1);
    EXPECT_TRUE(state.IsPlaying("tap"));

    state.Update(0.4f);
    EXPECT_EQ(tapDone, 0);
    EXPECT_EQ(state.CurrentAnimation(0), "tap");
    // The total is now 0.6 seconds against a length of 0.5, so the single animation ends inside
    // this step and the queued one starts within the same call, already 0.1 seconds in.
    state.Update(0.2f);
    EXPECT_EQ(tapDone, 1);
    EXPECT_EQ(state.CurrentAnimation(0), "wave");
    EXPECT_NEAR(state.TrackTime(0), 0.1f, 1e-5) << "the queued entry keeps the time left over";
    EXPECT_FALSE(state.IsPlaying("tap"));
    EXPECT_TRUE(state.IsPlaying("wave"));
    // The callback belongs to its own entry. The loop that follows passes several ends here
    // without calling it again.
    state.Update(5.0f);
    EXPECT_EQ(tapDone, 1);
}

TEST_F(SkeletonFixture, LoopingCompletionRunsOncePerPass) {
    AnimationState state(data);
    int passes = 0;
    state.SetAnimation(0, "wave", true, [&] { ++passes; });
    for (int i = 0; i < 25; ++i) {
        // The sum stops half-way through a pass, so rounding errors from adding 0.1 many times
        // cannot move it across an end. Ends at 1 and 2 seconds give two calls; the long step then
        // goes from 2.5 to 4.5 and crosses those at 3 and 4.
        state.Update(0.1f); // 2.5 s of a 1 s loop
    }
    EXPECT_EQ(passes, 2);
    state.Update(2.0f); // one long step crossing two pass ends
    EXPECT_EQ(passes, 4);
    EXPECT_TRUE(state.IsPlaying());
}

TEST_F(SkeletonFixture, FinishedSingleHoldsItsPoseButIsNotPlaying) {
    Skeleton skeleton(data);
    AnimationState state(data);
    state.SetAnimation(0, "tap", false);
    EXPECT_TRUE(state.IsPlaying());
    state.Update(1.0f);
    state.Apply(skeleton);
    // A finished single animation stays on its track as the current one, and so keeps its pose. To
    // learn whether it has ended, ask IsPlaying; CurrentAnimation gives the same name before and
    // after.
    EXPECT_FALSE(state.IsPlaying());
    EXPECT_FALSE(state.IsPlaying("tap"));
    EXPECT_EQ(state.CurrentAnimation(0), "tap");
    ExpectNear(skeleton.BoneWorldPosition("root"), {0, 1}, "held at the end");
    // "Play once unless already playing", as the rooms do.
    EXPECT_TRUE(state.SetAnimation(0, "tap", false));
    EXPECT_TRUE(state.IsPlaying("tap"));
}

TEST_F(SkeletonFixture, QueueBehindALoopWaitsForTheEndOfThePass) {
    AnimationState state(data);
    state.SetAnimation(0, "wave", true);
    state.Update(1.3f);
    // The delay counts from the end of the running pass, not from this call. At 1.3 the second
    // pass is under way, so "tap" starts at 2.0 + 0.25 = 2.25, and at 2.3 it has played for 0.05
    // seconds.
    state.AddAnimation(0, "tap", false, 0.25f);
    state.Update(0.6f); // 1.9: the pass ends at 2.0, then 0.25 s of delay
    EXPECT_EQ(state.CurrentAnimation(0), "wave");
    state.Update(0.4f); // 2.3
    EXPECT_EQ(state.CurrentAnimation(0), "tap");
    EXPECT_NEAR(state.TrackTime(0), 0.05f, 1e-4);
}

TEST_F(SkeletonFixture, CallbackMayReplaceItsOwnEntry) {
    AnimationState state(data);
    int done = 0;
    state.SetAnimation(0, "tap", false, [&] {
        ++done;
        // This runs in the middle of the Update that ended "tap", so Update must not go on using
        // the old entry or its queue afterwards. An entry set from a callback begins at 0: the 0.1
        // seconds left of the step are not given to it, unlike an entry that was queued.
        state.SetAnimation(0, "wave", true); // replaces the running entry from its callback
    });
    state.AddAnimation(0, "blink", true); // dropped by the replacement
    state.Update(0.6f);
    EXPECT_EQ(done, 1);
    EXPECT_EQ(state.CurrentAnimation(0), "wave");
    EXPECT_EQ(state.QueuedCount(0), 0);
    EXPECT_NEAR(state.TrackTime(0), 0.0f, 1e-6);
}

TEST_F(SkeletonFixture, HigherTracksOverrideAndTimeScaleApplies) {
    Skeleton skeleton(data);
    AnimationState state(data);
    state.SetAnimation(0, "wave", true);
    state.SetAnimation(1, "wave", false);
    // The scale applies to the steps of every track: 1 second becomes 0.5, half of the 90 degree
    // turn.
    state.SetTimeScale(0.5f);
    state.Update(1.0f);
    state.Apply(skeleton);
    EXPECT_NEAR(skeleton.bone(1).rotation, 45.0f, 1e-4) << "half speed, track 1 over track 0";
    EXPECT_TRUE(state.IsTrackPlaying(1));
    // Brings the scaled time to exactly 1 second. Reaching the length is enough for a single
    // animation to count as finished; it need not be passed.
    state.Update(1.0f);
    EXPECT_FALSE(state.IsTrackPlaying(1));
    EXPECT_TRUE(state.IsPlaying()) << "track 0 still loops";
}

TEST_F(SkeletonFixture, AddAnimationOnAnEmptyTrackStartsAfterItsDelay) {
    Skeleton skeleton(data);
    AnimationState state(data);
    // With nothing on the track the delay runs from now. After 0.25 + 0.5 = 0.75 seconds, 0.25
    // remain once the delay is taken off, half the length of "tap", so the root has risen by 0.5.
    state.AddAnimation(0, "tap", false, 0.5f);
    state.Update(0.25f);
    state.Apply(skeleton);
    ExpectNear(skeleton.BoneWorldPosition("root"), {0, 0}, "not started");
    state.Update(0.5f);
    state.Apply(skeleton);
    ExpectNear(skeleton.BoneWorldPosition("root"), {0, 0.5f}, "a quarter second in");
}

TEST_F(SkeletonFixture, UnknownAnimationsAndTracksAreLoggedAndIgnored) {
    AnimationState state(data);
    EXPECT_FALSE(state.SetAnimation(0, "wav", true));
    // Track numbers run from 0 to MaxTracks - 1, so this is the first one too high and -1 the
    // first too low. The name is a known one in both calls, which leaves the track number as the
    // reason for the refusal.
    EXPECT_FALSE(state.SetAnimation(AnimationState::MaxTracks, "wave", true));
    EXPECT_FALSE(state.AddAnimation(-1, "wave", true));
    EXPECT_FALSE(state.IsPlaying());
    // One line for each refused call: a caller that ignores the result still leaves a trace, and
    // no call reports twice.
    EXPECT_EQ(logs.size(), 3u);
    EXPECT_NE(logs[0].find("wav"), std::string::npos);
}

TEST_F(SkeletonFixture, ComponentAdvancesInTheFrameAndCopiesStartClean) {
    GameObject& o = GameObject::Create("Figure");
    auto& figure = o.AddComponent<SkeletonAnimation>();
    EXPECT_FALSE(figure.SetAnimation(0, "wave", true)) << "no data yet";
    figure.SetData(data);
    int done = 0;
    figure.SetAnimation(0, "tap", false, [&] { ++done; });
    // Thirty frames of a sixtieth add up to the half second that "tap" lasts. No Apply is called
    // here, as Advance also poses the skeleton.
    for (int i = 0; i < 30; ++i) {
        figure.Advance(1.0f / 60.0f);
    }
    EXPECT_EQ(done, 1);
    EXPECT_FALSE(figure.IsPlaying());
    ExpectNear(figure.skeleton().BoneWorldPosition("root"), {0, 1}, "posed by Advance");

    // A copy keeps the skeleton data of its source but not what was playing, so no callback of the
    // original runs a second time through the copy.
    GameObject& copy = Instantiate(o);
    auto* c = copy.GetComponent<SkeletonAnimation>();
    ASSERT_NE(c, nullptr);
    ASSERT_TRUE(c->hasData());
    EXPECT_EQ(c->state().CurrentAnimation(0), "");
}

TEST_F(SkeletonFixture, CallbackMayChangeOrRemoveTheFiguresData) {
    GameObject& o = GameObject::Create("Figure");
    auto& figure = o.AddComponent<SkeletonAnimation>();
    figure.SetData(data);
    // The callback takes away the data while Advance is still working with it. Advance has to get
    // through the rest of its step before the data is gone.
    figure.SetAnimation(0, "tap", false, [&] { figure.SetData(nullptr); });
    figure.Advance(1.0f);
    EXPECT_FALSE(figure.hasData());

    figure.SetData(data);
    auto other = SkeletonData::Parse(R"({"bones": [{"name": "solo"}], "animations": {"a": {}}})",
                                     "other.json");
    ASSERT_TRUE(other) << other.error;
    // A change of data asked for in a callback takes effect after the running step. Once Advance
    // returns, the new data must be in place.
    figure.SetAnimation(0, "wave", true, [&] {
        figure.SetData(other.data);
        figure.SetAnimation(0, "a", true); // still the old data here: "a" is unknown to it
    });
    figure.Advance(1.5f);
    ASSERT_TRUE(figure.hasData());
    // The figure has three bones and the other skeleton one, so the count tells which of them is
    // in use.
    EXPECT_EQ(figure.skeleton().boneCount(), 1);
}
