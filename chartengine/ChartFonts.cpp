/*
 * Makes the chart fonts at fixed point sizes, bound to the painter's device, and a spacing unit
 * based on the device's horizontal DPI.
 */
#include "ChartFonts.h"

#include <QFontMetricsF>
#include <QPaintDevice>
#include <QPainter>

namespace kb {

namespace {

QFont sized(const QPainter &painter, double points, bool bold)
{
    QFont font(QStringLiteral("Arial"));
    // The style hint lets another sans-serif family stand in where Arial isn't installed.
    font.setStyleHint(QFont::SansSerif);
    font.setPointSizeF(points);
    font.setBold(bold);
    // A font tied to the painter's device measures in that device's units.
    return QFont(font, painter.device());
}

} // namespace

QFont ChartFonts::title(const QPainter &painter)
{
    return sized(painter, 10, true);
}

QFont ChartFonts::legend(const QPainter &painter)
{
    return sized(painter, 8, false);
}

QFont ChartFonts::marks(const QPainter &painter)
{
    return sized(painter, 7.5, false);
}

double ChartFonts::spacing(const QPainter &painter)
{
    // Spacing is 1/24 inch. Example: 96 dpi gives 4 units and 600 dpi gives 25. Without a device
    // it is 4, the same as at 96 dpi.
    return painter.device() ? painter.device()->logicalDpiX() / 24.0 : 4.0;
}

void ChartFonts::drawLine(QPainter &painter, const QRectF &box, int alignment, const QString &text)
{
    const QString fitted = QFontMetricsF(painter.font()).elidedText(text, Qt::ElideRight, box.width());
    painter.drawText(box, alignment | Qt::TextSingleLine | Qt::TextDontClip, fitted);
}

} // namespace kb
