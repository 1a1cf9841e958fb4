/*
 * Describes each editable band and page setting as a record with a name, an editor type, an
 * applicability test and a getter/setter pair that read and write a ReportTemplate through a
 * BandRef. Band records and page records sit in two static lists. of() filters the band list for
 * one band, page() returns the page list whole, and find() looks a record up by name across both
 * lists. Because the lists are function-local statics, the pointers handed out stay valid for the
 * life of the program.
 */
#include "BandProperties.h"

namespace kb::report {

namespace {

// Builds a record for one field of a band's Group through a member pointer. The record applies
// only to group headers and footers. get and set reach the group through groupIn and convert with
// QVariant::fromValue and value<T>, so T must be a type QVariant can hold.
template <typename T>
BandProperty groupMember(const QString &name, ObjectProperty::Type type, T Group::*field)
{
    return {name, type, [](const BandRef &band) { return band.inGroup(); },
            [field](ReportTemplate &r, const BandRef &band) { return QVariant::fromValue(band.groupIn(r)->*field); },
            [field](ReportTemplate &r, const BandRef &band, const QVariant &v) { band.groupIn(r)->*field = v.value<T>(); }};
}

// A page measure; the page keeps at least a centimetre, so that a saved template stays loadable.
BandProperty pageMeasure(const QString &name, double PageSetup::*field, double minimum)
{
    // Page records carry an empty appliesTo, since of() never filters them, and both lambdas
    // ignore the band. The setter clamps from below only: with minimum 10, a value of 3 is stored
    // as 10, while 250 is stored unchanged.
    return {name, ObjectProperty::Number, {}, [field](ReportTemplate &r, const BandRef &) { return QVariant(r.page.*field); },
            [field, minimum](ReportTemplate &r, const BandRef &, const QVariant &v) { r.page.*field = std::max(minimum, v.toDouble()); }};
}

// Listed in panel order. Height shows for every band, Dataset only for detail bands, the group
// fields only for group bands and On first page only for the page header.
const std::vector<BandProperty> &bandProperties()
{
    static const std::vector<BandProperty> properties = {
        {QStringLiteral("Height"), ObjectProperty::Number, [](const BandRef &) { return true; },
         [](ReportTemplate &r, const BandRef &band) { return QVariant(band.in(r)->height); },
         [](ReportTemplate &r, const BandRef &band, const QVariant &v) { band.in(r)->height = v.toDouble(); }},
        {QStringLiteral("Dataset"), ObjectProperty::Dataset, [](const BandRef &band) { return band.slot == BandRef::Detail; },
         [](ReportTemplate &r, const BandRef &band) { return QVariant(band.sectionIn(r)->dataset); },
         [](ReportTemplate &r, const BandRef &band, const QVariant &v) { band.sectionIn(r)->dataset = v.toString(); }},
        groupMember(QStringLiteral("Condition"), ObjectProperty::Expression, &Group::condition),
        groupMember(QStringLiteral("Keep together"), ObjectProperty::Bool, &Group::keepTogether),
        groupMember(QStringLiteral("Start new page"), ObjectProperty::Bool, &Group::startNewPage),
        {QStringLiteral("On first page"), ObjectProperty::Bool, [](const BandRef &band) { return band.slot == BandRef::PageHeader; },
         [](ReportTemplate &r, const BandRef &) { return QVariant(r.pageHeaderOnFirstPage); },
         [](ReportTemplate &r, const BandRef &, const QVariant &v) { r.pageHeaderOnFirstPage = v.toBool(); }},
    };
    return properties;
}

} // namespace

// Keeps the order of the static list. The result is never empty, since the Height test accepts
// every band.
std::vector<const BandProperty *> BandProperties::of(const BandRef &band)
{
    std::vector<const BandProperty *> applying;
    for (const BandProperty &property : bandProperties()) {
        if (property.appliesTo(band))
            applying.push_back(&property);
    }
    return applying;
}

const std::vector<BandProperty> &BandProperties::page()
{
    static const std::vector<BandProperty> properties = {
        {QStringLiteral("Report name"), ObjectProperty::Text, {}, [](ReportTemplate &r, const BandRef &) { return QVariant(r.name); },
         [](ReportTemplate &r, const BandRef &, const QVariant &v) { r.name = v.toString(); }},
        pageMeasure(QStringLiteral("Page width"), &PageSetup::width, 10),
        pageMeasure(QStringLiteral("Page height"), &PageSetup::height, 10),
        pageMeasure(QStringLiteral("Margin left"), &PageSetup::marginLeft, 0),
        pageMeasure(QStringLiteral("Margin top"), &PageSetup::marginTop, 0),
        pageMeasure(QStringLiteral("Margin right"), &PageSetup::marginRight, 0),
        pageMeasure(QStringLiteral("Margin bottom"), &PageSetup::marginBottom, 0),
    };
    return properties;
}

// Band records are searched before page records and the first match wins. Names compare exactly,
// case included, and an unknown name gives nullptr.
const BandProperty *BandProperties::find(const QString &name)
{
    for (const auto *list : {&bandProperties(), &page()}) {
        for (const BandProperty &property : *list) {
            if (property.name == name)
                return &property;
        }
    }
    return nullptr;
}

} // namespace kb::report
