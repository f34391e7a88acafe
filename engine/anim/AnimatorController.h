// The shared, read-only description of an animator state machine: clips, named states that play
// them, bool and trigger parameters, and transitions with conditions. Many animators play one
// controller (thirty followers share one); each keeps its own state in Animator.
//
// File format (JSON), for example:
//   { "clips": { "walk": { "length": 0.5, "loop": true,
//                          "frames": ["anim/follower/walk_a.svg", "anim/follower/walk_b.svg"],
//                          "curves": { "rotation": [[0, -4], [0.25, 4], [0.5, -4]],
//                                      "frame": [[0, 0], [0.25, 1]] } } },
//     "parameters": { "isMoving": "bool", "hit": "trigger" },
//     "states": [ { "name": "Walk", "clip": "walk", "speed": 1 } ],
//     "default": "Walk",
//     "transitions": [ { "from": "Idle", "to": "Walk", "bool": { "isMoving": true } },
//                      { "from": "Attack", "to": "Idle", "exitTime": 1 },
//                      { "from": "*", "to": "Hurt", "trigger": "hit" } ] }
// Curves: "position" and "scale" take [x, y], "rotation" degrees, "color" [r, g, b, a] in 0..1
// or "#rrggbb[aa]", "frame" an index into "frames" (always stepped). A curve is a key list or
// { "interp": "linear"|"step", "keys": [...] }; a key may end with its own "step"/"linear".
// A clip's length defaults to its last key. A state's clip may be omitted (an empty state).
#pragma once

#include "engine/anim/AnimationClip.h"

#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

enum class ParameterType : uint8_t { Bool, Trigger };

struct AnimatorParameter {
    std::string name;
    ParameterType type = ParameterType::Bool;
    bool defaultValue = false;
};

struct AnimatorCondition {
    int parameter = -1;
    // For a bool: the value it must have. For a trigger: unused (the trigger must be set).
    bool value = true;
};

struct AnimatorTransition {
    static constexpr int AnyState = -1;
    int from = AnyState; // a state index, or AnyState
    int to = 0;
    std::vector<AnimatorCondition> conditions;
    // With exit time, the transition waits until the state has played `exitTime` times its
    // clip's length (1 = one full pass), and its other conditions hold.
    bool hasExitTime = false;
    float exitTime = 1.0f;
};

struct AnimatorState {
    std::string name;
    int clip = -1; // -1: an empty state that sets nothing
    float speed = 1.0f;
};

class AnimatorController;

// A loaded controller, or what was wrong with the data.
struct AnimatorControllerLoad {
    std::shared_ptr<const AnimatorController> controller;
    std::string error;

    explicit operator bool() const { return controller != nullptr; }
};

class AnimatorController {
public:
    std::string name;
    std::vector<AnimationClip> clips;
    std::vector<AnimatorState> states;
    std::vector<AnimatorParameter> parameters;
    // Checked in order; any-state transitions before those of the current state.
    std::vector<AnimatorTransition> transitions;
    int defaultState = 0;

    int FindState(std::string_view stateName) const;
    int FindParameter(std::string_view parameterName) const;
    int FindClip(std::string_view clipName) const;
    const AnimationClip* ClipOf(int state) const;

    // Parses a controller document; `source` names it in error messages. Never throws.
    static AnimatorControllerLoad Parse(std::string_view json, std::string_view source);
    // Reads and parses a file.
    static AnimatorControllerLoad LoadFile(const std::filesystem::path& path);
};

} // namespace engine
