/*
 * Keeps one Element per row and serves it through the Qt table roles, so the grid reads and writes
 * the same texts the user sees. Every text write, whether from the grid or through setData, goes
 * through setText, which parses the text and always announces the row's change through changed,
 * even when the parse throws. setColor writes a chosen colour directly, without any text.
 * fillSeries rebuilds a series from all rows, while copyToSeries only updates points the series
 * already has.
 */
#include "ChartDataModel.h"

#include "ChartPalette.h"
#include "Series.h"
#include "TextForms.h"

#include <QScopeGuard>

namespace kb {

ChartDataModel::ChartDataModel(int rows, QObject *parent) : QAbstractTableModel(parent), m_elements(rows)
{
}

int ChartDataModel::rowCount(const QModelIndex &parent) const
{
    // Only the invisible root has rows; a valid parent has none, which keeps the model a flat
    // table.
    return parent.isValid() ? 0 : int(m_elements.size());
}

int ChartDataModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : ColumnCount;
}

QVariant ChartDataModel::data(const QModelIndex &index, int role) const
{
    // An index from another model or out of range gets an empty QVariant instead of reaching
    // m_elements.
    if (!checkIndex(index, CheckIndexOption::IndexIsValid))
        return {};
    if (role == Qt::DisplayRole || role == Qt::EditRole)
        return text(index.row(), index.column());
    // Other columns give an empty QVariant, which the grid's painter reads as an invalid colour,
    // so it draws no swatch there.
    if (role == ColorRole && index.column() == ColorColumn)
        return color(index.row());
    return {};
}

// The header row stays empty; it is the place to drag the column widths.
QVariant ChartDataModel::headerData(int, Qt::Orientation, int role) const
{
    return role == Qt::DisplayRole ? QVariant(QString()) : QVariant();
}

// Colours are chosen in the colour dialog, never typed.
Qt::ItemFlags ChartDataModel::flags(const QModelIndex &index) const
{
    const Qt::ItemFlags flags = QAbstractTableModel::flags(index);
    // An invalid index keeps the base flags; only the label and value columns become editable.
    return !index.isValid() || index.column() == ColorColumn ? flags : flags | Qt::ItemIsEditable;
}

bool ChartDataModel::setData(const QModelIndex &index, const QVariant &value, int role)
{
    if (role != Qt::EditRole || !checkIndex(index, CheckIndexOption::IndexIsValid))
        return false;
    try {
        // setText has already announced the row when it throws, so the view repaints the kept
        // value text before false comes back.
        setText(index.row(), index.column(), value.toString());
        return true;
    } catch (const std::exception &) {
        return false;
    }
}

QString ChartDataModel::text(int row, int column) const
{
    const Element &element = m_elements[row];
    switch (column) {
    case LabelColumn:
        return element.label;
    case ValueColumn:
        return element.valueText;
    default:
        // The colour cell is empty while the row has no colour; pure red shows as "255" and pure
        // blue as "16711680".
        return element.color.isValid() ? QString::number(numberFromColor(element.color)) : QString();
    }
}

void ChartDataModel::setText(int row, int column, const QString &text)
{
    Element &element = m_elements[row];
    // Announced also when the text is refused: a value cell keeps what was typed.
    const auto announce = qScopeGuard([&] { changed(row, column, column); });
    if (column == LabelColumn) {
        element.label = text;
    } else if (column == ValueColumn) {
        // The text is stored before parsing, so if parseFloat throws the cell keeps the typed text
        // while value keeps its last number.
        element.valueText = text;
        if (!text.isEmpty())
            element.value = TextForms::parseFloat(text);
    } else {
        // colorFromNumber only runs if parseInteger succeeds, so a failed parse leaves color
        // untouched; bits above the lowest three bytes are dropped, e.g. 16777216 gives black.
        element.color = colorFromNumber(TextForms::parseInteger(text));
    }
}

void ChartDataModel::setColor(int row, QColor color)
{
    m_elements[row].color = color;
    // Only the colour cell is announced; the label and value cells did not change.
    changed(row, ColorColumn, ColorColumn);
}

void ChartDataModel::changed(int row, int firstColumn, int lastColumn)
{
    emit dataChanged(index(row, firstColumn), index(row, lastColumn));
}

void ChartDataModel::setRowCount(int count)
{
    const int rows = rowCount();
    // The begin/end pair tells views about the rows around the resize. For example, going from 3
    // rows to 5 inserts rows 3…4, going from 5 to 3 removes rows 3…4, and an equal count emits
    // nothing.
    if (count > rows) {
        beginInsertRows({}, rows, count - 1);
        m_elements.resize(count);
        endInsertRows();
    } else if (count < rows) {
        beginRemoveRows({}, count, rows - 1);
        m_elements.resize(count);
        endRemoveRows();
    }
}

void ChartDataModel::fillEmptyCells(std::mt19937 &random)
{
    std::uniform_int_distribution<int> letter(0, 23);
    std::uniform_int_distribution<int> number(0, 99);
    const qsizetype firstColor = std::uniform_int_distribution<qsizetype>(0, ChartPalette::count() - 1)(random);
    for (qsizetype row = 0; row < m_elements.size(); ++row) {
        Element &element = m_elements[row];
        // Both placeholders are drawn for every row, filled or not, so how many numbers the
        // generator consumes does not depend on which cells were empty.
        const QChar placeholderLetter(u'a' + letter(random));
        const int placeholderValue = number(random);
        if (element.label.isEmpty())
            element.label = placeholderLetter;
        if (element.valueText.isEmpty()) {
            // Value and text are set together so the cell and the point agree.
            element.value = placeholderValue;
            element.valueText = QString::number(placeholderValue);
        }
        if (!element.color.isValid())
            element.color = ChartPalette::color(firstColor + row);
    }
    // A single dataChanged covers the whole table; with no rows, index(-1, …) would be invalid, so
    // nothing is emitted.
    if (!m_elements.isEmpty())
        emit dataChanged(index(0, 0), index(rowCount() - 1, ColumnCount - 1));
}

void ChartDataModel::fillSeries(Series &series) const
{
    // Clearing first makes the point count equal the row count.
    series.clear();
    for (const Element &element : m_elements)
        series.append(element.value, element.label, element.color);
}

void ChartDataModel::copyToSeries(Series &series, int first, int last) const
{
    // The upper end is clamped to the series' last point; for example, with 3 points, first 1 and
    // last 5 copy rows 1…2.
    for (int row = first; row <= std::min(last, series.count() - 1); ++row) {
        series.setLabel(row, label(row));
        series.setValue(row, value(row));
        series.setPointColor(row, color(row));
    }
}

// The platform colour form 0x00BBGGRR: red in the lowest byte.
QColor ChartDataModel::colorFromNumber(qint64 number)
{
    // For example, 33023 (0x0080FF) gives red 255, green 128 and blue 0.
    return QColor(int(number & 0xFF), int(number >> 8 & 0xFF), int(number >> 16 & 0xFF));
}

qint64 ChartDataModel::numberFromColor(QColor color)
{
    // toRgb turns a colour held in another spec (HSV, CMYK) into RGB components, so this is the
    // inverse of colorFromNumber.
    const QColor rgb = color.toRgb();
    return qint64(rgb.red()) | qint64(rgb.green()) << 8 | qint64(rgb.blue()) << 16;
}

} // namespace kb
