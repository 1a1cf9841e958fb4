/*
 * Checks a ReportTemplate against the TemplateLimits bounds and reports the first breach as an
 * English sentence, or an empty string when it keeps to them all. problemIn runs the checks in a
 * fixed order: page size, margins, counts, report name, then the height every page repeats, then a
 * walk over each band via forEachBand. The band walk checks each band's height and then each
 * object's geometry, font size, line widths, texts and pictures. The public helpers pageProblem,
 * textProblem, pictureProblem and isFiniteWithin hold single checks that callers outside this file
 * can reuse.
 */
#include "TemplateLimits.h"

#include <QXmlStreamReader>

#include <cmath>
#include <functional>

namespace kb::report {

namespace {

// Formats up to six significant digits with a unit, e.g. 210 gives "210 mm" and 0.1234567 gives
// "0.123457 mm"; very large values switch to exponent form, so 1e7 gives "1e+07 mm".
QString mm(double value)
{
    return QString::number(value, 'g', 6) + QStringLiteral(" mm");
}

// Calls visit with every band of the template and a name for it in messages.
void forEachBand(const ReportTemplate &r, const std::function<void(const Band &, const QString &)> &visit)
{
    // Optional bands are visited only when present, while each data section's detail band is
    // always visited.
    const auto optional = [&](const std::optional<Band> &band, const char *name) {
        if (band)
            visit(*band, QString::fromLatin1(name));
    };
    // The visit order matters: problemIn keeps the first problem found, so a fault in the page
    // header is reported before one in the title.
    optional(r.pageHeader, "page header");
    optional(r.title, "title");
    optional(r.columnHeader, "column header");
    optional(r.broughtForward, "brought-forward band");
    for (size_t s = 0; s < r.data.size(); ++s) {
        const DataSection &section = r.data[s];
        for (size_t g = 0; g < section.groups.size(); ++g) {
            // Numbers are one-based in messages: the first group of the second data section reads
            // "group 1 of data band 2".
            const QString level = QStringLiteral("group %1 of data band %2").arg(g + 1).arg(s + 1);
            if (section.groups[g].header)
                visit(*section.groups[g].header, QStringLiteral("header of ") + level);
            if (section.groups[g].footer)
                visit(*section.groups[g].footer, QStringLiteral("footer of ") + level);
        }
        // A section's detail is visited after the headers and footers of all its groups.
        visit(section.detail, QStringLiteral("data band %1").arg(s + 1));
    }
    optional(r.summary, "summary");
    optional(r.carriedForward, "carried-forward band");
    optional(r.pageFooter, "page footer");
}

QString objectName(const ReportObject &o, const QString &band)
{
    // An unnamed object gets a generic subject; the caller appends the problem, e.g. "The object
    // \"Total\" in the summary has a text of ...".
    return o.name.isEmpty() ? QStringLiteral("An object in the %1").arg(band)
                            : QStringLiteral("The object \"%1\" in the %2").arg(o.name, band);
}

QString geometryProblem(const ReportObject &o, const PageSetup &page)
{
    const QRectF &g = o.geometry;
    // Within reach of the paper: at most one page beyond any of its edges.
    const bool horizontal = TemplateLimits::isFiniteWithin(g.left(), -page.width, 2 * page.width)
                            && TemplateLimits::isFiniteWithin(g.right(), -page.width, 2 * page.width);
    const bool vertical = TemplateLimits::isFiniteWithin(g.top(), -page.height, 2 * page.height)
                          && TemplateLimits::isFiniteWithin(g.bottom(), -page.height, 2 * page.height);
    if (horizontal && vertical)
        return {};
    // The message gives position and size, not the edges that were tested.
    return QStringLiteral("lies beyond its page (x %1, y %2, width %3, height %4)")
        .arg(mm(g.x()), mm(g.y()), mm(g.width()), mm(g.height()));
}

QString objectProblem(const ReportObject &o, const PageSetup &page)
{
    if (QString problem = geometryProblem(o, page); !problem.isEmpty())
        return problem;
    // isFiniteWithin accepts 0, so the extra test rejects a zero font size; line widths below may
    // be 0.
    if (!TemplateLimits::isFiniteWithin(o.font.size, 0, TemplateLimits::MaxFontSize) || o.font.size <= 0)
        return QStringLiteral("has a font size of %1 points, outside the sizes above 0 up to %2")
            .arg(o.font.size).arg(TemplateLimits::MaxFontSize);
    if (!TemplateLimits::isFiniteWithin(o.lineWidth, 0, TemplateLimits::MaxLineWidth)
        || !TemplateLimits::isFiniteWithin(o.frame.width, 0, TemplateLimits::MaxLineWidth))
        return QStringLiteral("has a line width outside 0 to %1").arg(mm(TemplateLimits::MaxLineWidth));
    // The first text over the length limit is reported; textProblem's phrase starts "a text of",
    // so "has " completes the sentence.
    for (const QString *text : {&o.name, &o.text, &o.format, &o.font.family, &o.chart.title, &o.chart.dataset,
                                &o.chart.label, &o.chart.value}) {
        if (QString problem = TemplateLimits::textProblem(*text); !problem.isEmpty())
            return QStringLiteral("has ") + problem;
    }
    // Picture data is checked only on objects of the Picture kind.
    if (o.kind == ObjectKind::Picture) {
        if (QString problem = TemplateLimits::pictureProblem(o.pictureType, o.picture); !problem.isEmpty())
            return QStringLiteral("has ") + problem;
    }
    return {};
}

QString countProblem(const ReportTemplate &r)
{
    // problemIn runs these counts before it walks the bands object by object, so that walk covers
    // a bounded template.
    if (r.data.size() > size_t(TemplateLimits::MaxSections))
        return QStringLiteral("The report has more than %1 data bands").arg(TemplateLimits::MaxSections);
    for (const DataSection &section : r.data) {
        if (section.groups.size() > size_t(TemplateLimits::MaxGroups))
            return QStringLiteral("A data band has more than %1 group levels").arg(TemplateLimits::MaxGroups);
    }
    size_t objects = 0;
    qsizetype text = 0;
    // Only o.text enters the total; names, formats and chart texts are bounded one by one in
    // objectProblem.
    forEachBand(r, [&](const Band &band, const QString &) {
        objects += band.objects.size();
        for (const ReportObject &o : band.objects)
            text += o.text.size();
    });
    if (objects > size_t(TemplateLimits::MaxObjects))
        return QStringLiteral("The report has more than %1 objects").arg(TemplateLimits::MaxObjects);
    // Every page prints these texts, some once per row: their sum bounds the work of a page.
    if (text > TemplateLimits::MaxTotalText)
        return QStringLiteral("The report's texts have more than %1 characters together").arg(TemplateLimits::MaxTotalText);
    return {};
}

// Counts open elements; the element that takes the depth past MaxPictureNesting fails. A parse
// error ends the reader, so only depth is judged here, not whether the SVG is well formed.
QString svgProblem(const QByteArray &data)
{
    QXmlStreamReader xml(data);
    int depth = 0;
    while (!xml.atEnd()) {
        const QXmlStreamReader::TokenType token = xml.readNext();
        if (token == QXmlStreamReader::StartElement && ++depth > TemplateLimits::MaxPictureNesting)
            return QStringLiteral("an SVG picture nested more than %1 levels deep").arg(TemplateLimits::MaxPictureNesting);
        if (token == QXmlStreamReader::EndElement)
            --depth;
    }
    return {};
}

} // namespace

bool TemplateLimits::isFiniteWithin(double value, double low, double high)
{
    // Both bounds are inclusive; infinities and NaN always fail.
    return std::isfinite(value) && value >= low && value <= high;
}

QString TemplateLimits::pageProblem(double width, double height)
{
    // Width and height must both lie between MinPageSize and MaxPageSize, inclusive.
    if (isFiniteWithin(width, MinPageSize, MaxPageSize) && isFiniteWithin(height, MinPageSize, MaxPageSize))
        return {};
    return QStringLiteral("The page of %1 by %2 is not between %3 and %4 in width and height")
        .arg(mm(width), mm(height), mm(MinPageSize), mm(MaxPageSize));
}

QString TemplateLimits::textProblem(const QString &text)
{
    // A text of exactly MaxTextLength characters passes.
    if (text.size() <= MaxTextLength)
        return {};
    return QStringLiteral("a text of %1 characters, more than %2").arg(text.size()).arg(MaxTextLength);
}

QString TemplateLimits::pictureProblem(const QString &type, const QByteArray &data)
{
    // The size is checked first, so the XML reader never sees more than MaxFileSize bytes; only
    // the type "svg" is parsed, and other types pass on size alone.
    if (data.size() > MaxFileSize)
        return QStringLiteral("a picture of more than %1 bytes").arg(MaxFileSize);
    return type == QLatin1String("svg") ? svgProblem(data) : QString();
}

double TemplateLimits::repeatedHeight(const ReportTemplate &r)
{
    // Title, summary and the data sections are left out, since they are not printed on every page.
    // A NaN height carries into the sum, which problemIn tests for.
    double height = r.page.marginTop + r.page.marginBottom;
    for (const std::optional<Band> *band : {&r.pageHeader, &r.columnHeader, &r.broughtForward, &r.carriedForward, &r.pageFooter}) {
        if (*band)
            height += (*band)->height;
    }
    return height;
}

QString TemplateLimits::problemIn(const ReportTemplate &r)
{
    const PageSetup &page = r.page;
    // Page size comes first, since later checks compare margins and bands with page.width and
    // page.height.
    if (QString problem = pageProblem(page.width, page.height); !problem.isEmpty())
        return problem;
    for (const double margin : {page.marginLeft, page.marginTop, page.marginRight, page.marginBottom}) {
        if (!isFiniteWithin(margin, 0, MaxPageSize))
            return QStringLiteral("A page margin of %1 is not between 0 and %2").arg(mm(margin), mm(MaxPageSize));
    }
    // Equality already fails: on a page 210 mm wide, margins of 105 and 105 leave no width.
    if (page.marginLeft + page.marginRight >= page.width)
        return QStringLiteral("The left and right margins take the whole page width of %1").arg(mm(page.width));
    if (QString problem = countProblem(r); !problem.isEmpty())
        return problem;
    // The name is bounded by length only.
    if (r.name.size() > MaxTextLength)
        return QStringLiteral("The report's name is longer than %1 characters").arg(MaxTextLength);
    // First, as it is the usual mistake: what every page repeats must leave room for the rows. A
    // height that is no number is left to the check of its band.
    const double repeated = repeatedHeight(r);
    // Example: page 297 high, margins 20 and 20, page header 30, column header 200, page footer 30
    // sum to 300, which is at least 297, so this is reported.
    if (std::isfinite(repeated) && repeated >= page.height)
        return QStringLiteral("The margins and the bands printed on every page (page header, column header, brought "
                              "forward, carried forward, page footer) need %1, which leaves no room for the rows on a "
                              "page %2 high")
            .arg(mm(repeated), mm(page.height));
    QString problem;
    // forEachBand cannot be stopped, so once a problem is set the remaining visits return at once,
    // keeping the first one found.
    forEachBand(r, [&](const Band &band, const QString &name) {
        if (!problem.isEmpty())
            return;
        // A band may be 0 high, and at most as high as the page.
        if (!isFiniteWithin(band.height, 0, page.height)) {
            problem = QStringLiteral("The %1 is %2 high, not between 0 and the page height of %3")
                          .arg(name, mm(band.height), mm(page.height));
            return;
        }
        for (const ReportObject &o : band.objects) {
            if (const QString found = objectProblem(o, page); !found.isEmpty()) {
                problem = objectName(o, name) + QLatin1Char(' ') + found;
                return;
            }
        }
    });
    return problem;
}

} // namespace kb::report
