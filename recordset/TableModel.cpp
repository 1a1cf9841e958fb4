/*
 * Keeps a Qt grid model in step with a data source's cursor without copying any rows. Only the row
 * count and the field index of each column are cached; data() reads each requested cell by
 * position through the cursor. The source's signals drive the updates. A rows notice inserts or
 * removes one grid row when the counts differ by exactly one, and otherwise resets the model.
 * Record and state changes repaint the current row, and field writes made during a cursor
 * operation are repainted once when the source settles. A row being inserted takes an extra grid
 * row at the cursor's position, so each grid row after it maps to one cursor position lower.
 */
#include "TableModel.h"

#include "DataSource.h"
#include "Table.h"

#include <QScopedValueRollback>

#include <utility>

namespace kb {

TableModel::TableModel(DataSource *source, QObject *parent)
    : QAbstractTableModel(parent), m_source(source)
{
    connect(source, &DataSource::rowsChanged, this, &TableModel::rowsChanged);
    connect(source, &DataSource::recordChanged, this, &TableModel::recordChanged);
    connect(source, &DataSource::stateChanged, this, &TableModel::recordChanged);
    connect(source, &DataSource::fieldChanged, this, &TableModel::fieldChanged);
    connect(source, &DataSource::settled, this, &TableModel::settled);
    // The model is reset at once, so its row count and columns match a cursor that is already
    // open.
    resetRows();
}

void TableModel::setColumns(const QList<Column> &columns)
{
    m_configured = columns;
    resetRows();
    // The model is reset with the new columns first. Then each column that resolved to no field is
    // looked up by name on the open cursor, so fieldByName reports a name the cursor lacks to the
    // caller.
    Cursor *cursor = m_source ? m_source->cursor() : nullptr;
    for (qsizetype i = 0; cursor && cursor->isOpen() && i < m_shown.size(); ++i) {
        if (m_fieldIndexes[size_t(i)] < 0)
            cursor->fieldByName(m_shown[i].fieldName);
    }
}

void TableModel::setFormatter(Formatter formatter)
{
    m_formatter = std::move(formatter);
    // Every cell is repainted, since the formatter can change any text; with no rows there is
    // nothing to repaint.
    if (m_rowCount > 0)
        emit dataChanged(index(0, 0), index(m_rowCount - 1, int(m_shown.size()) - 1));
}

int TableModel::fieldIndex(int column) const
{
    return column >= 0 && size_t(column) < m_fieldIndexes.size() ? m_fieldIndexes[size_t(column)] : -1;
}

int TableModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : m_rowCount;
}

int TableModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(m_shown.size());
}

QVariant TableModel::data(const QModelIndex &index, int role) const
{
    Cursor *cursor = m_source ? m_source->cursor() : nullptr;
    const int fieldIndex = this->fieldIndex(index.column());
    if (!cursor || !index.isValid() || fieldIndex < 0 || fieldIndex >= cursor->fieldCount())
        return {};
    const Field &field = cursor->field(fieldIndex);
    if (role == Qt::TextAlignmentRole)
        return QVariant::fromValue((field.isNumeric() ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignVCenter);
    if (role != Qt::DisplayRole && role != Qt::EditRole)
        return {};
    try {
        // The row being inserted (position -1) and the row under edit show the cursor's current
        // field values, which hold the unsaved input. Every other row is fetched by its stored
        // position.
        const int position = storedPosition(index.row());
        if (position < 0 || (cursor->state() == CursorState::Edit && position == cursor->position()))
            return text(field, role);
        return text(field.withValue(cursor->valueAt(position, fieldIndex)), role);
    } catch (const std::exception &) {
        // Painting cannot report; the error shows when the row is used.
        return {};
    }
}

QVariant TableModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole || section < 0 || section >= m_shown.size())
        return QAbstractTableModel::headerData(section, orientation, role);
    const Column &column = m_shown[section];
    return column.title.isEmpty() ? column.fieldName : column.title;
}

