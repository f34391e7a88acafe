// Keyframe curves and clips: sampling at key times, between keys, stepped keys, looping and
// single clips.
#include "engine/anim/AnimatorController.h"
#include "engine/anim/Curve.h"

#include <gtest/gtest.h>

using namespace engine;

// Checks sampling from the bottom up: a Curve turns a time into channel values, a clip fills a
// ClipSample from its curves, and LocalTime maps elapsed time into the clip's range. The expected
// numbers are worked out from the keys given here and in kClips. The clip tests take clips by
// index and rely on 0 being "bob" and 1 being "once".
TEST(Curve, SamplesKeysSegmentsAndEnds) {
    Curve c(1);
    c.AddKey(0.5f, {10});
    // The mode belongs to the segment that starts at this key: the one before it stays linear and
    // gives 15 at 1.0, while this one holds 20 until 2.5.
    c.AddKey(1.5f, {20}, Interp::Step);
    c.AddKey(2.5f, {40});
    struct Case {
        float time;
        float expected;
    };
    const Case cases[] = {
        {0.0f, 10},  // before the first key: the first value
        {0.5f, 10},  // on a key
        {1.0f, 15},  // linear half-way
        {1.5f, 20},  // on the stepped key
        {2.49f, 20}, // a stepped segment holds
        {2.5f, 40},  // the last key
        {9.0f, 40},  // after the end: the last value
    };
    for (const auto& k : cases) {
        EXPECT_FLOAT_EQ(c.Sample1(k.time), k.expected) << "at " << k.time;
    }
    EXPECT_FLOAT_EQ(Curve(2).Sample(1.0f)[0], 0.0f) << "an empty curve gives zeros";
}

TEST(Curve, BlendsEveryChannel) {
    Curve c(4);
    c.AddKey(0.0f, {0, 1, 0, 1});
    c.AddKey(2.0f, {1, 0, 0.5f, 0});
    // 0.5 of 2 s is a quarter of the way, so the third channel, for one, is a quarter of 0.5.
    const Curve::Value v = c.Sample(0.5f);
    EXPECT_FLOAT_EQ(v[0], 0.25f);
    EXPECT_FLOAT_EQ(v[1], 0.75f);
    EXPECT_FLOAT_EQ(v[2], 0.125f);
    EXPECT_FLOAT_EQ(v[3], 0.75f);
}

namespace {

// The colour keys mix both notations: "#ff000080" is red with alpha 128/255 and blends with the
// array form. Frame keys hold without being marked as stepped.
constexpr const char* kClips = R"({
  "clips": {
    "bob": { "loop": true, "length": 1,
             "frames": ["a.svg", "b.svg", "c.svg"],
             "curves": { "position": [[0, [0, 0]], [0.5, [2, 4]], [1, [0, 0]]],
                         "rotation": { "interp": "step", "keys": [[0, 0], [0.5, 90]] },
                         "scale": [[0, [1, 1]], [1, [3, 2]]],
                         "color": [[0, "#ff000080"], [1, [0, 0, 1, 1]]],
                         "frame": [[0, 0], [0.25, 1], [0.75, 2]] } },
    "once": { "curves": { "rotation": [[0, 0], [2, 180]] } }
  },
  "states": [ { "name": "Bob", "clip": "bob" }, { "name": "Once", "clip": "once" } ]
})";

} // namespace

TEST(AnimationClip, SamplesEveryPropertyAtKeyTimes) {
    const auto load = AnimatorController::Parse(kClips, "clips.json");
    ASSERT_TRUE(load) << load.error;
    const AnimationClip& clip = load.controller->clips[0];
    ASSERT_EQ(clip.name, "bob");

    struct Case {
        float time;
        Vec2 position;
        float rotation;
        Vec2 scale;
        float red, blue, alpha;
        int frame;
    };
    const Case cases[] = {
        {0.0f, {0, 0}, 0, {1, 1}, 1, 0, 128.0f / 255, 0},
        {0.25f, {1, 2}, 0, {1.5f, 1.25f}, 0.75f, 0.25f, 0.75f * 128.0f / 255 + 0.25f, 1},
        {0.5f, {2, 4}, 90, {2, 1.5f}, 0.5f, 0.5f, 0.5f * 128.0f / 255 + 0.5f, 1},
        {0.75f, {1, 2}, 90, {2.5f, 1.75f}, 0.25f, 0.75f, 0.25f * 128.0f / 255 + 0.75f, 2},
        {1.0f, {0, 0}, 90, {3, 2}, 0, 1, 1, 2},
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(k.time);
        // A fresh sample for each case, so that no flag or value of the previous one can satisfy
        // the checks.
        ClipSample s;
        // Sample does not wrap by itself: 1.0 on this looping clip gives the last keys, such as
        // scale (3, 2), not the first.
        clip.Sample(k.time, s);
        EXPECT_TRUE(s.Has(ClipProperty::Position) && s.Has(ClipProperty::Rotation) &&
                    s.Has(ClipProperty::Scale) && s.Has(ClipProperty::Color) &&
                    s.Has(ClipProperty::Frame));
        EXPECT_FLOAT_EQ(s.position.x, k.position.x);
        EXPECT_FLOAT_EQ(s.position.y, k.position.y);
        EXPECT_FLOAT_EQ(s.rotation, k.rotation);
        EXPECT_FLOAT_EQ(s.scale.x, k.scale.x);
        EXPECT_FLOAT_EQ(s.scale.y, k.scale.y);
        EXPECT_NEAR(s.color.r, k.red, 1e-5);
        EXPECT_NEAR(s.color.b, k.blue, 1e-5);
        EXPECT_NEAR(s.color.a, k.alpha, 1e-5);
        EXPECT_EQ(s.frame, k.frame);
    }

    ClipSample only;
    // 1.0 s is half-way to the key at 2 s, so the rotation is half of 180.
    load.controller->clips[1].Sample(1.0f, only);
    EXPECT_TRUE(only.Has(ClipProperty::Rotation));
    EXPECT_FALSE(only.Has(ClipProperty::Position)) << "a clip sets only what it has curves for";
    EXPECT_FLOAT_EQ(only.rotation, 90.0f);
}

TEST(AnimationClip, LoopingWrapsAndSingleHoldsTheEnd) {
    const auto load = AnimatorController::Parse(kClips, "clips.json");
    ASSERT_TRUE(load) << load.error;
    const AnimationClip& loop = load.controller->clips[0]; // length 1
    const AnimationClip& once = load.controller->clips[1]; // length 2, from its last key
    EXPECT_FLOAT_EQ(once.length, 2.0f);
    struct Case {
        float elapsed, loopTime, onceTime;
    };
    const Case cases[] = {
        {-1.0f, 0.0f, 0.0f},   {0.0f, 0.0f, 0.0f}, {0.25f, 0.25f, 0.25f},
        {1.25f, 0.25f, 1.25f}, {3.5f, 0.5f, 2.0f},
    };
    for (const auto& k : cases) {
        // 3.5 s wraps to 0.5 in the looping clip, while the single clip stops at its length of 2.
        // Time before the start gives 0 in both.
        EXPECT_FLOAT_EQ(loop.LocalTime(k.elapsed), k.loopTime) << k.elapsed;
        EXPECT_FLOAT_EQ(once.LocalTime(k.elapsed), k.onceTime) << k.elapsed;
    }
}
