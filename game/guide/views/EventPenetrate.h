// The guide overlay's touch filter: with no target the overlay takes every touch; with one it
// takes only touches outside the target's rectangle, so a touch on the highlighted control
// passes through to it.
#pragma once

#include "engine/scene/Component.h"
#include "engine/scene/Object.h"
#include "engine/ui/Graphic.h"

namespace engine {
class RectTransform;
}

class EventPenetrate : public engine::Component, public engine::RaycastFilter {
public:
    engine::Handle<engine::RectTransform> target;

    EventPenetrate() = default;
    EventPenetrate(const EventPenetrate& other) : engine::Component(other), target(other.target) {}

    void SetTarget(engine::RectTransform* rect);
    bool IsRaycastLocationValid(engine::Vec2 screenPoint,
                                const engine::Camera* eventCamera) override;
};
