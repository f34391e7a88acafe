// Loading skeleton data from its JSON documents.
#include "engine/anim/SkeletonData.h"

#include "engine/anim/AnimJson.h"

#include <algorithm>
#include <nlohmann/json.hpp>

namespace engine {

using nlohmann::json;
using namespace animjson;

namespace {

// Builds SkeletonData from a JSON document and resolves names to vector indices on the way. Parse
// runs ReadSkeleton through LoadDocument, and LoadFile feeds Parse with a file's text. Bones are
// read first, then images, which refer to bones, then animations, which refer to both. The same
// linear search serves the public Find methods and the duplicate checks; its -1 for a miss becomes
// a load error wherever the document must name something that exists.
template <class T>
int FindByName(const std::vector<T>& items, std::string_view name) {
    for (size_t i = 0; i < items.size(); ++i) {
        if (items[i].name == name) {
            return static_cast<int>(i);
        }
    }
    return -1;
}

// Visibility keys: [time, true|false]; always stepped.
Curve ReadVisible(const json& v, const std::string& where) {
    // Accepts either a bare key list or an object holding "keys", and `kw` follows the chosen form
    // so that errors point at the right place.
    const json* keys = v.is_object() ? &Require(v, "keys", where) : &v;
    const std::string kw = v.is_object() ? Member(where, "keys") : where;
    RequireArray(*keys, kw);
    if (keys->empty()) {
        Fail(kw, "a curve needs at least one key");
    }
    Curve curve(1);
    // Starting below zero lets a first key at time 0 pass the "must increase" test, while a later
    // key that repeats the time before it fails.
    float last = -1.0f;
    for (size_t k = 0; k < keys->size(); ++k) {
        const std::string w = Index(kw, k);
        const json& key = (*keys)[k];
        if (!key.is_array() || key.size() != 2) {
            Fail(w, "a visibility key is [time, true|false]");
        }
        const float t = Number(key[0], Index(w, 0));
        if (t < 0.0f || t <= last) {
            Fail(w, "key times must be >= 0 and increase");
        }
        last = t;
        // The flag is stored as 1 or 0 in the first channel, and the other three are padding. Step
        // keeps it from passing through fractions between keys.
        curve.AddKey(t, {Bool(key[1], Index(w, 1)) ? 1.0f : 0.0f, 0, 0, 0}, Interp::Step);
    }
    return curve;
}

// Reads one animation against a skeleton whose bones and images are already complete. Timelines
// hold indices into those vectors, so the vectors must not be reordered afterwards.
SkeletonClip ReadAnimation(const SkeletonData& d, const std::string& name, const json& v,
                           const std::string& where) {
    RequireObject(v, where);
    SkeletonClip clip;
    clip.name = name;
    float lastKey = 0.0f;
    if (const json* bones = Optional(v, "bones")) {
        const std::string bw = Member(where, "bones");
        RequireObject(*bones, bw);
        for (const auto& [boneName, tv] : bones->items()) {
            const std::string w = Member(bw, boneName);
            BoneTimeline t;
            t.bone = d.FindBone(boneName);
            if (t.bone < 0) {
                Fail(w, "unknown bone \"" + boneName + "\"");
            }
            RequireObject(tv, w);
            // Each property is optional, and one the document leaves out keeps the timeline's
            // default curve. An unknown name is an error, so a misspelt property doesn't vanish
            // silently.
            for (const auto& [prop, curve] : tv.items()) {
                if (prop == "translate") {
                    t.translate = ReadCurve(curve, 2, Member(w, prop));
                } else if (prop == "rotate") {
                    t.rotate = ReadCurve(curve, 1, Member(w, prop));
                } else if (prop == "scale") {
                    t.scale = ReadCurve(curve, 2, Member(w, prop));
                } else {
                    Fail(Member(w, prop), "unknown bone timeline (translate, rotate, scale)");
                }
            }
            // Tracks the latest key over all timelines, images included. Curves ending at 0.4, 0.6
            // and 0.2 raise a previous value of 0.5 to 0.6.
            lastKey =
                std::max({lastKey, t.translate.endTime(), t.rotate.endTime(), t.scale.endTime()});
            clip.bones.push_back(std::move(t));
        }
    }
    if (const json* images = Optional(v, "images")) {
        const std::string iw = Member(where, "images");
        RequireObject(*images, iw);
        for (const auto& [imageName, tv] : images->items()) {
            const std::string w = Member(iw, imageName);
            ImageTimeline t;
            t.image = d.FindImage(imageName);
            if (t.image < 0) {
                Fail(w, "unknown image \"" + imageName + "\"");
            }
            RequireObject(tv, w);
            for (const auto& [prop, curve] : tv.items()) {
                if (prop == "visible") {
                    t.visible = ReadVisible(curve, Member(w, prop));
                } else if (prop == "color") {
                    t.color = ReadCurve(curve, 4, Member(w, prop));
                } else {
                    Fail(Member(w, prop), "unknown image timeline (visible, color)");
                }
            }
            lastKey = std::max({lastKey, t.visible.endTime(), t.color.endTime()});
            clip.images.push_back(std::move(t));
        }
    }
    // An explicit duration replaces the last key time and may be shorter or longer than it. Zero
    // is accepted, which is also the result for an animation without timelines.
    clip.duration = NumberOr(v, "duration", lastKey, where);
    if (clip.duration < 0.0f) {
        Fail(Member(where, "duration"), "duration is negative");
    }
    return clip;
}

Vec2 ReadVec2(const json& v, const std::string& where) {
    const Curve::Value c = Channels(v, 2, where);
    return {c[0], c[1]};
}

std::shared_ptr<SkeletonData> ReadSkeleton(const json& doc, const std::string& src) {
    RequireObject(doc, src);
    auto d = std::make_shared<SkeletonData>();
    d->name = StringOr(doc, "name", src, src);

    const std::string bw = Member(src, "bones");
    const json& bones = Require(doc, "bones", src);
    RequireArray(bones, bw);
    if (bones.empty()) {
        Fail(bw, "a skeleton needs at least one bone");
    }
    for (size_t i = 0; i < bones.size(); ++i) {
        const std::string w = Index(bw, i);
        const json& b = bones[i];
        BoneData bone;
        bone.name = String(Require(b, "name", w), Member(w, "name"));
        // Names must be unique because parents, images and timelines refer to bones by name and
        // the search would only ever find the first.
        if (FindByName(d->bones, bone.name) >= 0) {
            Fail(Member(w, "name"), "bone \"" + bone.name + "\" is defined twice");
        }
        if (const json* parent = Optional(b, "parent")) {
            const std::string p = String(*parent, Member(w, "parent"));
            // The bone being read isn't in the vector yet, so only earlier bones can match. This
            // rules out cycles and self-parenting, and it gives the parent-first order that
            // Skeleton::UpdateWorldTransform depends on. A bone without "parent" keeps the default
            // index.
            bone.parent = FindByName(d->bones, p);
            if (bone.parent < 0) {
                Fail(Member(w, "parent"),
                     "parent \"" + p + "\" is not a bone listed before this one");
            }
        }
        bone.position = {NumberOr(b, "x", 0.0f, w), NumberOr(b, "y", 0.0f, w)};
        bone.rotation = NumberOr(b, "rotation", 0.0f, w);
        bone.scale = {NumberOr(b, "scaleX", 1.0f, w), NumberOr(b, "scaleY", 1.0f, w)};
        d->bones.push_back(std::move(bone));
    }

    if (const json* images = Optional(doc, "images")) {
        const std::string iw = Member(src, "images");
        RequireArray(*images, iw);
        for (size_t i = 0; i < images->size(); ++i) {
            const std::string w = Index(iw, i);
            const json& m = (*images)[i];
            ImageData img;
            img.name = String(Require(m, "name", w), Member(w, "name"));
            if (FindByName(d->images, img.name) >= 0) {
                Fail(Member(w, "name"), "image \"" + img.name + "\" is defined twice");
            }
            const std::string boneName = String(Require(m, "bone", w), Member(w, "bone"));
            // An image must hang on a bone, and Skeleton::ImageCorners uses this index unchecked,
            // so an unknown name has to stop the load here.
            img.bone = d->FindBone(boneName);
            if (img.bone < 0) {
                Fail(Member(w, "bone"), "unknown bone \"" + boneName + "\"");
            }
            img.image = String(Require(m, "image", w), Member(w, "image"));
            img.size = {NumberOr(m, "width", 1.0f, w), NumberOr(m, "height", 1.0f, w)};
            // A size left out counts as 1, so this rejects only zero or negative values written in
            // the document.
            if (img.size.x <= 0.0f || img.size.y <= 0.0f) {
                Fail(w, "width and height must be positive");
            }
            img.offset = {NumberOr(m, "x", 0.0f, w), NumberOr(m, "y", 0.0f, w)};
            img.rotation = NumberOr(m, "rotation", 0.0f, w);
            // Without "pivot" or "color" the image keeps the defaults of ImageData.
            if (const json* pivot = Optional(m, "pivot")) {
                img.pivot = ReadVec2(*pivot, Member(w, "pivot"));
            }
            if (const json* color = Optional(m, "color")) {
                const Curve::Value c = Channels(*color, 4, Member(w, "color"));
                img.color = {c[0], c[1], c[2], c[3]};
            }
            img.visible = BoolOr(m, "visible", true, w);
            // The order of the list is kept, and it is also the drawing order: the first image
            // ends up at the back.
            d->images.push_back(std::move(img));
        }
    }

    if (const json* anims = Optional(doc, "animations")) {
        const std::string aw = Member(src, "animations");
        RequireObject(*anims, aw);
        // Sorted key order decides the animation indices, so code should find an animation by name
        // and not assume its position in the document.
        for (const auto& [name, value] : anims->items()) {
            d->animations.push_back(ReadAnimation(*d, name, value, Member(aw, name)));
        }
    }
    return d;
}

} // namespace

int SkeletonData::FindBone(std::string_view boneName) const {
    return FindByName(bones, boneName);
}
int SkeletonData::FindImage(std::string_view imageName) const {
    return FindByName(images, imageName);
}
int SkeletonData::FindAnimation(std::string_view animationName) const {
    return FindByName(animations, animationName);
}

// On success the result holds the data; otherwise it carries an error text in which `source` names
// the document.
SkeletonDataLoad SkeletonData::Parse(std::string_view text, std::string_view source) {
    return LoadDocument<SkeletonDataLoad>(text, source, ReadSkeleton);
}

// Only the failure to open reports the full path. Parse gets the bare file name, which also serves
// as the skeleton's name when the document has no "name".
SkeletonDataLoad SkeletonData::LoadFile(const std::filesystem::path& path) {
    const std::optional<std::string> text = ReadFileText(path);
    if (!text) {
        return {nullptr, path.string() + ": cannot open the file"};
    }
    return Parse(*text, path.filename().string());
}

} // namespace engine
