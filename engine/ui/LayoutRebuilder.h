// The interface's layout pass. Layout groups place and size their children, content-size fitters
// size their own rectangle; both are layout controllers. The pass works on layout roots: the
// top-most controller of a chain of rectangles whose parents carry layout groups. It runs in
// four steps per root (as sizes along y may depend on widths, wrapped texts for example):
// horizontal sizes bottom-up, horizontal placement top-down, then the same for vertical.
//
// Dirty flags: every controller records the inputs it used (its settings, its own size, its
// children's identities, order, pivots, and on each axis either the child's size or its
// layout sizes), and is laid out again only when one of them differs or it was marked dirty
// (enabled, disabled, a layout element changed). A frame where nothing changed costs one
// comparison pass over the recorded inputs: no layout arithmetic and no writes. Nothing here
// allocates once its buffers have grown to the largest list.
//
// Values the layout writes (a driven child's anchors, anchored position and size on the axes
// its group controls) are rewritten at the next layout; animate what the layout reads instead
// (a child's own height, a layout element's preferred height).
#pragma once

#include "engine/render/ListSlot.h"
#include "engine/scene/Component.h"
#include "engine/scene/Object.h"

#include <vector>

namespace engine {

class GameObject;
class LayoutElement;
class LayoutGroup;
class RectTransform;
class Text;

// What a rectangle asks of a layout along one axis (0 horizontal, 1 vertical).
struct LayoutSizes {
    float min = 0.0f;
    float preferred = 0.0f;
    float flexible = 0.0f;
    friend bool operator==(const LayoutSizes&, const LayoutSizes&) = default;
};

class LayoutUtility {
public:
    // The object's layout sizes: its enabled layout group's totals or its text's preferred
    // size (the larger of the two), then its layout element's values where they are set (>= 0).
    static LayoutSizes Sizes(const RectTransform& rect, int axis);
    // Left out of its parent's layout: inactive, being destroyed, without a rect transform, or
    // with a layout element that ignores layout.
    static bool Ignored(const GameObject& object);
    // Sets the rectangle's size along one axis, keeping its anchors.
    static void SetSizeAlongAxis(RectTransform& rect, int axis, float size);
};

// The components of one object that the layout reads, found once (a type search over the
// object's components) and checked cheaply on later frames, so the dirty checks stay free of
// type searches.
struct LayoutParts {
    Handle<RectTransform> rect;
    Handle<LayoutElement> element;
    Handle<LayoutGroup> group;
    Handle<Text> text;
    int componentCount = -1;

    void Find(const GameObject& object);
    // False when components were added or removed since Find, or a found one is gone.
    bool Current(const GameObject& object) const;
    // As LayoutUtility::Sizes and LayoutUtility::Ignored, from the found components.
    LayoutSizes Sizes(int axis) const;
    bool Ignored(const GameObject& object) const;
};

// The base of layout groups and content-size fitters.
class LayoutController : public Component {
public:
    ~LayoutController() override;

    // Lays this controller's layout out again at the next pass.
    void SetDirty() { dirty_ = true; }
    RectTransform& rectTransform() const;

protected:
    // Self controllers (fitters) size their own rectangle and run before the groups of their
    // object.
    explicit LayoutController(bool selfController) : selfController_(selfController) {}
    LayoutController(const LayoutController& other)
        : Component(other), selfController_(other.selfController_) {}

    void OnEnable() override;
    void OnDisable() override;

    // Bottom-up: computes what this controller's rectangle asks of its parent (groups).
    virtual void CalculateLayout(int /*axis*/) {}
    // Top-down: places and sizes along the axis, recording the inputs it used.
    virtual void SetLayout(int axis) = 0;
    // Whether an input recorded at the last layout differs now. Must not write anything.
    virtual bool InputsChanged() const = 0;

private:
    friend class LayoutRebuilder;
    friend struct LayoutControlStep;

    bool selfController_;
    bool dirty_ = true;
    ListSlot slot_;
    mutable Handle<RectTransform> rect_; // found on first use
};

class LayoutRebuilder {
public:
    // Lays out every layout root that has a dirty controller or one whose inputs changed. The
    // canvas runs it before drawing and before pointer ray casts, the scroll view before it
    // measures its content; a layout that makes another one dirty (a child's fitter resizing
    // it) settles within the same pass.
    static void Run();
    // Lays out the layout containing `rect` now (code that fills a list and scrolls to an entry
    // in the same frame).
    static void ForceRebuild(RectTransform& rect);
    // Marks the layout containing `rect` for the next pass.
    static void MarkForRebuild(RectTransform& rect);
    // Layout roots laid out so far (tests check that an unchanged layout is left alone).
    static int rebuildCount();

private:
    friend class LayoutController;
    static void Rebuild(RectTransform& root);
};

} // namespace engine
