#pragma once

#include "DatasetCatalog.h"

#include <QTreeWidget>

#include <optional>
#include <utility>

namespace kb::report {

// The report's datasets with their fields. A field dragged onto a band of the canvas becomes a
// text that shows it.
class FieldListPanel : public QTreeWidget
{
    Q_OBJECT
public:
    enum Role { DatasetRole = Qt::UserRole, FieldRole };

    explicit FieldListPanel(const DatasetCatalog &catalog, QWidget *parent = nullptr);

    // One item per dataset, its fields below it (DatasetRole and FieldRole on each field); a
    // dataset whose fields could not be read says why. The expression editor lists them the same.
    static void addDatasets(QTreeWidget &tree, const DatasetCatalog &catalog);

    // What a dragged field carries: its dataset and name.
    static QString mimeType();
    static QMimeData *fieldData(const QString &dataset, const QString &field);
    static std::optional<std::pair<QString, QString>> fieldOf(const QMimeData *data);

protected:
    QStringList mimeTypes() const override;
    QMimeData *mimeData(const QList<QTreeWidgetItem *> &items) const override;
};

} // namespace kb::report
