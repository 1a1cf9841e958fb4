#include "ChartPalette.h"

#include <QList>

namespace kb {

namespace {

// The first twelve are the classic chart colours; the rest differ from them in hue or lightness
// enough to tell apart in print.
const QList<QColor> colors{
    QColor(255, 0, 0),     QColor(0, 128, 0),     QColor(255, 255, 0),   QColor(0, 0, 255),
    QColor(255, 128, 0),   QColor(128, 128, 128), QColor(255, 0, 255),   QColor(0, 128, 128),
    QColor(128, 0, 0),     QColor(0, 255, 0),     QColor(128, 0, 128),   QColor(0, 255, 255),
    QColor(0, 0, 128),     QColor(128, 128, 0),   QColor(255, 150, 200), QColor(150, 90, 40),
    QColor(80, 170, 255),  QColor(170, 210, 0),   QColor(150, 100, 255), QColor(64, 64, 64),
    QColor(210, 0, 110),   QColor(210, 180, 140), QColor(0, 200, 140),   QColor(180, 180, 230)};

} // namespace

qsizetype ChartPalette::count()
{
    return colors.size();
}

QColor ChartPalette::color(qsizetype index)
{
    return colors[index % colors.size()];
}

} // namespace kb
