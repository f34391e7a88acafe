// The shared, read-only description of a skeletal figure: a bone hierarchy in its set-up pose,
// images attached to bones (drawn in list order, first at the back) and named animations that
// key bone transforms and image visibility and colour. Figures of the same kind share one.
//
// File format (JSON). Lengths are skeleton units (the figure's object scales them to the
// world), y points up, angles are degrees counter-clockwise:
//   { "bones": [ { "name": "root" },
//                { "name": "body", "parent": "root", "x": 0, "y": 1.1, "rotation": 0,
//                  "scaleX": 1, "scaleY": 1 } ],
//     "images": [ { "name": "torso", "bone": "body", "image": "anim/role/torso.svg",
//                   "width": 1.2, "height": 1.6, "x": 0, "y": 0, "rotation": 0,
//                   "pivot": [0.5, 0.5], "color": "#ffffff", "visible": true } ],
//     "animations": { "idle": { "duration": 2,
//         "bones": { "body": { "translate": [[0, [0, 0]], [1, [0, 0.05]], [2, [0, 0]]],
//                              "rotate": [[0, 0], [1, 3, "step"]], "scale": [[0, [1, 1]]] } },
//         "images": { "eyes": { "visible": [[0, true], [1.8, false], [1.9, true]],
//                               "color": [[0, "#ffffff"]] } } } } }
// A bone's parent must come before it. Keyed bone values are relative to the set-up pose:
// translate and rotate add to it, scale multiplies it; image keys replace the set-up values.
// An animation's duration defaults to its last key.
#pragma once

#include "engine/anim/Curve.h"
#include "engine/base/Math.h"

#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

struct BoneData {
    std::string name;
    int parent = -1; // index of an earlier bone, or -1 for a root
    Vec2 position{};
    float rotation = 0.0f;
    Vec2 scale{1.0f, 1.0f};
};

struct ImageData {
    std::string name;
    int bone = 0;
    std::string image; // sprite name (asset path)
    Vec2 size{1.0f, 1.0f};
    Vec2 offset{}; // the pivot's place in the bone's space
    float rotation = 0.0f;
    Vec2 pivot{0.5f, 0.5f}; // fraction of the size, from the lower-left corner
    Color color = Color::White();
    bool visible = true;
};

struct BoneTimeline {
    int bone = 0;
    Curve translate{2};
    Curve rotate{1};
    Curve scale{2};
};

struct ImageTimeline {
    int image = 0;
    Curve visible{1}; // stepped; 1 shown, 0 hidden
    Curve color{4};
};

struct SkeletonClip {
    std::string name;
    float duration = 0.0f;
    std::vector<BoneTimeline> bones;
    std::vector<ImageTimeline> images;
};

class SkeletonData;

// Loaded skeleton data, or what was wrong with it.
struct SkeletonDataLoad {
    std::shared_ptr<const SkeletonData> data;
    std::string error;

    explicit operator bool() const { return data != nullptr; }
};

class SkeletonData {
public:
    std::string name;
    std::vector<BoneData> bones;
    std::vector<ImageData> images;
    std::vector<SkeletonClip> animations;

    int FindBone(std::string_view boneName) const;
    int FindImage(std::string_view imageName) const;
    int FindAnimation(std::string_view animationName) const;

    // Parses a skeleton document; `source` names it in error messages. Never throws.
    static SkeletonDataLoad Parse(std::string_view json, std::string_view source);
    static SkeletonDataLoad LoadFile(const std::filesystem::path& path);
};

} // namespace engine
