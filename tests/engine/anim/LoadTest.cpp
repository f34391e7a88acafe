// Animation data files: every mistake is reported with the file and the place in it, never
// thrown or crashed on.
#include "engine/anim/AnimatorController.h"
#include "engine/anim/SkeletonData.h"

#include <gtest/gtest.h>
#include <string>

using namespace engine;

namespace {

// One damaged document and the complaint it must cause. The message is searched for inside the
// error, so it may leave out the start of the path or the end of the sentence.
struct BadCase {
    // Names the case in failure output and plays no part in the check.
    const char* what;
    const char* json;
    const char* message; // a part of the error text
};

} // namespace

TEST(AnimatorControllerLoad, ReportsMistakesWithTheirPlace) {
    // Each document holds one mistake and is otherwise complete, so the expected complaint is the
    // one that comes up; that is why the clip cases still carry a state "A". Places are written as
    // the source name, then members after dots and array positions from 0 in brackets: rotation[2]
    // is the third key of that curve, and position[0][1] is the value of the first key, after its
    // time at [0][0].
    const BadCase cases[] = {
        {"not JSON", "{ \"states\": [", "m.json: not valid JSON"},
        {"not an object", "[1, 2]", "m.json: expected an object, found array"},
        {"no states", "{}", "m.json: missing member \"states\""},
        {"empty states", R"({"states": []})", "m.json.states: a controller needs at least one"},
        {"state without name", R"({"states": [{}]})", "m.json.states[0]: missing member \"name\""},
        {"duplicate state", R"({"states": [{"name": "A"}, {"name": "A"}]})",
         "m.json.states[1].name: state \"A\" is defined twice"},
        {"unknown clip", R"({"states": [{"name": "Walk", "clip": "wlak"}]})",
         "m.json.states[0].clip: unknown clip \"wlak\""},
        {"unknown default", R"({"states": [{"name": "A"}], "default": "B"})",
         "m.json.default: unknown state \"B\""},
        {"unknown property",
         R"({"clips": {"c": {"curves": {"alpha": [[0, 1]]}}}, "states": [{"name": "A"}]})",
         "m.json.clips.c.curves.alpha: unknown property"},
        {"keys out of order",
         R"({"clips": {"c": {"curves": {"rotation": [[0, 1], [0.5, 2], [0.5, 3]]}}}, "states": [{"name": "A"}]})",
         "m.json.clips.c.curves.rotation[2]: key times must increase"},
        {"negative time",
         R"({"clips": {"c": {"curves": {"rotation": [[-1, 1]]}}}, "states": [{"name": "A"}]})",
         "rotation[0]: key time is negative"},
        {"wrong channel count",
         R"({"clips": {"c": {"curves": {"position": [[0, 1]]}}}, "states": [{"name": "A"}]})",
         "position[0][1]: expected an array of 2 numbers"},
        {"bad colour",
         R"({"clips": {"c": {"curves": {"color": [[0, "#ff00"]]}}}, "states": [{"name": "A"}]})",
         "color[0][1]: a colour text is"},
        {"bad interpolation",
         R"({"clips": {"c": {"curves": {"rotation": [[0, 1, "smooth"]]}}}, "states": [{"name": "A"}]})",
         "rotation[0][2]: interpolation is \"linear\" or \"step\""},
        {"frame out of range",
         R"({"clips": {"c": {"frames": ["a.svg"], "curves": {"frame": [[0, 0], [1, 1]]}}}, "states": [{"name": "A"}]})",
         "m.json.clips.c.curves.frame: frame 1 is not an index of the 1 frames"},
        {"no empty curve",
         R"({"clips": {"c": {"curves": {"rotation": []}}}, "states": [{"name": "A"}]})",
         "rotation: a curve needs at least one key"},
        {"bad parameter type", R"({"parameters": {"p": "int"}, "states": [{"name": "A"}]})",
         "m.json.parameters.p: a parameter is \"bool\" or \"trigger\""},
        {"unknown state in transition",
         R"({"states": [{"name": "A"}], "transitions": [{"from": "A", "to": "B", "exitTime": 1}]})",
         "m.json.transitions[0].to: unknown state \"B\""},
        {"unknown parameter",
         R"({"states": [{"name": "A"}], "transitions": [{"from": "*", "to": "A", "trigger": "go"}]})",
         "m.json.transitions[0].trigger: unknown parameter \"go\""},
        {"bool used as trigger",
         R"({"parameters": {"isMoving": "bool"}, "states": [{"name": "A"}], "transitions": [{"from": "*", "to": "A", "trigger": "isMoving"}]})",
         "parameter \"isMoving\" is a bool, not a trigger"},
        {"transition without condition",
         R"({"states": [{"name": "A"}, {"name": "B"}], "transitions": [{"from": "A", "to": "B"}]})",
         "m.json.transitions[0]: a transition needs a trigger, a bool or an exit time"},
        {"string for a number", R"({"states": [{"name": "A", "speed": "fast"}]})",
         "m.json.states[0].speed: expected a number, found string"},
        {"huge number", R"({"states": [{"name": "A", "speed": 1e300}]})",
         "m.json.states[0].speed: number out of range"},
    };
    for (const auto& c : cases) {
        // The second argument is the name that opens the reported path. Nothing is read from disk
        // here.
        const auto load = AnimatorController::Parse(c.json, "m.json");
        // A check that does not stop the test, so one wrong case does not hide the results of
        // those after it.
        EXPECT_FALSE(load) << c.what;
        EXPECT_NE(load.error.find(c.message), std::string::npos)
            << c.what << ": got \"" << load.error << "\"";
    }
}

