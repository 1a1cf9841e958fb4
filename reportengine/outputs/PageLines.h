#pragma once

#include "PreparedReport.h"

#include <deque>
#include <vector>

namespace kb::report {

struct PageLine
{
    double y = 0;
    BandKind band = BandKind::Detail;
    std::vector<const Primitive *> items;
};

// The text items of a page gathered into lines: items whose tops lie within a millimetre of each
// other form one line, ordered left to right; lines run top to bottom. A chart reads as its table:
// its title, then a line per slice with the label at the chart's left and the total right-aligned
// at its right edge. The shared reading of a page for the text, RTF and HTML exports.
class PageLines
{
public:
    PageLines(const PreparedReport &report, const PreparedPage &page);
    // The lines point into the object: it is neither copied nor moved.
    PageLines(const PageLines &) = delete;
    PageLines &operator=(const PageLines &) = delete;

    std::vector<PageLine>::const_iterator begin() const { return m_lines.begin(); }
    std::vector<PageLine>::const_iterator end() const { return m_lines.end(); }

private:
    void addChartTable(const PreparedReport &report, const Primitive &chart);

    std::vector<Primitive> m_items;
    std::deque<Primitive> m_chartItems;
    std::vector<PageLine> m_lines;
};

// Writes bytes to a file; throws FileError::cannotCreate.
void writeFile(const QString &path, const QByteArray &bytes);

} // namespace kb::report
