/*
 * Parses the XML form of a ReportTemplate, rejecting anything it does not recognise with
 * UnsupportedFormat. A Reader wraps one QXmlStreamReader and descends recursively: read takes the
 * root and its bands, readSection and readGroup the data sections, readBand the objects,
 * readObject and readChart each object's attributes. The attribute helpers read the element the
 * reader stands on, so they must run before it moves into the children. The finished template is
 * then checked against TemplateLimits.
 */
#include "TemplateFile.h"

#include "TemplateLimits.h"
#include "TemplateXml.h"

#include <QXmlStreamReader>

// The reading half of TemplateFile: every value checked against the engine's limits.
namespace kb::report {

using templatexml::chartTypeName;

namespace {

class Reader
{
public:
    explicit Reader(const QByteArray &xml) : m_xml(xml) {}

    ReportTemplate read()
    {
        // Empty or non-XML input also fails here.
        if (!m_xml.readNextStartElement() || m_xml.name() != templatexml::rootElement())
            throw UnsupportedFormat();
        bool ok = false;
        // A missing or non-numeric version fails toInt and is rejected, as are versions newer than
        // FormatVersion.
        const int version = attr(QStringLiteral("formatVersion")).toInt(&ok);
        if (!ok || version < 1 || version > ReportTemplate::FormatVersion)
            throw UnsupportedFormat();
        ReportTemplate r;
        r.name = attr(QStringLiteral("name"));
        // Children may come in any order; a band given twice keeps the last, while each data
        // element adds a section.
        while (m_xml.readNextStartElement()) {
            const auto name = m_xml.name();
            if (name == u"page")
                r.page = readPage();
            else if (name == u"pageHeader") {
                // Read before readBand, which moves the reader past this element's attributes.
                r.pageHeaderOnFirstPage = boolean(QStringLiteral("onFirstPage"), true);
                r.pageHeader = readBand();
            } else if (name == u"title")
                r.title = readBand();
            else if (name == u"columnHeader")
                r.columnHeader = readBand();
            else if (name == u"broughtForward")
                r.broughtForward = readBand();
            else if (name == u"data")
                r.data.push_back(readSection());
            else if (name == u"summary")
                r.summary = readBand();
            else if (name == u"carriedForward")
                r.carriedForward = readBand();
            else if (name == u"pageFooter")
                r.pageFooter = readBand();
            else
                throw UnsupportedFormat();
        }
        // On a malformed document readNextStartElement returns false, ending the loops early, so
        // only this check tells it from a complete file.
        if (m_xml.hasError())
            throw UnsupportedFormat();
        if (const QString problem = TemplateLimits::problemIn(r); !problem.isEmpty())
            throw UnsupportedFormat(problem);
        return r;
    }

private:
    QString attr(const QString &name) const { return m_xml.attributes().value(name).toString(); }

    // A missing attribute gives the default; one present but not a number, even an empty one, is
    // rejected.
    double num(const QString &name, double defaultValue) const
    {
        if (!m_xml.attributes().hasAttribute(name))
            return defaultValue;
        bool ok = false;
        const double value = attr(name).toDouble(&ok);
        if (!ok)
            throw UnsupportedFormat();
        return value;
    }

    // Only the exact text "true" is true; "True" or "1" read as false.
    bool boolean(const QString &name, bool defaultValue) const
    {
        if (!m_xml.attributes().hasAttribute(name))
            return defaultValue;
        return attr(name) == QLatin1String("true");
    }

    // A present but unparseable colour, empty included, is rejected; a missing one keeps the
    // default, such as the invalid colour of a transparent fill.
    QColor color(const QString &name, const QColor &defaultValue) const
    {
        if (!m_xml.attributes().hasAttribute(name))
            return defaultValue;
        const QColor c = QColor::fromString(attr(name));
        if (!c.isValid())
            throw UnsupportedFormat();
        return c;
    }

    PageSetup readPage()
    {
        PageSetup p;
        p.width = num(QStringLiteral("width"), p.width);
        p.height = num(QStringLiteral("height"), p.height);
        p.marginLeft = num(QStringLiteral("marginLeft"), p.marginLeft);
        p.marginTop = num(QStringLiteral("marginTop"), p.marginTop);
        p.marginRight = num(QStringLiteral("marginRight"), p.marginRight);
        p.marginBottom = num(QStringLiteral("marginBottom"), p.marginBottom);
        // Only a non-positive size is refused; margins are not checked here.
        if (p.width <= 0 || p.height <= 0)
            throw UnsupportedFormat();
        // Children of the page element are skipped, not rejected.
        m_xml.skipCurrentElement();
        return p;
    }

    Band readBand()
    {
        Band b;
        b.height = num(QStringLiteral("height"), b.height);
        // Every child must be an object; readObject rejects any other name.
        while (m_xml.readNextStartElement())
            b.objects.push_back(readObject());
        return b;
    }

    DataSection readSection()
    {
        DataSection s;
        s.dataset = attr(QStringLiteral("dataset"));
        bool detail = false;
        while (m_xml.readNextStartElement()) {
            if (m_xml.name() == u"group") {
                s.groups.push_back(readGroup());
            } else if (m_xml.name() == u"detail") {
                s.detail = readBand();
                detail = true;
            } else {
                throw UnsupportedFormat();
            }
        }
        // A section without a detail band is rejected; with two, the later wins.
        if (!detail)
            throw UnsupportedFormat();
        return s;
    }

