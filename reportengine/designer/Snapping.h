#pragma once

#include <QRectF>

#include <vector>

namespace kb::report {

// A guide line the designer shows while an edge snaps to another object's edge.
struct SnapGuide
{
    Qt::Orientation orientation; // Vertical: a line at x = position
    double position;
    bool operator==(const SnapGuide &) const = default;
};

// The edges a moved box may snap to: xs are left and right edges, ys top and bottom edges.
struct SnapTargets
{
    std::vector<double> xs;
    std::vector<double> ys;
    void add(const QRectF &box, bool vertically = true);
};

struct SnapResult
{
    QPointF offset; // to add to the moved box
    std::vector<SnapGuide> guides;
};

// Where a moved box comes to rest: an edge within tolerance of a target edge snaps to it
// (and shows a guide); otherwise the top left corner snaps to the grid. A grid of 0 is off.
class Snapping
{
public:
    static SnapResult snap(const QRectF &box, const SnapTargets &targets, double grid, double tolerance);
    static double toGrid(double value, double grid);
};

} // namespace kb::report
