// Typed, located access to the animation data files.
#include "engine/anim/AnimJson.h"

#include <cmath>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

namespace engine::animjson {

using nlohmann::json;

// Turns parsed JSON into checked C++ values and stops at the first mistake by throwing an
// AnimJsonError whose text starts with the place of the bad value. Callers hand that place down as
// a `where` string, and Member and Index extend it on each step into the document, so the path is
// already complete when something fails. The small readers test a value's JSON type before
// converting it, and the larger ones, Channels and ReadCurve, are built on top of them. No state
// is kept between calls.
void Fail(const std::string& where, std::string_view what) {
    throw AnimJsonError(where + ": " + std::string(what));
}

std::optional<std::string> ReadFileText(const std::filesystem::path& path) {
    // Binary mode keeps the bytes as they are on disk, so positions in parser messages match the
    // file. An empty file gives an empty string rather than nullopt, and ParseDocument then
    // rejects it as invalid JSON.
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        return std::nullopt;
    }
    std::ostringstream text;
    text << in.rdbuf();
    return std::move(text).str();
}

json ParseDocument(std::string_view text, const std::string& source) {
    try {
        return json::parse(text.begin(), text.end());
    } catch (const json::parse_error& e) {
        // Fail does not return, which is why no value follows the catch block.
        Fail(source, std::string("not valid JSON (") + e.what() + ")");
    }
}

std::string Member(const std::string& where, std::string_view name) {
    return where + "." + std::string(name);
}

std::string Index(const std::string& where, size_t i) {
    return where + "[" + std::to_string(i) + "]";
}

const json& Require(const json& obj, std::string_view name, const std::string& where) {
    // Checked before the lookup because find() on a non-object simply returns end(), which would
    // be reported as a missing member instead of a wrong type.
    RequireObject(obj, where);
    const auto it = obj.find(name);
    if (it == obj.end()) {
        Fail(where, "missing member \"" + std::string(name) + "\"");
    }
    // The reference points into `obj`, so it is valid only as long as that document lives and is
    // not changed.
    return *it;
}

const json* Optional(const json& obj, std::string_view name) {
    // A value that is not an object counts as one without the member, so the readers with a
    // fallback accept it silently. Call RequireObject first where that matters.
    if (!obj.is_object()) {
        return nullptr;
    }
    const auto it = obj.find(name);
    return it == obj.end() ? nullptr : &*it;
}

void RequireObject(const json& v, const std::string& where) {
    if (!v.is_object()) {
        Fail(where, std::string("expected an object, found ") + v.type_name());
    }
}

void RequireArray(const json& v, const std::string& where) {
    if (!v.is_array()) {
        Fail(where, std::string("expected an array, found ") + v.type_name());
    }
}

float Number(const json& v, const std::string& where) {
    if (!v.is_number()) {
        Fail(where, std::string("expected a number, found ") + v.type_name());
    }
    const double d = v.get<double>();
    // The range is tested on the double, before narrowing. The limit of 1e30 lies well below the
    // largest float (about 3.4e38), so the cast below cannot overflow.
    if (!std::isfinite(d) || std::fabs(d) > 1e30) {
        Fail(where, "number out of range");
    }
    return static_cast<float>(d);
}

std::string String(const json& v, const std::string& where) {
    if (!v.is_string()) {
        Fail(where, std::string("expected a string, found ") + v.type_name());
    }
    return v.get<std::string>();
}

bool Bool(const json& v, const std::string& where) {
    if (!v.is_boolean()) {
        Fail(where, std::string("expected true or false, found ") + v.type_name());
    }
    return v.get<bool>();
}

float NumberOr(const json& obj, std::string_view name, float fallback, const std::string& where) {
    const json* v = Optional(obj, name);
    // The fallback covers only an absent member. One that is present with the wrong type, null
    // included, still fails.
    return v ? Number(*v, Member(where, name)) : fallback;
}

bool BoolOr(const json& obj, std::string_view name, bool fallback, const std::string& where) {
    const json* v = Optional(obj, name);
    return v ? Bool(*v, Member(where, name)) : fallback;
}

std::string StringOr(const json& obj, std::string_view name, std::string fallback,
                     const std::string& where) {
    const json* v = Optional(obj, name);
    return v ? String(*v, Member(where, name)) : fallback;
}

