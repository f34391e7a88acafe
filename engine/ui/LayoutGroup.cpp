// Layout group base (children, recorded inputs, alignment) and the horizontal and vertical
// groups.
#include "engine/ui/LayoutGroup.h"

#include "engine/scene/GameObject.h"
#include "engine/ui/RectTransform.h"

#include <algorithm>
#include <cstring>

namespace engine {
namespace {

// Mixes plain values (floats, flags, enumerations) one word at a time.
struct Hasher {
    // The start value and the multiplier in Add are those of 64-bit FNV-1a, applied to whole words
    // instead of bytes.
    uint64_t h = 1469598103934665603ull;
    // Values are compared by their bits, so a float going from 0.0 to -0.0 counts as a change and
    // costs one extra layout.
    template <class T>
    Hasher& Add(const T& v) {
        static_assert(sizeof(T) <= sizeof(uint64_t), "one word per value");
        // Cleared first so that the bytes a narrower value leaves unfilled are the same each time;
        // otherwise equal settings could hash differently.
        uint64_t word = 0;
        std::memcpy(&word, &v, sizeof(T));
        h = (h ^ word) * 1099511628211ull;
        // The multiplication only carries bits upwards; this folds the high ones back into the low
        // ones.
        h ^= h >> 29;
        return *this;
    }
};

float Axis(Vec2 v, int axis) {
    return axis == 0 ? v.x : v.y;
}

} // namespace

// A setting that affects the layout must be added here or in an override, or changing it won't
// trigger a new layout.
uint64_t LayoutGroup::SettingsHash() const {
    return Hasher()
        .Add(padding.left)
        .Add(padding.right)
        .Add(padding.top)
        .Add(padding.bottom)
        .Add(childAlignment)
        .h;
}

namespace {

// A child's size along an axis from its anchors and the group's size (what size() computes,
// without walking up the tree again).
float ChildSize(const RectTransform& child, int axis, Vec2 ownSize) {
    // With an own width of 200, anchors 0 to 1 and a sizeDelta of -20 the child is 180 wide; with
    // both anchors equal it is just sizeDelta.
    return axis == 0 ? ownSize.x * (child.anchorMax.x - child.anchorMin.x) + child.sizeDelta.x
                     : ownSize.y * (child.anchorMax.y - child.anchorMin.y) + child.sizeDelta.y;
}

} // namespace

// Used both to record an input and to compare it later, so an unchanged child gives exactly equal
// values. A group that doesn't read child sizes gets zeros on both sides, which never differ.
LayoutSizes LayoutGroup::ChildInput(const Seen& seen, const RectTransform& child, int axis,
                                    Vec2 ownSize) const {
    if (!ReadsChildSizes()) {
        return {};
    }
    if (ControlsChildSize(axis)) {
        return seen.parts.Sizes(axis);
    }
    const float size = ChildSize(child, axis, ownSize);
    return {size, size, 0.0f};
}

// Axis 0 rebuilds the child list and takes the settings hash; axis 1 reuses that list and only
// adds its own sizes. The call for axis 0 must therefore come first.
void LayoutGroup::CollectChildren(int axis) {
    const Vec2 own = rectTransform().size();
    if (axis == 0) {
        children_.clear();
        seenIndex_.clear();
        Transform& t = transform();
        seen_.resize(static_cast<size_t>(t.childCount()));
        for (int i = 0; i < t.childCount(); ++i) {
            GameObject& child = t.GetChild(i).gameObject();
            Seen& s = seen_[static_cast<size_t>(i)];
            s.child = &child.transform();
            // Find has to run before Ignored, which reads the handles it fills.
            s.parts.Find(child);
            s.included = !s.parts.Ignored(child);
            if (s.included) {
                children_.push_back(s.parts.rect.Get());
                // Left-out children keep an entry in seen_ but none in children_. If the second of
                // three is ignored, seenIndex_ holds 0 and 2.
                seenIndex_.push_back(i);
            }
        }
        seenSettings_ = SettingsHash();
    }
    for (size_t i = 0; i < children_.size(); ++i) {
        Seen& s = seen_[static_cast<size_t>(seenIndex_[i])];
        const RectTransform& c = *children_[i];
        s.pivot[0] = c.pivot.x;
        s.pivot[1] = c.pivot.y;
        s.axis[axis] = ChildInput(s, c, axis, own);
    }
}

// Recorded when the size is used, since a parent group may have resized this rectangle after
// CalculateLayout.
void LayoutGroup::RecordOwnSize(int axis) {
    seenSize_[axis] = OwnSize(axis);
}

// Goes from cheap checks to dearer ones and stops at the first difference. Left-out children are
// entered in the comparison too, so that one becoming active or no longer ignored is noticed.
bool LayoutGroup::InputsChanged() const {
    const Vec2 own = rectTransform().size();
    if (seenSettings_ != SettingsHash() || seenSize_[0] != own.x || seenSize_[1] != own.y) {
        return true;
    }
    const Transform& t = transform();
    if (static_cast<size_t>(t.childCount()) != seen_.size()) {
        return true;
    }
    for (int i = 0; i < t.childCount(); ++i) {
        const GameObject& child = t.GetChild(i).gameObject();
        const Seen& s = seen_[static_cast<size_t>(i)];
        // Current comes before Ignored because the stored handles mean something only while the
        // component set is unchanged. The pointer is compared for identity and not dereferenced.
        if (s.child != &child.transform() || !s.parts.Current(child) ||
            s.included == s.parts.Ignored(child)) {
            return true;
        }
        if (!s.included) {
            continue;
        }
        // Not null here: the check above showed that an included child isn't ignored, and Ignored
        // returns true without a rect transform.
        const RectTransform& c = *s.parts.rect.Get();
        if (s.pivot[0] != c.pivot.x || s.pivot[1] != c.pivot.y ||
            !(s.axis[0] == ChildInput(s, c, 0, own)) || !(s.axis[1] == ChildInput(s, c, 1, own))) {
            return true;
        }
    }
    return false;
}

float LayoutGroup::OwnSize(int axis) const {
    return Axis(rectTransform().size(), axis);
}

// The enumeration is read as rows of three: value 5 gives 5 % 3 = 2, so 1.0 along x, and 5 / 3 =
// 1, so 0.5 along y.
float LayoutGroup::AlignmentOnAxis(int axis) const {
    const int a = static_cast<int>(childAlignment);
    return axis == 0 ? static_cast<float>(a % 3) * 0.5f : static_cast<float>(a / 3) * 0.5f;
}

// Own width 300, padding 10 left and 20 right, a block of 120: the surplus is 150, and middle
// alignment starts at 10 + 75 = 85. A negative surplus moves the start the other way, so a centred
// block overflows on both sides.
float LayoutGroup::StartOffset(int axis, float requiredSpace) const {
    const float required = requiredSpace + (axis == 0 ? padding.horizontal() : padding.vertical());
    const float surplus = OwnSize(axis) - required;
    return (axis == 0 ? padding.left : padding.top) + surplus * AlignmentOnAxis(axis);
}

void LayoutGroup::SetChildAlongAxis(RectTransform& child, int axis, float pos, float size) {
    if (axis == 0) {
        child.anchorMin.x = child.anchorMax.x = 0.0f;
    } else {
        // The y axis points up while `pos` counts down from the top edge, hence the anchor at 1
        // and the negated position below.
        child.anchorMin.y = child.anchorMax.y = 1.0f;
    }
    if (size >= 0.0f) {
        if (axis == 0) {
            child.sizeDelta.x = size;
        } else {
            child.sizeDelta.y = size;
        }
    } else {
        // No size given: the child keeps its own, which is still needed to place the pivot.
        size = Axis(child.size(), axis);
    }
    // Both coordinates are read back so that the other axis keeps its value.
    Vec2 p = child.anchoredPosition();
    if (axis == 0) {
        p.x = pos + size * child.pivot.x;
    } else {
        // With pos 30, size 40 and pivot 0.5 this gives -50; the same numbers along x give +50.
        p.y = -pos - size * (1.0f - child.pivot.y);
    }
    child.SetAnchoredPosition(p);
}

void LayoutGroup::SetTotals(int axis, float min, float preferred, float flexible) {
    // Keeping preferred at or above min lets SetLayout interpolate between them without a negative
    // range.
    totals_[axis] = {min, std::max(min, preferred), flexible};
}

uint64_t HorizontalOrVerticalLayoutGroup::SettingsHash() const {
    return Hasher()
        .Add(LayoutGroup::SettingsHash())
        .Add(spacing)
        .Add(childControlWidth)
        .Add(childControlHeight)
        .Add(childForceExpandWidth)
        .Add(childForceExpandHeight)
        .Add(reverseArrangement)
        .h;
}

// An uncontrolled child reports its current size as both min and preferred, so its slot never
// shrinks below it. Forced expansion still widens the slot, in which SetLayout then aligns the
// child.
void HorizontalOrVerticalLayoutGroup::ChildSizes(size_t index, int axis, float& min,
                                                 float& preferred, float& flexible) const {
    const RectTransform& child = *children()[index];
    if (ControlsChildSize(axis)) {
        const LayoutSizes s = childParts(index).Sizes(axis);
        min = s.min;
        preferred = s.preferred;
        flexible = s.flexible;
    } else {
        min = preferred = Axis(child.size(), axis);
        flexible = 0.0f;
    }
    if (axis == 0 ? childForceExpandWidth : childForceExpandHeight) {
        flexible = std::max(flexible, 1.0f);
    }
}

void HorizontalOrVerticalLayoutGroup::CalculateLayout(int axis) {
    CollectChildren(axis);
    const float pad = axis == 0 ? padding.horizontal() : padding.vertical();
    // Across the line, the largest child decides; along it, the children add up.
    const bool across = vertical_ != (axis == 1);
    // Starting from the padding makes an empty group ask for exactly that.
    float totalMin = pad, totalPreferred = pad, totalFlexible = 0.0f;
    for (size_t i = 0; i < children().size(); ++i) {
        float min, preferred, flexible;
        ChildSizes(i, axis, min, preferred, flexible);
        if (across) {
            totalMin = std::max(min + pad, totalMin);
            totalPreferred = std::max(preferred + pad, totalPreferred);
            totalFlexible = std::max(flexible, totalFlexible);
        } else {
            totalMin += min + spacing;
            totalPreferred += preferred + spacing;
            totalFlexible += flexible;
        }
    }
    if (!across && !children().empty()) {
        // The loop added a gap after each child, one too many. Two children of 50, spacing 10 and
        // padding 10 in total: 10 + 60 + 60 - 10 = 120.
        totalMin -= spacing;
        totalPreferred -= spacing;
    }
    SetTotals(axis, totalMin, totalPreferred, totalFlexible);
}

void HorizontalOrVerticalLayoutGroup::SetLayout(int axis) {
    RecordOwnSize(axis);
    const float size = OwnSize(axis);
    const bool control = ControlsChildSize(axis);
    const float alignment = AlignmentOnAxis(axis);
    const bool across = vertical_ != (axis == 1);
    const auto& kids = children();
    const int n = static_cast<int>(kids.size());
    if (across) {
        const float inner = size - (axis == 0 ? padding.horizontal() : padding.vertical());
        for (int i = 0; i < n; ++i) {
            RectTransform& child = *kids[static_cast<size_t>(i)];
            float min, preferred, flexible;
            ChildSizes(static_cast<size_t>(i), axis, min, preferred, flexible);
            // A flexible child fills the inner size, another stops at its preferred size, and
            // neither goes below its minimum. With inner 180, min 50 and preferred 120 the slot is
            // 120, or 180 if flexible. std::clamp needs ordered bounds, which max(min, size) and
            // preferred >= min provide.
            const float required =
                std::clamp(inner, min, flexible > 0.0f ? std::max(min, size) : preferred);
            const float start = StartOffset(axis, required);
            if (control) {
                SetChildAlongAxis(child, axis, start, required);
            } else {
                // A child of 100 in a slot of 180, centred, moves by 40.
                const float offset = (required - Axis(child.size(), axis)) * alignment;
                SetChildAlongAxis(child, axis, start + offset);
            }
        }
        return;
    }
    float pos = axis == 0 ? padding.left : padding.top;
    const LayoutSizes& t = totals(axis);
    float flexMultiplier = 0.0f;
    const float surplus = size - t.preferred;
    if (surplus > 0.0f) {
        if (t.flexible == 0.0f) {
            // Nobody takes the free space, so the whole block shifts. The padding is subtracted
            // because StartOffset adds it again.
            pos = StartOffset(axis, t.preferred -
                                        (axis == 0 ? padding.horizontal() : padding.vertical()));
        } else {
            // Free space per flexible unit: size 300, preferred 200 and flexible 2 give 50, so a
            // child with flexible 1 grows by 50.
            flexMultiplier = surplus / t.flexible;
        }
    }
    float minToPreferred = 0.0f;
    // Between min and preferred all children grow by the same fraction: totals 100 and 200 in a
    // size of 150 give 0.5. Below the minimum it stays 0 and the children overflow. The test
    // avoids dividing by zero.
    if (t.min != t.preferred) {
        minToPreferred = std::clamp((size - t.min) / (t.preferred - t.min), 0.0f, 1.0f);
    }
    for (int k = 0; k < n; ++k) {
        // Only the order is reversed; positions still run from the left or top. Of three children,
        // index 2 is placed first.
        const int i = reverseArrangement ? n - 1 - k : k;
        RectTransform& child = *kids[static_cast<size_t>(i)];
        float min, preferred, flexible;
        ChildSizes(static_cast<size_t>(i), axis, min, preferred, flexible);
        const float childSize =
            min + (preferred - min) * minToPreferred + flexible * flexMultiplier;
        if (control) {
            SetChildAlongAxis(child, axis, pos, childSize);
        } else {
            const float offset = (childSize - Axis(child.size(), axis)) * alignment;
            SetChildAlongAxis(child, axis, pos + offset);
        }
        // Advances by the slot, not by the child's own size, so uncontrolled children stay in
        // their slots.
        pos += childSize + spacing;
    }
}

} // namespace engine
