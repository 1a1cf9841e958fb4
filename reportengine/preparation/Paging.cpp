/*
 * Tracks the vertical position on the page being filled and decides page breaks against a limit
 * fixed at construction. beginPage appends a page and resets the position. bodyBegins marks where
 * the body starts, so a band taller than the free space still prints once at the body top instead
 * of breaking forever. heightOf measures stretching bands. place turns a band's objects into
 * primitives on the last page, fitting their texts.
 */
#include "Paging.h"

#include <limits>

namespace kb::report {

Paging::Paging(const ReportTemplate &report, PreparedReport &out, double pageFooterHeight, double carriedForwardHeight)
    : m_report(report), m_out(out),
      m_limit(report.page.height - report.page.marginBottom - pageFooterHeight - carriedForwardHeight)
{
}

int Paging::beginPage()
{
    PreparedPage page(m_report.page.width, m_report.page.height);
    // Pages of a report hold about as many items as the one before: no regrowth per page.
    if (!m_out.pages.empty()) {
        // The finished page is trimmed before the new page reserves space like it.
        m_out.pages.back().squeeze();
        page.reserveLike(m_out.pages.back());
    }
    m_out.pages.push_back(std::move(page));
    m_y = m_report.page.marginTop;
    // With the body top at infinity, atBodyTop is true, so breaksBefore stays false for the header
    // bands until bodyBegins sets the real body top.
    m_bodyTop = std::numeric_limits<double>::infinity();
    return pageNumber();
}

double Paging::footerTop(double pageFooterHeight) const
{
    return m_report.page.height - m_report.page.marginBottom - pageFooterHeight;
}

double Paging::heightOf(const CompiledBand &band, const std::vector<ObjectText> &texts)
{
    double h = band.band->height;
    if (!band.stretch)
        return h;
    for (size_t i = 0; i < band.objects.size(); ++i) {
        const ReportObject &o = *band.objects[i].object;
        if (o.kind == ObjectKind::Text && o.stretch)
            h = std::max(h, o.geometry.y() + m_fit.wrappedHeight(band.objects[i].style, m_out, o.geometry.width(), texts[i].text) + 0.5);
    }
    return h;
}

size_t Paging::place(const CompiledBand &band, std::vector<ObjectText> &texts, double top, double height, int row)
{
    PreparedPage &page = m_out.pages.back();
    const size_t first = page.itemCount();
    // A stretched band grows by grow. Objects whose bottom edge reaches the band's bottom, within
    // 0.01, are lengthened by grow; lines keep their height.
    const double grow = height - band.band->height;
    for (size_t i = 0; i < band.objects.size(); ++i) {
        const CompiledObject &c = band.objects[i];
        const ReportObject &o = *c.object;
        Primitive p;
        p.kind = o.kind;
        p.band = band.kind;
        p.style = c.style;
        p.tag = c.tag;
        p.row = row;
        p.picture = c.picture;
        p.x = float(m_report.page.marginLeft + o.geometry.x());
        p.y = float(top + o.geometry.y());
        p.width = float(o.geometry.width());
        const bool reachesBottom = o.geometry.bottom() >= band.band->height - 0.01;
        p.height = float(o.geometry.height() + (grow > 0 && reachesBottom && o.kind != ObjectKind::Line ? grow : 0.0));
        if (o.kind == ObjectKind::Text) {
            // The text and raw value are moved out, so the caller's texts cannot be used again
            // after place.
            p.text = std::move(texts[i].text);
            p.raw = std::move(texts[i].raw);
            m_fit.apply(p, m_out);
        }
        page.add(p);
    }
    // Callers address the items of this band as first + i, in object order.
    return first;
}

} // namespace kb::report
