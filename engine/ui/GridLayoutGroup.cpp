// Grid layout: column and row counts, then each child in its cell.
#include "engine/ui/GridLayoutGroup.h"

#include "engine/ui/RectTransform.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstring>

namespace engine {
namespace {

// Sizes and places children in equal cells, in two passes per axis. CalculateLayout gathers the
// children and reports the space the grid wants; SetLayout then works out columns and rows again
// and positions the children. In flexible mode the row count follows from the width, so the
// horizontal axis has to be settled before the vertical one is calculated. All placing happens in
// the vertical pass.
int CeilDiv(int a, int b) {
    return b <= 0 ? a : (a + b - 1) / b;
}

// How many cells of `cell` with `spacing` fit in `space`; at least one.
int CellsThatFit(float space, float cell, float spacing) {
    // Cells without a positive step never use up the space, so the count is unbounded and the
    // division below is skipped.
    if (cell + spacing <= 0.0f) {
        return INT_MAX;
    }
    // The last cell needs no spacing after it, so one spacing is added to the space: 320 wide with
    // cells of 100 and spacing 10 gives 330 / 110 = 3. The 0.001 keeps float rounding from losing
    // a cell that fits exactly.
    return std::max(1, static_cast<int>(std::floor((space + spacing + 0.001f) / (cell + spacing))));
}

} // namespace

// Extends the base hash with the fields this class adds; a new field that affects the layout
// belongs in the list too.
uint64_t GridLayoutGroup::SettingsHash() const {
    uint64_t h = LayoutGroup::SettingsHash();
    const float values[] = {cellSize.x,
                            cellSize.y,
                            spacing.x,
                            spacing.y,
                            static_cast<float>(startCorner),
                            static_cast<float>(startAxis),
                            static_cast<float>(constraint),
                            static_cast<float>(constraintCount)};
    for (float v : values) {
        // Hashes the bit pattern, not the rounded value, so a change of a fraction still counts.
        uint32_t bits;
        std::memcpy(&bits, &v, sizeof bits);
        h = (h ^ bits) * 1099511628211ull;
    }
    return h;
}

void GridLayoutGroup::CalculateLayout(int axis) {
    CollectChildren(axis);
    const int n = static_cast<int>(children().size());
    const int count = std::max(1, constraintCount);
    if (axis == 0) {
        int minColumns = 1, preferredColumns = 1;
        if (constraint == Constraint::FixedColumnCount) {
            minColumns = preferredColumns = count;
        } else if (constraint == Constraint::FixedRowCount) {
            minColumns = preferredColumns = std::max(1, CeilDiv(n, count));
        } else {
            // Free columns prefer a roughly square grid: 7 children give ceil(2.65) = 3 columns,
            // while the minimum stays at one.
            preferredColumns = std::max(1, static_cast<int>(std::ceil(std::sqrt(n))));
        }
        const float step = cellSize.x + spacing.x;
        // Each step includes a spacing, so the one after the last column is taken off again.
        SetTotals(0, padding.horizontal() + step * static_cast<float>(minColumns) - spacing.x,
                  padding.horizontal() + step * static_cast<float>(preferredColumns) - spacing.x,
                  0.0f);
        return;
    }
    int minRows = 1;
    if (constraint == Constraint::FixedColumnCount) {
        minRows = std::max(1, CeilDiv(n, count));
    } else if (constraint == Constraint::FixedRowCount) {
        minRows = count;
    } else {
        const int columns = CellsThatFit(OwnSize(0) - padding.horizontal(), cellSize.x, spacing.x);
        minRows = std::max(1, CeilDiv(n, columns));
    }
    const float space =
        padding.vertical() + (cellSize.y + spacing.y) * static_cast<float>(minRows) - spacing.y;
    SetTotals(1, space, space, 0.0f);
}

void GridLayoutGroup::SetLayout(int axis) {
    RecordOwnSize(axis);
    // Both axes are placed once the height is known (the row count may depend on it).
    if (axis == 0) {
        return;
    }
    const auto& kids = children();
    const int n = static_cast<int>(kids.size());
    if (n == 0) {
        return;
    }
    // A count of zero or less is treated as one, which keeps the divisions below valid.
    const int count = std::max(1, constraintCount);
    int columns = 1, rows = 1;
    if (constraint == Constraint::FixedColumnCount) {
        columns = count;
        rows = CeilDiv(n, columns);
    } else if (constraint == Constraint::FixedRowCount) {
        rows = count;
        columns = CeilDiv(n, rows);
    } else {
        columns = CellsThatFit(OwnSize(0) - padding.horizontal(), cellSize.x, spacing.x);
        rows = CellsThatFit(OwnSize(1) - padding.vertical(), cellSize.y, spacing.y);
    }
    // The corner's enum order carries both flags: the remainder by 2 is 1 for right corners, the
    // quotient is 1 for lower ones.
    const int cornerX = static_cast<int>(startCorner) % 2;
    const int cornerY = static_cast<int>(startCorner) / 2;
    int perLine, usedX, usedY;
    if (startAxis == Axis::Horizontal) {
        // Limited to the number of children, so two children in a five-column grid are aligned as
        // a block two cells wide.
        perLine = std::clamp(columns, 1, n);
        usedX = perLine;
        usedY = std::clamp(rows, 1, CeilDiv(n, perLine));
        usedY = std::max(usedY, CeilDiv(n, perLine)); // a fixed column count overflows downward
    } else {
        perLine = std::clamp(rows, 1, n);
        usedY = perLine;
        usedX = std::max(std::clamp(columns, 1, CeilDiv(n, perLine)), CeilDiv(n, perLine));
    }
    const float requiredX =
        static_cast<float>(usedX) * cellSize.x + static_cast<float>(usedX - 1) * spacing.x;
    const float requiredY =
        static_cast<float>(usedY) * cellSize.y + static_cast<float>(usedY - 1) * spacing.y;
    const float startX = StartOffset(0, requiredX);
    const float startY = StartOffset(1, requiredY);
    for (int i = 0; i < n; ++i) {
        int x, y;
        if (startAxis == Axis::Horizontal) {
            x = i % perLine;
            y = i / perLine;
        } else {
            x = i / perLine;
            y = i % perLine;
        }
        // Mirrors within the used cells: with 3 columns, index 0 lands in column 2, and gaps of an
        // unfinished row fall on the left.
        if (cornerX == 1) {
            x = usedX - 1 - x;
        }
        if (cornerY == 1) {
            y = usedY - 1 - y;
        }
        RectTransform& child = *kids[static_cast<size_t>(i)];
        SetChildAlongAxis(child, 0, startX + (cellSize.x + spacing.x) * static_cast<float>(x),
                          cellSize.x);
        SetChildAlongAxis(child, 1, startY + (cellSize.y + spacing.y) * static_cast<float>(y),
                          cellSize.y);
    }
}

} // namespace engine
