/*
 * Computes how far a dragged box must move. Each axis is decided on its own: the closest
 * edge-to-target distance within tolerance wins and adds a guide line; failing that, the left or
 * top edge is rounded to the grid.
 */
#include "Snapping.h"

#include <cmath>
#include <optional>

namespace kb::report {

namespace {

struct Shift
{
    double by;
    double target;
};

// The smallest shift that puts one of the edges onto one of the targets, if any lies within tolerance.
std::optional<Shift> nearestShift(std::initializer_list<double> edges, const std::vector<double> &targets, double tolerance)
{
    std::optional<Shift> best;
    for (double edge : edges) {
        for (double target : targets) {
            const double by = target - edge;
            // Strict < keeps the first of equally near candidates, so left and top edges win ties
            // over right and bottom.
            if (std::abs(by) <= tolerance && (!best || std::abs(by) < std::abs(best->by)))
                best = Shift{by, target};
        }
    }
    return best;
}

} // namespace

void SnapTargets::add(const QRectF &box, bool vertically)
{
    xs.insert(xs.end(), {box.left(), box.right()});
    // With vertically false the box offers only x targets.
    if (vertically)
        ys.insert(ys.end(), {box.top(), box.bottom()});
}

double Snapping::toGrid(double value, double grid)
{
    // Example: 23 with grid 10 gives 20; a grid of 0 or below leaves the value unchanged.
    return grid > 0 ? std::round(value / grid) * grid : value;
}

SnapResult Snapping::snap(const QRectF &box, const SnapTargets &targets, double grid, double tolerance)
{
    SnapResult result;
    if (const auto dx = nearestShift({box.left(), box.right()}, targets.xs, tolerance)) {
        result.offset.setX(dx->by);
        result.guides.push_back({Qt::Vertical, dx->target});
    } else {
        result.offset.setX(toGrid(box.left(), grid) - box.left());
    }
    if (const auto dy = nearestShift({box.top(), box.bottom()}, targets.ys, tolerance)) {
        result.offset.setY(dy->by);
        result.guides.push_back({Qt::Horizontal, dy->target});
    } else {
        result.offset.setY(toGrid(box.top(), grid) - box.top());
    }
    return result;
}

} // namespace kb::report
