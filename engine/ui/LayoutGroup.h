// Layout groups: components that place and size the children of their rectangle. The base
// holds the padding and the alignment of the children's block; the horizontal and vertical
// groups line children up along one axis with spacing, and can control the children's sizes
// (from their layout sizes, LayoutUtility) and expand them into free space. GridLayoutGroup
// (its own header) lays them out in cells.
//
// A driven child is anchored at its parent's upper-left corner on the axes the group places;
// its pivot is kept. Inactive children and those with LayoutElement::ignoreLayout are left out.
#pragma once

#include "engine/ui/LayoutRebuilder.h"
#include "engine/ui/Text.h"

#include <cstdint>
#include <vector>

namespace engine {

// Padding inside a rectangle, in canvas units.
struct RectOffset {
    float left = 0.0f;
    float right = 0.0f;
    float top = 0.0f;
    float bottom = 0.0f;
    float horizontal() const { return left + right; }
    float vertical() const { return top + bottom; }
    friend bool operator==(const RectOffset&, const RectOffset&) = default;
};

class LayoutGroup : public LayoutController {
public:
    RectOffset padding;
    // Where the block of children sits when it is smaller than the rectangle.
    TextAnchor childAlignment = TextAnchor::UpperLeft;

    // What this group's rectangle asks of its own parent (computed by the layout pass).
    const LayoutSizes& totals(int axis) const { return totals_[axis]; }

protected:
    LayoutGroup() : LayoutController(false) {}
    LayoutGroup(const LayoutGroup& other)
        : LayoutController(other), padding(other.padding), childAlignment(other.childAlignment) {}

    // The children that take part, in sibling order (valid during a layout).
    const std::vector<RectTransform*>& children() const { return children_; }
    // The layout components of children()[index].
    const LayoutParts& childParts(size_t index) const {
        return seen_[static_cast<size_t>(seenIndex_[index])].parts;
    }
    // Gathers the children and records what was read; call at the start of CalculateLayout.
    void CollectChildren(int axis);
    // What the group reads of a child along an axis when it lays it out: its layout sizes
    // when the group controls that size, else its current size (as `preferred`).
    virtual bool ControlsChildSize(int /*axis*/) const { return false; }
    // Whether children's sizes are inputs at all (a grid sizes its cells itself).
    virtual bool ReadsChildSizes() const { return true; }
    // A hash of the group's own settings; a change lays it out again.
    virtual uint64_t SettingsHash() const;

    // Alignment fraction along an axis: 0 upper/left, 0.5 middle, 1 lower/right.
    float AlignmentOnAxis(int axis) const;
    // The offset from the upper-left (after padding) at which a block of `requiredSpace`
    // (without padding) starts under the alignment.
    float StartOffset(int axis, float requiredSpace) const;
    float OwnSize(int axis) const;
    // Places a child along an axis: `pos` from the parent's upper-left edge to the child's
    // near edge; with `size` >= 0 the child's size along the axis is set too.
    static void SetChildAlongAxis(RectTransform& child, int axis, float pos, float size = -1.0f);
    void SetTotals(int axis, float min, float preferred, float flexible);
    // Records the own size used along an axis (call from SetLayout).
    void RecordOwnSize(int axis);

    bool InputsChanged() const override;

private:
    // One transform child as the last layout saw it (every child, taking part or not).
    struct Seen {
        const void* child = nullptr;
        LayoutParts parts;
        bool included = false;
        float pivot[2] = {0, 0};
        LayoutSizes axis[2];
    };
    LayoutSizes ChildInput(const Seen& seen, const RectTransform& child, int axis,
                           Vec2 ownSize) const;

    LayoutSizes totals_[2];
    std::vector<RectTransform*> children_;
    std::vector<Seen> seen_;
    std::vector<int> seenIndex_; // seen_ entry of each of children_
    float seenSize_[2] = {-1.0f, -1.0f};
    uint64_t seenSettings_ = 0;
};

// The shared part of the horizontal and vertical groups.
class HorizontalOrVerticalLayoutGroup : public LayoutGroup {
public:
    float spacing = 0.0f;
    // Sets the children's widths/heights from their layout sizes (else they keep their own).
    bool childControlWidth = false;
    bool childControlHeight = false;
    // Gives the children a flexible size of at least 1, so they share the free space.
    bool childForceExpandWidth = true;
    bool childForceExpandHeight = true;
    // Lays the children out from the last to the first.
    bool reverseArrangement = false;

protected:
    explicit HorizontalOrVerticalLayoutGroup(bool vertical) : vertical_(vertical) {}
    HorizontalOrVerticalLayoutGroup(const HorizontalOrVerticalLayoutGroup& other) = default;

    void CalculateLayout(int axis) override;
    void SetLayout(int axis) override;
    bool ControlsChildSize(int axis) const override {
        return axis == 0 ? childControlWidth : childControlHeight;
    }
    uint64_t SettingsHash() const override;

private:
    void ChildSizes(size_t index, int axis, float& min, float& preferred, float& flexible) const;
    bool vertical_;
};

// Lines its children up from left to right.
class HorizontalLayoutGroup : public HorizontalOrVerticalLayoutGroup {
public:
    HorizontalLayoutGroup() : HorizontalOrVerticalLayoutGroup(false) {}
};

// Stacks its children from top to bottom: the lists of levels, shop items, achievements, roles.
class VerticalLayoutGroup : public HorizontalOrVerticalLayoutGroup {
public:
    VerticalLayoutGroup() : HorizontalOrVerticalLayoutGroup(true) {}
};

} // namespace engine
