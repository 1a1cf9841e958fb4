/*
 * Draws one series as a pie, flat or as a 3D disc tilted by the view's elevation. geometry
 * computes everything first: slices for the positive values, a top ellipse sized to leave room for
 * labels, an anchor on each slice's middle, and label boxes placed by PieLabelLayout. draw then
 * paints the front wall (only when there is depth), the top, and the labels with their leader
 * lines. The top covers the wall's upper edge, and the labels lie above both. Angles are in
 * degrees counterclockwise from three o'clock, as QPainterPath::arcTo takes them.
 */
#include "PieRenderer.h"

#include "ChartFonts.h"
#include "PieLabelLayout.h"
#include "TextForms.h"

#include <QPainter>
#include <QPainterPath>
#include <QtMath>

#include <algorithm>
#include <cmath>
#include <numeric>

namespace kb {

namespace {

const QColor outlineColor(64, 64, 64);
const QColor markColor(255, 255, 225);
// The front wall is split into facets at most 4° wide, so its shading can change along the curve.
constexpr double facetDegrees = 4;
// The direction the light comes from, seen from above: front left.
constexpr double lightDegrees = 235;

QPointF onEllipse(const QRectF &ellipse, double degrees)
{
    const double radians = qDegreesToRadians(degrees);
    // Example: 90° is the top of the ellipse, because sin is subtracted from the centre's y.
    return {ellipse.center().x() + ellipse.width() / 2 * std::cos(radians),
            ellipse.center().y() - ellipse.height() / 2 * std::sin(radians)};
}

QColor shaded(QColor color, double degrees)
{
    // The brightness factor runs from 0.5, facing away from the light, to 0.85, facing it.
    // Example: a facet at 270° gets cos(35°) ≈ 0.82, so 0.5 + 0.35 × 0.82 ≈ 0.79.
    const double light = std::max(0.0, std::cos(qDegreesToRadians(degrees - lightDegrees)));
    const double factor = 0.5 + 0.35 * light;
    float h, s, v;
    color.toHsv().getHsvF(&h, &s, &v);
    return QColor::fromHsvF(h, s, v * factor);
}

// A piece of the front wall between two angles.
struct Facet
{
    double from;
    double to;
    QColor color;
    // The facet at the front bottom (270°) scores 1, and the disc's sides (180° and 360°) score 0.
    // Ascending order therefore paints far facets first.
    double nearness() const { return -std::sin(qDegreesToRadians((from + to) / 2)); }
};

// The slices whose labels can be placed at all: the widest ones, as many as both sides of a
// picture holding rowsPerSide labels above each other could take.
QList<qsizetype> labelCandidates(const QList<PieRenderer::Slice> &slices, double rowsPerSide)
{
    QList<qsizetype> order(slices.size());
    std::iota(order.begin(), order.end(), 0);
    // Example: rowsPerSide 4.6 gives up to 2 × (4 + 1) = 10 candidates. The result is ordered by
    // span, not by slice, and only the first wanted entries are sorted.
    const qsizetype wanted = std::min(order.size(), 2 * (qsizetype(rowsPerSide) + 1));
    std::partial_sort(order.begin(), order.begin() + wanted, order.end(),
                      [&](qsizetype a, qsizetype b) { return slices[a].spanAngle > slices[b].spanAngle; });
    order.resize(wanted);
    return order;
}

} // namespace

QList<PieRenderer::Slice> PieRenderer::slices() const
{
    double total = 0;
    for (const ChartPoint &point : m_series.points())
        total += std::max(point.value, 0.0);
    QList<Slice> result;
    if (total <= 0)
        return result;
    // Slices start at the view's rotation. Each slice keeps its point index, for its colour and
    // label.
    double angle = m_view.rotation % 360;
    for (int i = 0; i < m_series.count(); ++i) {
        const double value = m_series.points()[i].value;
        if (value <= 0)
            continue;
        // Example: values 1 and 3 give spans of 90° and 270°.
        const double span = 360 * value / total;
        result.append({i, angle, span});
        angle += span;
    }
    return result;
}

double PieRenderer::flattening() const
{
    if (!m_view.enabled)
        return 1;
    // Example: elevation 315 gives a view angle of 45° and a flattening of sin 45° ≈ 0.71. A view
    // angle of 90° looks straight down and gives a circle.
    const double viewAngle = std::clamp(360.0 - m_view.elevation, 10.0, 90.0);
    return std::sin(qDegreesToRadians(viewAngle));
}

double PieRenderer::depthShare() const
{
    if (!m_view.enabled)
        return 0;
    const double viewAngle = std::clamp(360.0 - m_view.elevation, 10.0, 90.0);
    // Example: depthPercent 100 at a 45° view angle makes the wall 0.71 radius high. Looking
    // straight down gives no wall at all.
    return std::clamp(m_view.depthPercent, 0, 100) / 100.0 * std::cos(qDegreesToRadians(viewAngle));
}

PieRenderer::Geometry PieRenderer::geometry(const QPainter &painter, const QRectF &area) const
{
    Geometry geometry;
    geometry.slices = slices();
    const QFontMetricsF metrics(painter.font());
    const double gap = ChartFonts::spacing(painter);
    const double padding = gap / 2;
    double widest = 0;
    QList<std::optional<QSizeF>> sizes(geometry.slices.size());
    geometry.labelTexts.resize(geometry.slices.size());
    if (m_series.marksVisible()) {
        // Label rows per side are the area's height over one label plus padding and gap.
        for (qsizetype i : labelCandidates(geometry.slices, area.height() / (metrics.height() + padding + gap))) {
            const ChartPoint &point = m_series.points()[geometry.slices[i].point];
            const QString text = point.label.isEmpty() ? TextForms::plainNumber(point.value) : point.label;
            // Labels fall back to the value and are elided to 22% of the area's width.
            geometry.labelTexts[i] = metrics.elidedText(text, Qt::ElideRight, area.width() * 0.22);
            sizes[i] = QSizeF(metrics.horizontalAdvance(geometry.labelTexts[i]) + 2 * padding, metrics.height() + padding);
            widest = std::max(widest, sizes[i]->width());
        }
    }

    const double ratio = flattening();
    const double depthShare = this->depthShare();
    // byWidth leaves room for the widest label plus three gaps on each side. byHeight solves
    // 2·radius·ratio + radius·depthShare = height − 2·gap, the disc's full height.
    const double byWidth = area.width() / 2 - (widest > 0 ? widest + 3 * gap : gap);
    const double byHeight = (area.height() - 2 * gap) / (2 * ratio + depthShare);
    // The radius never drops below 10% of the smaller side, even when labels take most of the
    // width. The view's magnification is applied after that.
    const double radius = std::max(std::min(byWidth, byHeight), std::min(area.width(), area.height()) * 0.1)
                        * m_magnification;
    const double radiusY = radius * ratio;
    geometry.depth = radius * depthShare;
    // The top ellipse and the wall under it are centred vertically together.
    const double top = area.center().y() - (2 * radiusY + geometry.depth) / 2;
    geometry.top = QRectF(area.center().x() - radius, top, 2 * radius, 2 * radiusY);

    QList<PieLabelLayout::Label> labels;
    QList<qsizetype> labelled;
    for (qsizetype i = 0; i < geometry.slices.size(); ++i) {
        const Slice &slice = geometry.slices[i];
        const double middle = slice.startAngle + slice.spanAngle / 2;
        // On the front half (sin < 0) the anchor moves halfway down the wall, so the leader line
        // ends on the side the viewer sees.
        const QPointF down(0, std::sin(qDegreesToRadians(middle)) < 0 ? geometry.depth / 2 : 0);
        geometry.anchors.append(onEllipse(geometry.top, middle) + down);
        if (!sizes[i])
            continue;
        // The label wants to sit a little outside the pie, along the slice's middle.
        const QPointF wanted = onEllipse(geometry.top.adjusted(-2 * gap, -2 * gap, 2 * gap, 2 * gap), middle) + down;
        labels.append({wanted, std::cos(qDegreesToRadians(middle)) >= 0, *sizes[i], slice.spanAngle});
        labelled.append(i);
    }
    // Labels that PieLabelLayout can't place come back empty, and those slices are drawn without a
    // label.
    const QList<std::optional<QRectF>> placed = PieLabelLayout::place(labels, area, area.center().x(), gap);
    geometry.labels.resize(geometry.slices.size());
    for (qsizetype k = 0; k < labelled.size(); ++k)
        geometry.labels[labelled[k]] = placed[k];
    return geometry;
}

QList<PieRenderer::Piece> PieRenderer::pieces(const Geometry &geometry) const
{
    // thinnest is the angle whose arc at the radius is half a unit. Example: radius 100 gives
    // about 0.29°. Two neighbouring slices both thinner than that merge into one piece with the
    // first one's colour.
    const double thinnest = qRadiansToDegrees(0.5 / std::max(1.0, geometry.top.width() / 2));
    QList<Piece> result;
    for (const Slice &slice : geometry.slices) {
        if (!result.isEmpty() && result.last().spanAngle < thinnest && slice.spanAngle < thinnest)
            result.last().spanAngle += slice.spanAngle;
        else
            result.append({slice.startAngle, slice.spanAngle, m_series.points()[slice.point].color});
    }
    return result;
}

void PieRenderer::draw(QPainter &painter, const QRectF &area) const
{
    painter.save();
    painter.setFont(ChartFonts::marks(painter));
    const Geometry geometry = this->geometry(painter, area);
    if (geometry.depth > 0)
        drawWall(painter, geometry);
    drawTop(painter, geometry);
    drawLabels(painter, geometry);
    painter.restore();
}

void PieRenderer::drawWall(QPainter &painter, const Geometry &geometry) const
{
    const QPointF down(0, geometry.depth);
    QList<Facet> facets;
    const auto addFacets = [&](double from, double to, QColor color) {
        // Only the front half (180° to 360°) faces the viewer.
        for (double turn = std::floor(from / 360) * 360; turn < to; turn += 360) {
            const double begin = std::max(from, turn + 180);
            const double end = std::min(to, turn + 360);
            const int steps = std::max(1, int(std::ceil((end - begin) / facetDegrees)));
            // A piece that lies wholly on the back half has begin ≥ end and adds no facets.
            for (int step = 0; begin < end && step < steps; ++step) {
                const double a = begin + (end - begin) * step / steps;
                const double b = begin + (end - begin) * (step + 1) / steps;
                facets.append({a, b, shaded(color, (a + b) / 2)});
            }
        }
    };
    const QList<Piece> pieces = this->pieces(geometry);
    if (pieces.isEmpty())
        addFacets(0, 360, Qt::lightGray);
    for (const Piece &piece : pieces)
        addFacets(piece.startAngle, piece.startAngle + piece.spanAngle, piece.color);
    // Back to front, so that nearer pieces of the wall cover farther ones.
    std::stable_sort(facets.begin(), facets.end(),
                     [](const Facet &a, const Facet &b) { return a.nearness() < b.nearness(); });
    for (const Facet &facet : facets) {
        const QPointF a = onEllipse(geometry.top, facet.from);
        const QPointF b = onEllipse(geometry.top, facet.to);
        painter.setPen(QPen(facet.color, 0));
        painter.setBrush(facet.color);
        painter.drawPolygon(QPolygonF{a, b, b + down, a + down});
    }

    painter.setPen(QPen(outlineColor, 0));
    painter.setBrush(Qt::NoBrush);
    QPainterPath bottom;
    bottom.arcMoveTo(geometry.top.translated(down), 180);
    bottom.arcTo(geometry.top.translated(down), 180, 180);
    painter.drawPath(bottom);
    // Vertical edges are drawn at the disc's sides (180° and 360°), and at slice borders on the
    // front half when there is more than one piece.
    QList<double> edges{180, 360};
    for (const Piece &piece : pieces)
        edges.append(piece.startAngle);
    for (double edge : edges) {
        if (pieces.size() > 1 || edge == 180 || edge == 360) {
            if (std::sin(qDegreesToRadians(edge)) <= 1e-9) {
                const QPointF at = onEllipse(geometry.top, edge);
                painter.drawLine(at, at + down);
            }
        }
    }
}

void PieRenderer::drawTop(QPainter &painter, const Geometry &geometry) const
{
    painter.setPen(QPen(outlineColor, 0));
    const QList<Piece> pieces = this->pieces(geometry);
    // None or one piece is drawn as a whole ellipse, so no radius line runs from the centre. The
    // ellipse is white when there are no slices.
    if (pieces.size() <= 1) {
        painter.setBrush(pieces.isEmpty() ? QColor(Qt::white) : pieces.first().color);
        painter.drawEllipse(geometry.top);
        return;
    }
    for (const Piece &piece : pieces) {
        painter.setBrush(piece.color);
        // The path starts at the centre, follows the arc and closes back, which makes a wedge.
        QPainterPath path(geometry.top.center());
        path.arcTo(geometry.top, piece.startAngle, piece.spanAngle);
        path.closeSubpath();
        painter.drawPath(path);
    }
}

void PieRenderer::drawLabels(QPainter &painter, const Geometry &geometry) const
{
    for (qsizetype i = 0; i < geometry.labels.size(); ++i) {
        if (!geometry.labels[i])
            continue;
        const QRectF box = *geometry.labels[i];
        const QPointF anchor = geometry.anchors[i];
        const bool right = box.center().x() >= anchor.x();
        painter.setPen(QPen(Qt::black, 0));
        // The leader line meets the box on the side nearer its anchor.
        painter.drawLine(anchor, QPointF(right ? box.left() : box.right(), box.center().y()));
        painter.setBrush(markColor);
        painter.drawRect(box);
        ChartFonts::drawLine(painter, box, Qt::AlignCenter, geometry.labelTexts[i]);
    }
}

} // namespace kb
