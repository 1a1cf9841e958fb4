/*
 * Paints a grid's row header as blank sections, with a small triangle on the section that matches
 * the grid's current row. currentChanged repaints the viewport so that the triangle follows the
 * current index.
 */
#include "RowIndicatorHeader.h"

#include <QTableView>
#include <QPainter>
#include <QPolygon>
#include <QStyleOptionHeader>

namespace kb {

RowIndicatorHeader::RowIndicatorHeader(QTableView &grid) : DbGridRowHeader(grid), m_grid(grid)
{
    // The fixed width keeps the header a narrow indicator column.
    setFixedWidth(indicatorWidth);
}

void RowIndicatorHeader::currentChanged(const QModelIndex &current, const QModelIndex &old)
{
    DbGridRowHeader::currentChanged(current, old);
    // The whole viewport is repainted because the sections of both the old and the new current row
    // change.
    viewport()->update();
}

void RowIndicatorHeader::paintSection(QPainter *painter, const QRect &rect, int logicalIndex) const
{
    QStyleOptionHeader option;
    initStyleOption(&option);
    option.rect = rect;
    option.section = logicalIndex;
    // The section is drawn with no text set, so it shows only the header background.
    style()->drawControl(QStyle::CE_HeaderSection, &option, painter, this);
    if (logicalIndex != m_grid.currentIndex().row())
        return;
    const QPoint centre = rect.center();
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing);
    painter->setPen(Qt::NoPen);
    painter->setBrush(palette().color(QPalette::WindowText));
    // A triangle pointing right, 4 px wide and 8 px tall, centred in the section.
    painter->drawPolygon(QPolygon({centre + QPoint(-2, -4), centre + QPoint(2, 0), centre + QPoint(-2, 4)}));
    painter->restore();
}

} // namespace kb