TEST(SkeletonDataLoad, ReportsMistakesWithTheirPlace) {
    // The same scheme for skeletons. Bones must come after their parents: "arm" at index 0 names
    // "root" at index 1 and is refused, though the parent does exist further on. Values are not
    // converted either: the number 1 is no substitute for true in a visibility key, and a width of
    // 0 counts as not positive.
    const BadCase cases[] = {
        {"not JSON", "{", "s.json: not valid JSON"},
        {"no bones", R"({"bones": []})", "s.json.bones: a skeleton needs at least one bone"},
        {"parent after child",
         R"({"bones": [{"name": "arm", "parent": "root"}, {"name": "root"}]})",
         "s.json.bones[0].parent: parent \"root\" is not a bone listed before this one"},
        {"duplicate bone", R"({"bones": [{"name": "a"}, {"name": "a"}]})",
         "s.json.bones[1].name: bone \"a\" is defined twice"},
        {"image on unknown bone",
         R"({"bones": [{"name": "root"}], "images": [{"name": "i", "bone": "body", "image": "x.svg"}]})",
         "s.json.images[0].bone: unknown bone \"body\""},
        {"image without file",
         R"({"bones": [{"name": "root"}], "images": [{"name": "i", "bone": "root"}]})",
         "s.json.images[0]: missing member \"image\""},
        {"image of no size",
         R"({"bones": [{"name": "root"}], "images": [{"name": "i", "bone": "root", "image": "x.svg", "width": 0}]})",
         "s.json.images[0]: width and height must be positive"},
        {"animation of unknown bone",
         R"({"bones": [{"name": "root"}], "animations": {"idle": {"bones": {"leg": {"rotate": [[0, 1]]}}}}})",
         "s.json.animations.idle.bones.leg: unknown bone \"leg\""},
        {"unknown bone timeline",
         R"({"bones": [{"name": "root"}], "animations": {"idle": {"bones": {"root": {"shear": [[0, 1]]}}}}})",
         "s.json.animations.idle.bones.root.shear: unknown bone timeline"},
        {"visibility not a bool",
         R"({"bones": [{"name": "root"}], "images": [{"name": "i", "bone": "root", "image": "x.svg"}],
             "animations": {"a": {"images": {"i": {"visible": [[0, 1]]}}}}})",
         "s.json.animations.a.images.i.visible[0][1]: expected true or false"},
        {"negative duration",
         R"({"bones": [{"name": "root"}], "animations": {"a": {"duration": -1}}})",
         "s.json.animations.a.duration: duration is negative"},
    };
    for (const auto& c : cases) {
        const auto load = SkeletonData::Parse(c.json, "s.json");
        EXPECT_FALSE(load) << c.what;
        // Printing the received text matters here, since a document can be refused for another
        // reason than the one expected.
        EXPECT_NE(load.error.find(c.message), std::string::npos)
            << c.what << ": got \"" << load.error << "\"";
    }
}

TEST(AnimationDataLoad, MissingFilesAreReported) {
    // A file that cannot be opened comes back the same way as a bad document, as a false result
    // with its error text, so callers need one check for both.
    const auto c = AnimatorController::LoadFile("/nonexistent/anim/x.json");
    EXPECT_FALSE(c);
    EXPECT_NE(c.error.find("cannot open"), std::string::npos);
    const auto s = SkeletonData::LoadFile("/nonexistent/anim/y.json");
    EXPECT_FALSE(s);
    EXPECT_NE(s.error.find("cannot open"), std::string::npos);
}

TEST(AnimationDataLoad, DurationsDefaultToTheLastKey) {
    // The animation gives no duration. Its rotate keys end at 1.5 and its translate keys at 0.75,
    // so the length must be the latest key over the timelines together, not that of the timeline
    // read last. The translate keys also begin at 0.5, which shows that a timeline need not start
    // at 0.
    const auto s = SkeletonData::Parse(
        R"({"bones": [{"name": "root"}], "animations": {"a": {"bones": {"root": {"rotate": [[0, 0], [1.5, 9]], "translate": [[0.5, [0, 0]], [0.75, [1, 1]]]}}}}})",
        "s.json");
    // Stops the test on failure, because the next line reads through the data pointer.
    ASSERT_TRUE(s) << s.error;
    EXPECT_FLOAT_EQ(s.data->animations[0].duration, 1.5f);
}
