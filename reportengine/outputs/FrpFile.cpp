/*
 * Saves and loads prepared reports as a binary file: eight marker bytes written raw, then a
 * QDataStream in the Qt 6.4 format holding a version, the styles, tags, pictures, charts (from
 * version 2 on) and the pages with their items. Loading reads the sections in that same order,
 * because charts and items refer to styles, tags, pictures and charts by index and are checked
 * against what has already been read. Each count is bounded before its loop, and values are
 * checked against TemplateLimits, with any breach thrown as Error. Readers stop early once the
 * stream fails, and load turns such a failure into an error at the end.
 */
#include "FrpFile.h"

#include "Errors.h"
#include "PageLines.h"
#include "TemplateLimits.h"

#include <QBuffer>
#include <QDataStream>
#include <QFile>

namespace kb::report {

namespace {

// Written ahead of the stream and compared byte for byte before anything else is read.
const QByteArray Magic("KBFRP\r\n\x1a", 8);

// The field order here is the order readStyle reads them in; each alignment takes one byte, and
// colours use QColor's own stream form.
void writeStyle(QDataStream &out, const Style &s)
{
    out << s.font.family << s.font.size << s.font.bold << s.font.italic << s.font.underline << s.color << s.fill
        << quint8(s.hAlign) << quint8(s.vAlign) << s.wordWrap << s.frame.left << s.frame.top << s.frame.right
        << s.frame.bottom << s.frame.width << s.frame.color << s.lineWidth;
}

[[noreturn]] void unsupported()
{
    throw Error(QStringLiteral("Unsupported FRP format"));
}

[[noreturn]] void beyondLimits(const QString &why)
{
    throw Error(QStringLiteral("Unsupported FRP format: ") + why);
}

// The bounds of a prepared report: its pages as a template can make them, and counts that keep
// a small file from asking for more memory than it could fill.
constexpr qint64 MaxFileSize = 256 * 1024 * 1024;
constexpr quint32 MaxCount = 65536;   // styles, tags, pictures, charts
constexpr quint32 MaxSlices = 4096;   // of one chart
constexpr quint32 MaxPages = 100000;
constexpr quint32 MaxItems = 100000;  // on one page
// Drawing lays out every text of a page: more than this would keep the preview busy for seconds.
constexpr qsizetype MaxPageText = 1024 * 1024;

// A failed read is not judged here; the loops using the count also test the stream status, and
// load reports the failure at its end. Example: 70000 tags give "more than 65536 tags".
quint32 readCount(QDataStream &in, quint32 limit, const char *what)
{
    quint32 count = 0;
    in >> count;
    if (in.status() == QDataStream::Ok && count > limit)
        beyondLimits(QStringLiteral("more than %1 %2").arg(limit).arg(QLatin1String(what)));
    return count;
}

void checkText(const QString &text)
{
    if (const QString problem = TemplateLimits::textProblem(text); !problem.isEmpty())
        beyondLimits(QStringLiteral("an item has ") + problem);
}

// A colour as the engine writes it (QDataStream's form: colour model, alpha, red, green, blue,
// padding): RGB, or invalid for no fill. Read field by field, since QColor's own reading takes any
// model byte, which would carry a model Qt does not know and components out of range into the renderer.
QColor readColor(QDataStream &in, bool mayBeInvalid)
{
    qint8 model = 0;
    quint16 alpha = 0, red = 0, green = 0, blue = 0, padding = 0;
    in >> model >> alpha >> red >> green >> blue >> padding;
    if (in.status() != QDataStream::Ok)
        return {};
    // fromRgba64 accepts any 16-bit components, so only the model byte needs checking.
    if (model == qint8(QColor::Rgb))
        return QColor::fromRgba64(red, green, blue, alpha);
    // Invalid is accepted only where the caller allows it, which is the fill; text and frame
    // colours must be RGB.
    if (model != qint8(QColor::Invalid) || !mayBeInvalid)
        unsupported();
    return {};
}

Style readStyle(QDataStream &in)
{
    Style s;
    quint8 h = 0, v = 0;
    in >> s.font.family >> s.font.size >> s.font.bold >> s.font.italic >> s.font.underline;
    // Reads in writeStyle's order, colours interleaved where writeStyle streams them.
    s.color = readColor(in, false);
    s.fill = readColor(in, true);
    in >> h >> v >> s.wordWrap >> s.frame.left >> s.frame.top >> s.frame.right >> s.frame.bottom >> s.frame.width;
    s.frame.color = readColor(in, false);
    in >> s.lineWidth;
    if (in.status() != QDataStream::Ok)
        return s;
    // Alignment bytes beyond the last enumerator are rejected before they are cast below.
    if (h > quint8(HAlign::Right) || v > quint8(VAlign::Bottom))
        unsupported();
    // The same font size and line width ranges that objectProblem applies to a template.
    if (!TemplateLimits::isFiniteWithin(s.font.size, 0, TemplateLimits::MaxFontSize) || s.font.size <= 0
        || !TemplateLimits::isFiniteWithin(s.frame.width, 0, TemplateLimits::MaxLineWidth)
        || !TemplateLimits::isFiniteWithin(s.lineWidth, 0, TemplateLimits::MaxLineWidth))
        beyondLimits(QStringLiteral("a style with a font size or line width out of range"));
    checkText(s.font.family);
    s.hAlign = HAlign(h);
    s.vAlign = VAlign(v);
    return s;
}

QStringList readTags(QDataStream &in)
{
    QStringList tags;
    const quint32 count = readCount(in, MaxCount, "tags");
    // The loop stops on a failed stream, so a truncated file does not keep reading up to the full
    // count.
    for (quint32 i = 0; i < count && in.status() == QDataStream::Ok; ++i) {
        QString tag;
        in >> tag;
        checkText(tag);
        tags << tag;
    }
    return tags;
}

// Within reach of the paper, as TemplateLimits keeps a template's objects.
bool liesOnPage(const Primitive &p, const PreparedPage &page)
{
    // The same rule as for template objects: each edge at most one page beyond the paper.
    const double right = double(p.x) + double(p.width), bottom = double(p.y) + double(p.height);
    return TemplateLimits::isFiniteWithin(p.x, -page.width, 2 * page.width)
           && TemplateLimits::isFiniteWithin(right, -page.width, 2 * page.width)
           && TemplateLimits::isFiniteWithin(p.y, -page.height, 2 * page.height)
           && TemplateLimits::isFiniteWithin(bottom, -page.height, 2 * page.height);
}

Primitive readPrimitive(QDataStream &in, quint32 version, const PreparedReport &report, const PreparedPage &page)
{
    Primitive p;
    quint8 kind = 0, band = 0;
    in >> kind >> band >> p.style >> p.tag >> p.row >> p.picture;
    if (version >= 2)
        in >> p.chart;
    in >> p.x >> p.y >> p.width >> p.height >> p.text >> p.raw;
    if (in.status() != QDataStream::Ok)
        return p;
    // -1 is accepted for tag, chart and picture; any other value must index the lists read before
    // the pages.
    if (kind > quint8(ObjectKind::Chart) || band > quint8(BandKind::PageFooter) || !report.hasStyle(p.style)
        || p.tag < -1 || p.tag >= report.tags.size() || p.chart < -1 || p.chart >= qint32(report.charts.size())
        || p.picture < -1 || p.picture >= qint32(report.pictures.size()))
        unsupported();
    // Needs the page's size, which readPage reads and checks before its items.
    if (!liesOnPage(p, page))
        beyondLimits(QStringLiteral("an item lies beyond its page"));
    checkText(p.text);
    p.kind = ObjectKind(kind);
    p.band = BandKind(band);
    return p;
}

PreparedPage readPage(QDataStream &in, quint32 version, const PreparedReport &report)
{
    PreparedPage page;
    in >> page.width >> page.height;
    if (in.status() != QDataStream::Ok)
        return page;
    // The page size is checked before any item, so liesOnPage compares against a bounded width and
    // height.
    if (const QString problem = TemplateLimits::pageProblem(page.width, page.height); !problem.isEmpty())
        beyondLimits(problem);
    const quint32 items = readCount(in, MaxItems, "items on a page");
    qsizetype text = 0;
    for (quint32 k = 0; k < items && in.status() == QDataStream::Ok; ++k) {
        const Primitive item = readPrimitive(in, version, report, page);
        page.add(item);
        text += item.text.size();
        // Example: items of 60000 characters each pass seventeen times (1020000 characters) and
        // fail at the eighteenth (1080000, above 1048576).
        if (text > MaxPageText)
            beyondLimits(QStringLiteral("a page holds more than %1 characters of text").arg(MaxPageText));
    }
    return page;
}

void writeChart(QDataStream &out, const PreparedChart &c)
{
    // The slice count goes out as quint32, the form readCount reads.
    out << quint8(c.type) << c.threeD << c.legend << c.title << c.labelStyle << c.valueStyle << quint32(c.slices.size());
    for (const ChartSlice &slice : c.slices)
        out << slice.label << slice.value << slice.text;
}

PreparedChart readChart(QDataStream &in, const PreparedReport &report)
{
    PreparedChart c;
    quint8 type = 0;
    in >> type >> c.threeD >> c.legend >> c.title >> c.labelStyle >> c.valueStyle;
    if (in.status() != QDataStream::Ok)
        return c;
    // Chart types beyond Bar are rejected; the style indexes need the styles, which load reads
    // before charts.
    if (type > quint8(ChartType::Bar) || !report.hasStyle(c.labelStyle) || !report.hasStyle(c.valueStyle))
        unsupported();
    checkText(c.title);
    c.type = ChartType(type);
    const quint32 count = readCount(in, MaxSlices, "slices of a chart");
    for (quint32 i = 0; i < count && in.status() == QDataStream::Ok; ++i) {
        ChartSlice slice;
        in >> slice.label >> slice.value >> slice.text;
        checkText(slice.label);
        checkText(slice.text);
        c.slices.push_back(std::move(slice));
    }
    return c;
}

} // namespace

void FrpFile::save(const PreparedReport &report, const QString &path)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    // The marker goes on the buffer directly; the stream created next continues from that
    // position.
    buffer.write(Magic);
    QDataStream out(&buffer);
    // Must match the version load sets, or the fields would be read in another encoding.
    out.setVersion(QDataStream::Qt_6_4);
    out << Version << quint32(report.styles.size());
    for (const Style &s : report.styles)
        writeStyle(out, s);
    // A QStringList streams as a quint32 count followed by its strings, the layout readTags reads.
    out << report.tags << quint32(report.pictures.size());
    for (const Picture &p : report.pictures)
        out << p.type << p.data;
    out << quint32(report.charts.size());
    for (const PreparedChart &c : report.charts)
        writeChart(out, c);
    out << quint32(report.pages.size());
    for (const PreparedPage &page : report.pages) {
        out << page.width << page.height << quint32(page.itemCount());
        for (const Primitive &p : page.items())
            out << quint8(p.kind) << quint8(p.band) << p.style << p.tag << p.row << p.picture << p.chart << p.x << p.y
                << p.width << p.height << p.text << p.raw;
    }
    // The whole file is built in memory and written in one call.
    writeFile(path, bytes);
}

