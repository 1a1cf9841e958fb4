/*
 * Draws the legend of one series along an edge of the given area and returns the part left for the
 * plot. At the left or right, items stack in a single column. At the top or bottom, they flow into
 * centred rows that take at most a quarter of the height. items first cuts the point list to as
 * many items as the area could ever show and elides each label, so the drawing functions only
 * position finished items. In a line series every item shows the series colour; otherwise each
 * item shows its point's colour.
 */
#include "LegendRenderer.h"

#include "ChartFonts.h"

#include <QFontMetricsF>
#include <QPainter>

#include <algorithm>

namespace kb {

namespace {

double lineHeight(const QPainter &painter)
{
    return QFontMetricsF(painter.font()).height();
}

// Where an item's text begins: after its colour box and a small gap.
double textIndent(double box)
{
    return box * 1.2;
}

} // namespace

QRectF LegendRenderer::draw(QPainter &painter, const QRectF &area) const
{
    painter.save();
    painter.setFont(ChartFonts::legend(painter));
    const bool beside = m_alignment == Legend::Alignment::Left || m_alignment == Legend::Alignment::Right;
    const double height = lineHeight(painter);
    // Beside the plot, the limit is the number of lines that fit the height. In rows, it is the
    // rows that fit a quarter of the height (+1) times the items per row if each were one
    // line-height square (+1). Example: 300×200 with 10-unit lines gives 6 × 31 = 186.
    const qsizetype limit = beside ? qsizetype(area.height() / height)
                                   : qsizetype(area.height() * 0.25 / height + 1) * qsizetype(area.width() / height + 1);
    // A label may take 30% of the width beside the plot and 90% in rows.
    const QList<Item> all = items(painter, area.width() * (beside ? 0.3 : 0.9), limit);
    // With no items the whole area is returned and nothing is drawn.
    const QRectF rest = all.isEmpty() ? area : beside ? drawColumn(painter, area, all) : drawRows(painter, area, all);
    painter.restore();
    return rest;
}

QList<LegendRenderer::Item> LegendRenderer::items(QPainter &painter, double maxTextWidth, qsizetype limit) const
{
    const QFontMetricsF metrics(painter.font());
    const double box = lineHeight(painter);
    QList<Item> result;
    for (const ChartPoint &point : m_series.points()) {
        if (result.size() >= limit)
            break;
        // The elision width is never less than one box, so a very narrow area can't give a
        // negative width.
        const QString text = metrics.elidedText(point.label, Qt::ElideRight, std::max(maxTextWidth, box));
        const QColor color = m_series.kind() == Series::Kind::Line ? m_series.color() : point.color;
        // The stored width covers the colour box, the gap and the text.
        result.append(Item{text, color, textIndent(box) + metrics.horizontalAdvance(text)});
    }
    return result;
}

void LegendRenderer::drawItem(QPainter &painter, const QPointF &topLeft, const Item &item) const
{
    const double box = lineHeight(painter);
    painter.setPen(QPen(Qt::black, 0));
    painter.setBrush(item.color);
    // The colour box is 0.9 × 0.6 line heights, centred vertically in its line.
    painter.drawRect(QRectF(topLeft.x(), topLeft.y() + box * 0.2, box * 0.9, box * 0.6));
    const double indent = textIndent(box);
    ChartFonts::drawLine(painter, QRectF(topLeft.x() + indent, topLeft.y(), item.width - indent, box),
                         Qt::AlignLeft | Qt::AlignVCenter, item.text);
}

QRectF LegendRenderer::drawRows(QPainter &painter, const QRectF &area, const QList<Item> &items) const
{
    const double height = lineHeight(painter);
    const double gap = ChartFonts::spacing(painter) * 2;
    const int maxRows = std::max(1, int(area.height() * 0.25 / height));
    QList<QList<Item>> rows(1);
    double rowWidth = 0;
    for (const Item &item : items) {
        // A new row starts only when the current one already holds an item, so an item wider than
        // the area still gets a row of its own. Once maxRows rows are full, the remaining items
        // are dropped.
        if (!rows.last().isEmpty() && rowWidth + gap + item.width > area.width()) {
            if (rows.size() == maxRows)
                break;
            rows.append(QList<Item>());
            rowWidth = 0;
        }
        rowWidth += (rows.last().isEmpty() ? 0 : gap) + item.width;
        rows.last().append(item);
    }
    const double blockHeight = rows.size() * height;
    // Bottom alignment puts the block of rows against the area's bottom edge.
    double y = m_alignment == Legend::Alignment::Top ? area.top() : area.bottom() - blockHeight;
    for (const QList<Item> &row : rows) {
        double width = -gap;
        for (const Item &item : row)
            width += gap + item.width;
        // Each row is centred. A row wider than the area starts at the left edge instead of going
        // past it.
        double x = area.left() + std::max(0.0, (area.width() - width) / 2);
        for (const Item &item : row) {
            drawItem(painter, QPointF(x, y), item);
            x += item.width + gap;
        }
        y += height;
    }
    const double used = blockHeight + ChartFonts::spacing(painter);
    return m_alignment == Legend::Alignment::Top ? area.adjusted(0, used, 0, 0) : area.adjusted(0, 0, 0, -used);
}

QRectF LegendRenderer::drawColumn(QPainter &painter, const QRectF &area, const QList<Item> &items) const
{
    const double height = lineHeight(painter);
    // Only as many items as fit the height are shown, and only they decide the column's width.
    const qsizetype shown = std::min(items.size(), qsizetype(area.height() / height));
    double width = 0;
    for (qsizetype i = 0; i < shown; ++i)
        width = std::max(width, items[i].width);
    const double x = m_alignment == Legend::Alignment::Left ? area.left() : area.right() - width;
    // The column is centred vertically in the area.
    double y = area.top() + std::max(0.0, (area.height() - shown * height) / 2);
    for (qsizetype i = 0; i < shown; ++i, y += height)
        drawItem(painter, QPointF(x, y), items[i]);
    const double used = width + ChartFonts::spacing(painter) * 2;
    // The plot loses the column's width plus two spacings on the legend's side.
    return m_alignment == Legend::Alignment::Left ? area.adjusted(used, 0, 0, 0) : area.adjusted(0, 0, -used, 0);
}

} // namespace kb
