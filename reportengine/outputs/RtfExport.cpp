/*
 * Turns a prepared report into RTF bytes. PageRows splits each page's lines into rows of one
 * printed text line, each placed at a measured top. Writer then takes the smallest margins that
 * enclose the text of all pages. It writes each row as a paragraph whose space before closes the
 * gap from the row above, with one tab stop per piece. Fonts are collected while paragraphs are
 * formatted, so the header with the font table is built last and placed in front of the body.
 */
#include "RtfExport.h"

#include "PageFonts.h"
#include "PageLines.h"
#include "TextMeasure.h"

#include <cmath>
#include <memory>

namespace kb::report {

namespace {

// RTF measures in twips, 1440 to the inch.
constexpr double TwipsPerMm = 1440.0 / 25.4;

QByteArray twips(double mm)
{
    // Rounded to whole twips: 10 mm gives 566.9, so 567.
    return QByteArray::number(std::lround(mm * TwipsPerMm));
}

// Escapes text for RTF: its control characters and every character beyond ASCII as \uN?.
QByteArray escaped(const QString &text)
{
    QByteArray out;
    for (const QChar c : text) {
        const ushort u = c.unicode();
        if (u == '\\' || u == '{' || u == '}') {
            out += '\\';
            out += char(u);
        } else if (u == '\t') {
            out += ' ';
        } else if (u < 0x80) {
            out += char(u);
        } else {
            out += "\\u" + QByteArray::number(qint16(u)) + '?';
        }
    }
    return out;
}

// One printed line of text: where it stands and the pieces of the items on it, left to right.
struct Row
{
    // Top of the row in millimetres from the page top.
    double top = 0;
    // Exact height of the row, the tallest line height of the line's items.
    double height = 0;
    std::vector<std::pair<const Primitive *, QString>> pieces;
};

// The rows of a page: a line of items becomes as many rows as its tallest wrapped item has lines.
class PageRows
{
public:
    // Every row of a line uses the line's largest line height and starts from the highest text
    // top, so a wrapped item's second line falls directly under its first.
    PageRows(const PreparedReport &report, const PreparedPage &page, TextMeasure &measure)
        : m_lines(std::make_unique<PageLines>(report, page))
    {
        for (const PageLine &line : *m_lines) {
            double lineHeight = 0;
            // Starts far below any page so the first item sets it.
            double top = 1e9;
            qsizetype count = 0;
            for (const Primitive *p : line.items) {
                const Style &style = report.styleOf(*p);
                const double height = measure.lineHeight(style.font);
                const qsizetype lines = p->text.count(QLatin1Char('\n')) + 1;
                lineHeight = std::max(lineHeight, height);
                count = std::max(count, lines);
                // Each item's text top is its box top moved by its vertical alignment: a 10 mm box
                // holding 2 lines of 4 mm, bottom-aligned, moves it 2 mm down.
                top = std::min(top, p->y + textOffset(style.vAlign, p->height, double(lines) * height));
            }
            for (qsizetype k = 0; k < count; ++k) {
                Row row{top + double(k) * lineHeight, lineHeight, {}};
                for (const Primitive *p : line.items) {
                    const QStringList pieces = p->text.split(QLatin1Char('\n'));
                    // Empty pieces are left out. A row with no text is dropped, and its space
                    // reappears as space before the next row, since each row keeps its own top.
                    if (k < pieces.size() && !pieces[k].isEmpty())
                        row.pieces.emplace_back(p, pieces[k]);
                }
                if (!row.pieces.empty())
                    m_rows.push_back(std::move(row));
            }
        }
    }

    const std::vector<Row> &rows() const { return m_rows; }

private:
    // Room is clamped at zero, so text taller than its box starts at the box top.
    static double textOffset(VAlign align, double boxHeight, double textHeight)
    {
        const double room = std::max(0.0, boxHeight - textHeight);
        return align == VAlign::Bottom ? room : align == VAlign::Middle ? room / 2 : 0;
    }

    // Held by pointer because PageLines cannot be moved, while PageRows objects are moved when
    // their vector grows.
    std::unique_ptr<PageLines> m_lines; // the rows point into it
    std::vector<Row> m_rows;
};

// The page geometry every paragraph is placed in: margins around what the pages print.
struct Sheet
{
    double width = 210, height = 297;
    // Left and top start high and right and bottom low, so the first row sets all four.
    double left = 1e9, right = 0, top = 1e9, bottom = 0;
};

class Writer
{
public:
    explicit Writer(const PreparedReport &report) : m_report(report) {}

