#pragma once

#include "DatasetRegistry.h"
#include "FormatSettings.h"
#include "MemoryDataset.h"
#include "PreparedReport.h"
#include "ReportPreparer.h"

#include <QStringList>

#include <vector>

namespace kb::test {

// The engine's rows in memory, counting how often a walk over them starts.
class CountingDataset : public report::MemoryDataset
{
public:
    using report::MemoryDataset::MemoryDataset;
    void first() override
    {
        report::MemoryDataset::first();
        ++walks;
    }

    int walks = 0;
};

inline report::ReportObject textObject(const QString &name, double x, double w, const QString &text, double h = 5)
{
    report::ReportObject o;
    o.name = name;
    o.geometry = QRectF(x, 0, w, h);
    o.text = text;
    return o;
}

inline report::ReportObject chartObject(const QString &name, const QString &label, const QString &value,
                                       const QString &dataset = {})
{
    report::ReportObject o;
    o.kind = report::ObjectKind::Chart;
    o.name = name;
    o.geometry = QRectF(0, 2, 120, 70);
    o.chart.label = label;
    o.chart.value = value;
    o.chart.dataset = dataset;
    return o;
}

// A data band printing one field per row of the main dataset, then a summary holding the objects.
inline report::ReportTemplate listWithSummary(const QString &field, std::vector<report::ReportObject> summary)
{
    report::ReportTemplate t;
    report::DataSection section;
    section.detail = report::Band{5, {textObject(field, 0, 30, QStringLiteral("[%1]").arg(field))}};
    t.data.push_back(section);
    t.summary = report::Band{75, std::move(summary)};
    return t;
}

inline report::PreparedReport prepare(const report::ReportTemplate &t, const report::DatasetRegistry &datasets,
                                      const QString &main, const report::ReportPreparer::Progress &progress = {})
{
    static const FormatSettings formats;
    return report::ReportPreparer(t, datasets, main, formats, QDateTime(QDate(2007, 4, 2), QTime(9, 30))).prepare(progress);
}

// The texts of one band's items on a page, left to right, one entry per band instance.
inline QStringList texts(const report::PreparedPage &page, report::BandKind band)
{
    QStringList out;
    float y = -1;
    for (const report::Primitive &p : page.items()) {
        if (p.band != band || p.kind != report::ObjectKind::Text)
            continue;
        if (p.y != y || out.isEmpty())
            out << p.text;
        else
            out.last() += QLatin1Char('|') + p.text;
        y = p.y;
    }
    return out;
}

} // namespace kb::test
