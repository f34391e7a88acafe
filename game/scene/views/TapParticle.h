// The small burst played wherever the player lifts a finger, over every window. A copy of the
// effect is made once, as the component's own child, and moved and replayed on each release.
#pragma once

#include "engine/base/Math.h"
#include "engine/scene/Component.h"
#include "engine/scene/Object.h"

namespace engine {
class Camera;
class ParticleSystem;
} // namespace engine

class TapParticle : public engine::Component {
public:
    // Depth of the effect in front of the camera.
    static constexpr float kDepth = 4.0f;

    // The effect to copy (an object of the scene or template, usually inactive).
    engine::Handle<engine::ParticleSystem> tapParticle;
    // The camera whose screen the taps are on; the interface camera when none is given.
    engine::Camera* cam = nullptr;
    engine::Vec3 point{};
    engine::Handle<engine::ParticleSystem> pas;

    TapParticle() = default;
    TapParticle(const TapParticle& other);

protected:
    void Awake() override;
    void Update() override;
    void RemapReferences(const engine::CloneMap& map) override;
};
