#pragma once

#include "ReportExport.h"

namespace kb {
class FormatSettings;
}

namespace kb::report {

// The data rows (DataTable::of) as a spreadsheet file, amounts with the program's currency
// symbol; the sheet is named after the file.
class XlsxExport : public ReportExport
{
public:
    explicit XlsxExport(const FormatSettings &formats) : m_formats(formats) {}

    QString name() const override { return QStringLiteral("Excel workbook"); }
    QString extension() const override { return QStringLiteral("xlsx"); }
    void write(const PreparedReport &report, const QString &path) const override;

private:
    const FormatSettings &m_formats;
};

} // namespace kb::report
