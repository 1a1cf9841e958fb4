/*
 * Draws one series as bars or as a line in the ranges the chart's axes show. draw first builds a
 * Frame: the category and value ranges, the plot rectangle left after room for tick labels and
 * axis titles, and the oblique 3D offset. The back wall, axes, bars or line and value marks are
 * all placed through Frame::map, which turns a category index and a value into a point on the
 * front plane. Category i sits at position i on the category axis, so the range decides which
 * points fall inside the plot, and clipping hides the rest.
 */
#include "AxisChartRenderer.h"

#include "ChartFonts.h"
#include "TextForms.h"

#include <QPainter>

#include <algorithm>

namespace kb {

namespace {

// Five intervals give six labelled ticks, numbered 0 to 5.
constexpr int valueTicks = 5;
// A bar covers i - 0.3 to i + 0.3, so it fills 60% of its category and leaves 40% as the gap
// between bars.
constexpr double barShare = 0.3;  // half a bar's width, in categories

} // namespace

QPointF AxisChartRenderer::Frame::map(double category, double value) const
{
    // Example: categories 0..4, plot left 50 and width 400 put category 1 at x = 50 + 1/4 * 400 =
    // 150. y is inverted because screen y grows downward, so the value minimum lands on the plot's
    // bottom edge.
    const double x = plot.left() + (category - categories.minimum) / categories.span() * plot.width();
    const double y = plot.bottom() - (value - values.minimum) / values.span() * plot.height();
    return {x, y};
}

double AxisChartRenderer::Frame::tickValue(int tick) const
{
    // Example: values 0..100 give ticks 0, 20, 40, 60, 80 and 100.
    return values.minimum + values.span() * tick / valueTicks;
}

AxisChartRenderer::Frame AxisChartRenderer::frame(QPainter &painter, const QRectF &area) const
{
    Frame frame;
    frame.categories = m_chart.axisRange(AxisPosition::Bottom);
    frame.values = m_chart.axisRange(AxisPosition::Left);
    // A zero span would divide by zero in map. Widening the maximum by one keeps a single category
    // or a constant value drawable.
    if (frame.categories.span() == 0)
        frame.categories.maximum += 1;
    if (frame.values.span() == 0)
        frame.values.maximum += 1;
    QRectF plot = area;
    if (m_chart.axesVisible) {
        painter.setFont(ChartFonts::legend(painter));
        const QFontMetricsF metrics(painter.font());
        double widest = 0;
        for (int tick = 0; tick <= valueTicks; ++tick)
            widest = std::max(widest, metrics.horizontalAdvance(TextForms::plainNumber(frame.tickValue(tick))));
        // The left margin is the widest tick label plus two line heights, which leaves room for
        // the rotated axis title. The top margin is half a line so the top tick label isn't cut.
        // The bottom margin is 2.5 lines, for the category labels and the bottom title.
        plot.adjust(widest + metrics.height() * 2, metrics.height() / 2, 0, -metrics.height() * 2.5);
    }
    // Example: a 300×200 plot at depthPercent 100 gives 200 * 100 / 400 = 50 units. The offset
    // points right and up, so the back wall lies behind and above the front plane.
    const double depth = m_chart.view3D.enabled ? std::min(plot.width(), plot.height()) * m_chart.view3D.depthPercent / 400.0 : 0;
    frame.depth = QPointF(depth, -depth);
    // The front plane gives up the depth at its top and right, so the back wall, shifted by the
    // depth, still fits in the area.
    frame.plot = plot.adjusted(0, depth, -depth, 0);
    return frame;
}

void AxisChartRenderer::draw(QPainter &painter, const QRectF &area) const
{
    painter.save();
    const Frame frame = this->frame(painter, area);
    drawBackWall(painter, frame);
    if (m_chart.axesVisible)
        drawAxes(painter, frame, area);
    // The clip is the front plane grown by the depth upward and rightward. Bar tops and sides stay
    // visible, while bars past the value range and categories outside the range are cut off.
    // IntersectClip keeps any clip the caller already set.
    painter.setClipRect(frame.plot.adjusted(0, -std::abs(frame.depth.y()), frame.depth.x(), 0), Qt::IntersectClip);
    if (m_series.kind() == Series::Kind::Bar)
        drawBars(painter, frame);
    else
        drawLine(painter, frame);
    painter.restore();
}

void AxisChartRenderer::drawBackWall(QPainter &painter, const Frame &frame) const
{
    painter.setPen(QPen(Qt::gray, 0));
    painter.setBrush(m_chart.backWallFilled ? QBrush(m_chart.backWallColor) : QBrush(Qt::NoBrush));
    painter.drawRect(frame.plot.translated(frame.depth));
}

void AxisChartRenderer::drawAxes(QPainter &painter, const Frame &frame, const QRectF &area) const
{
    painter.setFont(ChartFonts::legend(painter));
    painter.setPen(QPen(Qt::black, 0));
    const QFontMetricsF metrics(painter.font());
    const QRectF &plot = frame.plot;
    painter.drawLine(plot.bottomLeft(), plot.topLeft());
    painter.drawLine(plot.bottomLeft(), plot.bottomRight());
    for (int tick = 0; tick <= valueTicks; ++tick) {
        const double value = frame.tickValue(tick);
        // Value ticks sit on the left edge of the plot, at the minimum category.
        const QPointF at = frame.map(frame.categories.minimum, value);
        painter.drawLine(at, at - QPointF(metrics.height() / 3, 0));
        // Each tick label fills the space from the area's left edge to half a line left of the
        // axis, aligned right against the axis.
        const QRectF label(area.left(), at.y() - metrics.height() / 2, at.x() - area.left() - metrics.height() / 2,
                           metrics.height());
        ChartFonts::drawLine(painter, label, Qt::AlignRight | Qt::AlignVCenter, TextForms::plainNumber(value));
    }
    for (int i = 0; i < m_series.count(); ++i) {
        const QPointF at = frame.map(i, frame.values.minimum);
        // Categories whose centre lies outside the plot get no label. One category's width, the
        // distance from i to i + 1, is the width its centred label may take.
        if (at.x() < plot.left() || at.x() > plot.right())
            continue;
        const double width = frame.map(i + 1, 0).x() - at.x();
        const QRectF label(at.x() - width / 2, at.y() + 2, width, metrics.height());
        ChartFonts::drawLine(painter, label, Qt::AlignHCenter | Qt::AlignTop, m_series.points()[i].label);
    }
    ChartFonts::drawLine(painter, QRectF(plot.left(), plot.bottom() + metrics.height() * 1.2, plot.width(), metrics.height()),
                         Qt::AlignCenter, m_chart.bottomAxisTitle);
    painter.save();
    painter.translate(area.left() + metrics.height() / 2, plot.center().y());
    painter.rotate(-90);
    ChartFonts::drawLine(painter, QRectF(-plot.height() / 2, -metrics.height() / 2, plot.height(), metrics.height()),
                         Qt::AlignCenter, m_chart.leftAxisTitle);
    painter.restore();
}

void AxisChartRenderer::drawBars(QPainter &painter, const Frame &frame) const
{
    // Bars grow from zero, or from the nearer end of the range when zero lies outside it. Example:
    // range 50..100 gives base 50.
    const double base = std::clamp(0.0, frame.values.minimum, frame.values.maximum);
    const bool marks = marksFit(painter, frame);
    for (int i = 0; i < m_series.count(); ++i) {
        const ChartPoint &point = m_series.points()[i];
        const QPointF a = frame.map(i - barShare, point.value);
        const QPointF b = frame.map(i + barShare, base);
        // Normalizing turns a bar below its base, whose a lies under b, into a rectangle of
        // positive height.
        const QRectF front = QRectF(a, b).normalized();
        painter.setPen(QPen(Qt::black, 0));
        // The lighter top face and the darker right side are drawn before the front, so the front
        // covers where they meet it.
        if (!frame.depth.isNull()) {
            painter.setBrush(point.color.lighter(125));
            painter.drawPolygon(QPolygonF{front.topLeft(), front.topRight(), front.topRight() + frame.depth,
                                          front.topLeft() + frame.depth});
            painter.setBrush(point.color.darker(140));
            painter.drawPolygon(QPolygonF{front.topRight(), front.topRight() + frame.depth,
                                          front.bottomRight() + frame.depth, front.bottomRight()});
        }
        painter.setBrush(point.color);
        painter.drawRect(front);
        if (marks)
            drawMark(painter, QPointF(front.center().x(), front.top()), point);
    }
}

void AxisChartRenderer::drawLine(QPainter &painter, const Frame &frame) const
{
    QPolygonF line;
    for (int i = 0; i < m_series.count(); ++i)
        line << frame.map(i, m_series.points()[i].value);
    // The line is half a spacing wide, but never thinner than 1 unit.
    painter.setPen(QPen(m_series.color(), std::max(1.0, ChartFonts::spacing(painter) / 2)));
    painter.setBrush(Qt::NoBrush);
    painter.drawPolyline(line);
    const double size = ChartFonts::spacing(painter);
    const bool marks = marksFit(painter, frame);
    for (int i = 0; i < m_series.count(); ++i) {
        const ChartPoint &point = m_series.points()[i];
        if (m_series.pointSymbolsVisible()) {
            painter.setPen(QPen(Qt::black, 0));
            painter.setBrush(point.color);
            // Each point symbol is a square of side 2 × spacing, centred on the point.
            painter.drawRect(QRectF(line[i] - QPointF(size, size), QSizeF(2 * size, 2 * size)));
        }
        if (marks)
            drawMark(painter, line[i] - QPointF(0, size), point);
    }
}

bool AxisChartRenderer::marksFit(QPainter &painter, const Frame &frame) const
{
    if (!m_series.marksVisible())
        return false;
    painter.save();
    painter.setFont(ChartFonts::marks(painter));
    const double needed = QFontMetricsF(painter.font()).height() * 1.5;
    painter.restore();
    // Marks are shown only when one category is at least 1.5 mark-font lines wide. The category
    // width is measured through map at values 0 and 1.
    return frame.map(1, 0).x() - frame.map(0, 0).x() >= needed;
}

// A mark: the point's value in a small box just above the point.
void AxisChartRenderer::drawMark(QPainter &painter, const QPointF &at, const ChartPoint &point) const
{
    painter.save();
    painter.setFont(ChartFonts::marks(painter));
    const QFontMetricsF metrics(painter.font());
    const QString text = TextForms::plainNumber(point.value);
    const double padding = ChartFonts::spacing(painter) / 2;
    const QSizeF size(metrics.horizontalAdvance(text) + 2 * padding, metrics.height() + padding);
    // The box is centred on at.x and ends one padding above at, so its lower edge never touches
    // the bar or the symbol.
    const QRectF box(at.x() - size.width() / 2, at.y() - size.height() - padding, size.width(), size.height());
    painter.setPen(QPen(Qt::black, 0));
    painter.setBrush(QColor(255, 255, 225));
    painter.drawRect(box);
    ChartFonts::drawLine(painter, box, Qt::AlignCenter, text);
    painter.restore();
}

} // namespace kb
