#pragma once

#include "DataTable.h"
#include "ReportExport.h"

namespace kb::report {

// The data rows only (DataTable::of): a header line with the column names, then one line per row
// with its raw values. Semicolons, decimal comma, dates dd.mm.yyyy, code page 1252, CR LF; a
// value holding a semicolon, a quote or a line break is quoted, its quotes doubled.
class CsvExport : public ReportExport
{
public:
    QString name() const override { return QStringLiteral("CSV File"); }
    QString extension() const override { return QStringLiteral("csv"); }
    void write(const PreparedReport &report, const QString &path) const override;
    static QStringList lines(const PreparedReport &report);
    static QStringList lines(const DataTable &table);
};

} // namespace kb::report
