/*
 * Turns the plain lists into a chart with one series and draws it. Axes appear only for bars or
 * lines, and no frame is drawn.
 */
#include "ChartData.h"

#include "Chart.h"
#include "ChartPalette.h"

#include <QPainter>

namespace kb {

void ChartData::draw(QPainter &painter, const QRectF &rect) const
{
    Chart chart;
    if (!title.isEmpty())
        chart.title = QStringList{title};
    chart.axesVisible = kind != Series::Kind::Pie;
    chart.frameVisible = false;
    chart.legend.visible = legend;
    chart.view3D.enabled = threeD;
    Series &series = chart.addSeries(kind, ChartPalette::color(0));
    for (qsizetype i = 0; i < values.size(); ++i)
        series.append(values[i], labels.value(i), colors.value(i, ChartPalette::color(i)));
    chart.draw(painter, rect);
}

} // namespace kb
