#pragma once

#include <QString>
#include <QStringList>

#include <vector>

namespace kb::report {

class DatasetRegistry;

// The datasets a template may read and their fields, read once when the designer opens: what the
// field list shows, the expression editor offers and the expression check binds against.
class DatasetCatalog
{
public:
    struct Dataset
    {
        QString name;
        QStringList fields;
        // Why the fields are not known (a query not open yet); empty when they are.
        QString unavailable;
    };

    DatasetCatalog() = default;
    DatasetCatalog(DatasetRegistry &registry, const QString &mainDataset);
    DatasetCatalog(std::vector<Dataset> datasets, const QString &mainDataset);

    const std::vector<Dataset> &datasets() const { return m_datasets; }
    const QString &mainDataset() const { return m_mainDataset; }
    // Without regard to case, as templates name them; nullptr when there is none.
    const Dataset *find(const QString &name) const;
    static bool sameDataset(const QString &a, const QString &b) { return a.compare(b, Qt::CaseInsensitive) == 0; }

    // A field reference as an expression reads it: "Datum", "frDBDataSet1.Datum",
    // 'Firma."E-mail"'. Without a dataset the name stands alone.
    static QString reference(const QString &dataset, const QString &field);

private:
    std::vector<Dataset> m_datasets;
    QString m_mainDataset;
};

} // namespace kb::report
