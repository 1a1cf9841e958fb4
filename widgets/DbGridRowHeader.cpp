#include "DbGridRowHeader.h"

#include <QPaintEvent>
#include <QTableView>

#include <algorithm>

namespace kb {

namespace {

// Sections added at least when the rows outgrow them, and at least this share of the rows, so
// that adding them (which places every section anew) is rare however the journal grows.
constexpr int minimumSpareSections = 256;
constexpr int spareShareDivisor = 8;

} // namespace

DbGridRowHeader::DbGridRowHeader(QTableView &grid) : QHeaderView(Qt::Vertical, &grid)
{
    setSectionResizeMode(QHeaderView::Fixed);
    if (grid.verticalHeader())
        setDefaultSectionSize(grid.verticalHeader()->defaultSectionSize());
}

void DbGridRowHeader::setModel(QAbstractItemModel *model)
{
    if (model == this->model())
        return;
    if (this->model())
        disconnect(this->model(), &QAbstractItemModel::rowsInserted, this, &DbGridRowHeader::addSectionsForRows);
    QHeaderView::setModel(model);
    if (!model)
        return;
    // Qt's own following of single rows is what walks every section; a reset still sets the
    // sections to the rows.
    disconnect(model, SIGNAL(rowsInserted(QModelIndex,int,int)), this, SLOT(sectionsInserted(QModelIndex,int,int)));
    disconnect(model, SIGNAL(rowsAboutToBeRemoved(QModelIndex,int,int)), this,
               SLOT(sectionsAboutToBeRemoved(QModelIndex,int,int)));
    disconnect(model, SIGNAL(rowsRemoved(QModelIndex,int,int)), this, SLOT(_q_sectionsRemoved(QModelIndex,int,int)));
    connect(model, &QAbstractItemModel::rowsInserted, this, &DbGridRowHeader::addSectionsForRows);
}

void DbGridRowHeader::addSectionsForRows(const QModelIndex &parent)
{
    const int rows = model()->rowCount(rootIndex());
    if (parent != rootIndex() || count() >= rows)
        return;
    const int spare = std::max(minimumSpareSections, rows / spareShareDivisor);
    sectionsInserted(rootIndex(), count(), rows + spare - 1);
}

int DbGridRowHeader::rowsLength() const
{
    const int rows = model() ? model()->rowCount(rootIndex()) : 0;
    return rows > 0 ? sectionPosition(rows - 1) + sectionSize(rows - 1) : 0;
}

void DbGridRowHeader::paintEvent(QPaintEvent *event)
{
    const QRegion shown = event->region() & QRect(0, 0, viewport()->width(), rowsLength() - offset());
    if (shown.isEmpty())
        return;
    QPaintEvent rowsOnly(shown);
    QHeaderView::paintEvent(&rowsOnly);
}

} // namespace kb
