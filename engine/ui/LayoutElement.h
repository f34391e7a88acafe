// Overrides the layout sizes a rectangle reports to its parent's layout group: minimum,
// preferred and flexible width and height (a negative value leaves the size it would have),
// or leaves the rectangle out of the layout altogether (ignoreLayout: a badge drawn over a
// list entry). Changes are seen by the layout pass on its own; no call is needed.
#pragma once

#include "engine/scene/Component.h"

namespace engine {

class LayoutElement : public Component {
public:
    bool ignoreLayout = false;
    float minWidth = -1.0f;
    float minHeight = -1.0f;
    float preferredWidth = -1.0f;
    float preferredHeight = -1.0f;
    float flexibleWidth = -1.0f;
    float flexibleHeight = -1.0f;

protected:
    void OnEnable() override;
    void OnDisable() override;
};

} // namespace engine
