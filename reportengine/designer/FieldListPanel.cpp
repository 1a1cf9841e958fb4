/*
 * Lists the catalog's datasets as top-level items, with their fields as draggable children. A
 * dragged field becomes MIME data of the panel's own type that carries its dataset and field name.
 * addDatasets is static and also fills the expression editor's tree. fieldData() and fieldOf()
 * write and read that payload, one line for the dataset and one for the field.
 */
#include "FieldListPanel.h"

#include <QHeaderView>
#include <QMimeData>

namespace kb::report {

FieldListPanel::FieldListPanel(const DatasetCatalog &catalog, QWidget *parent) : QTreeWidget(parent)
{
    setObjectName(QStringLiteral("FieldList"));
    setHeaderLabel(QStringLiteral("Fields (drag onto a band)"));
    setDragEnabled(true);
    // Drag only: nothing can be dropped onto the list itself.
    setDragDropMode(QAbstractItemView::DragOnly);
    addDatasets(*this, catalog);
}

void FieldListPanel::addDatasets(QTreeWidget &tree, const DatasetCatalog &catalog)
{
    for (const DatasetCatalog::Dataset &dataset : catalog.datasets()) {
        const bool main = DatasetCatalog::sameDataset(dataset.name, catalog.mainDataset());
        auto *item = new QTreeWidgetItem(&tree, {main ? QStringLiteral("%1 (main dataset)").arg(dataset.name) : dataset.name});
        // The dataset item is neither selectable nor draggable. It has DatasetRole but no
        // FieldRole, so mimeData gives no data for it and the expression editor inserts nothing.
        item->setFlags(Qt::ItemIsEnabled);
        item->setData(0, DatasetRole, dataset.name);
        for (const QString &field : dataset.fields) {
            auto *child = new QTreeWidgetItem(item, {field});
            child->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsDragEnabled);
            child->setData(0, DatasetRole, dataset.name);
            child->setData(0, FieldRole, field);
        }
        if (!dataset.unavailable.isEmpty()) {
            auto *note = new QTreeWidgetItem(item, {QStringLiteral("Fields not available: %1").arg(dataset.unavailable)});
            // NoItemFlags: the note is shown disabled and cannot be selected or dragged; its
            // tooltip shows the reason when the column cuts it off.
            note->setFlags(Qt::NoItemFlags);
            note->setToolTip(0, note->text(0));
        }
        // Only the main dataset starts expanded.
        item->setExpanded(main);
    }
}

QString FieldListPanel::mimeType()
{
    return QStringLiteral("application/x-kassenbuch-report-field");
}

QMimeData *FieldListPanel::fieldData(const QString &dataset, const QString &field)
{
    auto *data = new QMimeData;
    // The payload is "dataset\nfield" in UTF-8; the plain text holds only the field name, for drop
    // targets outside the designer.
    data->setData(mimeType(), QStringList{dataset, field}.join(QLatin1Char('\n')).toUtf8());
    data->setText(field);
    return data;
}

std::optional<std::pair<QString, QString>> FieldListPanel::fieldOf(const QMimeData *data)
{
    if (!data || !data->hasFormat(mimeType()))
        return std::nullopt;
    const QStringList parts = QString::fromUtf8(data->data(mimeType())).split(QLatin1Char('\n'));
    // A name containing a line break splits into more than two parts, and the data is refused.
    if (parts.size() != 2)
        return std::nullopt;
    return std::pair{parts[0], parts[1]};
}

QStringList FieldListPanel::mimeTypes() const
{
    return {mimeType()};
}

QMimeData *FieldListPanel::mimeData(const QList<QTreeWidgetItem *> &items) const
{
    // Only the first dragged item counts. A dataset item or a note has no FieldRole, so no data is
    // returned.
    if (items.isEmpty() || items.front()->data(0, FieldRole).isNull())
        return nullptr;
    return fieldData(items.front()->data(0, DatasetRole).toString(), items.front()->data(0, FieldRole).toString());
}

} // namespace kb::report