Qt::ItemFlags TableModel::flags(const QModelIndex &index) const
{
    Qt::ItemFlags flags = QAbstractTableModel::flags(index);
    // Only a source with a table can be edited, since setData calls edit on it. A column marked
    // read-only, or resolved to no field, stays read-only.
    const bool editable = !m_readOnly && m_source && m_source->table() && index.isValid()
        && !m_shown[index.column()].readOnly && fieldIndex(index.column()) >= 0;
    return editable ? flags | Qt::ItemIsEditable : flags;
}

bool TableModel::setData(const QModelIndex &index, const QVariant &value, int role)
{
    if (role != Qt::EditRole || !(flags(index) & Qt::ItemIsEditable))
        return false;
    // written is set only at the end of work, so when the guard catches an error from moving,
    // editing or writing the text, setData returns false.
    bool written = false;
    const auto work = [&] {
        setCurrentRow(index.row());
        Table *table = m_source->table();
        table->edit();
        table->field(fieldIndex(index.column())).setAsString(value.toString());
        written = true;
    };
    if (m_guard)
        m_guard(work);
    else
        work();
    return written;
}

int TableModel::currentRow() const
{
    Cursor *cursor = m_source ? m_source->cursor() : nullptr;
    return cursor && cursor->isOpen() ? cursor->position() : -1;
}

void TableModel::setCurrentRow(int row)
{
    Cursor *cursor = m_source ? m_source->cursor() : nullptr;
    // A move to the row the cursor is already on is skipped, so clicking the current row leaves a
    // pending edit unstored.
    if (!cursor || !cursor->isOpen() || row == currentRow() || row < 0 || row >= m_rowCount)
        return;
    const bool inserting = cursor->state() == CursorState::Insert;
    // Grid rows past the inserted row are one higher than cursor positions. With the new row shown
    // at grid row 2, clicking grid row 5 moves to position 4; rows before it map unchanged.
    cursor->moveTo(inserting && row > cursor->position() ? row - 1 : row);
}

void TableModel::rowsChanged(const RowsChange &change)
{
    // When the change cannot be followed row by row, the whole model is reset from the cursor.
    if (!followOneRow(change))
        resetRows();
    emit currentRowChanged(currentRow());
}

// Every change of the stored rows comes with a rows notice; until it comes, a grid row count
// that differs from the cursor's is left as it is.
void TableModel::recordChanged()
{
    // Unless the difference comes from an insert starting or being cancelled, the repaint waits
    // for the rows notice.
    if (shownRows() != m_rowCount && !followInsertRow())
        return;
    emitRowChanged(currentRow());
    emit currentRowChanged(currentRow());
}

bool TableModel::followInsertRow()
{
    const int inserting = insertingRow();
    // Starting an insert adds one grid row that the cursor does not count yet. It is remembered so
    // that the later store or cancel can be matched.
    if (inserting >= 0 && m_insertedRow < 0 && shownRows() == m_rowCount + 1) {
        insertRow(inserting);
        m_insertedRow = inserting;
        return true;
    }
    // Only a cancel makes the grid one row too long. After a store, the cursor counts the row, the
    // counts agree, and the row is left for the rows notice.
    if (inserting < 0 && m_insertedRow >= 0 && shownRows() == m_rowCount - 1) {
        removeRow(std::exchange(m_insertedRow, -1));
        return true;
    }
    return false;
}

bool TableModel::followOneRow(const RowsChange &change)
{
    const int row = change.position;
    // The insert was stored. If it landed on the same grid row and the counts already agree, that
    // grid row is simply repainted; anywhere else the model is reset. Either way the remembered
    // insert row is cleared.
    if (change.kind == RowsChange::Kind::Inserted && m_insertedRow >= 0) {
        const bool storedInPlace = row == std::exchange(m_insertedRow, -1) && shownRows() == m_rowCount;
        if (storedInPlace)
            emitRowChanged(row);
        return storedInPlace;
    }
    // With no insert pending, one new row is inserted when the cursor shows exactly one more row.
    // Its position may be anywhere from 0 up to the count, the end included.
    if (change.kind == RowsChange::Kind::Inserted && row >= 0 && row <= m_rowCount && shownRows() == m_rowCount + 1) {
        insertRow(row);
        return true;
    }
    // A removal is followed only when no insert row is pending, because that row shifts the
    // positions.
    if (change.kind == RowsChange::Kind::Removed && m_insertedRow < 0 && row >= 0 && row < m_rowCount
        && shownRows() == m_rowCount - 1) {
        removeRow(row);
        return true;
    }
    return false;
}

