#pragma once

#include "BandRef.h"
#include "ObjectProperties.h"

namespace kb::report {

// One editable property of a band, its data section or group, or of the page.
struct BandProperty
{
    QString name;
    ObjectProperty::Type type;
    std::function<bool(const BandRef &)> appliesTo;
    std::function<QVariant(ReportTemplate &, const BandRef &)> get;
    std::function<void(ReportTemplate &, const BandRef &, const QVariant &)> set;
};

// The properties the panel shows for a band (its height; the dataset of a data section; the
// condition, keep together and new page of a group; whether the page header prints on the first
// page) and for the page (name, size and margins), in the panel's order.
class BandProperties
{
public:
    static std::vector<const BandProperty *> of(const BandRef &band);
    static const std::vector<BandProperty> &page();
    static const BandProperty *find(const QString &name);
};

} // namespace kb::report
