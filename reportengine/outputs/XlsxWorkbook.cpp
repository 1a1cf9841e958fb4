/*
 * Builds a one-sheet spreadsheet from a data table with libxlsxwriter in a temporary file, then
 * passes the finished bytes to the exports' file writer. Sheet makes the worksheet and its bold,
 * money, date and date-time formats from one workbook, writes the header row and each value by its
 * type, and sizes columns from the widest value seen. The workbook must be closed before its file
 * is read back.
 */
#include "XlsxWorkbook.h"

#include "Errors.h"
#include "PageLines.h"

#include <QDir>
#include <QTemporaryFile>

#include <xlsxwriter.h>

namespace kb::report {

namespace {

// A sheet name holds at most 31 characters; no column is set wider than 60 characters, however
// long its texts.
constexpr int MaximumSheetName = 31;
constexpr double MaximumColumnWidth = 60;
constexpr qsizetype MaximumCellText = 32767; // characters a cell holds

// A sheet name without the characters a workbook refuses, never empty.
QString sheetNameOf(QString name)
{
    // Each forbidden character becomes an underscore, so "Jan/Feb" gives "Jan_Feb"; the name is
    // then cut to 31 characters and trimmed, so a name of blanks falls back to the default.
    for (const QChar c : {u'[', u']', u':', u'*', u'?', u'/', u'\\'})
        name.replace(c, QLatin1Char('_'));
    name = name.left(MaximumSheetName).trimmed();
    return name.isEmpty() ? QStringLiteral("Daten") : name;
}

// The number format of money: two decimals, thousands grouped, the symbol after a blank. The
// spreadsheet shows separators as its own locale says.
QByteArray moneyFormat(QString symbol)
{
    // Quotes are removed so the symbol cannot end the quoted literal early; with "€" the result is
    // #,##0.00 "€";-#,##0.00 "€", a positive and a negative section.
    symbol.remove(QLatin1Char('"'));
    const QString amount = QStringLiteral("#,##0.00");
    if (symbol.isEmpty())
        return amount.toUtf8();
    const QString withSymbol = QStringLiteral("%1 \"%2\"").arg(amount, symbol);
    return QStringLiteral("%1;-%1").arg(withSymbol).toUtf8();
}

// The characters a cell's value takes, for the column's width.
int widthOf(const Value &value)
{
    switch (value.type()) {
    case Value::Type::Null: return 0;
    case Value::Type::Boolean: return 6;
    case Value::Type::Date: return 10;
    case Value::Type::DateTime: return 16;
    case Value::Type::Money: {
        const qsizetype digits = QString::number(value.toDouble(), 'f', 2).size();
        // For 1234.5 the text "1234.50" has 7 characters; 7 / 3 adds 2 for separators, and 2 more
        // cover the blank and the symbol, giving 11.
        return int(digits + digits / 3) + 2; // separators and the symbol
    }
    case Value::Type::Integer:
    case Value::Type::Float: return int(QString::number(value.toDouble(), 'g', 15).size());
    case Value::Type::String: return int(std::get<QString>(value.data()).size());
    }
    return 0;
}

class Sheet
{
public:
    // The money format string stays in m_moneyFormat, so the bytes handed to the format live as
    // long as the sheet.
    Sheet(lxw_workbook *workbook, const QString &name, const QString &currencySymbol)
        : m_sheet(workbook_add_worksheet(workbook, sheetNameOf(name).toUtf8().constData())),
          m_bold(workbook_add_format(workbook)), m_money(workbook_add_format(workbook)),
          m_date(workbook_add_format(workbook)), m_dateTime(workbook_add_format(workbook))
    {
        format_set_bold(m_bold);
        m_moneyFormat = moneyFormat(currencySymbol);
        format_set_num_format(m_money, m_moneyFormat.constData());
        format_set_num_format(m_date, "dd.mm.yyyy");
        format_set_num_format(m_dateTime, "dd.mm.yyyy hh:mm");
    }

