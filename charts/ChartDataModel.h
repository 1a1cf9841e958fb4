#pragma once

#include <QAbstractTableModel>
#include <QColor>

#include <random>

namespace kb {

class Series;

// The chart window's data: one row per chart point with its label, its value and its colour.
// The cells read and write as the value grid shows them: the value as typed, in the decimal-comma
// form, and the colour as a decimal number in the platform form 0x00BBGGRR (red in the lowest
// byte). A value text that is no number stays in its cell while the point keeps its last value.
class ChartDataModel : public QAbstractTableModel
{
    Q_OBJECT

public:
    enum Column { LabelColumn, ValueColumn, ColorColumn, ColumnCount };
    // The colour of a row as a QColor, invalid while its cell is empty.
    static constexpr int ColorRole = Qt::UserRole;

    explicit ChartDataModel(int rows, QObject *parent = nullptr);

    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;
    // As setText, but false instead of the conversion error.
    bool setData(const QModelIndex &index, const QVariant &value, int role = Qt::EditRole) override;

    // A value text that is no number is kept in its cell and then throws its conversion error; a
    // colour text that is no whole number throws and changes nothing. An empty value text leaves
    // the value alone.
    void setText(int row, int column, const QString &text);
    QString text(int row, int column) const;
    void setColor(int row, QColor color);

    QString label(int row) const { return m_elements[row].label; }
    double value(int row) const { return m_elements[row].value; }
    QColor color(int row) const { return m_elements[row].color; }

    // New rows start empty; rows past the count are dropped.
    void setRowCount(int count);
    // Every empty cell gets a placeholder: a random letter a … x, a random whole number 0 … 99, a
    // palette colour counted from a random start, so no two rows share one.
    void fillEmptyCells(std::mt19937 &random);
    // The series gets one point per row, in row order.
    void fillSeries(Series &series) const;
    // Points first … last of the series take their rows' label, value and colour; rows the series
    // has no point for yet are left to the next fillSeries.
    void copyToSeries(Series &series, int first, int last) const;

    static QColor colorFromNumber(qint64 number);
    static qint64 numberFromColor(QColor color);

private:
    struct Element
    {
        QString label;
        QString valueText;
        double value = 0;
        QColor color;
    };

    void changed(int row, int firstColumn, int lastColumn);

    QList<Element> m_elements;
};

} // namespace kb
