// Content-size fitting along the fitted axes.
#include "engine/ui/ContentSizeFitter.h"

#include "engine/scene/GameObject.h"
#include "engine/ui/RectTransform.h"

namespace engine {

// Measures the size wanted along an axis, applies it in SetLayout and remembers what it used, so
// that InputsChanged can tell when a new layout is due; -1 stands for an axis that is not fitted.
float ContentSizeFitter::Wanted(int axis) const {
    const FitMode fit = axis == 0 ? horizontalFit : verticalFit;
    if (fit == FitMode::Unconstrained) {
        return -1.0f;
    }
    const LayoutSizes s = parts_.Sizes(axis);
    return fit == FitMode::MinSize ? s.min : s.preferred;
}

void ContentSizeFitter::SetLayout(int axis) {
    // The parts are looked up on axis 0 only, so axis 0 must be laid out before axis 1.
    if (axis == 0) {
        parts_.Find(gameObject());
    }
    seenFit_[axis] = axis == 0 ? horizontalFit : verticalFit;
    const float wanted = Wanted(axis);
    seenWanted_[axis] = wanted;
    if (wanted >= 0.0f) {
        LayoutUtility::SetSizeAlongAxis(rectTransform(), axis, wanted);
    }
}

bool ContentSizeFitter::InputsChanged() const {
    if (seenFit_[0] != horizontalFit || seenFit_[1] != verticalFit ||
        !parts_.Current(gameObject())) {
        return true;
    }
    return seenWanted_[0] != Wanted(0) || seenWanted_[1] != Wanted(1);
}

} // namespace engine
