/*
 * Builds the table of editable object properties shown by the property panel: a name, a type,
 * choices, and a getter and setter that pass values as QVariant. Small factories make these
 * accessors from member pointers: plain members, geometry through QRectF's own accessors, members
 * of the font, frame and chart parts, and enums stored as their int index into the choices. The
 * table is built once, on first use. find() returns a pointer into it, and prototype() gives new
 * palette objects their kind's name and a starting size.
 */
#include "ObjectProperties.h"

namespace kb::report {

namespace {

// A property over one plain member.
template <typename T>
ObjectProperty member(const QString &name, ObjectProperty::Type type, T ReportObject::*field)
{
    // fromValue and value<T> keep the member's own C++ type, so a QString, bool, qreal or QColor
    // goes into the variant and back as that type.
    return {name, type, {}, [field](const ReportObject &o) { return QVariant::fromValue(o.*field); },
            [field](ReportObject &o, const QVariant &v) { o.*field = v.value<T>(); }};
}

// Left and Top use moveLeft/moveTop, which shift the rectangle and keep its size; Width and Height
// use setWidth/setHeight, which keep the top-left corner.
ObjectProperty geometry(const QString &name, qreal (QRectF::*get)() const, void (QRectF::*set)(qreal))
{
    return {name, ObjectProperty::Number, {}, [get](const ReportObject &o) { return QVariant((o.geometry.*get)()); },
            [set](ReportObject &o, const QVariant &v) { (o.geometry.*set)(v.toDouble()); }};
}

// A property over one member of a part of the object (its font, its chart).
template <typename Part, typename T>
ObjectProperty partMember(const QString &name, ObjectProperty::Type type, Part ReportObject::*part, T Part::*field)
{
    // o.*part.*field groups as (o.*part).*field: the field of the object's font or chart.
    return {name, type, {}, [part, field](const ReportObject &o) { return QVariant::fromValue(o.*part.*field); },
            [part, field](ReportObject &o, const QVariant &v) { (o.*part).*field = v.value<T>(); }};
}

template <typename T>
ObjectProperty fontMember(const QString &name, ObjectProperty::Type type, T TextFont::*field)
{
    return partMember(name, type, &ReportObject::font, field);
}

ObjectProperty frameSide(const QString &name, bool Frame::*side)
{
    // Each of the four frame sides becomes its own on/off property.
    return {name, ObjectProperty::Bool, {}, [side](const ReportObject &o) { return QVariant(o.frame.*side); },
            [side](ReportObject &o, const QVariant &v) { o.frame.*side = v.toBool(); }};
}

template <typename T>
ObjectProperty chartMember(const QString &name, ObjectProperty::Type type, T ChartSetup::*field)
{
    return partMember(name, type, &ReportObject::chart, field);
}

ObjectProperty chartType()
{
    // The choice index is the enum's int value: index 0 (Pie) becomes ChartType(0), index 1 (Bar)
    // becomes ChartType(1).
    return {QStringLiteral("Chart type"), ObjectProperty::Choice, {QStringLiteral("Pie"), QStringLiteral("Bar")},
            [](const ReportObject &o) { return QVariant(int(o.chart.type)); },
            [](ReportObject &o, const QVariant &v) { o.chart.type = ChartType(v.toInt()); }};
}

template <typename E>
ObjectProperty choice(const QString &name, const QStringList &choices, E ReportObject::*field)
{
    // The combo box index is cast straight to E, so the choices must follow the enum's order;
    // "Center" is index 1 and becomes E(1).
    return {name, ObjectProperty::Choice, choices, [field](const ReportObject &o) { return QVariant(int(o.*field)); },
            [field](ReportObject &o, const QVariant &v) { o.*field = E(v.toInt()); }};
}

} // namespace

const std::vector<ObjectProperty> &ObjectProperties::all()
{
    // A function-local static, initialised once even with several threads; its order is the
    // panel's row order. "Text" has the Template type, so the panel can open it in the expression
    // editor.
    static const std::vector<ObjectProperty> properties = {
        member(QStringLiteral("Name"), ObjectProperty::Text, &ReportObject::name),
        geometry(QStringLiteral("Left"), &QRectF::left, &QRectF::moveLeft),
        geometry(QStringLiteral("Top"), &QRectF::top, &QRectF::moveTop),
        geometry(QStringLiteral("Width"), &QRectF::width, &QRectF::setWidth),
        geometry(QStringLiteral("Height"), &QRectF::height, &QRectF::setHeight),
        member(QStringLiteral("Text"), ObjectProperty::Template, &ReportObject::text),
        member(QStringLiteral("Format"), ObjectProperty::Text, &ReportObject::format),
        fontMember(QStringLiteral("Font"), ObjectProperty::Text, &TextFont::family),
        fontMember(QStringLiteral("Font size"), ObjectProperty::Number, &TextFont::size),
        fontMember(QStringLiteral("Bold"), ObjectProperty::Bool, &TextFont::bold),
        fontMember(QStringLiteral("Italic"), ObjectProperty::Bool, &TextFont::italic),
        fontMember(QStringLiteral("Underline"), ObjectProperty::Bool, &TextFont::underline),
        choice(QStringLiteral("Horizontal alignment"), {QStringLiteral("Left"), QStringLiteral("Center"), QStringLiteral("Right")},
               &ReportObject::hAlign),
        choice(QStringLiteral("Vertical alignment"), {QStringLiteral("Top"), QStringLiteral("Middle"), QStringLiteral("Bottom")},
               &ReportObject::vAlign),
        member(QStringLiteral("Word wrap"), ObjectProperty::Bool, &ReportObject::wordWrap),
        member(QStringLiteral("Stretch"), ObjectProperty::Bool, &ReportObject::stretch),
        member(QStringLiteral("Color"), ObjectProperty::Color, &ReportObject::color),
        member(QStringLiteral("Fill"), ObjectProperty::Color, &ReportObject::fill),
        frameSide(QStringLiteral("Frame left"), &Frame::left),
        frameSide(QStringLiteral("Frame top"), &Frame::top),
        frameSide(QStringLiteral("Frame right"), &Frame::right),
        frameSide(QStringLiteral("Frame bottom"), &Frame::bottom),
        member(QStringLiteral("Line width"), ObjectProperty::Number, &ReportObject::lineWidth),
        chartType(),
        chartMember(QStringLiteral("3D"), ObjectProperty::Bool, &ChartSetup::threeD),
        chartMember(QStringLiteral("Legend"), ObjectProperty::Bool, &ChartSetup::legend),
        chartMember(QStringLiteral("Chart title"), ObjectProperty::Text, &ChartSetup::title),
        chartMember(QStringLiteral("Dataset"), ObjectProperty::Text, &ChartSetup::dataset),
        chartMember(QStringLiteral("Label"), ObjectProperty::Text, &ChartSetup::label),
        chartMember(QStringLiteral("Value"), ObjectProperty::Text, &ChartSetup::value),
    };
    return properties;
}

const ObjectProperty *ObjectProperties::find(const QString &name)
{
    // A linear search by shown name; the first match wins, and nullptr means no property has that
    // name. The returned pointer stays valid because the table is static.
    for (const ObjectProperty &property : all()) {
        if (property.name == name)
            return &property;
    }
    return nullptr;
}

QString ObjectProperties::kindName(ObjectKind kind)
{
    switch (kind) {
    case ObjectKind::Text: return QStringLiteral("Text");
    case ObjectKind::Line: return QStringLiteral("Line");
    case ObjectKind::Rectangle: return QStringLiteral("Rectangle");
    case ObjectKind::Picture: return QStringLiteral("Picture");
    case ObjectKind::Chart: return QStringLiteral("Chart");
    }
    // Reached only for a value outside the enum's five kinds; it gives an empty name.
    return {};
}

ReportObject ObjectProperties::prototype(ObjectKind kind)
{
    // Everything except kind, name and geometry keeps its default. Every prototype starts at 0,0,
    // the band's top left.
    ReportObject object;
    object.kind = kind;
    object.name = kindName(kind);
    switch (kind) {
    case ObjectKind::Text:
        object.geometry = {0, 0, 30, 5};
        object.text = QStringLiteral("Text");
        break;
    // Width 30 and height 0: a horizontal line.
    case ObjectKind::Line: object.geometry = {0, 0, 30, 0}; break;
    case ObjectKind::Rectangle: object.geometry = {0, 0, 30, 10}; break;
    case ObjectKind::Picture: object.geometry = {0, 0, 20, 20}; break;
    case ObjectKind::Chart: object.geometry = {0, 0, 80, 50}; break;
    }
    return object;
}

} // namespace kb::report
