/*
 * Renders a prepared report as plain text in code page 1252, with CRLF line ends and a form-feed
 * line between pages. All pages are read through PageLines first, so one ColumnMap covers them all
 * and every page shares its columns. Each line then becomes as many text rows as its tallest item
 * has lines. Each piece is padded by its alignment and laid into its row at the item's mapped
 * column.
 */
#include "TextExport.h"

#include "CodePage1252.h"
#include "PageFonts.h"
#include "PageLines.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <memory>

namespace kb::report {

namespace {

// Where each millimetre of the pages lands in characters. Edges of the items' text areas are
// breakpoints; between two breakpoints a column holds one character per CharWidth, widened where
// an item's longest line needs more: everything right of that item's right edge moves right, so
// no item ever gets narrower and no text is ever cut.
class ColumnMap
{
public:
    explicit ColumnMap(const std::vector<std::unique_ptr<PageLines>> &pages)
    {
        // Areas with the same rounded edges share one entry holding the longest line of any of
        // them.
        std::map<std::pair<long, long>, int> spans; // text area in tenths of a millimetre → characters needed
        for (const auto &page : pages) {
            for (const PageLine &line : *page) {
                for (const Primitive *p : line.items) {
                    int &need = spans[{tenths(left(*p)), tenths(right(*p))}];
                    for (const QString &piece : p->text.split(QLatin1Char('\n')))
                        need = std::max(need, int(piece.size()));
                }
            }
        }
        // Both edges of every text area become breakpoints; emplace ignores an edge already
        // present.
        for (const auto &[span, need] : spans) {
            m_columns.emplace(span.first, 0);
            m_columns.emplace(span.second, 0);
        }
        if (m_columns.empty())
            return;
        const long origin = m_columns.begin()->first;
        for (auto &[edge, column] : m_columns)
            column = int(std::lround(double(edge - origin) / 10.0 / TextExport::CharWidth));
        // Spans are visited in order of left and then right edge. One short by n characters moves
        // its right edge and every edge right of it by n: with columns 0 and 10 for an area whose
        // longest line has 14 characters, that edge and all later ones move 4 right.
        for (const auto &[span, need] : spans) {
            const int lacking = need - (m_columns[span.second] - m_columns[span.first]);
            if (lacking <= 0)
                continue;
            for (auto at = m_columns.find(span.second); at != m_columns.end(); ++at)
                at->second += lacking;
        }
    }

    static double left(const Primitive &p) { return p.x + TextPadding; }
    // The right edge is never left of the left one, so a box narrower than its padding gets an
    // empty area, not a reversed one.
    static double right(const Primitive &p) { return std::max(left(p), double(p.x + p.width - TextPadding)); }

    // Lookups round the same way the constructor did, so the edges of any item the map was built
    // from are present.
    int column(double mm) const { return m_columns.at(tenths(mm)); }

private:
    static long tenths(double mm) { return std::lround(mm * 10); }

    std::map<long, int> m_columns;
};

QString aligned(const QString &text, int width, HAlign align)
{
    // Text longer than its width gets no padding and is never cut.
    const int gap = std::max(0, width - int(text.size()));
    if (align == HAlign::Right)
        return QString(gap, QLatin1Char(' ')) + text;
    if (align == HAlign::Center)
        return QString(gap / 2, QLatin1Char(' ')) + text;
    return text;
}

void put(QString &row, int column, const QString &text)
{
    // The row is widened with spaces to hold the whole text.
    if (row.size() < column + text.size())
        row.resize(column + text.size(), QLatin1Char(' '));
    for (qsizetype i = 0; i < text.size(); ++i) {
        // A space never overwrites a character already there, so alignment padding does not erase
        // a neighbouring item's text that overlaps it.
        if (text.at(i) != QLatin1Char(' ') || row.at(column + i) == QLatin1Char(' '))
            row[column + i] = text.at(i);
    }
}

} // namespace

QString TextExport::text(const PreparedReport &report)
{
    std::vector<std::unique_ptr<PageLines>> pages;
    for (const PreparedPage &page : report.pages)
        pages.push_back(std::make_unique<PageLines>(report, page));
    const ColumnMap columns(pages);
    QStringList out;
    for (size_t n = 0; n < pages.size(); ++n) {
        // A line holding a form feed separates pages.
        if (n > 0)
            out << QStringLiteral("\f");
        for (const PageLine &line : *pages[n]) {
            // A line always yields at least one row, even when all its pieces are empty.
            QStringList rows{QString()};
            for (const Primitive *p : line.items) {
                const int column = columns.column(ColumnMap::left(*p));
                const int width = columns.column(ColumnMap::right(*p)) - column;
                const QStringList pieces = p->text.split(QLatin1Char('\n'));
                for (int i = 0; i < pieces.size(); ++i) {
                    if (rows.size() <= i)
                        rows << QString();
                    put(rows[i], column, aligned(pieces[i], width, report.styleOf(*p).hAlign));
                }
            }
            for (QString &row : rows) {
                // Trailing spaces from padding are trimmed from every row.
                while (row.endsWith(QLatin1Char(' ')))
                    row.chop(1);
                out << row;
            }
        }
    }
    return out.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n");
}

void TextExport::write(const PreparedReport &report, const QString &path) const
{
    // The text is stored in code page 1252 rather than UTF-8.
    writeFile(path, CodePage1252::encode(text(report)));
}

} // namespace kb::report
