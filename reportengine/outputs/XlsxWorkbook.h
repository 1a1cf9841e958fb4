#pragma once

#include "DataTable.h"

#include <QString>

namespace kb::report {

// A spreadsheet file of one sheet, written by libxlsxwriter: the column names in a bold first
// row, then a row per table row with numbers as numbers (money with two decimals and the currency
// symbol), dates as dates, truth values as truth values and texts as texts. The file is written
// completely or not at all.
class XlsxWorkbook
{
public:
    // The sheet's name is cut to what a workbook allows. Throws FileError::cannotCreate.
    static void write(const DataTable &table, const QString &sheetName, const QString &currencySymbol,
                      const QString &path);
};

} // namespace kb::report
