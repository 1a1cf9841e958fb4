/*
 * Turns a prepared report into one HTML document with a table per page. Each page is read through
 * PageLines. The rounded left edges of all its items become the table's column boundaries. Each
 * line becomes a row whose cells span from an item's column up to the next item's, with empty
 * spanning cells filling gaps. Styles become inline CSS per cell, and write names the document
 * after the file's base name and stores it as UTF-8 through writeFile.
 */
#include "HtmlExport.h"

#include "PageLines.h"

#include <QFileInfo>

#include <algorithm>
#include <cmath>

namespace kb::report {

namespace {

QString cssAlign(HAlign a)
{
    return a == HAlign::Right ? QStringLiteral("right") : a == HAlign::Center ? QStringLiteral("center") : QStringLiteral("left");
}

QString cellStyle(const Style &style)
{
    QString css = QStringLiteral("text-align:%1").arg(cssAlign(style.hAlign));
    if (style.font.bold)
        css += QStringLiteral(";font-weight:bold");
    if (style.font.italic)
        css += QStringLiteral(";font-style:italic");
    // The body rule already sets 9pt, so only other sizes need their own rule.
    if (style.font.size != 9.0)
        css += QStringLiteral(";font-size:%1pt").arg(style.font.size);
    if (style.frame.top)
        css += QStringLiteral(";border-top:1px solid #000");
    if (style.frame.bottom)
        css += QStringLiteral(";border-bottom:1px solid #000");
    // An invalid fill colour means no background at all.
    if (style.fill.isValid())
        css += QStringLiteral(";background:%1").arg(style.fill.name());
    return css;
}

QString page(const PreparedReport &report, const PreparedPage &page)
{
    const PageLines lines(report, page);
    // Column boundaries are the millimetre-rounded left edges of every item on the page, sorted
    // and deduplicated; items at x 10.2, 10.4 and 55 give edges {10, 55}.
    std::vector<long> edges;
    for (const PageLine &line : lines) {
        for (const Primitive *p : line.items)
            edges.push_back(std::lround(p->x));
    }
    std::sort(edges.begin(), edges.end());
    edges.erase(std::unique(edges.begin(), edges.end()), edges.end());
    // Index of the first edge not left of x; for an item's own x that is the item's column.
    const auto columnOf = [&](double x) {
        return int(std::lower_bound(edges.begin(), edges.end(), std::lround(x)) - edges.begin());
    };
    QString out = QStringLiteral("<table class=\"page\">\n");
    for (const PageLine &line : lines) {
        // Column header lines become th cells, every other band td.
        const bool head = line.band == BandKind::ColumnHeader;
        out += QStringLiteral("<tr class=\"b%1\">").arg(int(line.band));
        int column = 0;
        for (size_t i = 0; i < line.items.size(); ++i) {
            const Primitive *p = line.items[i];
            // Taking the maximum with the running column keeps two items that round to one edge
            // from sharing a cell; the second starts after the first's span.
            const int start = std::max(column, columnOf(p->x));
            const double right = p->x + p->width;
            int end = start + 1;
            // A cell grows over edges left of its right end but never into the next item's column.
            // With edges {10,40,70,100}, an item at 10 of width 65 and the next at 100: end passes
            // 40 and 70 and stops at 3, giving colspan 3.
            const int next = i + 1 < line.items.size() ? columnOf(line.items[i + 1]->x) : int(edges.size());
            while (end < next && edges[size_t(end)] < std::lround(right))
                ++end;
            // An empty cell spanning the skipped columns keeps later cells under their boundaries.
            if (start > column)
                out += QStringLiteral("<td colspan=\"%1\"></td>").arg(start - column);
            const QString cell = head ? QStringLiteral("th") : QStringLiteral("td");
            // Text is escaped before its line breaks become br tags, so the tags are not escaped
            // themselves.
            out += QStringLiteral("<%1%2 style=\"%3\">%4</%1>")
                       .arg(cell, end - start > 1 ? QStringLiteral(" colspan=\"%1\"").arg(end - start) : QString(),
                            cellStyle(report.styleOf(*p)), p->text.toHtmlEscaped().replace(QLatin1Char('\n'), QStringLiteral("<br>")));
            column = end;
        }
        out += QStringLiteral("</tr>\n");
    }
    return out + QStringLiteral("</table>\n");
}

} // namespace

QString HtmlExport::html(const PreparedReport &report, const QString &title)
{
    QString out = QStringLiteral(
        "<!DOCTYPE html>\n<html>\n<head>\n<meta charset=\"utf-8\">\n<title>%1</title>\n<style>\n"
        "body { font-family: sans-serif; font-size: 9pt; }\n"
        "table.page { border-collapse: collapse; margin-bottom: 2em; page-break-after: always; }\n"
        "td, th { padding: 1px 4px; vertical-align: top; white-space: pre-wrap; }\n"
        "</style>\n</head>\n<body>\n").arg(title.toHtmlEscaped());
    // Pages follow in order; the page-break-after rule in the style puts each on its own printed
    // sheet.
    for (const PreparedPage &p : report.pages)
        out += page(report, p);
    return out + QStringLiteral("</body>\n</html>\n");
}

void HtmlExport::write(const PreparedReport &report, const QString &path) const
{
    // The title is the file name without path and last suffix: "cash.final.html" gives
    // "cash.final".
    writeFile(path, html(report, QFileInfo(path).completeBaseName()).toUtf8());
}

} // namespace kb::report
