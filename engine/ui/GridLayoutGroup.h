// Lays its children out in cells of one size, row by row (or column by column), from a chosen
// corner; the number of columns or rows is free (as many as fit) or fixed.
#pragma once

#include "engine/ui/LayoutGroup.h"

namespace engine {

class GridLayoutGroup : public LayoutGroup {
public:
    enum class Corner { UpperLeft, UpperRight, LowerLeft, LowerRight };
    enum class Axis { Horizontal, Vertical };
    enum class Constraint { Flexible, FixedColumnCount, FixedRowCount };

    Vec2 cellSize{100.0f, 100.0f};
    Vec2 spacing{0.0f, 0.0f};
    Corner startCorner = Corner::UpperLeft;
    // Horizontal fills a row before the next one.
    Axis startAxis = Axis::Horizontal;
    Constraint constraint = Constraint::Flexible;
    int constraintCount = 2;

protected:
    void CalculateLayout(int axis) override;
    void SetLayout(int axis) override;
    bool ReadsChildSizes() const override { return false; }
    uint64_t SettingsHash() const override;
};

} // namespace engine