void TableModel::insertRow(int row)
{
    // m_changingRows is true only between begin and end, so a view that moves its current cell on
    // this change is not taken for the user. The rollback restores the flag even if a slot throws.
    const QScopedValueRollback changing(m_changingRows, true);
    beginInsertRows({}, row, row);
    ++m_rowCount;
    endInsertRows();
}

void TableModel::removeRow(int row)
{
    const QScopedValueRollback changing(m_changingRows, true);
    beginRemoveRows({}, row, row);
    --m_rowCount;
    endRemoveRows();
}

int TableModel::insertingRow() const
{
    Cursor *cursor = m_source ? m_source->cursor() : nullptr;
    return cursor && cursor->state() == CursorState::Insert ? cursor->position() : -1;
}

void TableModel::fieldChanged(Field *field)
{
    const int row = currentRow();
    Cursor *cursor = m_source ? m_source->cursor() : nullptr;
    // During a cursor operation the writes are only noted. settled then repaints the whole row
    // once, instead of one cell per write.
    if (cursor && cursor->isOperating()) {
        m_fieldsWrittenInOperation = true;
        return;
    }
    for (size_t column = 0; cursor && row >= 0 && column < m_fieldIndexes.size(); ++column) {
        // Columns are matched to the field by address, so every column showing the written field
        // is repainted, duplicates included.
        if (m_fieldIndexes[column] >= 0 && &cursor->field(m_fieldIndexes[column]) == field)
            emit dataChanged(index(row, int(column)), index(row, int(column)));
    }
}

void TableModel::settled()
{
    // exchange clears the note, so the row is repainted once per operation.
    if (std::exchange(m_fieldsWrittenInOperation, false))
        emitRowChanged(currentRow());
}

void TableModel::resetRows()
{
    beginResetModel();
    resolveColumns();
    m_rowCount = shownRows();
    // A row already being inserted at reset counts as shown, so its later store or cancel can be
    // matched.
    m_insertedRow = insertingRow();
    endResetModel();
}

void TableModel::resolveColumns()
{
    Cursor *cursor = m_source ? m_source->cursor() : nullptr;
    m_shown = m_configured;
    // Without configured columns every cursor field is shown, titled by its name. A name the
    // cursor lacks maps to -1 and shows empty cells.
    if (m_shown.isEmpty() && cursor) {
        for (int i = 0; i < cursor->fieldCount(); ++i)
            m_shown.append({cursor->field(i).name(), QString(), false});
    }
    m_fieldIndexes.clear();
    for (const Column &column : std::as_const(m_shown))
        m_fieldIndexes.push_back(cursor ? cursor->fieldIndex(column.fieldName) : -1);
}

int TableModel::shownRows() const
{
    Cursor *cursor = m_source ? m_source->cursor() : nullptr;
    if (!cursor || !cursor->isOpen())
        return 0;
    // A row being inserted is not among the cursor's records yet, so it adds one grid row.
    return cursor->recordCount() + (cursor->state() == CursorState::Insert ? 1 : 0);
}

int TableModel::storedPosition(int row) const
{
    Cursor *cursor = m_source->cursor();
    if (cursor->state() != CursorState::Insert)
        return row;
    const int inserted = cursor->position();
    // With the new row at position 2, grid row 2 gives -1, row 3 gives 2 and row 1 gives 1.
    return row == inserted ? -1 : (row > inserted ? row - 1 : row);
}

QString TableModel::text(const Field &field, int role) const
{
    return m_formatter ? m_formatter(field, role) : field.asString();
}

void TableModel::emitRowChanged(int row)
{
    // A row outside the grid, such as -1 for no current row, repaints nothing, and neither does a
    // model without columns.
    if (row >= 0 && row < m_rowCount && !m_shown.isEmpty())
        emit dataChanged(index(row, 0), index(row, int(m_shown.size()) - 1));
}

} // namespace kb
