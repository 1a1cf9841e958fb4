#include "DbGrid.h"

#include "CommandGuard.h"
#include "DataSource.h"
#include "DbGridDelegate.h"
#include "DbGridRowHeader.h"
#include "Field.h"
#include "FormatSettings.h"
#include "Table.h"
#include "TableModel.h"

#include <QHeaderView>
#include <QPaintEvent>
#include <QScrollBar>
#include <QStyleOptionViewItem>
#include <QTimer>

#include <algorithm>

namespace kb {

DbGrid::DbGrid(UiServices &ui, const FormatSettings &formats, QWidget *parent)
    : QTableView(parent), m_ui(ui), m_formats(formats), m_readOnlyBackground(palette().color(QPalette::Window))
{
    setItemDelegate(new DbGridDelegate(this));
    setSelectionMode(QAbstractItemView::SingleSelection);
    setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed
                    | QAbstractItemView::AnyKeyPressed);
    setVerticalHeader(new DbGridRowHeader(*this));
    verticalHeader()->hide();
    verticalHeader()->setDefaultSectionSize(fontMetrics().height() + 6);
}

void DbGrid::bind(DataSource *source)
{
    TableModel *oldModel = m_model;
    QItemSelectionModel *oldSelection = selectionModel();
    m_model = source ? new TableModel(source, this) : nullptr;
    if (m_model) {
        m_model->setFormatter([this](const Field &field, int role) { return cellText(field, role); });
        m_model->setGuard([this](const std::function<void()> &work) { CommandGuard::guard(m_ui, work); });
        m_model->setColumns(modelColumns());
    }
    setModel(m_model);
    delete oldSelection;
    delete oldModel;
    if (!m_model)
        return;
    connect(m_model, &TableModel::currentRowChanged, this, &DbGrid::followCursor);
    connect(m_model, &QAbstractItemModel::rowsInserted, this, &DbGrid::rowsCameOrWent);
    connect(m_model, &QAbstractItemModel::rowsRemoved, this, &DbGrid::rowsCameOrWent);
    connect(selectionModel(), &QItemSelectionModel::currentChanged, this, &DbGrid::userMovedTo);
    connect(selectionModel(), &QItemSelectionModel::selectionChanged, this, &DbGrid::keepSelectionOnCurrent);
    applyColumnWidths();
    followCursor(m_model->currentRow());
}

DataSource *DbGrid::dataSource() const
{
    return m_model ? m_model->source() : nullptr;
}

void DbGrid::setColumns(const QList<Column> &columns)
{
    const QList<Column> previous = std::exchange(m_columns, columns);
    try {
        if (m_model)
            m_model->setColumns(modelColumns());
    } catch (...) {
        m_columns = previous;
        throw;
    }
    applyColumnWidths();
}

bool DbGrid::isReadOnlyColumn(int column) const
{
    return column >= 0 && column < m_columns.size() && m_columns[column].readOnly;
}

bool DbGrid::isNegativeInRedColumn(int column) const
{
    return column >= 0 && column < m_columns.size() && m_columns[column].negativeInRed;
}

void DbGrid::setReadOnlyBackground(const QColor &color)
{
    m_readOnlyBackground = color;
    viewport()->update();
}

void DbGrid::startEditing(const QPersistentModelIndex &cell)
{
    Table *table = dataSource() ? dataSource()->table() : nullptr;
    if (!table || !cell.isValid() || table->isEditing())
        return;
    CommandGuard::guard(m_ui, [this, table, &cell] {
        m_model->setCurrentRow(cell.row());
        table->edit();
    });
}

void DbGrid::keepForCorrection(const QModelIndex &cell, const QString &text)
{
    m_correctionCell = cell;
    m_correctionText = text;
    QTimer::singleShot(0, this, &DbGrid::reopenCorrection);
}

std::optional<QString> DbGrid::takeCorrection(const QModelIndex &cell)
{
    if (!m_correctionCell.isValid() || m_correctionCell != cell)
        return std::nullopt;
    m_correctionCell = QPersistentModelIndex();
    return std::exchange(m_correctionText, QString());
}

QList<TableModel::Column> DbGrid::modelColumns() const
{
    QList<TableModel::Column> columns;
    for (const Column &column : m_columns)
        columns.append({column.field, column.title, column.readOnly});
    return columns;
}

QString DbGrid::cellText(const Field &field, int role) const
{
    if (field.isNull())
        return {};
    if (field.type() == FieldType::Money)
        return role == Qt::EditRole ? m_formats.formatAmount(field.asMoney()) : m_formats.formatCurrency(field.asMoney());
    return field.asString();
}

void DbGrid::applyColumnWidths()
{
    // A title is never clipped: a column narrower than its title gets the title's width.
    QHeaderView *header = horizontalHeader();
    for (int column = 0; column < m_columns.size() && column < header->count(); ++column) {
        if (m_columns[column].width > 0)
            header->resizeSection(column, std::max(m_columns[column].width, header->sectionSizeHint(column)));
    }
}

QItemSelectionModel::SelectionFlags DbGrid::selectOnly() const
{
    const auto rows = selectionBehavior() == SelectRows ? QItemSelectionModel::Rows : QItemSelectionModel::NoUpdate;
    return QItemSelectionModel::ClearAndSelect | rows;
}

void DbGrid::formatsChanged()
{
    applyColumnWidths();
    viewport()->update();
}

