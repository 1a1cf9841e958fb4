/*
 * Builds chart looks from template setups and gives the report's styles and tags each one index.
 */
#include "PreparedReport.h"

namespace kb::report {

PreparedChart PreparedChart::lookOf(const ChartSetup &setup)
{
    PreparedChart chart;
    chart.type = setup.type;
    chart.threeD = setup.threeD;
    chart.legend = setup.legend;
    chart.title = setup.title;
    return chart;
}

PreparedChart PreparedChart::placeholder(const ChartSetup &setup)
{
    PreparedChart chart = lookOf(setup);
    // Four sample slices, labelled Sample 1 to 4, with values 40, 30, 20 and 10.
    for (int i = 1; i <= 4; ++i) {
        const qint64 value = 50 - 10 * i;
        chart.slices.push_back({QStringLiteral("Sample %1").arg(i), Value(value), QString::number(value)});
    }
    return chart;
}

int PreparedReport::styleIndex(const Style &style)
{
    // A linear search: an equal style returns its index, otherwise it is appended; tagIndex does
    // the same for tags.
    for (size_t i = 0; i < styles.size(); ++i) {
        if (styles[i] == style)
            return int(i);
    }
    styles.push_back(style);
    return int(styles.size() - 1);
}

int PreparedReport::tagIndex(const QString &tag)
{
    const int found = int(tags.indexOf(tag));
    if (found >= 0)
        return found;
    tags.append(tag);
    return int(tags.size() - 1);
}

} // namespace kb::report