namespace {

int HexDigit(char c) {
    if (c >= '0' && c <= '9') {
        return c - '0';
    }
    if (c >= 'a' && c <= 'f') {
        return c - 'a' + 10;
    }
    if (c >= 'A' && c <= 'F') {
        return c - 'A' + 10;
    }
    return -1;
}

Curve::Value HexColour(const std::string& text, const std::string& where) {
    // The size is tested first, so text[0] exists. Both lengths leave an even number of digits
    // after the '#', which keeps text[i + 1] in range below.
    if ((text.size() != 7 && text.size() != 9) || text[0] != '#') {
        Fail(where, "a colour text is \"#rrggbb\" or \"#rrggbbaa\", found \"" + text + "\"");
    }
    // Alpha starts at 1 and stays there for the seven-character form. For example "#ff8000" gives
    // 255/255 = 1, 128/255 = about 0.502, 0, and alpha 1.
    Curve::Value out{0, 0, 0, 1};
    for (size_t i = 1, c = 0; i < text.size(); i += 2, ++c) {
        const int hi = HexDigit(text[i]);
        const int lo = HexDigit(text[i + 1]);
        if (hi < 0 || lo < 0) {
            Fail(where, "bad hex digit in colour \"" + text + "\"");
        }
        out[c] = static_cast<float>(hi * 16 + lo) / 255.0f;
    }
    return out;
}

} // namespace

Curve::Value Channels(const json& v, int channels, const std::string& where) {
    if (channels == 4 && v.is_string()) {
        return HexColour(v.get<std::string>(), where);
    }
    Curve::Value out{};
    if (channels == 1 && v.is_number()) {
        out[0] = Number(v, where);
        return out;
    }
    // A one-channel value may also be an array of one number, so [3] reads the same as 3. A bare
    // number for two or more channels ends up here and fails.
    if (!v.is_array() || static_cast<int>(v.size()) != channels) {
        Fail(where, "expected " +
                        (channels == 1 ? std::string("a number")
                                       : "an array of " + std::to_string(channels) + " numbers") +
                        (channels == 4 ? " or a colour text" : ""));
    }
    for (int c = 0; c < channels; ++c) {
        out[c] = Number(v[static_cast<size_t>(c)], Index(where, static_cast<size_t>(c)));
    }
    return out;
}

namespace {

Interp ReadInterp(const json& v, const std::string& where) {
    const std::string s = String(v, where);
    if (s == "linear") {
        return Interp::Linear;
    }
    if (s == "step") {
        return Interp::Step;
    }
    Fail(where, "interpolation is \"linear\" or \"step\", found \"" + s + "\"");
}

} // namespace

Curve ReadCurve(const json& v, int channels, const std::string& where, Interp defaultInterp) {
    // Assumes the bare key array; the object form redirects both the pointer and the error path to
    // its "keys" member, so the loop below serves both.
    const json* keys = &v;
    std::string keysWhere = where;
    Interp interp = defaultInterp;
    if (v.is_object()) {
        keysWhere = Member(where, "keys");
        keys = &Require(v, "keys", where);
        if (const json* i = Optional(v, "interp")) {
            interp = ReadInterp(*i, Member(where, "interp"));
        }
    }
    RequireArray(*keys, keysWhere);
    if (keys->empty()) {
        Fail(keysWhere, "a curve needs at least one key");
    }
    Curve curve(channels);
    // Starts below zero so that a first key at time 0 passes the increasing test. With times 0,
    // 0.5, 0.5 the third key fails because 0.5 <= 0.5. Times are compared as floats, so two that
    // differ only beyond float precision count as equal.
    float last = -1.0f;
    for (size_t k = 0; k < keys->size(); ++k) {
        const std::string kw = Index(keysWhere, k);
        const json& key = (*keys)[k];
        if (!key.is_array() || key.size() < 2 || key.size() > 3) {
            Fail(kw, "a key is [time, value] or [time, value, \"step\"|\"linear\"]");
        }
        const float t = Number(key[0], Index(kw, 0));
        if (t < 0.0f) {
            Fail(kw, "key time is negative");
        }
        if (t <= last) {
            Fail(kw, "key times must increase");
        }
        last = t;
        // A third element applies to this key alone; later keys without one go back to the curve's
        // setting.
        const Interp ki = key.size() == 3 ? ReadInterp(key[2], Index(kw, 2)) : interp;
        curve.AddKey(t, Channels(key[1], channels, Index(kw, 1)), ki);
    }
    return curve;
}

} // namespace engine::animjson
