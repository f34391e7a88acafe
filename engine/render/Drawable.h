// The base of components that cameras draw (sprite renderers, particles, world texts, and the
// interface layer's graphics). A camera draws the active, enabled drawables on the layers of its
// mask, ordered by sorting layer (see SortingLayers.h), then by sorting order, then by world z
// (larger z is farther and drawn first), then by creation.
#pragma once

#include "engine/render/ListSlot.h"
#include "engine/scene/Component.h"

#include <cstdint>
#include <vector>

namespace engine {

class DrawList;

class Drawable : public Component {
public:
    // The band of drawing order (a SortingLayers value); lower bands draw first.
    int sortingLayer = 0;
    int sortingOrder = 0;

    ~Drawable() override;
    // Appends this frame's geometry; positions go through list.worldToTarget().
    virtual void Draw(DrawList& list) = 0;

    // Every attached drawable, in no particular order. For the render system.
    static const std::vector<Drawable*>& All();
    uint32_t creationSerial() const { return slot_.serial; }

protected:
    Drawable() = default;
    Drawable(const Drawable&) = default;

private:
    void OnCreated() override;

    ListSlot slot_;
};

} // namespace engine
