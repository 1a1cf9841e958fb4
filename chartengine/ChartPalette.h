#pragma once

#include <QColor>

namespace kb {

// The colours slices and bars take when nobody chose one: strong and mutually distinct on white
// paper (no white, no two alike), so a chart of up to count() values never shows two the same.
class ChartPalette
{
public:
    static qsizetype count();
    // The colour at that place; the palette repeats after count() colours.
    static QColor color(qsizetype index);
};

} // namespace kb