void DbGrid::paintEvent(QPaintEvent *event)
{
    fitAmountColumns();
    if (spareRows() <= 0) {
        QTableView::paintEvent(event);
        return;
    }
    QPaintEvent rowsOnly(event->region() & QRect(0, 0, viewport()->width(), rowsLength() - verticalOffset()));
    QTableView::paintEvent(&rowsOnly);
}

void DbGrid::updateGeometries()
{
    QTableView::updateGeometries();
    leaveSpareRowsOutOfScrollRange();
}

void DbGrid::scrollContentsBy(int dx, int dy)
{
    QTableView::scrollContentsBy(dx, dy);
    alignRowsWithScrollBar();
}

int DbGrid::spareRows() const
{
    return m_model ? verticalHeader()->count() - m_model->rowCount() : 0;
}

int DbGrid::rowsLength() const
{
    // Every row header of a grid (the plain one, the master lists' indicator) is a DbGridRowHeader.
    return static_cast<const DbGridRowHeader *>(verticalHeader())->rowsLength();
}

// Qt lays the rows out again when its row header's count changes, which here stays. Done at once
// rather than from the event loop: the scroll range is right for a scroll to the row that came, and
// the grid is painted once. The headers and so the viewport stay as they are; only the scroll range
// follows the rows (Qt's whole geometry update would measure every column title again).
void DbGrid::rowsCameOrWent()
{
    if (spareRows() <= 0)
        return;
    leaveSpareRowsOutOfScrollRange();
    viewport()->update();
}

void DbGrid::leaveSpareRowsOutOfScrollRange()
{
    if (spareRows() <= 0)
        return;
    QScrollBar *bar = verticalScrollBar();
    const int last = verticalScrollMode() == ScrollPerItem ? m_model->rowCount() - bar->pageStep()
                                                             : rowsLength() - viewport()->height();
    bar->setMaximum(std::max(0, last));
    alignRowsWithScrollBar();
}

void DbGrid::alignRowsWithScrollBar()
{
    if (spareRows() <= 0)
        return;
    const QScrollBar *bar = verticalScrollBar();
    int offset = bar->value();
    if (verticalScrollMode() == ScrollPerItem) {
        const bool atEnd = bar->maximum() > 0 && bar->value() == bar->maximum();
        offset = atEnd ? rowsLength() - viewport()->height() : verticalHeader()->sectionPosition(bar->value());
    }
    offset = std::max(0, offset);
    if (verticalHeader()->offset() == offset)
        return;
    verticalHeader()->setOffset(offset);
    viewport()->update();
}

// Measured on the rows in view, so that a journal of any length costs the same; a column only
// grows, so that scrolling back does not make it jump.
void DbGrid::fitAmountColumns()
{
    Cursor *cursor = dataSource() ? dataSource()->cursor() : nullptr;
    if (!cursor || !cursor->isOpen())
        return;
    for (int column = 0; column < m_model->columnCount(); ++column) {
        const int field = m_model->fieldIndex(column);
        if (field < 0 || field >= cursor->fieldCount() || cursor->field(field).type() != FieldType::Money)
            continue;
        const int needed = widestInView(column);
        if (needed > columnWidth(column))
            setColumnWidth(column, needed);
    }
}

int DbGrid::widestInView(int column) const
{
    const int top = std::max(0, rowAt(0));
    int bottom = rowAt(viewport()->height() - 1);
    if (bottom < 0 || bottom >= m_model->rowCount())
        bottom = m_model->rowCount() - 1;
    QStyleOptionViewItem option;
    initViewItemOption(&option);
    int widest = 0;
    for (int row = top; row <= bottom; ++row)
        widest = std::max(widest, itemDelegate()->sizeHint(option, m_model->index(row, column)).width());
    // The grid line takes a pixel of the column.
    return widest + (showGrid() ? 1 : 0);
}

void DbGrid::followCursor(int row)
{
    if (!m_model || (currentIndex().isValid() && currentIndex().row() == row))
        return;
    m_following = true;
    if (row < 0) {
        selectionModel()->clearCurrentIndex();
    } else {
        const QModelIndex cell = m_model->index(row, std::max(m_column, 0));
        selectionModel()->setCurrentIndex(cell, selectOnly());
        if (!m_userMoving)
            scrollTo(cell);
    }
    m_following = false;
}

void DbGrid::userMovedTo(const QModelIndex &current)
{
    if (current.isValid())
        m_column = current.column();
    if (m_following || m_model->changingRows() || !current.isValid() || current.row() == m_model->currentRow())
        return;
    if (!m_correctionCell.isValid()) {
        // Leaving the row may drop it (an empty new booking) and read the rows again: the row the
        // user chose stays where it was seen.
        const int scrolled = verticalScrollBar()->value();
        m_userMoving = true;
        CommandGuard::guard(m_ui, [this, row = current.row()] { m_model->setCurrentRow(row); });
        m_userMoving = false;
        verticalScrollBar()->setValue(scrolled);
    }
    followCursor(m_model->currentRow());
}

// A click selects by its position after the row it chose was entered; when entering it dropped a
// row above, that position shows another booking now. The highlight stays with the current cell.
void DbGrid::keepSelectionOnCurrent()
{
    const QModelIndex current = currentIndex();
    if (!current.isValid() || selectionModel()->isSelected(current))
        return;
    selectionModel()->select(current, selectOnly());
}

void DbGrid::reopenCorrection()
{
    const QModelIndex cell = m_correctionCell;
    if (cell.isValid()) {
        m_following = true;
        setCurrentIndex(cell);
        m_following = false;
        edit(cell);
    }
    m_correctionCell = QPersistentModelIndex();
}

} // namespace kb
