#include "ExpressionCheck.h"

#include "Errors.h"
#include "FormatSettings.h"
#include "MemoryDataset.h"
#include "ReportPreparer.h"

#include <deque>

namespace kb::report {

namespace {

// The fields of a dataset without its rows. A dataset whose fields could not be read takes any
// field it is asked for.
class FieldsOnly : public MemoryDataset
{
public:
    explicit FieldsOnly(const DatasetCatalog::Dataset &dataset)
        : MemoryDataset(dataset.fields), m_anyField(!dataset.unavailable.isEmpty())
    {
    }

    int fieldIndex(const QString &name) override
    {
        const int index = MemoryDataset::fieldIndex(name);
        return index < 0 && m_anyField ? addField(name) : index;
    }

private:
    bool m_anyField;
};

// Where the engine's messages name the expression: after the object or group they are about,
// which here is the probe, not the user's.
QString reasonOf(const QString &message)
{
    const QString marker = QStringLiteral(" cannot be evaluated: ");
    const qsizetype at = message.indexOf(marker);
    return at < 0 ? message : message.mid(at + marker.size());
}

} // namespace

QString ExpressionCheck::problemInText(const QString &text, const QString &dataset) const
{
    ReportObject object;
    object.text = text;
    // The page header of a one-page report that leaves it off the first page, or the detail band
    // of a dataset without rows: compiled, never printed.
    ReportTemplate probe;
    if (dataset.isEmpty()) {
        probe.pageHeader = Band{5.0, {object}};
        probe.pageHeaderOnFirstPage = false;
    } else {
        probe.data.push_back(DataSection{dataset, {}, Band{5.0, {object}}});
    }
    return problem(probe);
}

QString ExpressionCheck::problemInCondition(const QString &condition, const QString &dataset) const
{
    ReportTemplate probe;
    probe.data.push_back(DataSection{dataset, {Group{condition, false, false, {}, {}}}, Band{}});
    return problem(probe);
}

QString ExpressionCheck::problem(const ReportTemplate &probe) const
{
    std::deque<FieldsOnly> datasets;
    DatasetRegistry registry;
    for (const DatasetCatalog::Dataset &dataset : m_catalog.datasets())
        registry.add(dataset.name, datasets.emplace_back(dataset));
    const FormatSettings formats;
    try {
        ReportPreparer(probe, registry, m_catalog.mainDataset(), formats, QDateTime::currentDateTime()).prepare();
    } catch (const Error &e) {
        return reasonOf(e.text());
    }
    return {};
}

} // namespace kb::report
