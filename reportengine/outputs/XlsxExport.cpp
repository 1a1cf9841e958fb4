/*
 * Hands the report's data rows to the workbook writer, naming the sheet after the file name
 * without its last extension.
 */
#include "XlsxExport.h"

#include "FormatSettings.h"
#include "XlsxWorkbook.h"

#include <QFileInfo>

namespace kb::report {

void XlsxExport::write(const PreparedReport &report, const QString &path) const
{
    XlsxWorkbook::write(DataTable::of(report), QFileInfo(path).completeBaseName(), m_formats.currencySymbol, path);
}

} // namespace kb::report
