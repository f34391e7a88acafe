// The tap effect.
#include "game/scene/views/TapParticle.h"

#include "engine/render/Camera.h"
#include "engine/render/Input.h"
#include "engine/render/ParticleSystem.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "engine/ui/Canvas.h"

// Replays one particle effect at the point where the pointer was released. Awake makes the working
// copy and Update moves and restarts it. A clone takes over only the source effect; cam and pas
// start empty, and its own Awake fills pas.
TapParticle::TapParticle(const TapParticle& other)
    : Component(other), tapParticle(other.tapParticle) {}

void TapParticle::RemapReferences(const engine::CloneMap& map) {
    tapParticle = map.Remap(tapParticle);
}

void TapParticle::Awake() {
    // Without a source effect pas stays empty, and Update returns at once.
    if (!tapParticle) {
        return;
    }
    engine::GameObject& copy = engine::Instantiate(tapParticle->gameObject(), &gameObject());
    copy.SetActive(true);
    pas = engine::Handle<engine::ParticleSystem>(copy.GetComponent<engine::ParticleSystem>());
}

void TapParticle::Update() {
    if (!pas || !engine::Input::PrimaryUpThisFrame()) {
        return;
    }
    const engine::Camera& camera = cam ? *cam : engine::Canvas::UiCamera();
    const engine::Vec2 world = camera.TargetToWorldPoint(engine::Input::PointerPosition());
    // The depth is relative to the camera: with the camera at z -10 the effect sits at -6.
    point = {world.x, world.y, camera.transform().position().z + kDepth};
    pas->transform().SetPosition(point);
    pas->Play();
}