    void write(const DataTable &table)
    {
        std::vector<int> widths(size_t(table.columns.size()), 0);
        for (qsizetype c = 0; c < table.columns.size(); ++c) {
            writeText(0, c, table.columns[c], m_bold);
            widths[size_t(c)] = int(table.columns[c].size()) + 2;
        }
        // Data rows start one row below the header; a row with more values than column names still
        // writes them, but only values under a named column widen it.
        for (size_t r = 0; r < table.rows.size(); ++r) {
            const std::vector<Value> &row = table.rows[r];
            for (size_t c = 0; c < row.size(); ++c) {
                writeValue(lxw_row_t(r + 1), lxw_col_t(c), row[c]);
                if (c < widths.size())
                    widths[c] = std::max(widths[c], widthOf(row[c]) + 1);
            }
        }
        // Widths are capped at MaximumColumnWidth; freezing the first row keeps the column names
        // in view while scrolling.
        for (size_t c = 0; c < widths.size(); ++c)
            worksheet_set_column(m_sheet, lxw_col_t(c), lxw_col_t(c), std::min(MaximumColumnWidth, double(widths[c])), nullptr);
        worksheet_freeze_panes(m_sheet, 1, 0);
    }

private:
    void writeText(lxw_row_t row, qsizetype column, const QString &text, lxw_format *format)
    {
        // Longer texts are cut to MaximumCellText QString characters before the UTF-8 conversion.
        worksheet_write_string(m_sheet, row, lxw_col_t(column), text.left(MaximumCellText).toUtf8().constData(), format);
    }

    void writeValue(lxw_row_t row, lxw_col_t column, const Value &value)
    {
        // A null value writes nothing and leaves the cell empty; money gets the money format,
        // plain numbers none.
        switch (value.type()) {
        case Value::Type::Null: return;
        case Value::Type::Boolean: worksheet_write_boolean(m_sheet, row, column, value.toBool(), nullptr); return;
        case Value::Type::Integer:
        case Value::Type::Float: worksheet_write_number(m_sheet, row, column, value.toDouble(), nullptr); return;
        case Value::Type::Money: worksheet_write_number(m_sheet, row, column, value.toDouble(), m_money); return;
        // A date is written as its midnight through the date-time path, shown without a time by
        // m_date.
        case Value::Type::Date: writeMoment(row, column, QDateTime(value.toDate(), QTime(0, 0)), m_date); return;
        case Value::Type::DateTime: writeMoment(row, column, std::get<QDateTime>(value.data()), m_dateTime); return;
        case Value::Type::String: writeText(row, column, std::get<QString>(value.data()), nullptr); return;
        }
    }

    void writeMoment(lxw_row_t row, lxw_col_t column, const QDateTime &moment, lxw_format *format)
    {
        // Milliseconds are dropped; only whole seconds reach the cell.
        lxw_datetime at{moment.date().year(), moment.date().month(), moment.date().day(),
                        moment.time().hour(), moment.time().minute(), double(moment.time().second())};
        worksheet_write_datetime(m_sheet, row, column, &at, format);
    }

    lxw_worksheet *m_sheet;
    lxw_format *m_bold;
    lxw_format *m_money;
    lxw_format *m_date;
    lxw_format *m_dateTime;
    QByteArray m_moneyFormat;
};

} // namespace

void XlsxWorkbook::write(const DataTable &table, const QString &sheetName, const QString &currencySymbol, const QString &path)
{
    // The library writes a file of its own; its bytes reach the target through the one file
    // writer of the exports, so a failure leaves no half file and the file gets the usual rights.
    QTemporaryFile workbookFile(QDir(QDir::tempPath()).filePath(QStringLiteral("kassenbuch-XXXXXX.xlsx")));
    // The temporary file is opened only to get a unique name on disk, then closed so the library
    // can create the workbook under that name.
    if (!workbookFile.open())
        throw FileError::cannotCreate(path);
    workbookFile.close();
    lxw_workbook *workbook = workbook_new(QFile::encodeName(workbookFile.fileName()).constData());
    if (!workbook)
        throw FileError::cannotCreate(path);
    Sheet(workbook, sheetName, currencySymbol).write(table);
    // Only after workbook_close is the file complete; each failure throws with the target path,
    // and QTemporaryFile removes its file when it goes out of scope.
    if (workbook_close(workbook) != LXW_NO_ERROR || !workbookFile.open())
        throw FileError::cannotCreate(path);
    writeFile(path, workbookFile.readAll());
}

} // namespace kb::report
