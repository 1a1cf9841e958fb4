/*
 * Serialises a ReportTemplate into the XML that the reading half parses. A Writer drives one
 * QXmlStreamWriter over the caller's byte array: write emits the root with its version, then the
 * bands and data sections in a fixed order. The helpers text, num, flag and color omit any
 * attribute equal to its default, and the reader fills in the same defaults, so most omitted
 * values read back unchanged. Each element's attributes are written before its children, as the
 * stream writer requires.
 */
#include "TemplateFile.h"

#include "TemplateXml.h"

#include <QXmlStreamWriter>

#include <functional>

// The writing half of TemplateFile: only values that differ from the defaults, in a fixed order.
namespace kb::report {

using templatexml::chartTypeName;

namespace {

QString number(double value)
{
    // Ten significant digits in the shortest form: 210 gives "210", 0.2 gives "0.2", and 1/3 gives
    // "0.3333333333", which is what reads back.
    return QString::number(value, 'g', 10);
}

QString alignName(HAlign a)
{
    switch (a) {
    case HAlign::Left: return QStringLiteral("left");
    case HAlign::Center: return QStringLiteral("center");
    case HAlign::Right: return QStringLiteral("right");
    }
    return {};
}

QString alignName(VAlign a)
{
    switch (a) {
    case VAlign::Top: return QStringLiteral("top");
    case VAlign::Middle: return QStringLiteral("middle");
    case VAlign::Bottom: return QStringLiteral("bottom");
    }
    return {};
}

// These names must match the ones readObject accepts.
QString kindName(ObjectKind kind)
{
    switch (kind) {
    case ObjectKind::Text: return QStringLiteral("text");
    case ObjectKind::Line: return QStringLiteral("line");
    case ObjectKind::Rectangle: return QStringLiteral("rect");
    case ObjectKind::Picture: return QStringLiteral("picture");
    case ObjectKind::Chart: return QStringLiteral("chart");
    }
    return {};
}

class Writer
{
public:
    // One element per line with a one-space indent, so that diffs stay per element.
    explicit Writer(QByteArray *out) : m_xml(out) { m_xml.setAutoFormatting(true); m_xml.setAutoFormattingIndent(1); }

    void write(const ReportTemplate &r)
    {
        m_xml.writeStartDocument();
        m_xml.writeStartElement(templatexml::rootElement());
        m_xml.writeAttribute(QStringLiteral("formatVersion"), QString::number(ReportTemplate::FormatVersion));
        text(QStringLiteral("name"), r.name, {});
        writePage(r.page);
        // Written only when false, through the callback writeBand runs after height and before the
        // objects, while attributes can still be added.
        band(QStringLiteral("pageHeader"), r.pageHeader, [&] {
            if (!r.pageHeaderOnFirstPage)
                m_xml.writeAttribute(QStringLiteral("onFirstPage"), QStringLiteral("false"));
        });
        band(QStringLiteral("title"), r.title);
        band(QStringLiteral("columnHeader"), r.columnHeader);
        band(QStringLiteral("broughtForward"), r.broughtForward);
        // Sections keep their order, which the reader restores by appending each.
        for (const DataSection &section : r.data)
            writeSection(section);
        band(QStringLiteral("summary"), r.summary);
        band(QStringLiteral("carriedForward"), r.carriedForward);
        band(QStringLiteral("pageFooter"), r.pageFooter);
        m_xml.writeEndElement();
        m_xml.writeEndDocument();
    }

private:
    void text(const QString &name, const QString &value, const QString &defaultValue)
    {
        if (value != defaultValue)
            m_xml.writeAttribute(name, value);
    }
    // An exact comparison: any difference from the default is written.
    void num(const QString &name, double value, double defaultValue)
    {
        if (value != defaultValue)
            m_xml.writeAttribute(name, number(value));
    }
    void flag(const QString &name, bool value, bool defaultValue = false)
    {
        if (value != defaultValue)
            m_xml.writeAttribute(name, value ? QStringLiteral("true") : QStringLiteral("false"));
    }
    // An invalid colour is never written, so it reads back as the default, which for fill is the
    // transparent invalid one.
    void color(const QString &name, const QColor &value, const QColor &defaultValue)
    {
        if (value != defaultValue && value.isValid())
            m_xml.writeAttribute(name, value.name());
    }

    void writePage(const PageSetup &p)
    {
        const PageSetup d;
        // A default page writes no element, and the reader then keeps PageSetup's defaults.
        if (p == d)
            return;
        m_xml.writeStartElement(QStringLiteral("page"));
        num(QStringLiteral("width"), p.width, d.width);
        num(QStringLiteral("height"), p.height, d.height);
        num(QStringLiteral("marginLeft"), p.marginLeft, d.marginLeft);
        num(QStringLiteral("marginTop"), p.marginTop, d.marginTop);
        num(QStringLiteral("marginRight"), p.marginRight, d.marginRight);
        num(QStringLiteral("marginBottom"), p.marginBottom, d.marginBottom);
        m_xml.writeEndElement();
    }