PreparedReport FrpFile::load(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw FileError::cannotOpen(path);
    // The size is checked before any content is read.
    if (file.size() > MaxFileSize)
        beyondLimits(QStringLiteral("the file is larger than %1 bytes").arg(MaxFileSize));
    // The marker is read through QFile itself; the stream attached next starts right after it.
    if (file.read(Magic.size()) != Magic)
        unsupported();
    QDataStream in(&file);
    in.setVersion(QDataStream::Qt_6_4);
    quint32 version = 0;
    in >> version;
    // Version 0 and versions newer than Version are rejected.
    if (version < 1 || version > Version)
        unsupported();
    PreparedReport report;
    quint32 count = readCount(in, MaxCount, "styles");
    // Styles come first, since readChart and readPrimitive check style indexes against them.
    for (quint32 i = 0; i < count && in.status() == QDataStream::Ok; ++i)
        report.styles.push_back(readStyle(in));
    report.tags = readTags(in);
    count = readCount(in, MaxCount, "pictures");
    for (quint32 i = 0; i < count && in.status() == QDataStream::Ok; ++i) {
        Picture p;
        in >> p.type >> p.data;
        if (const QString problem = TemplateLimits::pictureProblem(p.type, p.data); !problem.isEmpty())
            beyondLimits(problem);
        report.pictures.push_back(p);
    }
    // Files of version 1 hold no charts.
    if (version >= 2) {
        count = readCount(in, MaxCount, "charts");
        for (quint32 i = 0; i < count && in.status() == QDataStream::Ok; ++i)
            report.charts.push_back(readChart(in, report));
    }
    count = readCount(in, MaxPages, "pages");
    for (quint32 i = 0; i < count && in.status() == QDataStream::Ok; ++i)
        report.pages.push_back(readPage(in, version, report));
    // A truncated or damaged stream stops the loops early without an error; this check turns that
    // into an error instead of returning a partial report.
    if (in.status() != QDataStream::Ok)
        unsupported();
    return report;
}

} // namespace kb::report
