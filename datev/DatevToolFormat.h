#pragma once

#include "ReportTool.h"

namespace kb {

// The format "datev" of kassenbuch-report: the same DATEV booking batch as "Datei → DATEV-Export
// ...", of the tool's company and period. It goes with the report word "kassenbuch" only, the
// batch being the cash book's bookings. What the menu command asks about is refused here (no
// company, no DATEV settings), and every refusal of the export is the tool's error.
class DatevToolFormat
{
public:
    static ReportTool::Format format();
    static void write(ReportTool::Job &job);
};

} // namespace kb