    QByteArray rtf()
    {
        // All pages are measured before any is written, because the margins depend on every page.
        std::vector<PageRows> pages;
        for (const PreparedPage &page : m_report.pages)
            pages.emplace_back(m_report, page, m_measure);
        measureSheet(pages);
        QByteArray body;
        for (size_t n = 0; n < pages.size(); ++n) {
            // Each page starts counting from the top margin.
            double bottom = m_sheet.top;
            for (size_t r = 0; r < pages[n].rows().size(); ++r) {
                const Row &row = pages[n].rows()[r];
                // Space before is the gap from the bottom of the row above, zero if they overlap.
                // With a top margin of 15 and a first row at 20 it is 5 mm; that row, 4.5 high,
                // ends at 24.5, so a next row at 24.5 gets 0. The first row of every page after
                // the first begins a new page.
                body += paragraph(row, std::max(0.0, row.top - bottom), n > 0 && r == 0);
                bottom = std::max(bottom, row.top) + row.height;
            }
        }
        return header() + body + "}\n";
    }

private:
    void measureSheet(const std::vector<PageRows> &pages)
    {
        if (!m_report.pages.empty()) {
            m_sheet.width = m_report.pages.front().width;
            m_sheet.height = m_report.pages.front().height;
        }
        for (const PageRows &page : pages) {
            for (const Row &row : page.rows()) {
                m_sheet.top = std::min(m_sheet.top, row.top);
                m_sheet.bottom = std::max(m_sheet.bottom, row.top + row.height);
                for (const auto &[item, text] : row.pieces) {
                    m_sheet.left = std::min(m_sheet.left, double(item->x));
                    m_sheet.right = std::max(m_sheet.right, double(item->x + item->width));
                }
            }
        }
        // A report with no text at all gets zero margins all round.
        if (m_sheet.left > m_sheet.right)
            m_sheet = Sheet{m_sheet.width, m_sheet.height, 0, m_sheet.width, 0, m_sheet.height};
    }

    // Built after the body, so m_fonts holds every font the paragraphs used; \deff0 makes the
    // first of them the default.
    QByteArray header()
    {
        QByteArray fonts;
        for (int i = 0; i < m_fonts.size(); ++i)
            fonts += "{\\f" + QByteArray::number(i) + "\\fswiss " + escaped(m_fonts[i]) + ";}";
        return "{\\rtf1\\ansi\\ansicpg1252\\uc1\\deff0{\\fonttbl" + fonts + "}\n\\paperw" + twips(m_sheet.width)
               + "\\paperh" + twips(m_sheet.height) + "\\margl" + twips(m_sheet.left) + "\\margr"
               + twips(std::max(0.0, m_sheet.width - m_sheet.right)) + "\\margt" + twips(m_sheet.top) + "\\margb"
               + twips(std::max(0.0, m_sheet.height - m_sheet.bottom - 1)) + "\n";
    }

    // Tab stops count from the paragraph's left edge, which is the sheet's left margin; each
    // piece has a stop of its own, right of the one before.
    QByteArray paragraph(const Row &row, double spaceBefore, bool newPage)
    {
        QByteArray tabs, text;
        long previous = 0;
        for (const auto &[item, piece] : row.pieces) {
            const Style &style = m_report.styleOf(*item);
            // Positions count from the left margin, inside the item's padding on both sides.
            const double left = item->x + TextPadding - m_sheet.left;
            const double right = item->x + item->width - TextPadding - m_sheet.left;
            const double at = style.hAlign == HAlign::Right ? right : style.hAlign == HAlign::Center ? (left + right) / 2 : left;
            // Stops must increase, so one at or before the previous moves one twip right: two
            // right-aligned pieces both at 1134 twips get 1134 and 1135. Each piece is preceded by
            // a tab, so even the first jumps to its stop.
            const long stop = std::max(previous + 1, std::lround(at * TwipsPerMm));
            previous = stop;
            tabs += QByteArray(style.hAlign == HAlign::Right ? "\\tqr" : style.hAlign == HAlign::Center ? "\\tqc" : "")
                    + "\\tx" + QByteArray::number(stop);
            text += "\\tab{" + format(style) + ' ' + escaped(piece) + '}';
        }
        // \sl with a negative value fixes the line height exactly, and \pagebb breaks the page
        // before the paragraph.
        return "\\pard\\plain" + QByteArray(newPage ? "\\pagebb" : "") + "\\sb" + twips(spaceBefore) + "\\sa0\\sl-"
               + twips(row.height) + "\\slmult0" + tabs + ' ' + text + "\\par\n";
    }

    QByteArray format(const Style &style)
    {
        // Fonts are numbered by family in the order first used.
        qsizetype font = m_fonts.indexOf(style.font.family);
        if (font < 0) {
            m_fonts << style.font.family;
            font = m_fonts.size() - 1;
        }
        // \fs counts half points: 9pt gives 18, 8.5pt gives 17.
        QByteArray out = "\\f" + QByteArray::number(font) + "\\fs" + QByteArray::number(std::lround(style.font.size * 2));
        if (style.font.bold) out += "\\b";
        if (style.font.italic) out += "\\i";
        if (style.font.underline) out += "\\ul";
        return out;
    }

    const PreparedReport &m_report;
    TextMeasure m_measure;
    Sheet m_sheet;
    QStringList m_fonts;
};

} // namespace

QByteArray RtfExport::rtf(const PreparedReport &report)
{
    // A new Writer per call, so font table and margins start empty every time.
    return Writer(report).rtf();
}

void RtfExport::write(const PreparedReport &report, const QString &path) const
{
    writeFile(path, rtf(report));
}

} // namespace kb::report
