/*
 * Writes the data rows of a report as CSV: lines turns a DataTable into a header line and one line
 * per row, plain renders each Value as text and quoted wraps the fields that need it. write joins
 * the lines with CR LF, ending the last one too, and encodes them with CodePage1252.
 */
#include "CsvExport.h"

#include "CodePage1252.h"
#include "DataTable.h"
#include "PageLines.h"
#include "TextForms.h"


namespace kb::report {

namespace {

QString plain(const Value &value)
{
    switch (value.type()) {
    case Value::Type::Null: return {};
    // Booleans are written as the words Wahr and Falsch.
    case Value::Type::Boolean: return value.toBool() ? QStringLiteral("Wahr") : QStringLiteral("Falsch");
    case Value::Type::Integer: return QString::number(value.toInteger());
    case Value::Type::Money: return TextForms::plainNumber(value.toMoney());
    case Value::Type::Float: return TextForms::plainNumber(value.toDouble());
    case Value::Type::Date: return TextForms::formatDate(value.toDate());
    // Seconds are dropped: the date in formatDate's form, a space, then hours and minutes such as
    // "14:05".
    case Value::Type::DateTime: return TextForms::formatDate(value.toDate()) + QLatin1Char(' ')
                                       + std::get<QDateTime>(value.data()).time().toString(QStringLiteral("HH:mm"));
    case Value::Type::String: return std::get<QString>(value.data());
    }
    return {};
}

QString quoted(const QString &text)
{
    // A field is left bare unless it holds a separator, a quote or a line break; e.g. a;b becomes
    // "a;b" and say "hi" becomes "say ""hi""".
    if (!text.contains(QLatin1Char(';')) && !text.contains(QLatin1Char('"')) && !text.contains(QLatin1Char('\n'))
        && !text.contains(QLatin1Char('\r')))
        return text;
    return QLatin1Char('"') + QString(text).replace(QLatin1Char('"'), QStringLiteral("\"\"")) + QLatin1Char('"');
}

} // namespace

QStringList CsvExport::lines(const PreparedReport &report)
{
    return lines(DataTable::of(report));
}

QStringList CsvExport::lines(const DataTable &table)
{
    // Without rows there is no header line either, and write then produces an empty file.
    if (table.rows.empty())
        return {};
    QStringList out;
    QStringList cells;
    for (const QString &column : table.columns)
        cells << quoted(column);
    out << cells.join(QLatin1Char(';'));
    for (const std::vector<Value> &row : table.rows) {
        cells.clear();
        for (const Value &value : row)
            cells << quoted(plain(value));
        out << cells.join(QLatin1Char(';'));
    }
    return out;
}

void CsvExport::write(const PreparedReport &report, const QString &path) const
{
    const QStringList all = lines(report);
    writeFile(path, CodePage1252::encode(all.isEmpty() ? QString() : all.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n")));
}

} // namespace kb::report