    Group readGroup()
    {
        Group g;
        g.condition = attr(QStringLiteral("condition"));
        g.keepTogether = boolean(QStringLiteral("keepTogether"), false);
        g.startNewPage = boolean(QStringLiteral("startNewPage"), false);
        while (m_xml.readNextStartElement()) {
            if (m_xml.name() == u"header")
                g.header = readBand();
            else if (m_xml.name() == u"footer")
                g.footer = readBand();
            else
                throw UnsupportedFormat();
        }
        return g;
    }

    ReportObject readObject()
    {
        // Counted while reading: a small file of many empty objects must not fill the memory first.
        if (++m_objects > TemplateLimits::MaxObjects)
            throw UnsupportedFormat(QStringLiteral("The report has more than %1 objects").arg(TemplateLimits::MaxObjects));
        ReportObject o;
        const auto element = m_xml.name();
        // The element name alone picks the kind; kindName in the writer uses the same names.
        if (element == u"text")
            o.kind = ObjectKind::Text;
        else if (element == u"line")
            o.kind = ObjectKind::Line;
        else if (element == u"rect")
            o.kind = ObjectKind::Rectangle;
        else if (element == u"picture")
            o.kind = ObjectKind::Picture;
        else if (element == u"chart")
            o.kind = ObjectKind::Chart;
        else
            throw UnsupportedFormat();
        o.name = attr(QStringLiteral("name"));
        // Missing coordinates and sizes count as 0.
        o.geometry = QRectF(num(QStringLiteral("x"), 0), num(QStringLiteral("y"), 0),
                            num(QStringLiteral("width"), 0), num(QStringLiteral("height"), 0));
        o.format = attr(QStringLiteral("format"));
        // Only a present attribute replaces the default family, so an empty one gives an empty
        // family.
        if (m_xml.attributes().hasAttribute(QStringLiteral("font")))
            o.font.family = attr(QStringLiteral("font"));
        o.font.size = num(QStringLiteral("size"), o.font.size);
        o.font.bold = boolean(QStringLiteral("bold"), false);
        o.font.italic = boolean(QStringLiteral("italic"), false);
        o.font.underline = boolean(QStringLiteral("underline"), false);
        o.color = color(QStringLiteral("color"), o.color);
        o.fill = color(QStringLiteral("fill"), o.fill);
        const QString align = attr(QStringLiteral("align"));
        // Unknown alignment names fall back to left and top without an error.
        o.hAlign = align == QLatin1String("right") ? HAlign::Right
                   : align == QLatin1String("center") ? HAlign::Center : HAlign::Left;
        const QString valign = attr(QStringLiteral("valign"));
        o.vAlign = valign == QLatin1String("bottom") ? VAlign::Bottom
                   : valign == QLatin1String("middle") ? VAlign::Middle : VAlign::Top;
        o.wordWrap = boolean(QStringLiteral("wordWrap"), false);
        o.stretch = boolean(QStringLiteral("stretch"), false);
        const QString sides = attr(QStringLiteral("frame"));
        // Each side is set when its letter appears anywhere, so "bt" gives bottom and top; other
        // letters are ignored.
        o.frame.left = sides.contains(QLatin1Char('l'));
        o.frame.top = sides.contains(QLatin1Char('t'));
        o.frame.right = sides.contains(QLatin1Char('r'));
        o.frame.bottom = sides.contains(QLatin1Char('b'));
        o.frame.width = num(QStringLiteral("frameWidth"), o.frame.width);
        o.frame.color = color(QStringLiteral("frameColor"), o.frame.color);
        o.lineWidth = num(QStringLiteral("lineWidth"), o.lineWidth);
        o.pictureType = attr(QStringLiteral("type"));
        // Read for every kind of object, as the writer writes them for every kind.
        o.chart = readChart();
        // Consumes the element to its end tag; a nested element sets a reader error that read()
        // turns into UnsupportedFormat.
        const QString content = m_xml.readElementText(QXmlStreamReader::ErrorOnUnexpectedElement);
        // The content of lines, rectangles and charts is dropped.
        if (o.kind == ObjectKind::Text)
            o.text = content;
        else if (o.kind == ObjectKind::Picture)
            o.picture = QByteArray::fromBase64(content.trimmed().toLatin1());
        return o;
    }

    ChartSetup readChart() const
    {
        ChartSetup c;
        const QString type = attr(QStringLiteral("chartType"));
        // An absent chartType or the pie name gives a pie, the bar name a bar; any other name is
        // rejected.
        if (type == chartTypeName(ChartType::Bar))
            c.type = ChartType::Bar;
        else if (!type.isEmpty() && type != chartTypeName(ChartType::Pie))
            throw UnsupportedFormat();
        c.threeD = boolean(QStringLiteral("threeD"), c.threeD);
        c.legend = boolean(QStringLiteral("legend"), c.legend);
        c.title = attr(QStringLiteral("title"));
        c.dataset = attr(QStringLiteral("dataset"));
        c.label = attr(QStringLiteral("label"));
        c.value = attr(QStringLiteral("value"));
        return c;
    }

    QXmlStreamReader m_xml;
    // Counts across the whole document, not per band.
    int m_objects = 0;
};

} // namespace

ReportTemplate TemplateFile::fromXml(const QByteArray &xml)
{
    // A fresh Reader per call, so the object count starts at zero for each document.
    return Reader(xml).read();
}

} // namespace kb::report
