// Sizes its own rectangle to its layout sizes along each axis it fits: the content of a scroll
// list grows with its entries, a label's box hugs its text. The anchors are kept, so content
// anchored at the top with its pivot there grows downwards.
#pragma once

#include "engine/ui/LayoutRebuilder.h"

namespace engine {

class ContentSizeFitter : public LayoutController {
public:
    enum class FitMode { Unconstrained, MinSize, PreferredSize };

    FitMode horizontalFit = FitMode::Unconstrained;
    FitMode verticalFit = FitMode::Unconstrained;

    ContentSizeFitter() : LayoutController(true) {}

protected:
    void SetLayout(int axis) override;
    bool InputsChanged() const override;

private:
    float Wanted(int axis) const;
    LayoutParts parts_;
    FitMode seenFit_[2] = {FitMode::Unconstrained, FitMode::Unconstrained};
    float seenWanted_[2] = {-1.0f, -1.0f};
};

} // namespace engine
