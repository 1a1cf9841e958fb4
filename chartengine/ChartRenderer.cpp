/*
 * Draws a whole chart into a rectangle, step by step: a white background, the title lines at the
 * top, the legend of the first attached series, that series' plot, and an optional frame. Each
 * step takes the rectangle the previous one left, so title, legend and plot never overlap. Painter
 * state is saved and restored around everything.
 */
#include "ChartRenderer.h"

#include "AxisChartRenderer.h"
#include "Chart.h"
#include "ChartFonts.h"
#include "LegendRenderer.h"
#include "PieRenderer.h"

#include <QFontMetricsF>
#include <QPainter>

namespace kb {

namespace {

// The text in lines of at most the width, broken at blanks; a word wider than a line stays whole
// on a line of its own.
QStringList wrappedLines(const QFontMetricsF &metrics, const QString &text, double width)
{
    QStringList lines;
    QString line;
    for (const QString &word : text.split(QLatin1Char(' '))) {
        // Example: at width 100, the words "Umsatz 2023 nach" stay on one line while it measures
        // at most 100. The first word that would exceed it starts a new line.
        const QString longer = line.isEmpty() ? word : line + QLatin1Char(' ') + word;
        if (!line.isEmpty() && metrics.horizontalAdvance(longer) > width) {
            lines << line;
            line = word;
        } else {
            line = longer;
        }
    }
    // The last line is always appended, so an empty text still yields one empty line.
    return lines << line;
}

} // namespace

void ChartRenderer::draw(QPainter &painter, const QRectF &rect) const
{
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.fillRect(rect, Qt::white);
    const double margin = ChartFonts::spacing(painter);
    QRectF area = drawTitle(painter, rect.adjusted(margin, margin, -margin, -margin));
    // Only the first attached series is drawn; any others get neither legend nor plot.
    const std::vector<const Series *> attached = m_chart.attachedSeries();
    if (!attached.empty()) {
        if (m_chart.legend.visible)
            area = LegendRenderer(*attached.front(), m_chart.legend.alignment).draw(painter, area);
        drawSeries(painter, *attached.front(), area);
    }
    if (m_chart.frameVisible) {
        painter.setPen(QPen(Qt::darkGray, 0));
        painter.setBrush(Qt::NoBrush);
        // Shrinking by one at the right and bottom keeps the frame's edges inside rect.
        painter.drawRect(rect.adjusted(0, 0, -1, -1));
    }
    painter.restore();
}

QRectF ChartRenderer::drawTitle(QPainter &painter, const QRectF &rect) const
{
    if (m_chart.title.isEmpty())
        return rect;
    painter.setFont(ChartFonts::title(painter));
    painter.setPen(Qt::black);
    // A title line wider than the chart wraps at its blanks rather than losing its end.
    const QFontMetricsF metrics(painter.font());
    const double lineHeight = metrics.height();
    QRectF line(rect.left(), rect.top(), rect.width(), lineHeight);
    for (const QString &text : m_chart.title) {
        for (const QString &part : wrappedLines(metrics, text, rect.width())) {
            ChartFonts::drawLine(painter, line, Qt::AlignCenter, part);
            line.translate(0, lineHeight);
        }
    }
    // The remaining area starts below the last title line, plus one spacing.
    return rect.adjusted(0, line.top() - rect.top() + ChartFonts::spacing(painter), 0, 0);
}

void ChartRenderer::drawSeries(QPainter &painter, const Series &series, const QRectF &area) const
{
    // An area less than 4 units wide or high gets no plot, so neither renderer works in a
    // degenerate rectangle.
    if (area.width() < 4 || area.height() < 4)
        return;
    painter.save();
    // The clip keeps pie labels and 3D parts inside the area the legend left free.
    painter.setClipRect(area, Qt::IntersectClip);
    if (series.kind() == Series::Kind::Pie)
        PieRenderer(series, m_chart.view3D, m_chart.magnification()).draw(painter, area);
    else
        AxisChartRenderer(m_chart, series).draw(painter, area);
    painter.restore();
}

} // namespace kb
