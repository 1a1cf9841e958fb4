#pragma once

#include "PreparedReport.h"

#include <QStringList>

#include <vector>

namespace kb::report {

// Data as a table of typed values under named columns: what the CSV and the workbook exports
// write, from a prepared report or from any caller with rows of its own.
struct DataTable
{
    QStringList columns;
    std::vector<std::vector<Value>> rows;

    // One row per row of a detail band, no page decoration and no fixed captions. The columns are
    // the tagged items of the group headers a row stands under, outer groups first, so that every
    // row names its group; then the items of the detail band, left to right, with their raw values.
    static DataTable of(const PreparedReport &report);
};

} // namespace kb::report