    // An absent optional band writes nothing, and the reader leaves it absent.
    void band(const QString &element, const std::optional<Band> &b, const std::function<void()> &extra = {})
    {
        if (b)
            writeBand(element, *b, extra);
    }

    void writeBand(const QString &element, const Band &b, const std::function<void()> &extra = {})
    {
        m_xml.writeStartElement(element);
        // Band().height is the same default the reader starts from.
        num(QStringLiteral("height"), b.height, Band().height);
        if (extra)
            extra();
        for (const ReportObject &o : b.objects)
            writeObject(o);
        m_xml.writeEndElement();
    }

    void writeSection(const DataSection &s)
    {
        m_xml.writeStartElement(QStringLiteral("data"));
        text(QStringLiteral("dataset"), s.dataset, {});
        for (const Group &g : s.groups) {
            m_xml.writeStartElement(QStringLiteral("group"));
            // Written even when empty, unlike other text attributes.
            m_xml.writeAttribute(QStringLiteral("condition"), g.condition);
            flag(QStringLiteral("keepTogether"), g.keepTogether);
            flag(QStringLiteral("startNewPage"), g.startNewPage);
            band(QStringLiteral("header"), g.header);
            band(QStringLiteral("footer"), g.footer);
            m_xml.writeEndElement();
        }
        // Always written, after the groups, because the reader rejects a section without a detail
        // band.
        writeBand(QStringLiteral("detail"), s.detail);
        m_xml.writeEndElement();
    }

    void writeObject(const ReportObject &o)
    {
        const ReportObject d;
        m_xml.writeStartElement(kindName(o.kind));
        text(QStringLiteral("name"), o.name, {});
        // Geometry is written in full even when zero.
        m_xml.writeAttribute(QStringLiteral("x"), number(o.geometry.x()));
        m_xml.writeAttribute(QStringLiteral("y"), number(o.geometry.y()));
        m_xml.writeAttribute(QStringLiteral("width"), number(o.geometry.width()));
        m_xml.writeAttribute(QStringLiteral("height"), number(o.geometry.height()));
        text(QStringLiteral("format"), o.format, {});
        text(QStringLiteral("font"), o.font.family, d.font.family);
        num(QStringLiteral("size"), o.font.size, d.font.size);
        flag(QStringLiteral("bold"), o.font.bold);
        flag(QStringLiteral("italic"), o.font.italic);
        flag(QStringLiteral("underline"), o.font.underline);
        color(QStringLiteral("color"), o.color, d.color);
        color(QStringLiteral("fill"), o.fill, d.fill);
        // Compared by name, so the default left and top write nothing.
        text(QStringLiteral("align"), alignName(o.hAlign), alignName(d.hAlign));
        text(QStringLiteral("valign"), alignName(o.vAlign), alignName(d.vAlign));
        flag(QStringLiteral("wordWrap"), o.wordWrap);
        flag(QStringLiteral("stretch"), o.stretch);
        writeFrame(o.frame);
        num(QStringLiteral("lineWidth"), o.lineWidth, d.lineWidth);
        text(QStringLiteral("type"), o.pictureType, {});
        // Chart attributes go out for every object kind whenever they differ from a default
        // ChartSetup.
        writeChart(o.chart);
        // Only text and pictures have content; a picture goes out as base64 of its bytes.
        if (o.kind == ObjectKind::Text)
            m_xml.writeCharacters(o.text);
        else if (o.kind == ObjectKind::Picture)
            m_xml.writeCharacters(QString::fromLatin1(o.picture.toBase64()));
        m_xml.writeEndElement();
    }

    void writeFrame(const Frame &f)
    {
        const Frame d;
        QString sides;
        if (f.left) sides += QLatin1Char('l');
        if (f.top) sides += QLatin1Char('t');
        if (f.right) sides += QLatin1Char('r');
        if (f.bottom) sides += QLatin1Char('b');
        // Letters appear in the order l, t, r, b, so left and bottom give "lb"; no sides writes no
        // attribute.
        text(QStringLiteral("frame"), sides, {});
        // Width and colour of a frame without sides are dropped and read back as Frame's defaults.
        if (!f.any())
            return;
        num(QStringLiteral("frameWidth"), f.width, d.width);
        color(QStringLiteral("frameColor"), f.color, d.color);
    }

    void writeChart(const ChartSetup &c)
    {
        const ChartSetup d;
        text(QStringLiteral("chartType"), chartTypeName(c.type), chartTypeName(d.type));
        flag(QStringLiteral("threeD"), c.threeD, d.threeD);
        flag(QStringLiteral("legend"), c.legend, d.legend);
        text(QStringLiteral("title"), c.title, {});
        text(QStringLiteral("dataset"), c.dataset, {});
        text(QStringLiteral("label"), c.label, {});
        text(QStringLiteral("value"), c.value, {});
    }

    QXmlStreamWriter m_xml;
};

} // namespace

QByteArray TemplateFile::toXml(const ReportTemplate &report)
{
    QByteArray out;
    // The temporary Writer ends the document before out is returned.
    Writer(&out).write(report);
    return out;
}

} // namespace kb::report
