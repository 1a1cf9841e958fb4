/*
 * Builds the catalog either from a DatasetRegistry, copying each entry's name and field names in
 * registry order, or from a ready list. It then answers case-insensitive name lookups and builds
 * field reference strings for expressions.
 */
#include "DatasetCatalog.h"

#include "DatasetRegistry.h"
#include "Expression.h"

namespace kb::report {

DatasetCatalog::DatasetCatalog(DatasetRegistry &registry, const QString &mainDataset) : m_mainDataset(mainDataset)
{
    for (int i = 0; i < registry.size(); ++i) {
        Dataset dataset{registry.nameAt(i), registry.at(i).fieldNames(), {}};
        // An empty field list is read as a dataset that is not open, so unavailable gets a reason
        // instead of staying empty.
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
    const QString fieldName = ExpressionParser::nameReference(field);
    return dataset.isEmpty() ? fieldName : ExpressionParser::nameReference(dataset) + QLatin1Char('.') + fieldName;
}

} // namespace kb::report
