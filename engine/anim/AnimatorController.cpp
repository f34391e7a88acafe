// Loading animator controllers from their JSON documents.
#include "engine/anim/AnimatorController.h"

#include "engine/anim/AnimJson.h"

#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

namespace engine {

using nlohmann::json;
using namespace animjson;

// Turns a controller document into an AnimatorController whose cross references are vector
// indices, and answers name lookups on the result. LoadFile reads the text and hands it to Parse,
// which runs ReadController through LoadDocument. ReadController fills clips and parameters, then
// states, then transitions, because states look up clips by name while transitions look up states
// and parameters. The lookups scan linearly and return -1 for a miss, which the loading code turns
// into an error naming the place in the document.
int AnimatorController::FindState(std::string_view stateName) const {
    for (size_t i = 0; i < states.size(); ++i) {
        if (states[i].name == stateName) {
            return static_cast<int>(i);
        }
    }
    return -1;
}

int AnimatorController::FindParameter(std::string_view parameterName) const {
    for (size_t i = 0; i < parameters.size(); ++i) {
        if (parameters[i].name == parameterName) {
            return static_cast<int>(i);
        }
    }
    return -1;
}

int AnimatorController::FindClip(std::string_view clipName) const {
    for (size_t i = 0; i < clips.size(); ++i) {
        if (clips[i].name == clipName) {
            return static_cast<int>(i);
        }
    }
    return -1;
}

// Out-of-range states, AnyState (-1) included, give nullptr, just like an empty state. The clip
// index itself is checked only for being negative, so code that fills `states` by hand must store
// a valid index. The pointer goes into `clips` and dangles once that vector reallocates.
const AnimationClip* AnimatorController::ClipOf(int state) const {
    if (state < 0 || state >= static_cast<int>(states.size())) {
        return nullptr;
    }
    const int c = states[static_cast<size_t>(state)].clip;
    return c < 0 ? nullptr : &clips[static_cast<size_t>(c)];
}

namespace {

struct PropertyName {
    const char* name;
    ClipProperty property;
};
// Maps the curve keys of a clip to properties. ReadClip rejects a key that has no entry here, so a
// new property must be added to this table and to the error text below.
constexpr PropertyName kProperties[] = {{"position", ClipProperty::Position},
                                        {"scale", ClipProperty::Scale},
                                        {"rotation", ClipProperty::Rotation},
                                        {"color", ClipProperty::Color},
                                        {"frame", ClipProperty::Frame}};

AnimationClip ReadClip(const std::string& name, const json& v, const std::string& where) {
    RequireObject(v, where);
    AnimationClip clip;
    clip.name = name;
    clip.loop = BoolOr(v, "loop", false, where);
    // Frames are read before curves because a "frame" curve is checked against the number of
    // frames.
    if (const json* frames = Optional(v, "frames")) {
        const std::string fw = Member(where, "frames");
        RequireArray(*frames, fw);
        for (size_t i = 0; i < frames->size(); ++i) {
            clip.frames.push_back(String((*frames)[i], Index(fw, i)));
        }
    }
    float lastKey = 0.0f;
    if (const json* curves = Optional(v, "curves")) {
        const std::string cw = Member(where, "curves");
        RequireObject(*curves, cw);
        for (const auto& [key, value] : curves->items()) {
            const PropertyName* found = nullptr;
            for (const auto& p : kProperties) {
                if (key == p.name) {
                    found = &p;
                }
            }
            // Fail must not return: `found` is dereferenced right after this check.
            if (!found) {
                Fail(Member(cw, key), "unknown property (position, scale, rotation, color, frame)");
            }
            const int channels = ChannelsOf(found->property);
            // Sprite frames cannot blend: their curve is stepped whatever the data says.
            Curve curve =
                ReadCurve(value, channels, Member(cw, key),
                          found->property == ClipProperty::Frame ? Interp::Step : Interp::Linear);
            // The default mode given to ReadCurve covers keys that don't state their own, but a
            // key may end with "linear". Copying the keys into a new curve forces Step on each of
            // them, and the same pass checks the values.
            if (found->property == ClipProperty::Frame) {
                Curve stepped(1);
                for (int k = 0; k < curve.keyCount(); ++k) {
                    const float f = curve.keyValue(k)[0];
                    // The range is tested before the cast, so the conversion to int stays in
                    // range. With 2 frames, 0 and 1 pass, 2 is out of range, and 1.5 fails because
                    // it truncates to 1. Without any frames, every value fails.
                    if (f < 0.0f || f >= static_cast<float>(clip.frames.size()) ||
                        f != static_cast<float>(static_cast<int>(f))) {
                        std::ostringstream shown;
                        shown << f;
                        Fail(Member(cw, key), "frame " + shown.str() + " is not an index of the " +
                                                  std::to_string(clip.frames.size()) + " frames");
                    }
                    stepped.AddKey(curve.keyTime(k), curve.keyValue(k), Interp::Step);
                }
                curve = std::move(stepped);
            }
            lastKey = std::max(lastKey, curve.endTime());
            clip.AddCurve(found->property, std::move(curve));
        }
    }
    // An explicit length wins even when it is shorter than the last key. Otherwise the latest end
    // over all curves is used: a rotation ending at 0.5 and a frame curve ending at 0.25 give 0.5.
    // A clip without curves gets 0.
    clip.length = NumberOr(v, "length", lastKey, where);
    if (clip.length < 0.0f) {
        Fail(Member(where, "length"), "length is negative");
    }
    return clip;
}

int StateIndex(const AnimatorController& c, const json& v, const std::string& where) {
    const std::string name = String(v, where);
    const int i = c.FindState(name);
    if (i < 0) {
        Fail(where, "unknown state \"" + name + "\"");
    }
    return i;
}

// Finds a parameter and insists on its type, so a trigger can't be listed under "bool" or the
// other way round. The message derives the actual type from the expected one, which works only
// while there are exactly two types.
int ParameterIndex(const AnimatorController& c, const std::string& name, ParameterType type,
                   const std::string& where) {
    const int i = c.FindParameter(name);
    if (i < 0) {
        Fail(where, "unknown parameter \"" + name + "\"");
    }
    if (c.parameters[static_cast<size_t>(i)].type != type) {
        Fail(where,
             "parameter \"" + name + "\" is a " +
                 (type == ParameterType::Bool ? "trigger, not a bool" : "bool, not a trigger"));
    }
    return i;
}

std::shared_ptr<AnimatorController> ReadController(const json& doc, const std::string& src) {
    RequireObject(doc, src);
    auto c = std::make_shared<AnimatorController>();
    c->name = StringOr(doc, "name", src, src);

    if (const json* clips = Optional(doc, "clips")) {
        const std::string w = Member(src, "clips");
        RequireObject(*clips, w);
        // The library's default object type iterates in sorted key order, so clip indices follow
        // the names, not their order in the document. Parameters below behave the same way.
        for (const auto& [name, value] : clips->items()) {
            c->clips.push_back(ReadClip(name, value, Member(w, name)));
        }
    }

    if (const json* params = Optional(doc, "parameters")) {
        const std::string w = Member(src, "parameters");
        RequireObject(*params, w);
        for (const auto& [name, value] : params->items()) {
            const std::string pw = Member(w, name);
            AnimatorParameter p;
            p.name = name;
            std::string type;
            // The short form "isMoving": "bool" gives only a type and leaves the default value
            // false. The object form, such as { "type": "bool", "default": true }, can set both.
            if (value.is_string()) {
                type = value.get<std::string>();
            } else {
                type = String(Require(value, "type", pw), Member(pw, "type"));
                p.defaultValue = BoolOr(value, "default", false, pw);
            }
            if (type == "bool") {
                p.type = ParameterType::Bool;
            } else if (type == "trigger") {
                p.type = ParameterType::Trigger;
            } else {
                Fail(pw, "a parameter is \"bool\" or \"trigger\", found \"" + type + "\"");
            }
            c->parameters.push_back(std::move(p));
        }
    }

    const std::string sw = Member(src, "states");
    const json& states = Require(doc, "states", src);
    RequireArray(states, sw);
    // With at least one state, the initial defaultState of 0 is a valid index, so a document
    // without "default" starts in its first state.
    if (states.empty()) {
        Fail(sw, "a controller needs at least one state");
    }
    for (size_t i = 0; i < states.size(); ++i) {
        const std::string w = Index(sw, i);
        AnimatorState s;
        s.name = String(Require(states[i], "name", w), Member(w, "name"));
        // FindState returns the first match, so a second state of the same name could never be
        // reached by name.
        if (c->FindState(s.name) >= 0) {
            Fail(Member(w, "name"), "state \"" + s.name + "\" is defined twice");
        }
        if (const json* clip = Optional(states[i], "clip")) {
            const std::string clipName = String(*clip, Member(w, "clip"));
            s.clip = c->FindClip(clipName);
            if (s.clip < 0) {
                Fail(Member(w, "clip"), "unknown clip \"" + clipName + "\"");
            }
        }
        s.speed = NumberOr(states[i], "speed", 1.0f, w);
        c->states.push_back(std::move(s));
    }
    if (const json* def = Optional(doc, "default")) {
        c->defaultState = StateIndex(*c, *def, Member(src, "default"));
    }

    if (const json* transitions = Optional(doc, "transitions")) {
        const std::string tw = Member(src, "transitions");
        RequireArray(*transitions, tw);
        for (size_t i = 0; i < transitions->size(); ++i) {
            const std::string w = Index(tw, i);
            const json& tj = (*transitions)[i];
            RequireObject(tj, w);
            AnimatorTransition t;
            const json& from = Require(tj, "from", w);
            // "*" leaves `from` at AnyState. It is special only here: in "to" or "default" it is
            // looked up like any other state name.
            if (!(from.is_string() && from.get<std::string>() == "*")) {
                t.from = StateIndex(*c, from, Member(w, "from"));
            }
            t.to = StateIndex(*c, Require(tj, "to", w), Member(w, "to"));
            // A transition may combine a trigger, several bools and an exit time. The trigger's
            // condition goes in first, and the bools follow in key order.
            if (const json* trig = Optional(tj, "trigger")) {
                const std::string name = String(*trig, Member(w, "trigger"));
                t.conditions.push_back(
                    {ParameterIndex(*c, name, ParameterType::Trigger, Member(w, "trigger")), true});
            }
            if (const json* bools = Optional(tj, "bool")) {
                const std::string bw = Member(w, "bool");
                RequireObject(*bools, bw);
                for (const auto& [name, value] : bools->items()) {
                    t.conditions.push_back(
                        {ParameterIndex(*c, name, ParameterType::Bool, Member(bw, name)),
                         Bool(value, Member(bw, name))});
                }
            }
            if (const json* exit = Optional(tj, "exitTime")) {
                // The flag is kept apart from the number because 0 is an accepted exit time and
                // can't stand for "none".
                t.hasExitTime = true;
                t.exitTime = Number(*exit, Member(w, "exitTime"));
                if (t.exitTime < 0.0f) {
                    Fail(Member(w, "exitTime"), "exit time is negative");
                }
            }
            if (t.conditions.empty() && !t.hasExitTime) {
                // It would fire on every frame and the state machine would never settle.
                Fail(w, "a transition needs a trigger, a bool or an exit time");
            }
            c->transitions.push_back(std::move(t));
        }
    }
    return c;
}

} // namespace

AnimatorControllerLoad AnimatorController::Parse(std::string_view text, std::string_view source) {
    return LoadDocument<AnimatorControllerLoad>(text, source, ReadController);
}

// A file that can't be opened is reported with its full path, while errors in its content carry
// the file name alone. That file name also becomes the controller's name when the document gives
// none.
AnimatorControllerLoad AnimatorController::LoadFile(const std::filesystem::path& path) {
    const std::optional<std::string> text = ReadFileText(path);
    if (!text) {
        return {nullptr, path.string() + ": cannot open the file"};
    }
    return Parse(*text, path.filename().string());
}

} // namespace engine
