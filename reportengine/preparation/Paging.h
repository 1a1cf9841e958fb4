#pragma once

#include "CompiledTemplate.h"
#include "PreparedReport.h"
#include "TextFit.h"

#include <vector>

namespace kb::report {

// Where the bands go: the page being filled and the place on it, the page breaks, and the items
// a band leaves on the page, their texts fitted to their boxes.
class Paging
{
public:
    // The body of every page ends above the page footer and the carried-forward band.
    Paging(const ReportTemplate &report, PreparedReport &out, double pageFooterHeight, double carriedForwardHeight);

    // Begins a new page at its top margin; returns its number (from 1). Until bodyBegins nothing
    // moves to another page, not even bands that reach below it.
    int beginPage();
    void bodyBegins() { m_bodyTop = m_y; }
    int pageNumber() const { return int(m_out.pages.size()); }

    double y() const { return m_y; }
    // Whether a band of that height goes to the next page: it does not fit and the body of this
    // page holds something already.
    bool breaksBefore(double height) const { return m_y + height > m_limit && !atBodyTop(); }
    bool atBodyTop() const { return m_y <= m_bodyTop + 0.01; }
    // Whether a block of that height does not fit the rest of the page but would fit a page of its own.
    bool fitsOnlyOnNewPage(double height) const { return m_y + height > m_limit && m_bodyTop + height <= m_limit; }
    // The top of the page footer.
    double footerTop(double pageFooterHeight) const;

    // The band's height with its stretching texts wrapped.
    double heightOf(const CompiledBand &band, const std::vector<ObjectText> &texts);
    // Puts one item per object at top, taking the texts; returns the index of the first item on
    // the current page.
    size_t place(const CompiledBand &band, std::vector<ObjectText> &texts, double top, double height, int row);
    // The band was printed at y.
    void advance(double height) { m_y += height; }
    // Fits a text given later (second pass).
    TextFit &fit() { return m_fit; }

private:
    const ReportTemplate &m_report;
    PreparedReport &m_out;
    TextFit m_fit;
    double m_y = 0;
    double m_bodyTop = 0;
    double m_limit = 0;
};

} // namespace kb::report
