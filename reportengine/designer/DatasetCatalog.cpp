#include "DatasetCatalog.h"

#include "DatasetRegistry.h"

#include <algorithm>

namespace kb::report {

namespace {

// Names the expression parser reads as something else than a field when they stand alone.
bool isReserved(const QString &name)
{
    static const QStringList words{QStringLiteral("and"),  QStringLiteral("or"),   QStringLiteral("not"),  QStringLiteral("true"),
                                   QStringLiteral("false"), QStringLiteral("null"), QStringLiteral("page"), QStringLiteral("pages"),
                                   QStringLiteral("line"), QStringLiteral("date"), QStringLiteral("time"), QStringLiteral("now")};
    return words.contains(name, Qt::CaseInsensitive);
}

bool isPlainName(const QString &name)
{
    if (name.isEmpty() || !(name.front().isLetter() || name.front() == QLatin1Char('_')))
        return false;
    return std::all_of(name.begin(), name.end(), [](QChar c) { return c.isLetterOrNumber() || c == QLatin1Char('_'); });
}

QString quoted(const QString &name)
{
    if (isPlainName(name) && !isReserved(name))
        return name;
    return QLatin1Char('"') + QString(name).replace(QLatin1Char('"'), QStringLiteral("\"\"")) + QLatin1Char('"');
}

} // namespace

DatasetCatalog::DatasetCatalog(DatasetRegistry &registry, const QString &mainDataset) : m_mainDataset(mainDataset)
{
    for (int i = 0; i < registry.size(); ++i) {
        Dataset dataset{registry.nameAt(i), registry.at(i).fieldNames(), {}};
        if (dataset.fields.isEmpty())
            dataset.unavailable = QStringLiteral("the dataset is not open");
        m_datasets.push_back(std::move(dataset));
    }
}

DatasetCatalog::DatasetCatalog(std::vector<Dataset> datasets, const QString &mainDataset)
    : m_datasets(std::move(datasets)), m_mainDataset(mainDataset)
{
}

const DatasetCatalog::Dataset *DatasetCatalog::find(const QString &name) const
{
    for (const Dataset &dataset : m_datasets) {
        if (sameDataset(dataset.name, name))
            return &dataset;
    }
    return nullptr;
}

QString DatasetCatalog::reference(const QString &dataset, const QString &field)
{
    return dataset.isEmpty() ? quoted(field) : quoted(dataset) + QLatin1Char('.') + quoted(field);
}

} // namespace kb::report
